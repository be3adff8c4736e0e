/*
 * Asks for the costed stock at a date for an article code range in the warehouses chosen under the
 * report id prefixed "ZR1-". The result prints through the shared arInventario layout, or is saved
 * from a grid with the same statement. Each code box opens an article lookup list on F1 and
 * selects its text on focus. RegistrarInventarioCosteado puts the form under menu option ZR06.
 */
#include "frmRep_InventarioCosteado.h"

#include "arInventario.h"

#include "lookups/Consultas.h"
#include "reports/ExportacionRejilla.h"
#include "shell/zCommon.h"
#include "reports/ReportFrame.h"
#include "shell/Funciones.h"
#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"

#include "platform/db/Statements.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"


using namespace platform::ui;
using platform::db::textValue;

frmRep_InventarioCosteado::frmRep_InventarioCosteado()
    : ReporteConBodegas(QStringLiteral("Reporte de Inventario"), QStringLiteral("ZR1-"))
{
    for (QLineEdit* caja : {cInicial, cFinal}) {
        // F1 opens on key up in the first box, on key down in the last.
        InstalarTeclaConsulta(*caja, caja == cInicial ? QEvent::KeyRelease : QEvent::KeyPress,
                              [this, caja] { Consulta(caja); });
        installSelectOnFocus(caja);
    }
    Terminar();
}

void frmRep_InventarioCosteado::Consulta(QLineEdit* caja)
{
    AbrirConsultaLista(*this, *caja, 3, QStringLiteral("NOR"));
}

QString frmRep_InventarioCosteado::Sentencia() const
{
    // Tipo '05' is fixed, and the date is sent in ISO form.
    return QStringLiteral("Exec juvRepInventario @Tipo='05'") + QStringLiteral(",@Fecha_Final='")
        + Fecha->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("'") + QStringLiteral(",@cInicial='")
        + textValue(cInicial->text()) + QStringLiteral("'") + QStringLiteral(",@cFinal='")
        + textValue(cFinal->text()) + QStringLiteral("'") + QStringLiteral(",@IdReporte='") + textValue(IdReporte)
        + QStringLiteral("'");
}

void frmRep_InventarioCosteado::cImprimir_Click()
{
    // Codes go as typed, a reversed or empty range too: the procedure answers it.
    arInventario& reporte = platform::reportkit::shared<arInventario>();
    LlenarEncabezado(reporte);
    // The range label of the layout carries the cut-off date.
    reporte.lRango->Caption = QStringLiteral("Inventario Al: ") + FechaCorta(Fecha->date());
    EjecutarReporte(reporte, Sentencia());
}

void frmRep_InventarioCosteado::cExcel_Click()
{
    ExportacionRejilla exportacion = Exportacion(QStringLiteral("Reporte de Inventario Costeado"));
    // Columns 6 to 8 get the quantity and cost formats, matching the amount columns set after the
    // bind.
    exportacion.Formatos = {{6, QStringLiteral("##,##0.00")},
                            {7, QStringLiteral("##,##0.0000")},
                            {8, QStringLiteral("##,##0.0000")}};
    exportacion.Llenar = [this](Grid& rejilla) {
        rejilla.setRows(1);
        // The title row alone is kept before the fill, so repeated exports do not pile up rows.
        return ConSentenciaMostrando(Sentencia(), [&rejilla](platform::db::Recordset& rs) {
            EnlazarGrid(rejilla, rs);
            // The amount columns are set after each bind, since binding rebuilds the grid.
            for (int c : {6, 7, 8})
                rejilla.setAmountColumn(c, true);
        });
    };
    // The message appears only when the file was saved; a cancelled or failed save shows nothing
    // here.
    if (GuardarRejillaExcel(*vsData, exportacion))
        dialogs().message(QStringLiteral("Exportacion finalizada"), Icon::None, Buttons::Ok,
                          QStringLiteral("Finalizada"));
}

void RegistrarInventarioCosteado()
{
    RegistrarOpcionMenu(QStringLiteral("ZR06"), [] { form<frmRep_InventarioCosteado>().Show(); });
}
