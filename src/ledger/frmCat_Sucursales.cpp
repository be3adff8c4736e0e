/*
 * Maintains three catalogues, branches, cost centres and sections, each on its own tab with a grid
 * and add, edit and delete buttons. A fourth tab maps them into a hierarchy. One Clase record per
 * catalogue holds its statements, field names and a letter; the letter picks the grid and the edit
 * form's mode, so cargarGrid, agregar, editar and eliminar serve all three. Every tab change
 * reloads the tab shown. On the map tab the lists form a chain: filling the branch list selects
 * its first row and fills the cost centres under it, which fills the sections under both.
 */
#include "frmCat_Sucursales.h"

#include "Catalogos.h"
#include "frmCat_SucursalesAdd.h"
#include "frmCat_SucursalesData.h"

#include "shell/FuncionesDB.h"
#include "shell/OpcionesMenu.h"

#include "platform/ui/Dialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <vector>

using namespace platform::ui;
using platform::db::Recordset;
using platform::db::textValue;

// What tells the three catalogues apart.
struct frmCat_Sucursales::Clase {
    char letra;           // of the edit form's mode: "SN", "SE"...
    const char* listar;   // option '01'
    const char* eliminar; // option '03', before the code
    // campoCodigo and campoNombre are the result fields that fill the code and name columns.
    const char* campoCodigo;
    const char* campoNombre;
    // pregunta is asked with askYesNo before any delete.
    const char* pregunta;
};

namespace {

// These are the grid column keys by position. Column 0 has no key and is left empty. Both
// cargarGrid and codigoActual find columns by key, so this list fixes the layout. "Sucursal" marks
// the name column of every catalogue.
const QStringList kClaves = {QString(),
                             QStringLiteral("Codigo"),
                             QStringLiteral("Sucursal"),
                             QStringLiteral("UsuarioCrea"),
                             QStringLiteral("FechaCrea"),
                             QStringLiteral("UsuarioModifica"),
                             QStringLiteral("FechaModifica")};

// Only the heading of the name column changes between the tabs.
QStringList encabezados(const QString& nombre)
{
    return {QStringLiteral("Codigo"), nombre, QStringLiteral("Generada Por"), QStringLiteral("Fecha Generacion"),
            QStringLiteral("Modificada Por"), QStringLiteral("Fecha Modificacion")};
}

// tipo goes to IconoCatalogo; the button gets a fixed size and an icon.
QPushButton* botonImagen(QWidget* parent, char tipo, const QString& tip)
{
    auto* b = new QPushButton(parent);
    b->setIcon(IconoCatalogo(tipo));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip);
    b->setFixedSize(40, 36);
    return b;
}

// The text of the current row in the column whose key is "Codigo".
QString codigoActual(const Grid* g)
{
    // The scan stops at the grid's last column or the last key. If no "Codigo" column is within
    // both, the result is empty.
    for (int c = 1; c < g->cols() && c < kClaves.size(); ++c)
        if (kClaves[c] == QStringLiteral("Codigo"))
            return g->textMatrix(g->row(), c);
    return QString();
}

// Row 0 is the heading, so a data row needs at least two rows and a current row of 1 or more.
bool hayFilaActual(const Grid* g) { return g->rows() > 1 && g->row() >= 1; }

} // namespace

// The three records are built once, on first use. Any letter other than 'S' or 'C' gives the
// section record, and the callers pass 'X' for it.
const frmCat_Sucursales::Clase& frmCat_Sucursales::clase(char letra)
{
    static const Clase sucursal{'S', "Exec juvGetContaSucursales @Opcion = '01'",
                                "Exec juvSetContaSucursales @Opcion = '03', @IdSucursal='", "IdSucursal", "Sucursal",
                                "Desea eliminar la sucursal seleccionada?"};
    static const Clase centro{'C', "Exec juvGetContaCentroCosto @Opcion = '01'",
                              "Exec juvSetContaCentroCosto @Opcion = '03', @IdCentroCosto='", "IdCentroCosto",
                              "CentroCosto", "Desea eliminar el Centro de Costo Seleccionado?"};
    static const Clase seccion{'X', "Exec juvGetContaSecciones @Opcion = '01'",
                               "Exec juvSetContaSecciones @Opcion = '03', @IdSeccion = '", "IdSeccion", "Seccion",
                               "Desea eliminar la Seccion Seleccionada?"};
    return letra == 'S' ? sucursal : letra == 'C' ? centro : seccion;
}

