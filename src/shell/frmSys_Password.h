/*
 * Declares the password-change form: three entry boxes, two buttons wired to the click handlers,
 * and a Form_Unload that decides where control goes on close.
 */
#pragma once

#include "platform/ui/Forms.h"

#include <QLineEdit>
#include <QPushButton>

// The logged-in user changes the user's own password.
class frmSys_Password : public platform::ui::Form {
    Q_OBJECT
public:
    frmSys_Password();

    void Form_Unload(bool& Cancel) override;
    void btActualizar_Click();
    void btRegresar_Click();

    QLineEdit* cAnterior;
    QLineEdit* cActual;
    QLineEdit* cActual2;
    QPushButton* btActualizar;
    QPushButton* btRegresar;
};
