#pragma once

#include "platform/reportkit/Report.h"

// The costed inventory at a date: per presentation its stock, unit cost and
// total cost, banded, with the total cost of the report at its end.
class arInventario : public platform::reportkit::Report {
public:
    arInventario();

    void ActiveReport_ReportStart() override;
    void Detail_BeforePrint() override;

    platform::reportkit::Section* PageHeader;
    platform::reportkit::Section* Detail;
    platform::reportkit::Section* ReportFooter;
    platform::reportkit::Section* PageFooter;
    platform::reportkit::Image* LogCorp;
    platform::reportkit::Label* NomCorp;
    platform::reportkit::Label* lReporte;
    platform::reportkit::Label* lRango;
    platform::reportkit::Label* lMoneda;
    platform::reportkit::Label* Exported;
    platform::reportkit::Field* IdArticulo;
    platform::reportkit::Field* IdPresentacion;
    platform::reportkit::Field* Articulo;
    platform::reportkit::Field* Presentacion;
    platform::reportkit::Field* Proveedor;
    platform::reportkit::Field* Saldo;
    platform::reportkit::Field* Costo_U;
    platform::reportkit::Field* Costo;
    platform::reportkit::Field* CostoTotal;
    platform::reportkit::DataControl* dcRepo;
};
