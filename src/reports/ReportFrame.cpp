/*
 * Builds and runs the shared parts of printed report layouts. The header and footer builders place
 * labels and fields in twips at fixed offsets from a band width. LlenarEncabezado and
 * EjecutarReporte then fill those controls by name at run time. ExportacionVisor keeps the
 * preview's Excel export in step across the layout's events through the label "Exported":
 * ToolbarClick sets it and runs the layout again, PageStart and ReportEnd read it, and ReportEnd
 * writes the file and unloads the layout.
 */
#include "ReportFrame.h"

#include "shell/Funciones.h"
#include "shell/FuncionesDB.h"
#include "shell/Globales.h"
#include "shell/zCommon.h"

#include "platform/reportkit/Output.h"
#include "platform/ui/Dialogs.h"

#include "platform/ui/DateEdit.h"

#include <QDateEdit>
#include <QDateTime>

using namespace platform::reportkit;

namespace {

// A positive width gives a label from 1440 to ancho - 1440; any other width gives a fixed 7920,
// the same as an ancho of 10800 (10800 - 2880).
int anchoEncabezado(int ancho) { return ancho > 0 ? ancho - 2880 : 7920; }

Label* textoEncabezado(Section& band, const QString& nombre, const QString& texto, int arriba, int ancho, int alto,
                       double tamano)
{
    Label* l = band.addLabel(nombre, texto, {1440, arriba, anchoEncabezado(ancho), alto});
    l->Font.Size = tamano;
    l->Font.Bold = true;
    l->Alignment = Alignment::Center;
    return l;
}

} // namespace

EncabezadoReporte AgregarLogoYEmpresa(Section& band, int ancho)
{
    EncabezadoReporte e{};
    e.LogCorp = band.addImage(QStringLiteral("LogCorp"), {0, 0, 1260, 900});
    e.NomCorp = textoEncabezado(band, QStringLiteral("NomCorp"), QString(), 0, ancho, 360, 14);
    return e;
}

EncabezadoReporte AgregarEncabezado(Section& band, const QString& titulo, int ancho)
{
    // The title's top at 400 puts it just below the company name, which spans 0 to 360.
    EncabezadoReporte e = AgregarLogoYEmpresa(band, ancho);
    e.lReporte = textoEncabezado(band, QStringLiteral("lReporte"), titulo, 400, ancho, 300, 11);
    return e;
}

Label* AgregarTituloColumna(Section& band, int arriba, int alto, double tamano, const TituloColumna& columna)
{
    Label* l = band.addLabel(columna.nombre, columna.titulo, {columna.izquierda, arriba, columna.ancho, alto});
    l->Font.Bold = true;
    l->Font.Size = tamano;
    if (columna.derecha)
        l->Alignment = Alignment::Right;
    return l;
}

void AgregarTitulosColumnas(Section& band, int arriba, int alto, double tamano,
                            std::initializer_list<TituloColumna> columnas)
{
    for (const TituloColumna& c : columnas)
        AgregarTituloColumna(band, arriba, alto, tamano, c);
}

void ConfigurarPagina(Report& reporte, Orientation orientacion, int izquierdaDerecha, int arribaAbajo)
{
    // Left and right margins both take izquierdaDerecha.
    ConfigurarPagina(reporte, orientacion, izquierdaDerecha, izquierdaDerecha, arribaAbajo);
}

void ConfigurarPagina(Report& reporte, Orientation orientacion, int izquierda, int derecha, int arribaAbajo)
{
    reporte.PageSettings.Orientation = orientacion;
    reporte.PageSettings.LeftMargin = izquierda;
    reporte.PageSettings.RightMargin = derecha;
    reporte.PageSettings.TopMargin = arribaAbajo;
    reporte.PageSettings.BottomMargin = arribaAbajo;
}

QDateEdit* SelectorFecha(QWidget* parent) { return new platform::ui::DateEdit(parent); }

