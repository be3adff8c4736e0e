#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/MultiCombo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The login window: the workstation's connections, user code and password.
class fLogin : public platform::ui::Form {
    Q_OBJECT
public:
    fLogin();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    // Reloads the connection list from the workstation file.
    void CargarConexiones();

    void cLogIn_Click();
    void cSalir_Click();
    void cEmpresas_Click();
    void Ingresar();
    void IngresarWebService();

    QLineEdit* tUsuario;
    QLineEdit* tClave;
    platform::ui::MultiCombo* IdConexion;
    QPushButton* cLogIn;
    QPushButton* cSalir;
    QPushButton* cEmpresas;
    QLabel* Modulo;

private:
    bool ingresando_ = false;
    bool ingresado_ = false;
};
