#pragma once

#include "platform/ui/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Adds or edits one branch, cost centre or section; the mode code in Tag
// ("SN", "SE", "CN", "CE", "XN", "XE") says which kind and which mode.
class frmCat_SucursalesData : public platform::ui::Form {
    Q_OBJECT
public:
    frmCat_SucursalesData();

    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    void btActualizar_Click();
    void btRegresar_Click();

    QLineEdit* Id;
    QLabel* lblData;
    QLineEdit* Nombre;
    QPlainTextEdit* Descripcion;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

private:
    void cargarRegistro();
    bool primeraVez_ = true;
};
