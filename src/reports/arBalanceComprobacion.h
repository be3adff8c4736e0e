#pragma once

#include "ReportFrame.h"

#include "platform/reportkit/Report.h"

// The printed trial balance: per account its opening balance, debits, credits
// and closing balance, summary accounts in bold. One instance is kept and run
// again; its preview has the "Excel" tool.
class arBalanceComprobacion : public platform::reportkit::Report {
public:
    arBalanceComprobacion();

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
    platform::reportkit::Label* lRango;
    platform::reportkit::Label* lRango2;
    platform::reportkit::Label* Exported;
    platform::reportkit::Field* IdCuenta;
    platform::reportkit::Field* Cuenta;
    platform::reportkit::Field* Inicial;
    platform::reportkit::Field* Cargos;
    platform::reportkit::Field* Abonos;
    platform::reportkit::Field* Saldo;
    platform::reportkit::Field* Suma;
    platform::reportkit::DataControl* dcRepo;

private:
    ExportacionVisor Excel;
};