frmCat_Sucursales::frmCat_Sucursales()
{
    setWindowTitle(QStringLiteral("Sucursales, Centros de Costo y Secciones"));
    resize(860, 460);
    auto* layout = new QVBoxLayout(this);
    ssTab1 = new QTabWidget(this);
    layout->addWidget(ssTab1);

    // Builds one tab page. The grid and buttons are written through reference parameters, so the
    // members exist before the connects further down use them.
    const auto pestana = [this](const QString& titulo, Grid*& g, const QString& nombre, QPushButton*& add,
                                QPushButton*& edit, QPushButton*& del) {
        auto* page = new QWidget(ssTab1);
        auto* row = new QHBoxLayout(page);
        auto* botones = new QVBoxLayout;
        add = botonImagen(page, 'A', QStringLiteral("Agregar Registro"));
        edit = botonImagen(page, 'M', QStringLiteral("Modificar Registro"));
        del = botonImagen(page, 'E', QStringLiteral("Eliminar Registro"));
        botones->addWidget(add);
        botones->addWidget(edit);
        botones->addWidget(del);
        botones->addStretch();
        g = NuevoGridCatalogo(page, encabezados(nombre));
        row->addWidget(g, 1);
        row->addLayout(botones);
        ssTab1->addTab(page, titulo);
    };
    pestana(QStringLiteral("Sucursales"), vsSucursales, QStringLiteral("Sucursal"), cSucursalAdd, cSucursalEdit,
            cSucursalDelete);
    pestana(QStringLiteral("Centros de Costo"), vsCCO, QStringLiteral("Centro de Costo"), cCCoAdd, cCCoEdit,
            cCCoDelete);
    pestana(QStringLiteral("Secciones"), vsX, QStringLiteral("Seccion"), cXAdd, cXEdit, cXDelete);

    // The map tab holds three lists side by side, each with + and - beneath it. The index i (0
    // branches, 1 cost centres, 2 sections) is the same Index that lista, llenarLista,
    // MapaAdd_Click and MapaDel_Click take.
    auto* mapa = new QWidget(ssTab1);
    auto* columnas = new QGridLayout(mapa);
    const QString nombres[3] = {QStringLiteral("Sucursal"), QStringLiteral("Centro de Costo"),
                                QStringLiteral("Seccion")};
    QTreeWidget** listas[3] = {&lvSucursales, &lvCCO, &lvSecciones};
    for (int i = 0; i < 3; ++i) {
        *listas[i] = NuevaListaCatalogo(mapa, {QStringLiteral("Codigo"), nombres[i]});
        MapaAdd[i] = new QPushButton(QStringLiteral("+"), mapa);
        MapaDel[i] = new QPushButton(QStringLiteral("-"), mapa);
        auto* botones = new QHBoxLayout;
        botones->addStretch();
        botones->addWidget(MapaAdd[i]);
        botones->addWidget(MapaDel[i]);
        columnas->addWidget(*listas[i], 0, i);
        columnas->addLayout(botones, 1, i);
        connect(MapaAdd[i], &QPushButton::clicked, this, [this, i] { MapaAdd_Click(i); });
        connect(MapaDel[i], &QPushButton::clicked, this, [this, i] { MapaDel_Click(i); });
    }
    ssTab1->addTab(mapa, QStringLiteral("Mapa de Organizacion"));

    // tabActual_ is updated before the handler runs, so the handler receives the tab just left;
    // ssTab1_Click itself does not use it.
    connect(ssTab1, &QTabWidget::currentChanged, this, [this](int) {
        const int previous = tabActual_;
        tabActual_ = ssTab1->currentIndex();
        ssTab1_Click(previous);
    });
    connect(cSucursalAdd, &QPushButton::clicked, this, &frmCat_Sucursales::cSucursalAdd_Click);
    connect(cSucursalEdit, &QPushButton::clicked, this, &frmCat_Sucursales::cSucursalEdit_Click);
    connect(cSucursalDelete, &QPushButton::clicked, this, &frmCat_Sucursales::cSucursalDelete_Click);
    connect(cCCoAdd, &QPushButton::clicked, this, &frmCat_Sucursales::cCCoAdd_Click);
    connect(cCCoEdit, &QPushButton::clicked, this, &frmCat_Sucursales::cCCoEdit_Click);
    connect(cCCoDelete, &QPushButton::clicked, this, &frmCat_Sucursales::cCCoDelete_Click);
    connect(cXAdd, &QPushButton::clicked, this, &frmCat_Sucursales::cXAdd_Click);
    connect(cXEdit, &QPushButton::clicked, this, &frmCat_Sucursales::cXEdit_Click);
    connect(cXDelete, &QPushButton::clicked, this, &frmCat_Sucursales::cXDelete_Click);
    // A row chosen by mouse or keyboard shows what the map holds under it (a
    // move to another column of the same row is no new row).
    connect(lvSucursales, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem* previous) {
                if (item && item != previous && lvSucursales->signalsBlocked() == false)
                    lvSucursales_Click();
            });
    connect(lvCCO, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem* previous) {
        if (item && item != previous && lvCCO->signalsBlocked() == false)
            lvCCO_Click();
    });
    // A click on the row already selected refills too; a click that changes
    // the row was served when the row changed.
    lvSucursales->viewport()->installEventFilter(this);
    lvCCO->viewport()->installEventFilter(this);
    connect(lvSucursales, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // actualAlPulsar_ was stored in eventFilter at the moment of the press, before the click
        // could move the selection. A match means the row did not change, so the refill happens
        // here instead of in currentItemChanged.
        if (item && item == actualAlPulsar_)
            lvSucursales_Click();
    });
    connect(lvCCO, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item == actualAlPulsar_)
            lvCCO_Click();
    });
}

