#pragma once

#include "platform/reportkit/Report.h"

// The printed journal book: each entry with its header, its lines and its
// debit and credit sums, then the sums of the whole book. A new layout for
// each run.
class arDiario : public platform::reportkit::Report {
public:
    arDiario();

    void ActiveReport_ReportStart() override;

    platform::reportkit::Section* PageHeader;
    platform::reportkit::Section* ghPartidas;
    platform::reportkit::Section* Detail;
    platform::reportkit::Section* gfPartidas;
    platform::reportkit::Section* ReportFooter;
    platform::reportkit::Section* PageFooter;
    platform::reportkit::Image* LogCorp;
    platform::reportkit::Label* NomCorp;
    platform::reportkit::Label* lReporte;
    platform::reportkit::Label* lRango;
    platform::reportkit::Label* lTipo;
    platform::reportkit::Field* Numero;
    platform::reportkit::Field* Fecha;
    platform::reportkit::Field* IdUsuarioCrea;
    platform::reportkit::Field* FechaCrea;
    platform::reportkit::Field* IdUsuarioActualiza;
    platform::reportkit::Field* FechaActualiza;
    platform::reportkit::Field* IdCuenta;
    platform::reportkit::Field* Cuenta;
    platform::reportkit::Field* CentroDeCosto;
    platform::reportkit::Field* Debe;
    platform::reportkit::Field* Haber;
    platform::reportkit::Field* Detalle;
    platform::reportkit::Field* SumaDebe;
    platform::reportkit::Field* SumaHaber;
    platform::reportkit::Field* TotalDebe;
    platform::reportkit::Field* TotalHaber;
    platform::reportkit::DataControl* dcRepo;
};
