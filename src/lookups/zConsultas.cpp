/*
 * Runs a lookup dialog whose caption, columns, load timing and SQL statement come from a static
 * table of query types keyed by TipoConsulta. Form_Load looks up the type, lays out the list
 * columns and may load at once. CargarConsulta builds the statement with Sentencia, reads the
 * whole recordset into rows and only then fills lvData. A double click or Enter on the list passes
 * the selected row's column texts to the handler chosen by TipoRetorno, and the dialog unloads
 * unless a matched handler returns false. The event filter links Enter, Escape, Down and
 * upper-casing of typed letters between the filter box and the list.
 */
#include "zConsultas.h"

#include "Consultas.h"
#include "ConsultasComun.h"
#include "ConsultasOrigen.h"

#include "shell/FuncionesDB.h"
#include "shell/Globales.h"

#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

using namespace platform::ui;
using platform::db::DbError;
using platform::db::numberValue;
using platform::db::textValue;

namespace {

// Window title set in the constructor; a type whose caption is nullptr leaves this title in place.
const char* const kCaptionDiseno = "Consulta";

// One list column: header text and width in twips; Form_Load converts the width with pixeles and
// hides the column when the width is 0.
struct Columna {
    const char* titulo;
    int twips; // 0 hides the column
};

// Load timing per type: Inmediata sets CargaInmediata so Form_Load runs the query, Enter clears it
// so the list waits for Enter in the filter box, and Deja keeps whatever the caller set.
enum class Carga { Deja, Inmediata, Enter };

// How the statement is made from the filter.
enum class Forma {
    Filtro,    // prefijo + filter + fin
    Fija,      // prefijo alone; the filter has no effect
    Llamador,  // ConsultaSQL as the caller left it
    TagOrigen, // prefijo + filter + fin + the caller's Tag, bare
    Usuario,   // prefijo + filter + fin + IdUsuario + "'"
};

// How CargarConsulta renders an extra field: Texto turns null into an empty string, Fecha goes
// through FechaConsulta, and NuloError turns null into the text ERROR.
enum class Valor { Texto, Fecha, NuloError };

// An extra recordset field read by name for columns 3 onward, in order; valor defaults to Texto,
// so most entries give only the name.
struct Campo {
    const char* nombre;
    Valor valor = Valor::Texto;
};

// One query type. c1 and c2 head the key and description columns, filled from the fields named by
// clave and descripcion; extra adds columns and campos supplies their values, so the two lists
// line up by position. Type 2 has two hidden extra columns of width 0 that still carry IdVendedor
// and Vendedor in the row handed to the return mode.
struct Tipo {
    int numero;
    const char* caption; // nullptr keeps the design caption
    Columna c1, c2;
    std::vector<Columna> extra;
    Carga carga;
    bool fuente8;
    Forma forma;
    const char* prefijo;
    const char* fin;
    const char* clave;
    const char* descripcion;
    std::vector<Campo> campos; // columns 3, 4, 5
};

// Built once, on the first call, as a function-local static. The numbers are not contiguous (there
// is no 23), so lookups go through tipoDe rather than by index.
const std::vector<Tipo>& tipos()
{
    using enum Carga;
    using enum Forma;
    static const std::vector<Tipo> all = {
        {1, "Consulta de Paises", {"Codigo", 1200}, {"Pais", 4500}, {}, Deja, false, Filtro,
         "Exec juvGetPaises @Opcion = 'C', @Consulta='", "'", "IdPais", "Nombre", {}},
        {2, "Consulta de Clientes", {"Codigo", 1200}, {"Cliente", 5500}, {{"", 0}, {"", 0}}, Deja, false, Filtro,
         "Exec juvGetClientes @Opcion = 'V', @Consulta = '", "'", "IdCliente", "Cliente",
         {{"IdVendedor"}, {"Vendedor"}}},
        {3, "Consulta de Articulos", {"Codigo", 1200}, {"Articulo", 4500}, {}, Deja, false, Filtro,
         "Exec juvGetArticulos @Opcion = 'B', @Consulta = '", "'", "IdArticulo", "Descripcion", {}},
        {4, "Consulta de Bodegas", {"Codigo", 1200}, {"Bodega", 5500}, {}, Deja, false, Filtro,
         "Exec juvGetBodegas @Opcion = 'B', @Consulta = '", "'", "IdBodega", "Nombre", {}},
        {5, "Consulta de Puertos, Aeropuertos y Fronteras", {"Codigo", 0}, {"Puerto, Aeropuerto o Frontera", 4500},
         {{"Pais", 2500}}, Deja, false, Filtro, "Exec juvGetPaf @Opcion = 'C', @Consulta = '", "'", "IdPaf", "Paf",
         {{"Pais"}}},
        {6, "Transporte", {"Codigo", 0}, {"Transporte", 4500}, {}, Deja, false, Filtro,
         "Exec juvGetTransportesCompra @Opcion = 'C', @Consulta = '", "'", "IdTransporte", "Nombre", {}},
        {7, nullptr, {"Codigo", 1200}, {"Bodega", 5500}, {}, Deja, false, Filtro,
         "Exec juvGetBodegas @Opcion = '01', @Consulta = '", "'", "IdBodega", "Nombre", {}},
        {8, nullptr, {"Codigo", 1200}, {"Bodega", 5500}, {}, Deja, false, Filtro,
         "Exec juvGetBodegas @Opcion = '03', @Consulta = '", "'", "IdBodega", "Nombre", {}},
        {9, nullptr, {"Codigo", 1200}, {"Cliente", 5500}, {{"NIT", 1500}}, Deja, false, Filtro,
         "Exec juvGetClientesI @Opcion = 'A', @Consulta = '", "'", "Codigo", "Nombre", {{"Nit"}}},
        {10, nullptr, {"Codigo", 1200}, {"Vendedor", 5500}, {}, Deja, false, Filtro,
         "Exec juvGetVendedores @Opcion = 'B', @Consulta = '", "'", "IdVendedor", "Nombre", {}},
        {11, nullptr, {"Serie", 1200}, {"Descripcion", 5500}, {}, Inmediata, false, Fija,
         "Exec juvGetFacturas @Opcion = '6'", "", "Serie", "Descripcion", {}},
        {12, nullptr, {"Codigo", 1200}, {"Bodega", 5500}, {}, Deja, false, Filtro,
         "Exec juvGetBodegas @Opcion = '05', @Consulta = '", "'", "IdBodega", "Nombre", {}},
        {13, "Consulta de Articulos por Tipo", {"Codigo", 1200}, {"Articulo", 4500}, {{"IdTipo", 0}, {"Tipo", 2500}},
         Deja, false, Filtro, "Exec juvGetArt @Opcion = 'C', @Consulta = '", "'", "IdArticulo", "Articulo",
         {{"IdTipoArticulo"}, {"Tipo"}}},
        {14, "Consulta de Clientes", {"Codigo", 800}, {"Cliente", 3000}, {{"Nit", 1500}, {"Tipo", 1500}}, Deja, true,
         Filtro, "Exec juvGetClientesI @Opcion = 'E', @Consulta = '", "'", "IdCliente", "Cliente",
         {{"Nit"}, {"Tipo"}}},
        {15, nullptr, {"Codigo", 1200}, {"Articulo", 5500}, {}, Deja, false, Filtro,
         "Exec juvGetFormulas @OPCION='A', @CONSULTA='", "', @INACTIVAS='N'", "IdArticulo", "Formula", {}},
        {16, "Consulta de Estudiantes Universitarios", {"IdEstudiante", 0}, {"Estudiante", 5500}, {}, Deja, false,
         Filtro, "Exec juvGetcrmEstudiantes @OPCION='01', @CONSULTA='", "'", "IdEstudiante", "Nombre", {}},
        {17, "Consulta de Almacenes Fiscales", {"IdAFiscal", 0}, {"Almacen Fiscal", 5500}, {}, Deja, false, Fija,
         "Exec juvGetAFiscal @Opcion = '01'", "", "IdAFiscal", "AlmacenFiscal", {}},
        {18, "Consulta de Gastos", {"IdGasto", 0}, {"Gastos", 5500}, {}, Deja, false, Filtro,
         "EXEC juvGetGastosCompra @OPCION='B', @Consulta = '", "'", "IdGasto", "Descripcion", {}},
        {19, "Consulta de Proveedores", {"IdProveedor", 0}, {"Proveedor", 6500}, {{"NIT", 1500}}, Deja, false, Filtro,
         "EXEC juvGetProveedores @OPCION='04', @Consulta = '", "'", "IdProveedor", "Nombre", {{"Nit"}}},
        {20, "Consulta de Gestores Aduanales", {"IdGestorAduanal", 0}, {"Gestor Aduanal", 6500}, {}, Deja, false,
         Filtro, "EXEC juvGetComprasGestorAduanal @OPCION='01', @Consulta = '", "'", "IdGestorAduanal",
         "GestorAduanal", {}},
        {21, "Consulta de Lotes", {"IdLote", 0}, {"Numero Lote", 3000}, {{"F. Prod.", 1500}, {"F. Venc.", 1500}}, Deja,
         true, Llamador, "", "", "IdLote", "Numero_Lote",
         {{"Fecha_Produccion", Valor::Fecha}, {"Fecha_Vencimiento", Valor::Fecha}}},
        {22, "Consulta de DUAS", {"IdDua", 0}, {"Dua", 3000}, {{"Tipo", 1500}, {"F. Emi.", 1500}, {"F. Ven.", 1500}},
         Deja, true, Filtro, "Exec juvGetDuas @Opcion='05', @Consulta = '", "'", "IdDua", "DUA",
         {{"TipoDua", Valor::NuloError}, {"Fecha", Valor::Fecha}, {"Vence", Valor::Fecha}}},
        {24, "Consulta de Transacciones CxC", {"Codigo", 1000}, {"Transaccion", 5500}, {}, Deja, false, Filtro,
         "Exec juvGetCxCReversiones @Opcion='01', @Consulta = '", "'", "Cxc_Transaccion", "Descripcion", {}},
        {25, "Cuentas Bancarias", {"Codigo", 1000}, {"Cuenta Bancaria", 5500}, {}, Inmediata, false, Fija,
         "Exec juvGetBancos @Opcion='F'", "", "IdTabla", "BancoCuenta", {}},
        {26, "Presentaciones", {"Codigo", 1000}, {"Presentaciones", 5500}, {}, Inmediata, false, Llamador, "", "",
         "IdPresentacion", "Descripcion", {}},
        {27, "Rutas", {"Codigo", 0}, {"Rutas", 3500}, {{"Descripcion", 3500}}, Inmediata, false, Fija,
         "Exec juvGetRutas @Opcion='C'", "", "IdRuta", "Ruta", {{"Detalle"}}},
        {28, nullptr, {"IdUsuario", 1500}, {"Nombre", 4500}, {}, Deja, false, Filtro,
         "Exec juvGetUsuarios @Opcion='D', @Consulta='", "'", "IdUsuario", "Nombre", {}},
        {29, "Partidas Arancelarias", {"IdArancel", 0}, {"Partida", 2000}, {{"Descripcion", 2500}}, Deja, false,
         Filtro, "Exec juvGetAranceles @Opcion='04', @Consulta='", "'", "IdArancel", "Partida", {{"Descripcion"}}},
        {30, "Consulta de Bodegas", {"Codigo", 1200}, {"Bodega", 5500}, {}, Deja, false, Usuario,
         "Exec juvGetBodegas @Opcion='19', @Consulta='", "', @TipoPermiso='A', @IdUsuario='", "IdBodega", "Nombre",
         {}},
        {31, "Consulta de Articulos", {"ID", 0}, {"Codigo", 2000}, {{"Articulo", 5000}}, Deja, false, Filtro,
         "Exec juvGetArticulos @Opcion = '44', @Consulta = '", "'", "IdPresentacion", "EAN", {{"Descripcion"}}},
        {32, nullptr, {"Serie", 1200}, {"Descripcion", 5500}, {}, Inmediata, false, TagOrigen,
         "Exec juvGetDespachosCD @Opcion='04', @Consulta='", "', @IdCD=", "Serie", "Descripcion", {}},
        {33, "Consulta de Pilotos", {"Codigo", 0}, {"Piloto", 6500}, {}, Inmediata, false, Filtro,
         "Exec juvGetPilotos @Opcion='D', @Consulta='", "'", "IdPiloto", "Nombre", {}},
        {34, "Consulta de Vehiculos", {"Codigo", 0}, {"Vehiculo", 6500}, {}, Inmediata, false, Filtro,
         "Exec juvGetVehiculos @Opcion='C', @Consulta='", "'", "IdVehiculo", "Vehiculo", {}},
        {35, "Adicionar Bodegas a Almacen", {"Codigo", 1000}, {"Bodega", 5500}, {}, Enter, false, TagOrigen,
         "Exec juvGetWMSAlmacenes @Opcion='04', @Consulta='", "', @IdAlmacen=", "IdBodega", "Nombre", {}},
        {36, "Adicionar Operarios a Almacen", {"Codigo", 1000}, {"Usuario", 5500}, {}, Enter, false, TagOrigen,
         "Exec juvGetWMSAlmacenes @Opcion='13', @Consulta='", "', @IdAlmacen=", "IdUsuario", "Nombre", {}},
        {37, "Adicionar Administradores a Almacen", {"Codigo", 1000}, {"Usuario", 5500}, {}, Enter, false, TagOrigen,
         "Exec juvGetWMSAlmacenes @Opcion='14', @Consulta='", "', @IdAlmacen=", "IdUsuario", "Nombre", {}},
        {38, "Consulta de Ordenes", {"Numero Int.", 1500}, {"OC", 1500}, {{"Proveedor", 4500}}, Deja, true, Filtro,
         "Exec juvGetOrdenesCompra @Opcion='43', @Documento='%", "%'", "Numero", "OC", {{"Nombre"}}},
        {39, "Tipos de Venta O.C.", {"", 0}, {"Tipo Venta en O.C.", 4500}, {}, Deja, true, Fija,
         "Exec juvGetOrdenesCompra @Opcion='44'", "", "IdTV", "TipoVenta", {}},
    };
    return all;
}

// Linear search over the table; it returns nullptr for an unknown number such as 0 or 23, which
// the callers treat as having no defined query.
const Tipo* tipoDe(int numero)
{
    for (const Tipo& t : tipos())
        if (t.numero == numero)
            return &t;
    return nullptr;
}

// Twips as the designs give them, in pixels at 96 dots per inch.
int pixeles(int twips) { return twips / 15; }

} // namespace