// The filter only records the press and then lets it go on through the base class.
bool frmCat_Sucursales::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == lvSucursales->viewport())
            actualAlPulsar_ = lvSucursales->currentItem();
        else if (watched == lvCCO->viewport())
            actualAlPulsar_ = lvCCO->currentItem();
    }
    return Form::eventFilter(watched, event);
}

// The branches are loaded directly. The tab is set with its signals blocked so that no second load
// runs, and tabActual_ is set by hand because the tab handler did not run.
void frmCat_Sucursales::Form_Load()
{
    GetCatSucursales();
    const QSignalBlocker quiet(ssTab1);
    ssTab1->setCurrentIndex(0);
    tabActual_ = 0;
}

void frmCat_Sucursales::Form_Unload(bool& /*Cancel*/) { VolverAlMenu(); }

// Any letter other than 'S' or 'C' gives the section grid.
Grid* frmCat_Sucursales::grid(const Clase& c) const
{
    return c.letra == 'S' ? vsSucursales : c.letra == 'C' ? vsCCO : vsX;
}

void frmCat_Sucursales::cargarGrid(const Clase& c)
{
    // Read whole before the grid changes: a failed statement leaves the grid as it was.
    std::vector<QStringList> filas;
    const bool ok = ConSentenciaMostrando(QString::fromLatin1(c.listar), [&](Recordset& rs) {
        for (; !rs.eof(); rs.moveNext()) {
            QStringList fila;
            // Each row gets one string per key in kClaves. Column 0 gets an empty string, and the
            // "Sucursal" key takes the catalogue's own name field.
            for (int col = 0; col < kClaves.size(); ++col) {
                const QString& clave = kClaves[col];
                if (clave == QStringLiteral("Codigo"))
                    fila << TextoCampo(rs, QString::fromLatin1(c.campoCodigo));
                else if (clave == QStringLiteral("Sucursal"))
                    fila << TextoCampo(rs, QString::fromLatin1(c.campoNombre));
                else if (clave == QStringLiteral("UsuarioCrea"))
                    fila << TextoCampo(rs, QStringLiteral("IdUsuarioCrea"));
                else if (clave == QStringLiteral("FechaCrea"))
                    fila << FechaHoraCatalogo(rs.field(QStringLiteral("FechaCrea")));
                else if (clave == QStringLiteral("UsuarioModifica"))
                    fila << TextoCampo(rs, QStringLiteral("IdUsuarioModifica"));
                else if (clave == QStringLiteral("FechaModifica"))
                    fila << FechaHoraCatalogo(rs.field(QStringLiteral("FechaModifica")));
                else
                    fila << QString();
            }
            filas.push_back(fila);
        }
    });
    if (!ok)
        return;
    Grid* g = grid(c);
    // Only the heading row is kept. Each row read is then appended and filled from column 1, so
    // fila[0] is never written. With two rows read, the grid goes from 1 to 2 to 3 rows, and rows
    // 1 and 2 are filled.
    g->setRows(1);
    for (const QStringList& fila : filas) {
        const int r = g->rows();
        g->setRows(r + 1);
        for (int col = 1; col < fila.size(); ++col)
            g->setTextMatrix(r, col, fila[col]);
    }
    g->autoSize();
}