void AgregarPieDePagina(Section& PageFooter, int ancho)
{
    // Everything is placed from the band's right edge. The date runs from ancho - 4680 to ancho -
    // 1800, leaving 120 before the user label at ancho - 1680. The second line, at 290, sits below
    // the rule at 250 and ends exactly at ancho: for example, the page total spans ancho - 600 to
    // ancho.
    Field* fecha = PageFooter.addField(QStringLiteral("REPORTDATE"), QStringLiteral("REPORTDATE"),
                                       {ancho - 4680, 0, 2880, 220});
    fecha->OutputFormat = QStringLiteral("dd-MMM-yyyy   HH:MM:SS");
    fecha->Font.Size = 8;
    Label* usuario = PageFooter.addLabel(QStringLiteral("lUsuario"), QString(), {ancho - 1680, 0, 1680, 220});
    usuario->Font.Size = 8;
    usuario->Alignment = Alignment::Right;
    PageFooter.addLine(QStringLiteral("lnPie"), 0, 250, ancho, 250);
    Label* pagina = PageFooter.addLabel(QStringLiteral("lPagina"), QStringLiteral("PAGINA:"), {ancho - 2700, 290, 900, 220});
    Field* numero = PageFooter.addField(QStringLiteral("fPagina"), QString(), {ancho - 1800, 290, 600, 220});
    numero->SummaryType = SummaryType::PageNumber;
    Label* de = PageFooter.addLabel(QStringLiteral("lDe"), QStringLiteral("DE:"), {ancho - 1140, 290, 480, 220});
    Field* total = PageFooter.addField(QStringLiteral("fPaginas"), QString(), {ancho - 600, 290, 600, 220});
    total->SummaryType = SummaryType::PageCount;
    for (Label* l : {pagina, de}) {
        l->Font.Size = 8;
        l->Alignment = Alignment::Right;
    }
    for (Field* f : {numero, total}) {
        f->Font.Size = 8;
        f->Alignment = Alignment::Right;
    }
}

void LlenarEncabezado(Report& reporte)
{
    // Each control is looked up by name and skipped when the layout lacks it, so layouts without a
    // logo, company name or user label still fill the others.
    if (Image* logo = reporte.image(QStringLiteral("LogCorp")))
        logo->Picture = platform::ui::form<zCommon>().ListaDeIconos.image(IndiceLogo);
    if (Label* empresa = reporte.label(QStringLiteral("NomCorp")))
        empresa->Caption = NombreEmpresa;
    if (Label* usuario = reporte.label(QStringLiteral("lUsuario")))
        usuario->Caption = IdUsuario;
}

namespace {

void fechaDeImpresion(Report& reporte)
{
    if (Field* fecha = reporte.field(QStringLiteral("REPORTDATE")))
        fecha->DataValue = QDateTime::currentDateTime();
}

} // namespace

bool EjecutarReporte(Report& reporte, const QString& sentencia)
{
    // Without a data control, sentencia is never applied.
    if (DataControl* datos = reporte.dataControl()) {
        datos->ConnectionString = CadenaConexion;
        datos->Source = sentencia;
    }
    // The date is set before Start, so the footer prints the time of this run.
    fechaDeImpresion(reporte);
    try {
        reporte.Start();
    } catch (const platform::db::DbError& e) {
        MsgError(e.message());
        return false;
    }
    // A cancelled statement unloads the layout.
    if (reporte.isUnloaded())
        return false;
    reporte.Show();
    return true;
}

bool ComprobarCampos(std::initializer_list<Comprobacion> comprobaciones)
{
    for (const Comprobacion& c : comprobaciones)
        if (c.falla) {
            MsgError(c.mensaje);
            return false;
        }
    return true;
}

