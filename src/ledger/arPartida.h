#pragma once

#include "platform/reportkit/Report.h"

#include <QtGlobal>

// The printed journal entry: header with type, date and number, one row per
// line in alternating white and silver, the sums at the end, the entry's
// detail and who entered and posted it.
class arPartida : public platform::reportkit::Report {
public:
    arPartida();

    void ActiveReport_ReportStart() override;
    void Detail_Format() override;

    platform::reportkit::Section* PageHeader;
    platform::reportkit::Section* Detail;
    platform::reportkit::Section* ReportFooter;
    platform::reportkit::Image* LogCorp;
    platform::reportkit::Label* NomCorp;
    platform::reportkit::Label* lReporte;
    platform::reportkit::Field* TipoPartida;
    platform::reportkit::Field* Fecha;
    platform::reportkit::Field* Numero;
    platform::reportkit::Field* Pagina;
    platform::reportkit::Field* Paginas;
    platform::reportkit::Field* IdCuenta;
    platform::reportkit::Field* Cuenta;
    platform::reportkit::Field* CentroDeCosto;
    platform::reportkit::Field* Debe;
    platform::reportkit::Field* Haber;
    platform::reportkit::Field* SumaDebe;
    platform::reportkit::Field* SumaHaber;
    platform::reportkit::Field* Detalle;
    platform::reportkit::Field* IdUsuarioCrea;
    platform::reportkit::Field* FechaCrea;
    platform::reportkit::Field* IdUsuarioActualiza;
    platform::reportkit::Field* FechaActualiza;
    platform::reportkit::DataControl* dcRepo;
};

// Prints an entry on a new layout with its own preview: the logo, the company
// name and the account mask, then "Exec juvGetContaDiario @Opcion='03', ...".
// A failed statement is shown with MsgError and false is returned.
bool ImprimirPartida(qint64 IdDiario);
