/*
 * Holds the form's code and description fields and its save and exit buttons; the form adds a
 * journal-entry type or renames one, as EsNuevo says.
 */
#pragma once

#include "platform/ui/Forms.h"

#include <QLineEdit>
#include <QPushButton>

// Adds a journal-entry type (EsNuevo) or renames one.
class frmCat_TiposPartidasData : public platform::ui::Form {
    Q_OBJECT
public:
    frmCat_TiposPartidasData();

    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    void btActualizar_Click();
    void btRegresar_Click();

    QLineEdit* IdTipoPartida;
    QLineEdit* TipoPartida;
    QPushButton* btActualizar;
    QPushButton* btRegresar;
};
