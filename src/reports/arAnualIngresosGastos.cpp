/*
 * Builds the landscape annual report layout in the constructor and forwards report start, end and
 * toolbar clicks to the ExportacionVisor member. Rows are grouped by CC, headed by the cost
 * centre's code and name, and inside that by IdTipoCuenta. That inner group's header carries the
 * type and the column headings, and its footer sums each of the thirteen amount columns; the
 * report footer sums them over the whole run. Each column appears as Montos[k], SumasTipo[k] and
 * SumasGenerales[k], all placed by izquierda so the sums line up under the detail. Detail_Format
 * rewrites each row's account code through FormatoCuenta.
 */
#include "arAnualIngresosGastos.h"

#include "shell/Funciones.h"

using namespace platform::reportkit;

namespace {
// Landscape Letter with margins of 360: 15120 twips of printable width.
constexpr int kAncho = 15120;
constexpr int kCodigo = 1000;
constexpr int kCuenta = 2800; // "Banco Agrícola del Norte, Cuenta Monetaria" whole at 7 points
// The 13 amount columns share what the code and name leave: (15120 - 1000 - 2800) / 13 = 11320 /
// 13 = 870 by integer division. The last column therefore ends at 15110, and 10 twips stay unused.
constexpr int kMonto = (kAncho - kCodigo - kCuenta) / 13;

// Index k names the heading and the data field of Montos[k], SumasTipo[k] and SumasGenerales[k];
// Acumulado is index 12.
const char* const kColumnas[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                 "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre", "Acumulado"};

// Left edge of amount column k: 0 gives 3800, right after code and name, and 12 gives 3800 + 12 *
// 870 = 14240.
int izquierda(int k) { return kCodigo + kCuenta + k * kMonto; }
} // namespace

