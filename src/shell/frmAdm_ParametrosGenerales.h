#pragma once

#include "platform/ui/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Editor of an account display mask: shows a sample code laid out through the
// mask typed. It reads and stores nothing; the mask in use comes from SYSDATA.
class frmAdm_ParametrosGenerales : public platform::ui::Form {
    Q_OBJECT
public:
    frmAdm_ParametrosGenerales();

    void Form_Unload(bool& Cancel) override;

    void Formato_KeyPress(int& KeyAscii);
    void Formato_Validate();
    void IdCuenta_Validate();
    void btActualizar_Click();
    void btRegresar_Click();

    QLineEdit* Formato;
    QLineEdit* IdCuenta;
    QLabel* Ejemplo;
    QLabel* NivelesC;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The layout rule of FormatoCuenta with the given mask: empty for an empty
// mask, "Error" when the code does not fit.
QString FormatoEjemplo(const QString& Mascara, const QString& Cuenta);
