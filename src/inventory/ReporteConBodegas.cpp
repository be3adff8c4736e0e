/*
 * Base class for the stock report forms. The constructor builds the date row, the two code-range
 * rows in `campos` and the four buttons. The subclass then adds its own rows, and Terminar stacks
 * the fields, the buttons and the progress row and connects the clicks. Form_Load stamps a new
 * report id from the prefix. The warehouse button and the unload cleanup both use that id, so they
 * work on the same selection.
 */
#include "ReporteConBodegas.h"

#include "frmSys_Bodegas.h"

#include "reports/ExportacionCeldas.h"
#include "reports/ReportFrame.h"
#include "shell/OpcionesMenu.h"

#include "platform/ui/Keys.h"

#include <QVBoxLayout>

using namespace platform::ui;

ReporteConBodegas::ReporteConBodegas(const QString& titulo, QString prefijo) : prefijo_(std::move(prefijo))
{
    setWindowTitle(titulo);
    // The layout has no parent yet. Terminar hands it to the vertical layout, so any rows added
    // before that call appear above the buttons.
    campos = new QFormLayout;
    Fecha = SelectorFecha(this);
    cInicial = new QLineEdit(this);
    cFinal = new QLineEdit(this);
    for (QLineEdit* c : {cInicial, cFinal})
        c->setMaxLength(20);
    campos->addRow(QStringLiteral("INVENTARIO AL:"), Fecha);
    campos->addRow(QStringLiteral("CODIGO INICIAL:"), cInicial);
    campos->addRow(QStringLiteral("CODIGO FINAL:"), cFinal);
    cBodegas = new QPushButton(QStringLiteral("Bodegas"), this);
    cImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cExcel = new QPushButton(QStringLiteral("Excel"), this);
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    vsData = new Grid(this);
    vsData->hide();
}

void ReporteConBodegas::Terminar()
{
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(buttonRow({cBodegas, cImprimir, cExcel, cSalida}));
    layout->addLayout(FilaAvance(this, pbExp, lblExport));
    installKeyPreview(this);
    connect(cBodegas, &QPushButton::clicked, this, &ReporteConBodegas::cBodegas_Click);
    // These are lambdas so that each click reaches the subclass's override of the pure virtual
    // handler.
    connect(cImprimir, &QPushButton::clicked, this, [this] { cImprimir_Click(); });
    connect(cExcel, &QPushButton::clicked, this, [this] { cExcel_Click(); });
    connect(cSalida, &QPushButton::clicked, this, &ReporteConBodegas::cSalida_Click);
}

void ReporteConBodegas::Form_Load()
{
    Fecha->setDate(QDate::currentDate());
    IdReporte = NuevoIdReporte(prefijo_);
}

void ReporteConBodegas::Form_Unload(bool& /*Cancel*/)
{
    LimpiarSeleccionBodegas(IdReporte);
    VolverAlMenu();
}

ExportacionRejilla ReporteConBodegas::Exportacion(const QString& nombrePropuesto)
{
    ExportacionRejilla e;
    e.NombrePropuesto = nombrePropuesto;
    e.Formulario = this;
    // The pointers are copied at this call, so the returned struct does not follow later changes
    // to pbExp or lblExport.
    e.pbExp = pbExp;
    e.lblExport = lblExport;
    return e;
}

void ReporteConBodegas::cBodegas_Click() { AbrirSeleccionBodegas(*this, IdReporte); }

void ReporteConBodegas::cSalida_Click() { Unload(); }
