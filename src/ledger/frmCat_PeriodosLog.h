#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"

#include <QLabel>

// The openings and closings of one month row (its IdTabla in Tag).
class frmCat_PeriodosLog : public platform::ui::Form {
    Q_OBJECT
public:
    frmCat_PeriodosLog();

    void Form_Activate() override;
    void Form_Unload(bool& Cancel) override;

    QLabel* Periodo;
    platform::ui::Grid* vsData;
};
