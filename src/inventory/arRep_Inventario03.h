#pragma once

#include "reports/ReportFrame.h"

#include "platform/reportkit/Report.h"

// The stock of a free-zone company's warehouses at a date, a group per
// warehouse with its customs declaration, batch and cost per row, amounts in
// quetzales, and a sum per warehouse; the preview's "Excel" tool as the stock
// by warehouse has it.
class arRep_Inventario03 : public platform::reportkit::Report {
public:
    arRep_Inventario03();

    void ActiveReport_ReportStart() override;
    void ActiveReport_PageStart() override;
    void ActiveReport_ReportEnd() override;
    void ActiveReport_ToolbarClick(const platform::reportkit::Tool& tool) override;

    platform::reportkit::Section* ReportHeader;
    platform::reportkit::Section* PageHeader;
    platform::reportkit::Section* ghBodega;
    platform::reportkit::Section* Detail;
    platform::reportkit::Section* gfBodega;
    platform::reportkit::Section* PageFooter;
    platform::reportkit::Image* LogCorp;
    platform::reportkit::Label* NomCorp;
    platform::reportkit::Label* lReporte;
    platform::reportkit::Label* Exported;
    platform::reportkit::Field* COSTO;
    platform::reportkit::Field* TOTAL;
    platform::reportkit::Field* SumaBodega;
    platform::reportkit::DataControl* dcRepo;

private:
    ExportacionVisor Excel;
};
