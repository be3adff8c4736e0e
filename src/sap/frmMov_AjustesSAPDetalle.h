#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"

// The lines of one SAP adjustment, the movement number in Tag; reloaded each
// time it is shown.
class frmMov_AjustesSAPDetalle : public platform::ui::Form {
    Q_OBJECT
public:
    frmMov_AjustesSAPDetalle();

    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    platform::ui::Grid* vsData;
};
