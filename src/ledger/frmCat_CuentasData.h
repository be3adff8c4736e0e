#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/MultiCombo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// One account of the chart: added (EsNuevo) or changed. The flags keep each
// other consistent as they change; the parent check runs on leaving the code.
class frmCat_CuentasData : public platform::ui::Form {
    Q_OBJECT
public:
    frmCat_CuentasData();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    void CargarCuenta();
    // The parent check: whether the save may go on.
    bool ValidarCuentaMayor();

    void IdCuenta_KeyPress(int& KeyAscii);
    void IdCuenta_Validate();
    void IdTipoCuenta_ItemChange();
    void Suma_Click();
    void Diario_Click();
    void Sucursal_Click();
    void CentroCosto_Click();
    void Seccion_Click();
    void btActualizar_Click();
    void btRegresar_Click();

    QLineEdit* IdCuenta;
    QLabel* lblFormato;
    QLineEdit* Cuenta;
    platform::ui::MultiCombo* IdTipoCuenta;
    QLabel* lblMayor;
    QCheckBox* Suma;
    QCheckBox* Presupuesto;
    QCheckBox* Diario;
    QCheckBox* Sucursal;
    QCheckBox* CentroCosto;
    QCheckBox* Seccion;
    QLabel* IdUsuarioCrea;
    QLabel* FechaCrea;
    QLabel* IdUsuarioModifica;
    QLabel* FechaModifica;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The type drop-down on the row of that type id.
    void mostrarTipo(const QString& idTipo);
    // An account with children or ranges keeps its summary flag.
    void aplicarBloqueo();

    bool PrimeraVez = true;
    QString Modifica;
};
