#pragma once

#include "platform/reportkit/Report.h"
#include "platform/ui/MaskedEdit.h"

#include <QDate>
#include <QList>
#include <QString>

class QDateEdit;
class QWidget;

#include <initializer_list>

// The frame every printed report follows: the layout's header and page
// footer, the run and preview, the summary-row rule, banded rows and the
// preview's "Excel" tool. A form takes its layout with
// platform::reportkit::create<T>() (a new one per run, its own preview) or
// shared<T>() (the one instance, filled and run again).

// The header every layout opens with: the logo `LogCorp` at the left, the
// company name `NomCorp` and the title `lReporte` (its design caption)
// centred beside it.
struct EncabezadoReporte {
    platform::reportkit::Image* LogCorp;
    platform::reportkit::Label* NomCorp;
    platform::reportkit::Label* lReporte;
};
// Given a width `ancho`, company and title centre across it instead (from
// 1440 to `ancho` - 1440).
EncabezadoReporte AgregarEncabezado(platform::reportkit::Section& band, const QString& titulo, int ancho = 0);
// The logo and the company name alone (`lReporte` null), for a layout whose
// title lines are its own.
EncabezadoReporte AgregarLogoYEmpresa(platform::reportkit::Section& band, int ancho = 0);

// A column title: bold, at `tamano` points, right-aligned over a column of
// amounts (`derecha`).
struct TituloColumna {
    QString nombre;
    QString titulo;
    int izquierda;
    int ancho;
    bool derecha = false;
};
// The title in `band`, its top at `arriba` and `alto` twips high.
platform::reportkit::Label* AgregarTituloColumna(platform::reportkit::Section& band, int arriba, int alto, double tamano,
                                                 const TituloColumna& columna);
// Each of `columnas` so, in order.
void AgregarTitulosColumnas(platform::reportkit::Section& band, int arriba, int alto, double tamano,
                            std::initializer_list<TituloColumna> columnas);

// Page set-up at report start: orientation and margins in twips.
void ConfigurarPagina(platform::reportkit::Report& reporte, platform::reportkit::Orientation orientacion,
                      int izquierdaDerecha, int arribaAbajo);
// The same with left and right margins of their own.
void ConfigurarPagina(platform::reportkit::Report& reporte, platform::reportkit::Orientation orientacion, int izquierda,
                      int derecha, int arribaAbajo);

// A date picker of a report form: custom format "dd-MMM-yyyy" with a calendar.
QDateEdit* SelectorFecha(QWidget* parent);

// The standard page footer in a band `ancho` twips wide: at the right, the
// `REPORTDATE` field ("dd-MMM-yyyy   HH:MM:SS") and `lUsuario` on the first
// line, a rule, then "PAGINA:" n "DE:" m.
void AgregarPieDePagina(platform::reportkit::Section& PageFooter, int ancho);

// Header fill: `LogCorp` gets the logo `IndiceLogo` of zCommon's
// `ListaDeIconos`, `NomCorp` `NombreEmpresa`, `lUsuario` `IdUsuario` (those of
// them that the layout has).
void LlenarEncabezado(platform::reportkit::Report& reporte);

// The data control gets `CadenaConexion` and the statement; the layout runs
// (`REPORTDATE` holding the date and time of printing) and its preview shows.
// A failed statement is shown with MsgError and false is returned (an open
// preview keeps what it showed).
bool EjecutarReporte(platform::reportkit::Report& reporte, const QString& sentencia);

// One check of a report form's fields: its message when it fails.
struct Comprobacion {
    bool falla;
    QString mensaje;
};

// The checks of "Imprimir", which the form's export runs too, in order: the
// first that fails shows its message with MsgError and false is returned.
bool ComprobarCampos(std::initializer_list<Comprobacion> comprobaciones);

// The books' range line: "Desde: " + the first date + "   Hasta: " + the
// last, in the workstation's short date form.
QString RangoDesdeHasta(const QDate& Inicial, const QDate& Final);

// An account range read from the database into two account fields: the
// fields `ini` and `fin` of the answer's first row (empty texts when there is
// none). A failed statement is shown with MsgError and the fields are left as
// they were.
void CargarRangoEnCampos(const QString& sentencia, const QString& ini, const QString& fin,
                         platform::ui::MaskedEdit& desde, platform::ui::MaskedEdit& hasta);

// Summary rows: the fields bold when `Suma` reads "S", regular otherwise.
void AplicarSuma(const platform::reportkit::Field& Suma, std::initializer_list<platform::reportkit::Field*> campos);

// Banded rows: white (&HFFFFFF) unless the band is white already, then silver (&HC0C0C0).
void AlternarFondo(platform::reportkit::Section& Detail);

// The preview's "Excel" tool of a layout (the viewer export). The layout
// calls each step from its event of the same name.
class ExportacionVisor {
public:
    // `ocultas`: the kinds of band the tool hides; `cadaPagina`: from the
    // second page on, page header and page footer are hidden again; `nombre`:
    // the proposed file name.
    ExportacionVisor(platform::reportkit::Report& reporte, QList<platform::reportkit::SectionType> ocultas,
                     bool cadaPagina, QString nombre);

    // Adds the tool (every run).
    void ReportStart();
    // "Excel": hides the bands, `Exported` := "1", runs again and shows.
    void ToolbarClick(const platform::reportkit::Tool& tool);
    // While `Exported` is "1", pages from the second on hide page header and footer.
    void PageStart();
    // When `Exported` is not "0": asks for the file ("Archivo de Excel (*.xls)",
    // the proposed name), appends ".xls", writes the built pages and unloads
    // the layout. A cancelled dialog writes nothing; a failure is shown.
    void ReportEnd();

private:
    bool exportando() const;

    platform::reportkit::Report& reporte_;
    QList<platform::reportkit::SectionType> ocultas_;
    bool cadaPagina_;
    QString nombre_;
};
