#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/MaskedEdit.h"

#include <QDate>
#include <QPushButton>

// The accounting summary of the inventory movements of a date range: two
// day-month-year boxes; "Imprimir" previews the summary.
class frmRep_MovInvCon : public platform::ui::Form {
    Q_OBJECT
public:
    frmRep_MovInvCon();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void cImprimir_Click();
    void cSalida_Click();

    // The statement for the dates on the form.
    QString Sentencia() const;

    platform::ui::MaskedEdit* fInicial;
    platform::ui::MaskedEdit* fFinal;
    QPushButton* cImprimir;
    QPushButton* cSalida;
};

// A day-month-year box's date; invalid when the text is no calendar date.
QDate FechaDeCaja(const platform::ui::MaskedEdit& caja);

// Puts the summary under its option of the menu.
void RegistrarMovInvCon();