arAnualIngresosGastos::arAnualIngresosGastos()
    : Excel(*this, {SectionType::PageHeader, SectionType::PageFooter}, false, QStringLiteral("Reporte Anual Contable"))
{
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 1300);
    const EncabezadoReporte encabezado = AgregarEncabezado(*PageHeader, QStringLiteral("ANUAL DE INGRESOS Y GASTOS"), kAncho);
    LogCorp = encabezado.LogCorp;
    NomCorp = encabezado.NomCorp;
    lReporte = encabezado.lReporte;
    // Starts empty, centred between 1440-twip insets, so its width is 15120 - 2880 = 12240.
    lRango = PageHeader->addLabel(QStringLiteral("lRango"), QString(), {1440, 720, kAncho - 2880, 240});
    lRango2 = PageHeader->addLabel(QStringLiteral("lRango2"), QStringLiteral("DATOS EXPRESADOS EN MONEDA LOCAL"),
                                   {1440, 960, kAncho - 2880, 240});
    for (Label* l : {lRango, lRango2})
        l->Alignment = Alignment::Center;
    Exported = PageHeader->addLabel(QStringLiteral("Exported"), QStringLiteral("0"), {kAncho - 300, 0, 300, 240});
    Exported->Visible = false;

    // Outer grouping by CC; with OnPage the cost centre's heading comes back on a page the group
    // runs onto.
    ghCC = addGroupHeader(QStringLiteral("ghCC"), QStringLiteral("CC"), 320);
    ghCC->RepeatStyle = RepeatStyle::OnPage;
    ghCC->addLabel(QStringLiteral("lCodigoCC"), QStringLiteral("Codigo"), {0, 40, 800, 240})->Font.Bold = true;
    ghCC->addField(QStringLiteral("CC"), QStringLiteral("CC"), {820, 40, 1000, 240});
    ghCC->addLabel(QStringLiteral("lCentroCosto"), QStringLiteral("Centro de Costo"), {1900, 40, 1900, 240})->Font.Bold =
        true;
    ghCC->addField(QStringLiteral("CCosto"), QStringLiteral("CCosto"), {3860, 40, 6000, 240});

    // Inner grouping by IdTipoCuenta, 600 high: type name at 20, column headings at 320, rule at
    // 570.
    ghIG = addGroupHeader(QStringLiteral("ghIG"), QStringLiteral("IdTipoCuenta"), 600);
    ghIG->RepeatStyle = RepeatStyle::OnPage;
    Field* tipo = ghIG->addField(QStringLiteral("TipoDesc"), QStringLiteral("TipoDesc"), {0, 20, 6000, 260});
    tipo->Font.Bold = true;
    AgregarTitulosColumnas(*ghIG, 320, 220, 7,
                           {{QStringLiteral("lCodigo"), QStringLiteral("Codigo"), 0, kCodigo},
                            {QStringLiteral("lCuenta"), QStringLiteral("Cuenta"), kCodigo, kCuenta}});
    // One heading per amount column, named "l" plus the column (lEnero to lAcumulado), passing
    // true as the other reports do for their amount headings.
    for (int k = 0; k < 13; ++k)
        AgregarTituloColumna(*ghIG, 320, 220, 7,
                             {QStringLiteral("l") + QLatin1String(kColumnas[k]), QLatin1String(kColumnas[k]),
                              izquierda(k), kMonto, true});
    ghIG->addLine(QStringLiteral("Linea1"), 0, 570, kAncho, 570);

    Detail = addDetail(QStringLiteral("Detail"), 220);
    IdCuenta = Detail->addField(QStringLiteral("IdCuenta"), QStringLiteral("IdCuenta"), {0, 0, kCodigo, 210});
    // 40 twips narrower than kCuenta, so the name stops short of the first amount at 3800.
    Cuenta = Detail->addField(QStringLiteral("Cuenta"), QStringLiteral("Cuenta"), {kCodigo, 0, kCuenta - 40, 210});
    for (Field* f : {IdCuenta, Cuenta})
        f->Font.Size = 7;

    // Footer tied to ghIG, 480 high: Total and the type's name on the sums' row at 40, the cost
    // centre code on a second row at 250.
    gfIG = addGroupFooter(QStringLiteral("gfIG"), ghIG, 480);
    // The rule spans only the amount columns, from izquierda(0) = 3800 to the right edge.
    gfIG->addLine(QStringLiteral("Linea2"), izquierda(0), 10, kAncho, 10);
    const auto texto = [](Section* s, const QString& name, const QString& caption, int left, int width) {
        Label* l = s->addLabel(name, caption, {left, 40, width, 210});
        l->Font.Bold = true;
        l->Font.Size = 7;
    };
    texto(gfIG, QStringLiteral("lTotal"), QStringLiteral("Total"), 0, 500);
    Field* tipoPie = gfIG->addField(QStringLiteral("TipoDescPie"), QStringLiteral("TipoDesc"), {500, 40, 2400, 210});
    Label* codigoPie = gfIG->addLabel(QStringLiteral("lCodigoPie"), QStringLiteral("Codigo"), {0, 250, 800, 210});
    codigoPie->Font.Bold = true;
    codigoPie->Font.Size = 7;
    Field* ccPie = gfIG->addField(QStringLiteral("CCPie"), QStringLiteral("CC"), {820, 250, 1000, 210});
    for (Field* f : {tipoPie, ccPie}) {
        f->Font.Bold = true;
        f->Font.Size = 7;
    }
    // Empty 200-twip footer: spacing after each cost centre.
    gfCC = addGroupFooter(QStringLiteral("gfCC"), ghCC, 200);

    ReportFooter = addReportFooter(QStringLiteral("ReportFooter"), 320);
    ReportFooter->addLine(QStringLiteral("Linea3"), izquierda(0), 10, kAncho, 10);
    texto(ReportFooter, QStringLiteral("lTotalGeneral"), QStringLiteral("TOTAL GENERAL"), 0, 2800);

    // Runs after gfIG and ReportFooter exist, because each pass adds a field to both. The three
    // fields of a column are bound to the same data field and share its left edge and width.
    // SubTotal applies in the type footer and GrandTotal in the report footer.
    for (int k = 0; k < 13; ++k) {
        const QString columna = QLatin1String(kColumnas[k]);
        Montos[k] = Detail->addField(columna, columna, {izquierda(k), 0, kMonto, 210});
        SumasTipo[k] = gfIG->addField(QStringLiteral("SumaTipo") + columna, columna, {izquierda(k), 40, kMonto, 210});
        SumasTipo[k]->SummaryType = SummaryType::SubTotal;
        SumasGenerales[k] =
            ReportFooter->addField(QStringLiteral("SumaGeneral") + columna, columna, {izquierda(k), 40, kMonto, 210});
        SumasGenerales[k]->SummaryType = SummaryType::GrandTotal;
        for (Field* f : {Montos[k], SumasTipo[k], SumasGenerales[k]}) {
            f->OutputFormat = QStringLiteral("#,##0.00");
            f->Alignment = Alignment::Right;
            f->Font.Size = 7;
        }
        SumasTipo[k]->Font.Bold = true;
        SumasGenerales[k]->Font.Bold = true;
    }
    dcRepo = addDataControl(QStringLiteral("dcRepo"));

    PageFooter = addPageFooter(QStringLiteral("PageFooter"), 600);
    AgregarPieDePagina(*PageFooter, kAncho);
}

void arAnualIngresosGastos::ActiveReport_ReportStart()
{
    // Side margins of 360 give the 15120 width the layout is drawn for; the export's start runs
    // once the page is set.
    ConfigurarPagina(*this, Orientation::Landscape, 360, 720);
    Zoom = 150;
    Excel.ReportStart();
}

void arAnualIngresosGastos::ActiveReport_ReportEnd() { Excel.ReportEnd(); }

void arAnualIngresosGastos::ActiveReport_ToolbarClick(const Tool& tool) { Excel.ToolbarClick(tool); }

// Runs per row before layout; the raw IdCuenta text is replaced by FormatoCuenta's form of it.
void arAnualIngresosGastos::Detail_Format() { IdCuenta->Text = FormatoCuenta(IdCuenta->Text); }
