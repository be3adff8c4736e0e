#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/MultiCombo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The ledger mapping of one inventory movement type: the debit and credit
// accounts and the entry type its movements post with.
class frmCat_MovimientosInventarioData : public platform::ui::Form {
    Q_OBJECT
public:
    frmCat_MovimientosInventarioData();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    void btActualizar_Click();
    void btRegresar_Click();
    void IdTipoPartida_ItemChange();

    QLineEdit* IdMovimiento;
    QLineEdit* Descripcion;
    platform::ui::MaskedEdit* IdCuentaDebe;
    QLabel* CuentaDebe;
    platform::ui::MaskedEdit* IdCuentaHaber;
    QLabel* CuentaHaber;
    platform::ui::MultiCombo* IdTipoPartida;
    QLabel* IdUsuarioModifica;
    QLabel* FechaModifica;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

private:
    // Asks the database for the account as the field shows it; writes its name
    // or "Cuenta Invalida" into the label. True when the account is invalid (or
    // could not be asked for).
    bool ValidarCuenta(const QString& Cuenta, QLabel* Etiqueta);
    void CargarMovimiento();

    bool PrimeraVez = false;
};
