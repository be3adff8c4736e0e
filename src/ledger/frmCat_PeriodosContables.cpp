/*
 * Shows the fiscal periods in a drop-down and the month rows of the chosen period in a grid. Row 0
 * of the grid is never taken as a month, and hidden column 1 holds each month's IdTabla. Choosing
 * a period stores its code in IdPeriodo->Tag and reloads the months (get option '02'). The toolbar
 * opens or closes the current month (set option '02'), opens the history form for it, or opens the
 * new-period form. That form calls back into GetPeriodosEnc and SeleccionarPeriodo so the new
 * period shows at once.
 */
#include "frmCat_PeriodosContables.h"

#include "Catalogos.h"
#include "frmCat_PeriodosData.h"
#include "frmCat_PeriodosLog.h"

#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <vector>

using namespace platform::ui;
using platform::db::DbError;
using platform::db::Recordset;
using platform::db::numberValue;
using platform::db::textValue;

frmCat_PeriodosContables::frmCat_PeriodosContables()
{
    setWindowTitle(QStringLiteral("Periodos Contables"));
    resize(720, 480);
    auto* layout = new QVBoxLayout(this);
    Toolbar1 = new Toolbar(this);
    Toolbar1->addButton(QStringLiteral("N"), QStringLiteral("Nuevo"), QStringLiteral("Agregar Perido"));
    Toolbar1->addButton(QStringLiteral("A"), QStringLiteral("Abrir"), QStringLiteral("Abrir Mes"));
    Toolbar1->addButton(QStringLiteral("C"), QStringLiteral("Cerrar"), QStringLiteral("Cerrar Mes"));
    Toolbar1->addButton(QStringLiteral("H"), QStringLiteral("Historico"), QStringLiteral("Detalla aperturas y cierres"));
    Toolbar1->addButton(QStringLiteral("S"), QStringLiteral("Salir"), QStringLiteral("Menu Principal"));
    layout->addWidget(Toolbar1);

    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("PERIODO:"), this));
    IdPeriodo = new MultiCombo(this);
    IdPeriodo->setMinimumWidth(280);
    fila->addWidget(IdPeriodo);
    fila->addStretch();
    layout->addLayout(fila);

    vsData = NuevoGridCatalogo(this, {QStringLiteral("Id"), QStringLiteral("Mes"), QStringLiteral("Año"),
                                      QStringLiteral("Estado"), QStringLiteral("Modificada Por"),
                                      QStringLiteral("Fecha Modificacion")});
    vsData->setColumnHidden(0, true); // column 1: the month row's key
    layout->addWidget(vsData);

    connect(Toolbar1, &Toolbar::buttonClick, this, &frmCat_PeriodosContables::Toolbar1_ButtonClick);
    // A row of -1 means nothing is chosen. It is skipped so that the months are never queried for
    // an empty code.
    connect(IdPeriodo, &MultiCombo::rowChanged, this, [this](int row) {
        if (row >= 0)
            IdPeriodo_ItemChange();
    });
}

void frmCat_PeriodosContables::Form_Load()
{
    GetPeriodosEnc();
    vsData->setRows(1);
}

void frmCat_PeriodosContables::Form_Unload(bool& /*Cancel*/) { VolverAlMenu(); }

void frmCat_PeriodosContables::GetPeriodosEnc()
{
    try {
        // The list shows Descripcion and keeps IdPeriodo in column 1, which SeleccionarPeriodo and
        // IdPeriodo_ItemChange read. A database error is shown, and the grid is still cut back
        // below.
        LlenarCombo(*IdPeriodo, QStringLiteral("Descripcion"), QStringLiteral("IdPeriodo"),
                    QStringLiteral("Exec juvGetContaPeriodos @Opcion='01'"), false, QString(), QString());
    } catch (const DbError& e) {
        MsgError(e.message());
    }
    // With no period chosen the months of the one chosen before would be stale.
    vsData->setRows(1);
}