void CargarRangoEnCampos(const QString& sentencia, const QString& ini, const QString& fin,
                         platform::ui::MaskedEdit& desde, platform::ui::MaskedEdit& hasta)
{
    QString primera;
    QString ultima;
    // An empty answer leaves primera and ultima empty, so both fields are cleared. When ok is
    // false, the fields keep their text.
    const bool ok = ConSentenciaMostrando(sentencia, [&](platform::db::Recordset& rs) {
        if (rs.eof())
            return;
        primera = TextoCampo(rs, ini);
        ultima = TextoCampo(rs, fin);
    });
    if (!ok)
        return;
    desde.setMaskedText(primera);
    hasta.setMaskedText(ultima);
}

QString RangoDesdeHasta(const QDate& Inicial, const QDate& Final)
{
    return QStringLiteral("Desde: ") + FechaCorta(Inicial) + QStringLiteral("   Hasta: ") + FechaCorta(Final);
}

void AplicarSuma(const Field& Suma, std::initializer_list<Field*> campos)
{
    // Only an exact "S" makes the fields bold; "s" or "S " leave them regular.
    const bool negrita = Suma.Text == QLatin1String("S");
    for (Field* f : campos)
        f->Font.Bold = negrita;
}

void AlternarFondo(Section& Detail)
{
    // White turns Silver, and any other colour, Silver included, turns White.
    Detail.BackColor = Detail.BackColor == White ? Silver : White;
}

ExportacionVisor::ExportacionVisor(Report& reporte, QList<SectionType> ocultas, bool cadaPagina, QString nombre)
    : reporte_(reporte), ocultas_(std::move(ocultas)), cadaPagina_(cadaPagina), nombre_(std::move(nombre))
{
}

bool ExportacionVisor::exportando() const
{
    // A layout without the label never counts as exporting. Any caption other than "0", even an
    // empty one, does.
    const Label* exported = reporte_.label(QStringLiteral("Exported"));
    return exported && exported->Caption != QLatin1String("0");
}

void ExportacionVisor::ReportStart()
{
    reporte_.addTool(QStringLiteral("Excel"));
}

void ExportacionVisor::ToolbarClick(const Tool& tool)
{
    if (tool.Caption != QLatin1String("Excel"))
        return;
    // Nothing here makes the hidden bands visible again; ReportEnd unloads the layout once the
    // export ends.
    for (SectionType tipo : ocultas_)
        for (Section* s : reporte_.sections(tipo))
            s->Visible = false;
    // This is set before Start, so PageStart and ReportEnd of the rerun both see the export.
    if (Label* exported = reporte_.label(QStringLiteral("Exported")))
        exported->Caption = QStringLiteral("1");
    fechaDeImpresion(reporte_);
    try {
        reporte_.Start();
    } catch (const platform::db::DbError& e) {
        // The export ends as it would after writing: the layout goes.
        MsgError(e.message());
        reporte_.Unload();
        return;
    }
    reporte_.Show();
}

void ExportacionVisor::PageStart()
{
    // The first page keeps its page header and footer, and only cadaPagina_ hides them on later
    // pages.
    if (!cadaPagina_ || !exportando() || reporte_.pageNumber() < 2)
        return;
    for (SectionType tipo : {SectionType::PageHeader, SectionType::PageFooter})
        for (Section* s : reporte_.sections(tipo))
            s->Visible = false;
}

void ExportacionVisor::ReportEnd()
{
    if (!exportando())
        return;
    const std::optional<QString> elegido = platform::ui::dialogs().saveFile(
        QStringLiteral("Guardar como"), nombre_, QStringLiteral("Archivo de Excel (*.xls)"));
    // A cancelled dialog writes no file, but the layout is still unloaded below.
    if (elegido) {
        ExcelExport filtro;
        filtro.FileName = *elegido + QStringLiteral(".xls");
        try {
            filtro.Export(reporte_.pages());
        } catch (const ExportError& e) {
            MsgError(e.message());
        }
    }
    // The layout is unloaded whether the file was written, the dialog cancelled or the export
    // failed.
    reporte_.Unload();
}
