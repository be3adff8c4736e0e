#include "frmRep_Inventario.h"

#include "ExportacionRejilla.h"
#include "arRep_Inventario00.h"
#include "frmSys_Bodegas.h"

#include "reports/ReportFrame.h"
#include "shell/Funciones.h"
#include "shell/FuncionesDB.h"
#include "shell/frmMenu.h"

#include "platform/db/Statements.h"
#include "platform/ui/Keys.h"

#include <QFormLayout>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::textValue;

frmRep_Inventario::frmRep_Inventario()
{
    setWindowTitle(QStringLiteral("Reporte de Inventarios"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    Fecha = SelectorFecha(this);
    Fecha->setEnabled(false);
    cInicial = new QLineEdit(this);
    cFinal = new QLineEdit(this);
    for (QLineEdit* c : {cInicial, cFinal})
        c->setMaxLength(20);
    Tipo = new QComboBox(this);
    Costo = new QCheckBox(this);
    chkVerifica = new QCheckBox(this);
    chkVerifica->setToolTip(QStringLiteral("No muestra valores solo una linea para conteos "));
    chkLote = new QCheckBox(QStringLiteral("Solo Existencias sin tomar en cuenta Lote"), this);
    campos->addRow(QStringLiteral("INVENTARIO AL:"), Fecha);
    campos->addRow(QStringLiteral("CODIGO INICIAL:"), cInicial);
    campos->addRow(QStringLiteral("CODIGO FINAL:"), cFinal);
    campos->addRow(QStringLiteral("TIPO:"), Tipo);
    campos->addRow(QStringLiteral("INCLUIR COSTOS:"), Costo);
    campos->addRow(QStringLiteral("PARA VERIFICACION:"), chkVerifica);
    campos->addRow(QStringLiteral("LOTE UNICO:"), chkLote);
    layout->addLayout(campos);
    cBodegas = new QPushButton(QStringLiteral("Bodegas"), this);
    cImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cExcel = new QPushButton(QStringLiteral("Excel"), this);
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    layout->addLayout(buttonRow({cBodegas, cImprimir, cExcel, cSalida}));
    vsData = new Grid(this);
    vsData->hide();

    installKeyPreview(this);
    connect(cBodegas, &QPushButton::clicked, this, &frmRep_Inventario::cBodegas_Click);
    connect(cImprimir, &QPushButton::clicked, this, &frmRep_Inventario::cImprimir_Click);
    connect(cExcel, &QPushButton::clicked, this, &frmRep_Inventario::cExcel_Click);
    connect(cSalida, &QPushButton::clicked, this, &frmRep_Inventario::cSalida_Click);
}

void frmRep_Inventario::Form_Load()
{
    Fecha->setDate(QDate::currentDate());
    IdReporte = NuevoIdReporte(QStringLiteral("IR1-"));
    Tipo->clear();
    if (fMode == QLatin1String("F"))
        Tipo->addItem(QStringLiteral("03.- ZONA FRANCA / RECINTO FISCAL (NO CONSOLIDA)"));
    else
        Tipo->addItems({QStringLiteral("01.- DETALLADO"), QStringLiteral("02.- CONSOLIDADO")});
    Tipo->setCurrentIndex(0);
    if (IdCliente != 1)
        Fecha->setEnabled(true);
}

void frmRep_Inventario::Form_Unload(bool& /*Cancel*/)
{
    LimpiarSeleccionBodegas(IdReporte);
    VolverAlMenu();
}

QString frmRep_Inventario::TipoCodigo() const { return Tipo->currentText().left(2); }

bool frmRep_Inventario::MostrarCostos() const
{
    return Costo->isChecked() && Permisos(QStringLiteral("COS"), IdUsuario, true, QString());
}

QString frmRep_Inventario::Sentencia() const
{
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

bool frmRep_Inventario::Comprobar() const
{
    const QString desde = cInicial->text().trimmed().toLower();
    const QString hasta = cFinal->text().trimmed().toLower();
    return ComprobarCampos({{!desde.isEmpty() && !hasta.isEmpty() && desde > hasta,
                             QStringLiteral("El codigo inicial es mayor que el codigo final")}});
}

void frmRep_Inventario::cBodegas_Click() { AbrirSeleccionBodegas(*this, IdReporte); }

void frmRep_Inventario::cImprimir_Click()
{
    if (TipoCodigo() == QLatin1String("03")) {
        MostrarQuery(SentenciaZonaFranca());
        return;
    }
    if (!Comprobar())
        return;
    arRep_Inventario00& reporte = platform::reportkit::shared<arRep_Inventario00>();
    reporte.Configurar(MostrarCostos(), chkVerifica->isChecked());
    reporte.Tag = IdReporte;
    LlenarEncabezado(reporte);
    reporte.lReporte->Caption = QStringLiteral("REPORTE DE INVENTARIOS AL: ") + FechaCorta(Fecha->date());
    EjecutarReporte(reporte, Sentencia());
}

void frmRep_Inventario::cExcel_Click()
{
    if (TipoCodigo() == QLatin1String("03") || !Comprobar())
        return;
    ExportacionRejilla exportacion;
    exportacion.NombrePropuesto = QStringLiteral("Inventario");
    exportacion.Llenar = [this](Grid& rejilla) {
        rejilla.setRows(1);
        const bool costos = MostrarCostos();
        return ConSentenciaMostrando(Sentencia(), [&](platform::db::Recordset& rs) {
            EnlazarRejilla(rejilla, rs);
            // The cost columns, emptied when costs are hidden.
            for (const QString& campo : {QStringLiteral("COSTO_P"), QStringLiteral("TOTAL_P")}) {
                const int c = int(rs.columns().indexOf(campo)) + 1;
                if (c < 1)
                    continue;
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

void frmRep_Inventario::cSalida_Click() { Unload(); }
