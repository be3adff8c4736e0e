#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Grid.h"

#include <QPushButton>

// The postings to SAP that failed, as the transfer logged them; the list can
// be saved as an ".xls" workbook.
class frmCon_ErroresSAP : public platform::ui::Form {
    Q_OBJECT
public:
    frmCon_ErroresSAP();

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void xlsExport_Click();

    platform::ui::Grid* vsData;
    QPushButton* xlsExport;

private:
    void CargarErrores();
};
