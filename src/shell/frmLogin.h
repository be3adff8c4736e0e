#pragma once

#include "platform/ui/Forms.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

// The older login window. Start-up uses fLogin; nothing shows this one.
class frmLogin : public platform::ui::Form {
    Q_OBJECT
public:
    frmLogin();

    void Form_Load() override;
    void Form_Activate() override;
    void CargarConexiones();
    void cIngresar_Click();
    void cConexiones_Click();

    QLineEdit* tUsuario;
    QLineEdit* tClave;
    QComboBox* tConexion;
    QLabel* tVersion;
    QLabel* tFecha;
    QPushButton* cIngresar;
    QPushButton* cConexiones;
    // SERVER and DATABASE of each row of tConexion (rows 0 to 100).
    QStringList Servidores;
    QStringList Catalogos;
};
