#pragma once

#include "ColumnasReporte.h"

// The stock of a free-zone company's warehouses at a date, a group per
// warehouse with its customs declaration, batch and cost per row, amounts in
// quetzales, and a sum per warehouse; the preview's "Excel" tool as the stock
// by warehouse has it.
class arRep_Inventario03 : public LayoutPorBodega {
public:
    arRep_Inventario03();

    void ActiveReport_ReportStart() override;

    platform::reportkit::Section* gfBodega;
    platform::reportkit::Section* PageFooter;
    platform::reportkit::Field* COSTO;
    platform::reportkit::Field* TOTAL;
    platform::reportkit::Field* SumaBodega;
    platform::reportkit::DataControl* dcRepo;
};
