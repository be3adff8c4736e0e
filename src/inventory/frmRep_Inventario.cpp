/*
 * Asks for stock of an article code range in the warehouses chosen under the report id prefixed
 * "IR1-". Types 01 (detailed) and 02 (consolidated) print through the shared arRep_Inventario00
 * layout or export to a grid, both with the same juvRepInventario2025 statement. Type 03, the only
 * type offered in fMode "F", runs a separate statement cut at the date and shows it through
 * MostrarQuery, and it cannot be exported. Costs appear only when the box is ticked and the user
 * holds the "COS" right. When costs are hidden, the export empties the cost columns after the grid
 * is bound.
 */
#include "frmRep_Inventario.h"

#include "arRep_Inventario00.h"

#include "reports/ExportacionRejilla.h"
#include "shell/zCommon.h"
#include "reports/ReportFrame.h"
#include "shell/Funciones.h"
#include "shell/FuncionesDB.h"

#include "platform/db/Statements.h"

using namespace platform::ui;
using platform::db::textValue;

frmRep_Inventario::frmRep_Inventario() : ReporteConBodegas(QStringLiteral("Reporte de Inventarios"), QStringLiteral("IR1-"))
{
    // The date starts disabled; Form_Load enables it unless IdCliente is 1.
    Fecha->setEnabled(false);
    Tipo = new QComboBox(this);
    Costo = new QCheckBox(this);
    chkVerifica = new QCheckBox(this);
    chkVerifica->setToolTip(QStringLiteral("No muestra valores solo una linea para conteos "));
    chkLote = new QCheckBox(QStringLiteral("Solo Existencias sin tomar en cuenta Lote"), this);
    campos->addRow(QStringLiteral("TIPO:"), Tipo);
    campos->addRow(QStringLiteral("INCLUIR COSTOS:"), Costo);
    campos->addRow(QStringLiteral("PARA VERIFICACION:"), chkVerifica);
    campos->addRow(QStringLiteral("LOTE UNICO:"), chkLote);
    Terminar();
}

void frmRep_Inventario::Form_Load()
{
    ReporteConBodegas::Form_Load();
    Tipo->clear();
    // In fMode "F" only type 03 is offered; otherwise types 01 and 02 are offered.
    if (fMode == QLatin1String("F"))
        Tipo->addItem(QStringLiteral("03.- ZONA FRANCA / RECINTO FISCAL (NO CONSOLIDA)"));
    else
        Tipo->addItems({QStringLiteral("01.- DETALLADO"), QStringLiteral("02.- CONSOLIDADO")});
    Tipo->setCurrentIndex(0);
    if (IdCliente != 1)
        Fecha->setEnabled(true);
}

// For example, "01.- DETALLADO" gives "01".
QString frmRep_Inventario::TipoCodigo() const { return Tipo->currentText().left(2); }

bool frmRep_Inventario::MostrarCostos() const
{
    // The permission is asked for only when the box is ticked, because the check on the box comes
    // first.
    return Costo->isChecked() && Permisos(QStringLiteral("COS"), IdUsuario, true, QString());
}

QString frmRep_Inventario::Sentencia() const
{
    // IdReporte ties the statement to the warehouses chosen under this form's report id.
    return QStringLiteral("Exec juvRepInventario2025 @IDREPORTE = '") + textValue(IdReporte)
        + QStringLiteral("', @CINICIAL='") + textValue(cInicial->text()) + QStringLiteral("', @CFINAL='")
        + textValue(cFinal->text()) + QStringLiteral("', @Opcion='") + textValue(TipoCodigo()) + QStringLiteral("'");
}

QString frmRep_Inventario::SentenciaZonaFranca() const
{
    return QStringLiteral("Exec juvRepInventarioZ @Opcion='01', @CINICIAL='") + textValue(cInicial->text())
        + QStringLiteral("', @CFINAL='") + textValue(cFinal->text()) + QStringLiteral("', @fFinal = '")
        + Fecha->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("'");
}

void frmRep_Inventario::cImprimir_Click()
{
    if (TipoCodigo() == QLatin1String("03")) {
        MostrarQuery(SentenciaZonaFranca());
        return;
    }
    // The layout is a shared instance, so it is configured again on every print for the current
    // cost and verification choices.
    arRep_Inventario00& reporte = platform::reportkit::shared<arRep_Inventario00>();
    reporte.Configurar(MostrarCostos(), chkVerifica->isChecked());
    reporte.Tag = IdReporte;
    LlenarEncabezado(reporte);
    reporte.lReporte->Caption = QStringLiteral("REPORTE DE INVENTARIOS AL: ") + FechaCorta(Fecha->date());
    EjecutarReporte(reporte, Sentencia());
}

void frmRep_Inventario::cExcel_Click()
{
    // Type 03 has no grid export; the click does nothing.
    if (TipoCodigo() == QLatin1String("03"))
        return;
    ExportacionRejilla exportacion = Exportacion(QStringLiteral("Inventario"));
    exportacion.Llenar = [this](Grid& rejilla) {
        // The grid is cut down to the title row before the fill, so a second export starts empty.
        rejilla.setRows(1);
        const bool costos = MostrarCostos();
        return ConSentenciaMostrando(Sentencia(), [&](platform::db::Recordset& rs) {
            EnlazarGrid(rejilla, rs);
            // The cost columns, emptied when costs are hidden.
            for (const QString& campo : {QStringLiteral("COSTO_P"), QStringLiteral("TOTAL_P")}) {
                // A missing column gives indexOf -1, so c is 0 and the column is skipped. Grid
                // columns sit one past the recordset columns: a COSTO_P at recordset column 11
                // lands in grid column 12, which is formatted below.
                const int c = int(rs.columns().indexOf(campo)) + 1;
                if (c < 1)
                    continue;
                // The loop runs only when costs are hidden, and it starts at row 1 so the titles
                // stay.
                for (int r = 1; !costos && r < rejilla.rows(); ++r)
                    rejilla.setTextMatrix(r, c, QString());
            }
        });
    };
    // CANTIDAD_P, COSTO_P and TOTAL_P, as the layout prints them.
    exportacion.Formatos = {{11, QStringLiteral("#,##0.0000")},
                            {12, QStringLiteral("#,##0.00")},
                            {13, QStringLiteral("#,##0.00")}};
    GuardarRejillaExcel(*vsData, exportacion);
}
