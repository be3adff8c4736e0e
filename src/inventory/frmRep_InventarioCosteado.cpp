#include "frmRep_InventarioCosteado.h"

#include "ExportacionRejilla.h"
#include "arInventario.h"
#include "frmSys_Bodegas.h"

#include "lookups/Consultas.h"
#include "lookups/zConsultas.h"
#include "reports/ReportFrame.h"
#include "shell/Funciones.h"
#include "shell/FuncionesDB.h"
#include "shell/frmMenu.h"

#include "platform/db/Statements.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::textValue;

frmRep_InventarioCosteado::frmRep_InventarioCosteado()
{
    setWindowTitle(QStringLiteral("Reporte de Inventario"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    Fecha = SelectorFecha(this);
    cInicial = new QLineEdit(this);
    cFinal = new QLineEdit(this);
    for (QLineEdit* caja : {cInicial, cFinal}) {
        caja->setMaxLength(20);
        caja->installEventFilter(this);
        installSelectOnFocus(caja);
    }
    campos->addRow(QStringLiteral("INVENTARIO AL:"), Fecha);
    campos->addRow(QStringLiteral("CODIGO INICIAL:"), cInicial);
    campos->addRow(QStringLiteral("CODIGO FINAL:"), cFinal);
    layout->addLayout(campos);
    cBodegas = new QPushButton(QStringLiteral("Bodegas"), this);
    cImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cExcel = new QPushButton(QStringLiteral("Excel"), this);
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    layout->addLayout(buttonRow({cBodegas, cImprimir, cExcel, cSalida}));
    vsData = new Grid(this);
    vsData->hide();

    installKeyPreview(this);
    connect(cBodegas, &QPushButton::clicked, this, &frmRep_InventarioCosteado::cBodegas_Click);
    connect(cImprimir, &QPushButton::clicked, this, &frmRep_InventarioCosteado::cImprimir_Click);
    connect(cExcel, &QPushButton::clicked, this, &frmRep_InventarioCosteado::cExcel_Click);
    connect(cSalida, &QPushButton::clicked, this, &frmRep_InventarioCosteado::cSalida_Click);
}

void frmRep_InventarioCosteado::Form_Load()
{
    Fecha->setDate(QDate::currentDate());
    IdReporte = NuevoIdReporte(QStringLiteral("ZR1-"));
}

void frmRep_InventarioCosteado::Form_Unload(bool& /*Cancel*/)
{
    LimpiarSeleccionBodegas(IdReporte);
    VolverAlMenu();
}

bool frmRep_InventarioCosteado::eventFilter(QObject* watched, QEvent* event)
{
    auto* caja = qobject_cast<QLineEdit*>(watched);
    if ((caja == cInicial || caja == cFinal)
        && (event->type() == QEvent::MouseButtonDblClick
            || (event->type() == (caja == cInicial ? QEvent::KeyRelease : QEvent::KeyPress)
                && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1))) {
        Consulta(caja);
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmRep_InventarioCosteado::Consulta(QLineEdit* caja)
{
    TipoConsulta = 3;
    TipoRetorno = QStringLiteral("NOR");
    FormOrigen = this;
    ControlRetorno = caja;
    disable(*this);
    MostrarConsulta(form<zConsultas>());
}

QString frmRep_InventarioCosteado::Sentencia() const
{
    return QStringLiteral("Exec juvRepInventario @Tipo='05'") + QStringLiteral(",@Fecha_Final='")
        + Fecha->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("'") + QStringLiteral(",@cInicial='")
        + textValue(cInicial->text()) + QStringLiteral("'") + QStringLiteral(",@cFinal='")
        + textValue(cFinal->text()) + QStringLiteral("'") + QStringLiteral(",@IdReporte='") + textValue(IdReporte)
        + QStringLiteral("'");
}

bool frmRep_InventarioCosteado::Comprobar() const
{
    const QString desde = cInicial->text().trimmed().toLower();
    const QString hasta = cFinal->text().trimmed().toLower();
    return ComprobarCampos({{!desde.isEmpty() && !hasta.isEmpty() && desde > hasta,
                             QStringLiteral("El codigo inicial es mayor que el codigo final")}});
}

void frmRep_InventarioCosteado::cBodegas_Click() { AbrirSeleccionBodegas(*this, IdReporte); }

void frmRep_InventarioCosteado::cImprimir_Click()
{
    if (!Comprobar())
        return;
    arInventario& reporte = platform::reportkit::shared<arInventario>();
    LlenarEncabezado(reporte);
    reporte.lRango->Caption = QStringLiteral("Inventario Al: ") + FechaCorta(Fecha->date());
    EjecutarReporte(reporte, Sentencia());
}

void frmRep_InventarioCosteado::cExcel_Click()
{
    if (!Comprobar())
        return;
    ExportacionRejilla exportacion;
    exportacion.NombrePropuesto = QStringLiteral("Reporte de Inventario Costeado");
    exportacion.Formatos = {{6, QStringLiteral("##,##0.00")},
                            {7, QStringLiteral("##,##0.0000")},
                            {8, QStringLiteral("##,##0.0000")}};
    exportacion.Llenar = [this](Grid& rejilla) {
        rejilla.setRows(1);
        return ConSentenciaMostrando(Sentencia(), [&rejilla](platform::db::Recordset& rs) {
            EnlazarRejilla(rejilla, rs);
            for (int c : {6, 7, 8})
                rejilla.setAmountColumn(c, true);
        });
    };
    if (GuardarRejillaExcel(*vsData, exportacion))
        dialogs().message(QStringLiteral("Exportacion finalizada"), Icon::None, Buttons::Ok,
                          QStringLiteral("Finalizada"));
}

void frmRep_InventarioCosteado::cSalida_Click() { Unload(); }

void RegistrarInventarioCosteado()
{
    RegistrarOpcionMenu(QStringLiteral("ZR06"), [] { form<frmRep_InventarioCosteado>().Show(); });
}
