/*
 * Declares the valued-stock-by-warehouse report. Each section and control the constructor creates
 * is kept in a public pointer. The two overrides set up the page at report start and band each
 * detail row.
 */
#pragma once

#include "platform/reportkit/Report.h"

// The value of the stock of each warehouse, banded, with the total of all.
class arRep_Inventario04 : public platform::reportkit::Report {
public:
    arRep_Inventario04();

    void ActiveReport_ReportStart() override;
    void Detail_BeforePrint() override;

    platform::reportkit::Section* PageHeader;
    platform::reportkit::Section* Detail;
    platform::reportkit::Section* ReportFooter;
    platform::reportkit::Section* PageFooter;
    platform::reportkit::Image* LogCorp;
    platform::reportkit::Label* NomCorp;
    platform::reportkit::Label* lReporte;
    platform::reportkit::Field* IDBODEGA;
    platform::reportkit::Field* NOMBRE;
    platform::reportkit::Field* VALORIZADO;
    platform::reportkit::Field* Total;
    platform::reportkit::DataControl* dcRepo;
};