void frmCat_PeriodosContables::SeleccionarPeriodo(const QString& Codigo)
{
    // The search is by the code in column 1. With no match, the selection and the grid stay as
    // they are. For example, an empty code from a server that gives no new id chooses nothing.
    for (int r = 0; r < IdPeriodo->rowCount(); ++r)
        if (IdPeriodo->text(r, 1) == Codigo) {
            IdPeriodo->setRow(r);
            return;
        }
}

void frmCat_PeriodosContables::IdPeriodo_ItemChange()
{
    // Tag keeps the code so that cargarMeses can read it; the code becomes a number through
    // ValorNumerico.
    IdPeriodo->Tag = IdPeriodo->columnText(1);
    cargarMeses();
}

void frmCat_PeriodosContables::cargarMeses()
{
    QList<QStringList> filas;
    const QString sql = QStringLiteral("Exec juvGetContaPeriodos @Opcion='02', @IdPeriodo=")
        + numberValue(ValorNumerico(IdPeriodo->Tag));
    // Rows are read whole before the grid changes, so a failed statement leaves the months that
    // were shown before.
    const bool ok = ConSentenciaMostrando(sql, [&](Recordset& rs) {
        for (; !rs.eof(); rs.moveNext())
            filas.push_back({TextoCampo(rs, QStringLiteral("IdTabla")), TextoCampo(rs, QStringLiteral("Mes")),
                             TextoCampo(rs, QStringLiteral("Ano")), TextoCampo(rs, QStringLiteral("Estado")),
                             TextoCampo(rs, QStringLiteral("IdUsuarioModifica")),
                             FechaHoraCatalogo(rs.field(QStringLiteral("FechaModifica")))});
    });
    if (!ok)
        return;
    vsData->setDataRows(filas);
    vsData->autoSize();
}

void frmCat_PeriodosContables::Toolbar1_ButtonClick(const QString& Key)
{
    if (Key == QStringLiteral("N"))
        openChild(*this, form<frmCat_PeriodosData>());
    else if (Key == QStringLiteral("A") || Key == QStringLiteral("C"))
        abrirCerrar(Key);
    else if (Key == QStringLiteral("H"))
        mostrarHistorico();
    else if (Key == QStringLiteral("S"))
        Unload();
}

// Accion is the toolbar key, "A" or "C", and is sent unchanged as @Accion. Fewer than two rows
// means only row 0 exists, so nothing is done.
void frmCat_PeriodosContables::abrirCerrar(const QString& Accion)
{
    const int r = vsData->row();
    if (vsData->rows() < 2 || r < 1)
        return;
    try {
        // The month is identified by the IdTabla in hidden column 1, not by the month and year
        // shown.
        const QString sql = QStringLiteral("Exec juvSetContaPeriodos @Opcion='02', @IdTabla=")
            + numberValue(vsData->textMatrix(r, 1)) + QStringLiteral(",@IdUsuario='") + textValue(IdUsuario)
            + QStringLiteral("', @Accion='") + textValue(Accion) + QStringLiteral("'");
        ConSentencia(sql, [](Recordset&) { return 0; });
    } catch (const DbError& e) {
        MsgError(e.message());
        return;
    }
    cargarMeses();
    // The same month stays current, so consecutive months close one after another.
    vsData->setRow(r);
}

// Needs a month row, as abrirCerrar does. The label shows the month and year columns joined by " -
// ", and Tag gets the IdTabla that the history form queries on activation.
void frmCat_PeriodosContables::mostrarHistorico()
{
    const int r = vsData->row();
    if (vsData->rows() < 2 || r < 1)
        return;
    frmCat_PeriodosLog& log = form<frmCat_PeriodosLog>();
    log.Periodo->setText(vsData->textMatrix(r, 2) + QStringLiteral(" - ") + vsData->textMatrix(r, 3));
    log.Tag = vsData->textMatrix(r, 1);
    openChild(*this, log);
}