// Builds the filter box, the list and a hidden Param1 label in a vertical layout. The list starts
// with two placeholder columns until Form_Load applies a type. Both widgets route keys through
// eventFilter, and a double-clicked row is picked the same way as Enter.
zConsultas::zConsultas()
{
    setWindowTitle(QString::fromLatin1(kCaptionDiseno));
    resize(520, 400);
    // Tahoma 9.75 pt for both widgets; Form_Load drops the list to 8 pt for types with fuente8.
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9.75);
    auto* layout = new QVBoxLayout(this);
    Consulta = new QLineEdit(this);
    Consulta->setFont(tahoma);
    layout->addWidget(Consulta);
    lvData = new QTreeWidget(this);
    lvData->setFont(tahoma);
    lvData->setRootIsDecorated(false);
    lvData->setUniformRowHeights(true);
    lvData->setAllColumnsShowFocus(true);
    lvData->setSelectionMode(QAbstractItemView::SingleSelection);
    lvData->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The last column keeps its set width instead of stretching, so the widths from the type table
    // hold.
    lvData->header()->setStretchLastSection(false);
    lvData->setHeaderLabels({QStringLiteral("Column1"), QStringLiteral("Column2")});
    layout->addWidget(lvData);
    Param1 = new QLabel(this);
    Param1->hide();
    layout->addWidget(Param1);

    Consulta->installEventFilter(this);
    lvData->installEventFilter(this);
    connect(lvData, &QTreeWidget::itemDoubleClicked, this, [this] { lvData_DblClick(); });
}

