#pragma once

#include "ColumnasReporte.h"

#include "platform/reportkit/Report.h"
#include "platform/reportkit/SubReport.h"

// Stock by warehouse: a group per warehouse with its batches, optional costs
// and sums, or a count sheet with a line to write the count on; at the end the
// grand total and the warehouses the report covers. The report id whose
// selection it lists is in Tag.
class arRep_Inventario00 : public LayoutPorBodega {
public:
    arRep_Inventario00();

    void ActiveReport_ReportStart() override;
    void Detail_BeforePrint() override;

    // Costs hidden: the cost and total headings and fields, the warehouse
    // subtotal line and the grand total. A count sheet also hides the
    // quantity and shows the writing line. Every run sets all of them, as the
    // one instance keeps what the last run set.
    void Configurar(bool costos, bool conteo);

    QString Tag;
    platform::reportkit::Section* gfBodega;
    platform::reportkit::Section* ReportFooter;
    platform::reportkit::Section* PageFooter;
    platform::reportkit::Label* lRango1;
    platform::reportkit::Label* lRango2;
    platform::reportkit::Label* lCantidad;
    platform::reportkit::Label* lCosto;
    platform::reportkit::Label* lTotal;
    platform::reportkit::Field* CANTIDAD_P;
    platform::reportkit::Field* COSTO_P;
    platform::reportkit::Field* TOTAL_P;
    platform::reportkit::Line* lCuenta;
    platform::reportkit::Label* lTotalBodega;
    platform::reportkit::Field* gfIdBodega;
    platform::reportkit::Field* gfNombre;
    platform::reportkit::Field* SumaBodega;
    platform::reportkit::Label* lGranTotal;
    platform::reportkit::Field* GranTotal;
    // The selected warehouses, listed by arSys_BodegasSel.
    platform::reportkit::SubReport* SubReport1;
    platform::reportkit::DataControl* dcRepo;
};

// The warehouses chosen under a report id, one line each: the sub-report at
// the end of arRep_Inventario00.
class arSys_BodegasSel : public platform::reportkit::Report {
public:
    arSys_BodegasSel();

    platform::reportkit::Section* Detail;
    platform::reportkit::Field* Bodega;
    platform::reportkit::DataControl* dcRepo;
};
