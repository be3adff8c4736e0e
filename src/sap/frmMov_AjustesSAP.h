#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Toolbar.h"

// The inventory adjustments waiting for their SAP accounting: the user ticks
// movements and assigns them an SAP account and cost centres, or looks at the
// lines of one.
class frmMov_AjustesSAP : public platform::ui::Form {
    Q_OBJECT
public:
    frmMov_AjustesSAP();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    // Reloads the list, every row unticked; the assignment form calls it
    // after an assignment.
    void getAjustes();

    void Toolbar1_ButtonClick(const QString& Key);

    // Whether a data row is ticked.
    bool Marcada(int fila) const;
    // Ticks or unticks a data row, as the user's click does.
    void Marcar(int fila, bool marcada);

    platform::ui::Toolbar* Toolbar1;
    platform::ui::Grid* vsData;

private:
    void AsignarCuentas();
};

// Puts the SAP adjustments and the SAP error log under their options of the menu.
void RegistrarSAP();
