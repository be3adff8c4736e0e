#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"

#include <QLabel>
#include <QPushButton>

// The inventory movement types with the accounts and the entry type their
// movements post with; a double-click opens a type's mapping.
class frmCat_MovimientosInventario : public platform::ui::Form {
    Q_OBJECT
public:
    frmCat_MovimientosInventario();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    // (Re)fills the list.
    void getMovIn();

    void vsData_DblClick();
    void btRegresar_Click();

    platform::ui::Grid* vsData;
    QLabel* Label1;
    QPushButton* btRegresar;
};
