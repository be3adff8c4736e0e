#pragma once

#include "platform/ui/Forms.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

// The balance sheet's parameter form: the date and the level of detail;
// "Imprimir" previews the balance sheet.
class frmRep_BalanceGeneral : public platform::ui::Form {
    Q_OBJECT
public:
    frmRep_BalanceGeneral();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void cImprimir_Click();
    void cSalida_Click();

    QLineEdit* Niveles;
    QDateEdit* fFinal;
    QCheckBox* chkSaldos;
    QPushButton* cImprimir;
    QPushButton* cSalida;
};

// Puts the balance sheet under its option of the menu.
void RegistrarBalanceGeneral();
