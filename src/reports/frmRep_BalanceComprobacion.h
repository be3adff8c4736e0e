#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/MaskedEdit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>

// The trial balance's parameter form: a date range and an account range;
// "Imprimir" previews the trial balance.
class frmRep_BalanceComprobacion : public platform::ui::Form {
    Q_OBJECT
public:
    frmRep_BalanceComprobacion();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    // The first and last account codes of the chart into the account fields.
    void CargarRangoCuentas();
    void cImprimir_Click();
    void cSalida_Click();

    // The statement for the values on the form.
    QString Sentencia() const;

    QDateEdit* Inicial;
    QDateEdit* Final;
    // Account fields: F1 and the double-click belong to the account lookup.
    platform::ui::MaskedEdit* IdCuentaInicial;
    platform::ui::MaskedEdit* IdCuentaFinal;
    QCheckBox* chkSaldos;
    QPushButton* cImprimir;
    QPushButton* cSalida;
};

// An account code as typed in a masked field, with the mask's separators and
// the untyped positions left out: "1-1-__-__-___" -> "11".
QString CodigoPlano(const QString& masked);

// Puts the trial balance under its option of the menu.
void RegistrarBalanceComprobacion();
