#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Toolbar.h"

#include <QLineEdit>

// The chart of accounts: every account that matches the filter, summary
// accounts in bold; add, edit, delete, print, ranges and copy to a workbook.
class frmCat_Cuentas : public platform::ui::Form {
    Q_OBJECT
public:
    frmCat_Cuentas();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    // Reloads the list, coming back to the row number of FilaCuentaActual.
    void GetCuentasCat();
    void ModificarCuenta();
    void EliminarCuenta();
    void ImprimirCatalogo();
    void ExportarExcel();
    // The code ranges that the current summary account totals.
    void RangosCuenta();

    void Toolbar1_ButtonClick(const QString& key);
    void Cuenta_KeyPress(int& KeyAscii);
    void vsData_DblClick();

    QLineEdit* Cuenta;
    platform::ui::Grid* vsData;
    platform::ui::Toolbar* Toolbar1;

private:
    void actualizarBotones();
};