void frmCat_Sucursales::GetCatSucursales() { cargarGrid(clase('S')); }
void frmCat_Sucursales::GetCatCCo() { cargarGrid(clase('C')); }
void frmCat_Sucursales::GetCatSecciones() { cargarGrid(clase('X')); }

// Every visit to a tab reloads it in full. Index 3 rebuilds the whole map, starting from the
// branches.
void frmCat_Sucursales::ssTab1_Click(int /*PreviousTab*/)
{
    switch (ssTab1->currentIndex()) {
    case 0:
        GetCatSucursales();
        break;
    case 1:
        GetCatCCo();
        break;
    case 2:
        GetCatSecciones();
        break;
    case 3:
        GetOG01();
        break;
    default:
        break;
    }
}

// Tag tells the edit form its mode: the letter plus "N", such as "SN" for a branch or "XN" for a
// section. The shared EsNuevo flag is set to true.
void frmCat_Sucursales::agregar(const Clase& c)
{
    frmCat_SucursalesData& data = form<frmCat_SucursalesData>();
    EsNuevo = true;
    data.Tag = QString(QLatin1Char(c.letra)) + QStringLiteral("N");
    openChild(*this, data);
}

// Nothing happens without a data row. Tag ends in "E", such as "CE" for a cost centre, and Id gets
// the code of the current row.
void frmCat_Sucursales::editar(const Clase& c)
{
    const Grid* g = grid(c);
    if (!hayFilaActual(g))
        return;
    frmCat_SucursalesData& data = form<frmCat_SucursalesData>();
    data.Tag = QString(QLatin1Char(c.letra)) + QStringLiteral("E");
    data.Id->setText(codigoActual(g));
    EsNuevo = false;
    openChild(*this, data);
}

void frmCat_Sucursales::eliminar(const Clase& c)
{
    const Grid* g = grid(c);
    if (!hayFilaActual(g))
        return;
    if (!askYesNo(QString::fromUtf8(c.pregunta), QStringLiteral("Eliminar?")))
        return;
    // The stored statement ends at the opening quote, so the code and the closing quote are
    // appended here. If the statement fails, the grid is not reloaded.
    const QString sql = QString::fromLatin1(c.eliminar) + textValue(codigoActual(g)) + QStringLiteral("'");
    if (!EjecutarConError(sql))
        return;
    cargarGrid(c);
}