// Disables the calling form, normalises TipoRetorno to upper case, then applies the type's layout.
// For an unknown type the two placeholder columns and the design caption stay. A CargaInmediata
// set by the caller still triggers a load, which then reports the missing query.
void zConsultas::Form_Load()
{
    DeshabilitarOrigen();
    TipoRetorno = TipoRetorno.toUpper();
    if (const Tipo* t = tipoDe(TipoConsulta)) {
        QStringList titulos{QString::fromUtf8(t->c1.titulo), QString::fromUtf8(t->c2.titulo)};
        std::vector<int> anchos{t->c1.twips, t->c2.twips};
        for (const Columna& c : t->extra) {
            titulos << QString::fromUtf8(c.titulo);
            anchos.push_back(c.twips);
        }
        // The column count is set before the labels, so the extra columns exist before their
        // widths and hidden state are applied.
        lvData->setColumnCount(int(titulos.size()));
        lvData->setHeaderLabels(titulos);
        int total = 0;
        // For example, type 14 has widths 800, 3000, 1500 and 1500 twips. Integer division by 15
        // gives 53, 200, 100 and 100 pixels, a total of 453, so the dialog needs 513. If it is
        // still at the 520 set in the constructor, it keeps that width. Hidden columns add 0 to
        // the total.
        for (int i = 0; i < int(anchos.size()); ++i) {
            lvData->setColumnHidden(i, anchos[std::size_t(i)] == 0);
            lvData->setColumnWidth(i, pixeles(anchos[std::size_t(i)]));
            total += pixeles(anchos[std::size_t(i)]);
        }
        // Wide enough to show every column of the type without scrolling.
        resize(std::max(width(), total + 60), height());
        if (t->caption)
            setWindowTitle(QString::fromUtf8(t->caption));
        // Only Inmediata and Enter override CargaInmediata; Deja types keep the value the caller
        // assigned before loading.
        if (t->carga == Carga::Inmediata)
            CargaInmediata = true;
        else if (t->carga == Carga::Enter)
            CargaInmediata = false;
        // The smaller font is used by types with more columns, such as 14, 21, 22 and 38.
        if (t->fuente8) {
            QFont f = lvData->font();
            f.setPointSize(8);
            lvData->setFont(f);
        }
    }
    if (CargaInmediata)
        CargarConsulta();
}

