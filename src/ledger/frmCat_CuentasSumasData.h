#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/MaskedEdit.h"

#include <QPushButton>

// One code range of a summary account: added (EsNuevo) or changed (its
// IdTabla in Tag).
class frmCat_CuentasSumasData : public platform::ui::Form {
    Q_OBJECT
public:
    frmCat_CuentasSumasData();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void btActualizar_Click();
    void btRegresar_Click();

    // Account fields: F1 and the double-click belong to the account lookup.
    platform::ui::MaskedEdit* Desde;
    platform::ui::MaskedEdit* Hasta;
    QPushButton* btActualizar;
    QPushButton* btRegresar;
};
