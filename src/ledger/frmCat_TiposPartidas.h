#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"

#include <QPushButton>

// The journal-entry types, with who created and last changed each; add or rename.
class frmCat_TiposPartidas : public platform::ui::Form {
    Q_OBJECT
public:
    frmCat_TiposPartidas();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    // Reloads the grid.
    void GetDataTPC();

    void cSucursalAdd_Click();
    void cSucursalEdit_Click();
    void btRegresar_Click();

    platform::ui::Grid* vsData;
    QPushButton* cSucursalAdd;
    QPushButton* cSucursalEdit;
    QPushButton* btRegresar;
};