// ExisteEnLista decides whether "%" is already present. Otherwise the text is wrapped, so ABC
// becomes %ABC%.
QString zConsultas::Comodines(const QString& filtro)
{
    if (ExisteEnLista(filtro, QStringLiteral("%")))
        return filtro;
    return QStringLiteral("%") + filtro + QStringLiteral("%");
}

// Every prefijo/fin pair splits a statement around the filter, which is embedded through
// textValue. For Usuario types the user id is embedded the same way before the closing quote.
// Llamador ignores the filter and table text, returning ConsultaSQL only when it is not blank.
std::optional<QString> zConsultas::Sentencia(int tipoConsulta, const QString& filtro)
{
    const Tipo* t = tipoDe(tipoConsulta);
    if (!t)
        return std::nullopt;
    const QString prefijo = QString::fromUtf8(t->prefijo);
    const QString fin = QString::fromUtf8(t->fin);
    switch (t->forma) {
    case Forma::Fija:
        return prefijo;
    case Forma::Llamador:
        if (ConsultaSQL.trimmed().isEmpty())
            return std::nullopt;
        return ConsultaSQL;
    case Forma::Filtro:
        return prefijo + textValue(filtro) + fin;
    case Forma::Usuario:
        return prefijo + textValue(filtro) + fin + textValue(IdUsuario) + QStringLiteral("'");
    // The calling form's Tag is appended unquoted through numberValue, so a Tag that is not a
    // number makes it throw DbError, which CargarConsulta reports. Without a calling form, an
    // empty text is passed.
    case Forma::TagOrigen: {
        const Form* origen = FormOrigen.data();
        return prefijo + textValue(filtro) + fin + numberValue(origen ? origen->Tag : QString());
    }
    }
    // Reached only for a value outside the Forma cases listed above.
    return std::nullopt;
}

