#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/MultiCombo.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <array>

// The annual report's parameter form: a fiscal period, the account types and
// consolidated or by cost centre; "Imprimir" previews the report.
class frmRep_BalanceAnual : public platform::ui::Form {
    Q_OBJECT
public:
    frmRep_BalanceAnual();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    // The account types into lvData, none checked.
    void CargarTiposCuentas();
    // The checked type codes in the list's order, joined by ",".
    QString GetTiposCuentas() const;
    void IdPeriodo_ItemChange();
    void cImprimir_Click();
    void cSalida_Click();

    platform::ui::MultiCombo* IdPeriodo;
    QTreeWidget* lvData;
    std::array<QRadioButton*, 2> opReporte;
    QPushButton* cImprimir;
    QPushButton* cSalida;

    QString TiposCuentas;
    QString DetRes;
};

// Puts the annual report under its option of the menu.
void RegistrarBalanceAnual();
