/*
 * Lists the inventory movement types in a grid with their debit and credit accounts, shown in
 * account format, and their entry type. Loading the form fills the list, and unloading it returns
 * to the menu. A double-click hands the selected code to the mapping form and opens that form as a
 * child. After a save, the mapping form calls getMovIn again so the list shows the new accounts.
 */
#include "frmCat_MovimientosInventario.h"

#include "frmCat_MovimientosInventarioData.h"

#include "ledger/Catalogos.h"
#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"

#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::Recordset;

frmCat_MovimientosInventario::frmCat_MovimientosInventario()
{
    setWindowTitle(QStringLiteral("Parametros contables Inventario"));
    resize(760, 420);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Seleccionar el movimiento a parametrizar y presionar doble clic."), this);
    layout->addWidget(Label1);
    vsData = NuevoGridCatalogo(this, {QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                                      QStringLiteral("Cuenta Debe"), QStringLiteral("Cuenta Haber"),
                                      QStringLiteral("Tipo Partida")});
    layout->addWidget(vsData);
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    layout->addLayout(buttonRow({btRegresar}));

    connect(vsData, &Grid::cellDoubleClicked, this, [this] { vsData_DblClick(); });
    connect(btRegresar, &QPushButton::clicked, this, &frmCat_MovimientosInventario::btRegresar_Click);
}

void frmCat_MovimientosInventario::Form_Load() { getMovIn(); }

void frmCat_MovimientosInventario::Form_Unload(bool& /*Cancel*/) { VolverAlMenu(); }

namespace {

// A type never mapped has no account: an empty column rather than "Error".
QString cuenta(const Recordset& rs, const QString& campo)
{
    const QString codigo = TextoCampo(rs, campo);
    // Only a non-empty code goes through FormatoCuenta.
    return codigo.isEmpty() ? QString() : FormatoCuenta(codigo);
}

} // namespace

void frmCat_MovimientosInventario::getMovIn()
{
    // Read whole first: a failed statement leaves the grid as it was.
    QList<QStringList> filas;
    // The helper returns false when the statement fails; in that case the rows collected so far
    // are dropped.
    const bool ok = ConSentenciaMostrando(QStringLiteral("Exec juvGetMovInvTipos @Opcion='03'"), [&](Recordset& rs) {
        for (; !rs.eof(); rs.moveNext())
            filas.push_back({TextoCampo(rs, QStringLiteral("IdMovimiento")), TextoCampo(rs, QStringLiteral("Descripcion")),
                             cuenta(rs, QStringLiteral("IdCuentaDebe")), cuenta(rs, QStringLiteral("IdCuentaHaber")),
                             TextoCampo(rs, QStringLiteral("TipoPartida"))});
    });
    if (!ok)
        return;
    // The grid content is replaced as a whole, so a refill after a save leaves no stale rows.
    vsData->setDataRows(filas);
    vsData->autoSize();
}

void frmCat_MovimientosInventario::vsData_DblClick()
{
    // Row 0 is the title row. A current row below 1, or a grid holding only the titles, means
    // there is no movement to open.
    if (vsData->row() < 1 || vsData->rows() <= 1)
        return;
    // Column 1 holds the Codigo value of the row.
    const QString codigo = vsData->textMatrix(vsData->row(), 1);
    frmCat_MovimientosInventarioData& data = form<frmCat_MovimientosInventarioData>();
    // The code must be set before the form opens, because its first activation loads the mapping
    // by IdMovimiento.
    data.IdMovimiento->setText(codigo);
    openChild(*this, data);
}

void frmCat_MovimientosInventario::btRegresar_Click() { Unload(); }
