#pragma once

#include "ReportFrame.h"

#include "platform/reportkit/Report.h"

#include <array>

// The printed annual report: each account's amount in the twelve months of a
// fiscal period and the total, grouped by cost centre and account type, with a
// total per type and a grand total. One instance is kept and run again; its
// preview has the "Excel" tool.
class arAnualIngresosGastos : public platform::reportkit::Report {
public:
    arAnualIngresosGastos();

    void ActiveReport_ReportStart() override;
    void ActiveReport_ReportEnd() override;
    void ActiveReport_ToolbarClick(const platform::reportkit::Tool& tool) override;
    void Detail_Format() override;

    platform::reportkit::Section* PageHeader;
    platform::reportkit::Section* ghCC;
    platform::reportkit::Section* ghIG;
    platform::reportkit::Section* Detail;
    platform::reportkit::Section* gfIG;
    platform::reportkit::Section* gfCC;
    platform::reportkit::Section* PageFooter;
    platform::reportkit::Section* ReportFooter;
    platform::reportkit::Image* LogCorp;
    platform::reportkit::Label* NomCorp;
    platform::reportkit::Label* lReporte;
    platform::reportkit::Label* lRango;
    platform::reportkit::Label* lRango2;
    platform::reportkit::Label* Exported;
    platform::reportkit::Field* IdCuenta;
    platform::reportkit::Field* Cuenta;
    // The twelve months and Acumulado: in the detail, their sums per type and
    // over the report.
    std::array<platform::reportkit::Field*, 13> Montos;
    std::array<platform::reportkit::Field*, 13> SumasTipo;
    std::array<platform::reportkit::Field*, 13> SumasGenerales;
    platform::reportkit::DataControl* dcRepo;

private:
    ExportacionVisor Excel;
};