void frmCat_Sucursales::cSucursalAdd_Click() { agregar(clase('S')); }
void frmCat_Sucursales::cSucursalEdit_Click() { editar(clase('S')); }
void frmCat_Sucursales::cSucursalDelete_Click() { eliminar(clase('S')); }
void frmCat_Sucursales::cCCoAdd_Click() { agregar(clase('C')); }
void frmCat_Sucursales::cCCoEdit_Click() { editar(clase('C')); }
void frmCat_Sucursales::cCCoDelete_Click() { eliminar(clase('C')); }
void frmCat_Sucursales::cXAdd_Click() { agregar(clase('X')); }
void frmCat_Sucursales::cXEdit_Click() { editar(clase('X')); }
void frmCat_Sucursales::cXDelete_Click() { eliminar(clase('X')); }

// ---- The map ------------------------------------------------------------------

QTreeWidget* frmCat_Sucursales::lista(int Index) const
{
    return Index == 0 ? lvSucursales : Index == 1 ? lvCCO : lvSecciones;
}

// Gives column 0 of the current item, or an empty string when the list has no current item.
QString frmCat_Sucursales::CodigoSeleccionado(const QTreeWidget* lista)
{
    const QTreeWidgetItem* item = lista->currentItem();
    return item ? item->text(0) : QString();
}

// An empty sql clears the list without a query, which is how a list empties when the list above it
// has no selection. A failed query returns at once and leaves this list, and the lists below it,
// unchanged.
void frmCat_Sucursales::llenarLista(int Index, const QString& sql)
{
    std::vector<QStringList> filas;
    const char* codigo = Index == 0 ? "IdSucursal" : Index == 1 ? "IdCentroCosto" : "IdSeccion";
    const char* nombre = Index == 0 ? "Sucursal" : Index == 1 ? "CentroCosto" : "Seccion";
    if (!sql.isEmpty()) {
        const bool ok = ConSentenciaMostrando(sql, [&](Recordset& rs) {
            for (; !rs.eof(); rs.moveNext())
                filas.push_back({TextoCampo(rs, QString::fromLatin1(codigo)), TextoCampo(rs, QString::fromLatin1(nombre))});
        });
        if (!ok)
            return;
    }
    QTreeWidget* l = lista(Index);
    {
        // With signals blocked, the clear and setCurrentItem fire no currentItemChanged handlers.
        // The chain is continued explicitly after the block instead.
        const QSignalBlocker quiet(l);
        l->clear();
        for (const QStringList& fila : filas)
            l->addTopLevelItem(new QTreeWidgetItem(fila));
        // The first row is selected so that the lists below show what sits under it.
        if (l->topLevelItemCount() > 0)
            l->setCurrentItem(l->topLevelItem(0));
        l->resizeColumnToContents(0);
    }
    // The lists below always show what the map holds under the selected rows.
    if (Index == 0)
        GetOG02();
    else if (Index == 1)
        GetOG03();
}

// This starts the chain: branches, then cost centres, then sections.
void frmCat_Sucursales::GetOG01() { llenarLista(0, QStringLiteral("Exec juvGetContaMapaOG @Opcion = '01'")); }

void frmCat_Sucursales::GetOG02()
{
    const QString sucursal = CodigoSeleccionado(lvSucursales);
    // With no branch selected, the cost-centre list and then the section list are emptied.
    llenarLista(1, sucursal.isEmpty() ? QString()
                                      : QStringLiteral("Exec juvGetContaMapaOG @Opcion = '02', @IdSucursal='")
                                            + textValue(sucursal) + QStringLiteral("'"));
}