// Clears the list first, so any failure below leaves it empty. Type 31 rewrites the filter box
// itself through Comodines, so the user sees the wildcards that are sent.
void zConsultas::CargarConsulta()
{
    lvData->clear();
    const Tipo* t = tipoDe(TipoConsulta);
    if (t && TipoConsulta == 31)
        Consulta->setText(Comodines(Consulta->text()));
    std::optional<QString> sql;
    try {
        sql = Sentencia(TipoConsulta, Consulta->text());
    } catch (const DbError& e) {
        MsgError(e.message());
        return;
    }
    // t tells apart the two ways to get no statement. A known type can reach this point only as
    // Llamador with a blank ConsultaSQL; an unknown type has no table entry.
    if (!sql) {
        MsgError(t ? QStringLiteral("El formulario que abrió la consulta no indicó la sentencia a ejecutar.")
                   : QStringLiteral("No hay una consulta definida para el tipo de consulta %1.").arg(TipoConsulta));
        return;
    }
    // Read whole first: a failed statement leaves an empty list.
    QList<QStringList> filas;
    // ok is false when the statement could not run, and then nothing is added. t is non-null here,
    // because Sentencia yields a statement only for a table type.
    const bool ok = ConSentenciaMostrando(*sql, [&](platform::db::Recordset& rs) {
        for (; !rs.eof(); rs.moveNext()) {
            // Columns 1 and 2 come through TextoCampo from the clave and descripcion fields, then
            // the campos follow in order. Every table entry gives extra and campos the same
            // length, so each row matches the column count set in Form_Load.
            QStringList fila{TextoCampo(rs, QString::fromLatin1(t->clave)),
                             TextoCampo(rs, QString::fromLatin1(t->descripcion))};
            for (const Campo& c : t->campos) {
                const QVariant v = rs.field(QString::fromLatin1(c.nombre));
                switch (c.valor) {
                case Valor::Texto:
                    fila << SiNulo(v, QString()).toString();
                    break;
                case Valor::Fecha:
                    fila << FechaConsulta(v);
                    break;
                case Valor::NuloError:
                    fila << SiNulo(v, QStringLiteral("ERROR")).toString();
                    break;
                }
            }
            filas << fila;
        }
    });
    if (!ok)
        return;
    // Rows are added only after the whole read has finished.
    for (const QStringList& fila : filas)
        lvData->addTopLevelItem(new QTreeWidgetItem(fila));
}

