/*
 * Builds the journal book's parameter form. Imprimir checks the entry type and the date range,
 * then previews a new arDiario layout from juvGetContaDiario option '04'. Excel sends the same
 * statement through the cell export, which reports on the progress row. IdTipoPartida's Tag holds
 * the code of the chosen type, set whenever a row is chosen, and both Sentencia and Comprobar read
 * it. Form_Load fills the types and puts today in both dates.
 */
#include "frmRep_Diario.h"

#include "ExportacionCeldas.h"
#include "ReportFrame.h"
#include "arDiario.h"

#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"

#include <QFormLayout>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::textValue;

frmRep_Diario::frmRep_Diario()
{
    setWindowTitle(QStringLiteral("Diario de Partidas"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    Inicial = SelectorFecha(this);
    Final = SelectorFecha(this);
    IdTipoPartida = new MultiCombo(this);
    IdTipoPartida->setMinimumWidth(240);
    campos->addRow(QStringLiteral("Fecha Inical:"), Inicial);
    campos->addRow(QStringLiteral("Fecha Final:"), Final);
    campos->addRow(QStringLiteral("Tipo de Partida:"), IdTipoPartida);
    layout->addLayout(campos);

    // pbExp and lblExport are passed into this row and later handed to the export.
    layout->addLayout(FilaAvance(this, pbExp, lblExport));

    cImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cGenerar = new QPushButton(QStringLiteral("Excel"), this);
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    layout->addLayout(buttonRow({cImprimir, cGenerar, cSalida}));

    // A row below 0 means no row is chosen and leaves Tag as it was.
    connect(IdTipoPartida, &MultiCombo::rowChanged, this, [this](int row) {
        if (row >= 0)
            IdTipoPartida_ItemChange();
    });
    connect(cImprimir, &QPushButton::clicked, this, &frmRep_Diario::cImprimir_Click);
    connect(cGenerar, &QPushButton::clicked, this, &frmRep_Diario::cGenerar_Click);
    connect(cSalida, &QPushButton::clicked, this, &frmRep_Diario::cSalida_Click);
}

void frmRep_Diario::Form_Load()
{
    LlenarTiposPartida(*IdTipoPartida);
    Inicial->setDate(QDate::currentDate());
    Final->setDate(QDate::currentDate());
}

void frmRep_Diario::Form_Unload(bool& /*Cancel*/) { VolverAlMenu(); }

// Column 1 of the chosen row is the type's code; column 0 is its visible name.
void frmRep_Diario::IdTipoPartida_ItemChange() { IdTipoPartida->Tag = IdTipoPartida->columnText(1); }

bool frmRep_Diario::Comprobar()
{
    // Each pair is a failing condition with its message, checked in order. Equal dates pass,
    // because only an end before the start fails.
    return ComprobarCampos({
        {IdTipoPartida->Tag.isEmpty(), QStringLiteral("Seleccione un tipo de partida")},
        {Final->date() < Inicial->date(), QStringLiteral("Seleccione un rango de fechas valido")},
    });
}

QString frmRep_Diario::Sentencia() const
{
    // Both dates go as year-month-day, and the type goes by its code from Tag.
    return QStringLiteral("Exec juvGetContaDiario @Opcion='04', @Inicial='")
        + Inicial->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("', @Final='")
        + Final->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("', @IdTipoPartida='")
        + textValue(IdTipoPartida->Tag) + QStringLiteral("'");
}

void frmRep_Diario::cImprimir_Click()
{
    if (!Comprobar())
        return;
    const QString sql = Sentencia();
    // create gives a new layout for each run, and it is unloaded when EjecutarReporte returns
    // false.
    arDiario& reporte = platform::reportkit::create<arDiario>();
    LlenarEncabezado(reporte);
    // The caption shows the type's visible name, while the statement uses its code.
    reporte.lTipo->Caption = IdTipoPartida->columnText(0);
    reporte.lRango->Caption = RangoDesdeHasta(Inicial->date(), Final->date());
    // The account column is shown through the chart's account format.
    reporte.IdCuenta->OutputFormat = ContaFormatoCuentas;
    if (!EjecutarReporte(reporte, sql))
        reporte.Unload();
}

void frmRep_Diario::cGenerar_Click()
{
    // No checks: an empty type exports what the database answers for it.
    ExportarExcel();
}

void frmRep_Diario::ExportarExcel()
{
    using platform::spreadsheet::CellWorkbook;
    ExportacionCeldas e;
    e.Formulario = this;
    e.pbExp = pbExp;
    e.lblExport = lblExport;
    e.NombrePropuesto = QStringLiteral("Diario ");
    e.Sentencia = Sentencia();
    // Data starts at row 2 because Preparar writes the eight headings in row 1.
    e.PrimeraFila = 2;
    // This is true here, while the ledger's export sets false to keep a workbook for an empty
    // answer.
    e.RechazarVacio = true;
    e.Preparar = [](CellWorkbook& libro) {
        const char* const titulos[] = {"Tipo Partida", "Numero", "Fecha", "Codigo de Cuenta",
                                       "Cuenta",       "Debe",   "Haber", "Detalle"};
        for (int c = 0; c < 8; ++c)
            libro.setText(1, c + 1, QString::fromLatin1(titulos[c]));
        libro.autofit(1, 8);
        // Column 3 holds dates, and columns 6 and 7, Debe and Haber, get the accounting number
        // format.
        libro.setColumnFormat(3, 3, QStringLiteral("[$-409]d/mmm/yy;@"));
        libro.setColumnFormat(6, 7, QStringLiteral("#,##0.00_);(#,##0.00)"));
    };
    e.EscribirFila = [](CellWorkbook& libro, int fila, const platform::db::Recordset& rs) {
        EscribirTexto(libro, fila, 1, rs, QStringLiteral("TipoPartida"));
        libro.setValue(fila, 2, rs.field(QStringLiteral("Numero")));
        libro.setValue(fila, 3, rs.field(QStringLiteral("Fecha")));
        // The account code is written as text after FormatoCuenta shapes it.
        libro.setText(fila, 4, FormatoCuenta(TextoCampo(rs, QStringLiteral("IdCuenta"))));
        EscribirTexto(libro, fila, 5, rs, QStringLiteral("Cuenta"));
        libro.setValue(fila, 6, rs.field(QStringLiteral("Debe")));
        libro.setValue(fila, 7, rs.field(QStringLiteral("Haber")));
        EscribirTexto(libro, fila, 8, rs, QStringLiteral("Detalle"));
    };
    ExportarCeldas(e);
}

void frmRep_Diario::cSalida_Click() { Unload(); }

void RegistrarLibroDiario()
{
    // Menu option ZR00 opens this form.
    RegistrarOpcionMenu(QStringLiteral("ZR00"), [] { form<frmRep_Diario>().Show(); });
}
