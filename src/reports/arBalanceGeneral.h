#pragma once

#include "ReportFrame.h"

#include "platform/reportkit/Report.h"

class QLineEdit;

// The printed financial statements (balance sheet and income statement): one
// line per account or total, grouped by section, codes laid into the mask,
// total lines and, at level 5, summary lines in bold, zero amounts hidden. One
// instance is kept and run again by both forms; its preview has the "Excel" tool.
class arBalanceGeneral : public platform::reportkit::Report {
public:
    arBalanceGeneral();

    void ActiveReport_ReportStart() override;
    void ActiveReport_ReportEnd() override;
    void ActiveReport_ToolbarClick(const platform::reportkit::Tool& tool) override;
    void Detail_Format() override;

    platform::reportkit::Section* ReportHeader;
    platform::reportkit::Section* PageHeader;
    platform::reportkit::Section* ghCuentas;
    platform::reportkit::Section* Detail;
    platform::reportkit::Section* gfCuentas;
    platform::reportkit::Section* PageFooter;
    platform::reportkit::Section* ReportFooter;
    platform::reportkit::Image* LogCorp;
    platform::reportkit::Label* NomCorp;
    platform::reportkit::Label* lReporte;
    platform::reportkit::Label* lRango;
    platform::reportkit::Label* lRango2;
    platform::reportkit::Label* lNivel;
    platform::reportkit::Label* Exported;
    platform::reportkit::Field* GRUPO;
    platform::reportkit::Field* fIdCuenta;
    platform::reportkit::Field* fCuenta;
    platform::reportkit::Field* fTotal1;
    platform::reportkit::Field* fTotal3;
    platform::reportkit::Field* fTotal4;
    platform::reportkit::Field* fTotal5;
    platform::reportkit::Field* fTipo;
    platform::reportkit::DataControl* dcRepo;

private:
    ExportacionVisor Excel;
};

// Whether a printed text reads as zero: the number at its start, up to the
// first character that cannot belong to a number ("0.00" and "" do; "1,234.00"
// reads as 1 and does not).
bool LeeComoCero(const QString& texto);

// The level typed in `Niveles` made a whole number the statement can take: none
// or below 1 becomes 1, above 3 becomes `sobreTres`; the box shows the level
// sent.
int AjustarNivel(QLineEdit& Niveles, int sobreTres);
