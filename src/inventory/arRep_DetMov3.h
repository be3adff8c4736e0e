#pragma once

#include "reports/ReportFrame.h"

#include "platform/reportkit/Report.h"

// The accounting summary of inventory movements: per movement type its code,
// name and cost, banded; the preview's "Excel" tool exports it.
class arRep_DetMov3 : public platform::reportkit::Report {
public:
    arRep_DetMov3();

    void ActiveReport_ReportStart() override;
    void ActiveReport_PageStart() override;
    void ActiveReport_ReportEnd() override;
    void ActiveReport_ToolbarClick(const platform::reportkit::Tool& tool) override;
    void Detail_BeforePrint() override;

    platform::reportkit::Section* PageHeader;
    platform::reportkit::Section* Detail;
    platform::reportkit::Section* PageFooter;
    platform::reportkit::Image* LogCorp;
    platform::reportkit::Label* NomCorp;
    platform::reportkit::Label* lReporte;
    platform::reportkit::Label* Titulo2;
    platform::reportkit::Label* Exported;
    platform::reportkit::Field* Codigo;
    platform::reportkit::Field* Descripcion;
    platform::reportkit::Field* Costo;
    platform::reportkit::DataControl* dcRepo;

private:
    ExportacionVisor Excel;
};