void frmCat_Sucursales::GetOG03()
{
    const QString sucursal = CodigoSeleccionado(lvSucursales);
    const QString centro = CodigoSeleccionado(lvCCO);
    // Sections need both a branch and a cost centre selected; otherwise the list is emptied.
    llenarLista(2, sucursal.isEmpty() || centro.isEmpty()
                       ? QString()
                       : QStringLiteral("Exec juvGetContaMapaOG @Opcion = '03', @IdSucursal='") + textValue(sucursal)
                           + QStringLiteral("', @IdCentroCosto='") + textValue(centro) + QStringLiteral("'"));
}

void frmCat_Sucursales::lvSucursales_Click() { GetOG02(); }
void frmCat_Sucursales::lvCCO_Click() { GetOG03(); }

void frmCat_Sucursales::MapaAdd_Click(int Index)
{
    // The check is on the row count. After a refill, llenarLista has selected the first row, so a
    // non-empty list has a current row.
    if (Index == 1 && lvSucursales->topLevelItemCount() == 0) {
        MsgError(QStringLiteral("Debe seleccionar una sucursal"));
        return;
    }
    if (Index == 2 && lvCCO->topLevelItemCount() == 0) {
        MsgError(QStringLiteral("Debe seleccionar un centro de Costo"));
        return;
    }
    frmCat_SucursalesAdd& pick = form<frmCat_SucursalesAdd>();
    // Tag tells the pick form which catalogue to offer: "S", "C" or "X".
    pick.Tag = Index == 0 ? QStringLiteral("S") : Index == 1 ? QStringLiteral("C") : QStringLiteral("X");
    openChild(*this, pick);
}

void frmCat_Sucursales::MapaDel_Click(int Index)
{
    // An empty list has nothing to remove.
    if (lista(Index)->topLevelItemCount() == 0)
        return;
    static const char* const preguntas[3] = {
        "Todo movimiento ya contabilizado quedara registrado con la sucursal actual, desea continuar?",
        "Todo movimiento ya contabilizado quedara registrado con el centro de costo y la seccion actual, desea "
        "continuar?",
        "Todo movimiento ya contabilizado quedara registrado con la seccion actual, desea continuar?",
    };
    if (!askYesNo(QString::fromLatin1(preguntas[Index]), QStringLiteral("Eliminar")))
        return;
    // The codes of the rows currently selected identify the link to remove.
    const QString sucursal = textValue(CodigoSeleccionado(lvSucursales));
    const QString centro = textValue(CodigoSeleccionado(lvCCO));
    const QString usuario = textValue(IdUsuario);
    // Removing a section sends all three codes and refills only the section list.
    if (Index == 2) {
        const QString sql = QStringLiteral("Exec juvSetContaMapaOG @Opcion='04', @IdSucursal='") + sucursal
            + QStringLiteral("', @IdCentroCosto='") + centro + QStringLiteral("', @IdSeccion='")
            + textValue(CodigoSeleccionado(lvSecciones)) + QStringLiteral("', @IdUsuario='") + usuario
            + QStringLiteral("'");
        if (ConSentenciaMostrando(sql, [](Recordset&) {}))
            GetOG03();
        return;
    }
    // Option '05' removes a cost centre under the branch and refills from the cost centres down.
    // Option '06' removes a branch and rebuilds the whole map. On failure nothing is reloaded.
    const QString sql = Index == 1
        ? QStringLiteral("Exec juvSetContaMapaOG @Opcion='05', @IdSucursal='") + sucursal
            + QStringLiteral("', @IdCentroCosto='") + centro + QStringLiteral("', @IdUsuario='") + usuario
            + QStringLiteral("'")
        : QStringLiteral("Exec juvSetContaMapaOG @Opcion='06', @IdSucursal='") + sucursal
            + QStringLiteral("', @IdUsuario='") + usuario + QStringLiteral("'");
    if (!EjecutarConError(sql))
        return;
    if (Index == 1)
        GetOG02();
    else
        GetOG01();
}
