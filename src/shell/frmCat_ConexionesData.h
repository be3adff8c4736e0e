/*
 * Detail form for one connection of the workstation's list. Its fields are filled by
 * frmCat_Conexiones, and its Grabar button writes them back into that form's grid before closing.
 */
#pragma once

#include "platform/ui/Forms.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// One connection of the workstation's list.
class frmCat_ConexionesData : public platform::ui::Form {
    Q_OBJECT
public:
    frmCat_ConexionesData();

    void Form_Unload(bool& Cancel) override;
    void btActualizar_Click();
    void btRegresar_Click();

    QLineEdit* Correlativo;
    QLineEdit* Descripcion;
    QLineEdit* Servidor;
    QLineEdit* WS1;
    QLineEdit* WS2;
    QCheckBox* WebService;
    QPushButton* btActualizar;
    QPushButton* btRegresar;
    QLabel* pTag; // mode: "N" add, "M" modify
};
