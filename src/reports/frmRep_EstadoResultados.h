#pragma once

#include "platform/ui/Forms.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

// The income statement's parameter form: a date range and the level of
// detail; "Imprimir" previews the income statement.
class frmRep_EstadoResultados : public platform::ui::Form {
    Q_OBJECT
public:
    frmRep_EstadoResultados();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void cImprimir_Click();
    void cSalida_Click();

    QLineEdit* Niveles;
    QDateEdit* fInicial;
    QDateEdit* fFinal;
    QPushButton* cImprimir;
    QPushButton* cSalida;
};

// Puts the income statement under its option of the menu.
void RegistrarEstadoResultados();
