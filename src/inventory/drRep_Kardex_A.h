#pragma once

#include "platform/reportkit/Report.h"

// The costed kardex of an article: per presentation a heading and its
// movements with quantities, costs and the running balances the database
// computed. In export mode (`Exported` not "0") the built pages go to the
// file named in `fName` at report end and the layout closes.
class drRep_Kardex_A : public platform::reportkit::Report {
public:
    drRep_Kardex_A();

    void ActiveReport_ReportStart() override;
    void ActiveReport_ReportEnd() override;
    void Detail_BeforePrint() override;

    platform::reportkit::Section* ReportHeader;
    platform::reportkit::Section* PageHeader;
    platform::reportkit::Section* ghPresentacion;
    platform::reportkit::Section* Detail;
    platform::reportkit::Section* gfPresentacion;
    platform::reportkit::Section* ReportFooter;
    platform::reportkit::Section* PageFooter;
    platform::reportkit::Image* LogCorp;
    platform::reportkit::Label* NomCorp;
    platform::reportkit::Label* lReporte;
    platform::reportkit::Label* lRango1;
    platform::reportkit::Label* lRango2;
    platform::reportkit::Label* lRango3;
    platform::reportkit::Label* Exported;
    platform::reportkit::Label* fName;
    platform::reportkit::Field* DESCRIPCION;
    platform::reportkit::DataControl* dcRepo;
};
