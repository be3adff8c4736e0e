#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Toolbar.h"

#include <QLabel>
#include <QTreeWidget>

// The code ranges that one summary account totals. The opener writes the
// account's code (as displayed) and name into IdCuenta and Cuenta.
class frmCat_CuentasSumas : public platform::ui::Form {
    Q_OBJECT
public:
    frmCat_CuentasSumas();

    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    void CargarRangos();
    void Toolbar1_ButtonClick(const QString& key);

    QLabel* IdCuenta;
    QLabel* Cuenta;
    QTreeWidget* lvData; // text IdTabla; sub-items Desde and Hasta through the mask
    platform::ui::Toolbar* Toolbar1;
};
