/*
 * Account lookup dialog: a filter box above a sortable grid whose columns 1 to 3 show code,
 * description and type. Form_Load builds the statement with an empty filter through Sentencia and
 * fills the grid with CargarCuentas; Enter in the filter box rebuilds it with the typed text.
 * Enter or a double-click on a data row calls Seleccionar, which writes the code for mode MED and
 * unloads. Form_Unload then returns focus to the caller's field.
 */
#include "zCuentasConta.h"

#include "Consultas.h"

#include "shell/FuncionesDB.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

using namespace platform::ui;

zCuentasConta::zCuentasConta()
{
    setWindowTitle(QStringLiteral("Consulta de Cuentas Contables"));
    resize(560, 420);
    auto* layout = new QVBoxLayout(this);
    txtFiltro = new QLineEdit(this);
    // The filter text is capped at 150 characters before it is quoted into @Cuenta.
    txtFiltro->setMaxLength(150);
    layout->addWidget(txtFiltro);
    vsData = new Grid(this);
    // Row 0 holds the headers. Column 0 gets no header and is never filled by CargarCuentas.
    vsData->setCols(4);
    vsData->setTextMatrix(0, 1, QStringLiteral("Cuenta"));
    vsData->setTextMatrix(0, 2, QStringLiteral("Descripcion"));
    vsData->setTextMatrix(0, 3, QStringLiteral("Tipo"));
    vsData->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    vsData->setSortingEnabled(true);
    vsData->horizontalHeader()->setSortIndicatorShown(true);
    layout->addWidget(vsData);

    // Both widgets route keys through eventFilter, which takes Enter, Escape and Down before the
    // default handling.
    txtFiltro->installEventFilter(this);
    vsData->installEventFilter(this);
    connect(vsData, &Grid::cellDoubleClicked, this, [this] { Seleccionar(); });
}

QString zCuentasConta::Sentencia(int tipoConsulta, const QString& filtro)
{
    // Type 2 selects option "05" and type 3 selects "09"; any other value, 0 included, falls back
    // to "03".
    const char* opcion = tipoConsulta == 2 ? "05" : tipoConsulta == 3 ? "09" : "03";
    return QStringLiteral("Exec juvGetContaCuentas @Opcion='") + QLatin1String(opcion)
        + QStringLiteral("', @Cuenta='") + platform::db::textValue(filtro) + QStringLiteral("'");
}

void zCuentasConta::Form_Load()
{
    SQLCuentas = Sentencia(TipoConsulta, QString());
    CargarCuentas();
}

void zCuentasConta::CargarCuentas()
{
    vsData->setSortingEnabled(false); // rows keep the order received while they arrive
    // Keeps only the header row, dropping the previous results before the new ones are appended.
    vsData->setRows(1);
    ConSentenciaMostrando(SQLCuentas, [this](platform::db::Recordset& rs) {
        for (; !rs.eof(); rs.moveNext()) {
            const int r = vsData->rows();
            vsData->setRows(r + 1);
            // The account code is laid out by FormatoCuenta; description and type are shown as
            // read.
            vsData->setTextMatrix(r, 1, FormatoCuenta(TextoCampo(rs, QStringLiteral("IdCuenta"))));
            vsData->setTextMatrix(r, 2, TextoCampo(rs, QStringLiteral("Cuenta")));
            vsData->setTextMatrix(r, 3, TextoCampo(rs, QStringLiteral("TipoCuenta")));
        }
    });
    // Clearing the indicator first means that re-enabling sorting does not re-sort the new rows by
    // an earlier column.
    vsData->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    vsData->setSortingEnabled(true);
    vsData->autoSize();
}

void zCuentasConta::FiltrarCuentas()
{
    SQLCuentas = Sentencia(TipoConsulta, txtFiltro->text());
    CargarCuentas();
}

void zCuentasConta::Seleccionar()
{
    const int r = vsData->row();
    // Row 0 is the header, and an empty grid has no data row, so neither selects anything.
    if (r < 1 || vsData->rows() < 2)
        return;
    // Only mode MED with a live mask field writes the code; any other mode just closes.
    if (TipoRetorno == QStringLiteral("MED") && MascaraRetorno)
        MascaraRetorno->setMaskedText(vsData->textMatrix(r, 1));
    Unload();
}

void zCuentasConta::Form_Unload(bool& /*Cancel*/)
{
    // Back in the field that opened the lookup, so Enter goes on from there.
    returnToOrigin(MascaraRetorno.data());
}

bool zCuentasConta::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtFiltro && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FiltrarCuentas();
            return true;
        }
        if (key == Qt::Key_Escape)
            return true; // nothing in the filter box
    } else if (watched == txtFiltro && event->type() == QEvent::KeyRelease) {
        // Down moves into the grid only when it holds data rows.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && vsData->rows() > 1) {
            vsData->setFocus(Qt::OtherFocusReason);
            vsData->setCurrentCell(0, 0);
            return true;
        }
    } else if (watched == vsData && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Seleccionar();
            return true;
        }
        // Escape in the grid returns to the filter box instead of closing the dialog.
        if (key == Qt::Key_Escape) {
            txtFiltro->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}
