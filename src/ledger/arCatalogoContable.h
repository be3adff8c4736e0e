#pragma once

#include "platform/reportkit/Report.h"

// The printed chart of accounts: code (laid into the mask by the database),
// name and type, summary accounts in bold.
class arCatalogoContable : public platform::reportkit::Report {
public:
    arCatalogoContable();

    void ActiveReport_ReportStart() override;
    void Detail_Format() override;

    platform::reportkit::Section* PageHeader;
    platform::reportkit::Section* Detail;
    platform::reportkit::Section* PageFooter;
    platform::reportkit::Image* LogCorp;
    platform::reportkit::Label* NomCorp;
    platform::reportkit::Label* lReporte;
    platform::reportkit::Field* IdCuenta;
    platform::reportkit::Field* Cuenta;
    platform::reportkit::Field* Tipo;
    platform::reportkit::Field* Suma;
    platform::reportkit::Field* REPORTDATE;
    platform::reportkit::Label* lUsuario;
    platform::reportkit::Field* Pagina;
    platform::reportkit::Field* Paginas;
    platform::reportkit::DataControl* dcRepo;
};