// Maps the upper-cased mode to a member-function pointer. Names outside the six listed are tried
// with EsModoRegistro and go to RetornoRegistro; a name that matches nothing gives nullptr.
zConsultas::Retorno zConsultas::retornoDe(const QString& modo)
{
    // No two modes share a name, so the order of testing makes no difference.
    static const std::pair<const char*, Retorno> modos[] = {
        {"TAG", &zConsultas::RetornoTAG}, {"CLV", &zConsultas::RetornoCLV}, {"NOR", &zConsultas::RetornoNOR},
        {"TXT", &zConsultas::RetornoTXT}, {"LOT", &zConsultas::RetornoLOT}, {"LBL", &zConsultas::RetornoLBL},
    };
    for (const auto& [nombre, retorno] : modos)
        if (modo == QLatin1String(nombre))
            return retorno;
    return EsModoRegistro(modo) ? &zConsultas::RetornoRegistro : nullptr;
}

// Collects the text of every column, hidden ones included, so handlers can read values such as
// type 2's IdVendedor at index 2. With no matching mode the row goes nowhere and the dialog still
// unloads; a handler that returns false keeps the dialog open.
void zConsultas::lvData_DblClick()
{
    if (lvData->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* item = lvData->currentItem();
    if (!item || !item->isSelected())
        return; // rows but none selected: nothing to pick
    QStringList fila;
    for (int c = 0; c < lvData->columnCount(); ++c)
        fila << item->text(c);
    if (const Retorno retorno = retornoDe(TipoRetorno.toUpper()); retorno && !(this->*retorno)(fila))
        return;
    Unload();
}

// Key goes to the caller as tag and description as text through RetornarTagYTexto.
bool zConsultas::RetornoTAG(const QStringList& fila)
{
    RetornarTagYTexto(fila.value(0), fila.value(1));
    return true;
}

// Key goes to the return text and description to the first label. When EtiquetaRetorno2 is set, it
// shows the fourth column and is tagged with the third; for type 2 those are Vendedor and
// IdVendedor. value() gives an empty string for a column the row lacks.
bool zConsultas::RetornoCLV(const QStringList& fila)
{
    RetornarTexto(fila.value(0));
    RetornarEtiqueta1(fila.value(1));
    if (EtiquetaRetorno2) {
        EtiquetaRetorno2->setText(fila.value(3));
        AsignarTag(EtiquetaRetorno2, fila.value(2));
    }
    return true;
}

// Only the key is returned.
bool zConsultas::RetornoNOR(const QStringList& fila)
{
    RetornarTexto(fila.value(0));
    return true;
}

// Key goes to the first return text and description to the second.
bool zConsultas::RetornoTXT(const QStringList& fila)
{
    RetornarTexto(fila.value(0));
    RetornarTexto2(fila.value(1));
    return true;
}

// Reads the third and fourth columns back with LeerFechaConsulta, the way type 21 fills them. A
// production date that does not read as valid becomes today, and an expiry date that does not read
// as valid becomes today plus 365 days. Each date is written only when its control is set.
bool zConsultas::RetornoLOT(const QStringList& fila)
{
    RetornarTagYTexto(fila.value(0), fila.value(1));
    const QDate hoy = QDate::currentDate();
    const QDate produccion = LeerFechaConsulta(fila.value(2));
    const QDate vencimiento = LeerFechaConsulta(fila.value(3));
    if (FechaRetorno1)
        FechaRetorno1->setDate(produccion.isValid() ? produccion : hoy);
    if (FechaRetorno2)
        FechaRetorno2->setDate(vencimiento.isValid() ? vencimiento : hoy.addDays(365));
    return true;
}

// Like RetornoCLV without the second label.
bool zConsultas::RetornoLBL(const QStringList& fila)
{
    RetornarTexto(fila.value(0));
    RetornarEtiqueta1(fila.value(1));
    return true;
}

// Always passes nullptr to RegresarAOrigen, whatever the return mode.
void zConsultas::Form_Unload(bool& /*Cancel*/)
{
    RegresarAOrigen(nullptr);
}

// When the filter box gains focus, selectAll is queued so it runs after the focus or click
// handling that would otherwise reset the selection. In the filter, Enter loads and Escape unloads
// the dialog. In the list, Enter picks like a double click, and Escape returns to the filter with
// its text selected.
bool zConsultas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Consulta && event->type() == QEvent::FocusIn) {
        QMetaObject::invokeMethod(Consulta, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (watched == Consulta && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CargarConsulta();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Unload();
            return true;
        }
        // Typed letters upper-cased as they come (a-z and ñ).
        const QString typed = key->text();
        // Mayusculas changes the code in place. Only when the code changed to a non-zero value
        // does the filter insert that character itself and swallow the key; otherwise the key goes
        // through unchanged.
        if (typed.size() == 1) {
            int ascii = typed.at(0).unicode();
            const int before = ascii;
            Mayusculas(ascii);
            if (ascii != before && ascii > 0) {
                Consulta->insert(QString(QChar(ascii)));
                return true;
            }
        }
    } else if (watched == Consulta && event->type() == QEvent::KeyRelease) {
        // Handled on release; focus moves to the list only when it has rows, otherwise Down stays
        // in the filter box.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && lvData->topLevelItemCount() > 0) {
            lvData->setFocus(Qt::OtherFocusReason);
            // A list reached by keyboard shows where Enter will pick.
            if (!lvData->currentItem() || !lvData->currentItem()->isSelected())
                lvData->setCurrentItem(lvData->topLevelItem(0));
            return true;
        }
    } else if (watched == lvData && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lvData_DblClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Consulta->setFocus(Qt::OtherFocusReason);
            Consulta->selectAll();
            return true;
        }
    }
    // Events not consumed above go on to Form::eventFilter.
    return Form::eventFilter(watched, event);
}
