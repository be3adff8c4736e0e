// The procedures the lookup dialogs send: lists of the other modules'
// catalogues (customers, suppliers, articles, presentations, batches,
// warehouses, series ...) narrowed by a filter, and the two writes of the grid
// lookup (an internal customer's margin, a presentation's new cost in a
// revaluation).
//
// Filters: @Consulta is matched as "contains" on the folded code and name
// columns, so letter case does not count and accents and "Ñ" match as typed;
// the options that receive SQL patterns (`%`, `_`) apply them with LIKE on the
// same folded columns.

#include "companydb/Procedures.h"
#include "companydb/Values.h"

#include <QDateTime>

#include <utility>

namespace companydb::procs {

namespace {

// How a parameter reaches its placeholder (?1, ?2... in the order given).
enum class Valor {
    Contiene, // folded; absent or NULL is "" (everything matches)
    Patron,   // folded LIKE pattern, applied as given
    Clave,    // folded code, required
    Entero,   // whole number, required
};

// One bound parameter: the argument's name and how its value is read; its position in
// Opcion::enlaces gives its placeholder number, the first binding going to ?1.
struct Enlace {
    const char* parametro;
    Valor valor;
};

// One option of a list: the option code it answers, its SQL text, and the bindings for its
// placeholders in order.
struct Opcion {
    const char* opcion; // folded, as Arguments::option() gives it
    const char* sql;
    std::vector<Enlace> enlaces;
};

// One read procedure: its registered name, the parameters it declares to the registry, and its
// options tried in order.
struct Lista {
    const char* nombre;
    std::vector<ParameterSpec> parametros;
    std::vector<Opcion> opciones;
};

// Adjacent string literals join at compile time, so CONTIENE("IdPaisKey", "NombreKey") yields
// "(instr(IdPaisKey, ?1) > 0 OR instr(NombreKey, ?1) > 0)"; the filter is fixed at ?1, so each
// option using it lists kConsulta first.
#define CONTIENE(codigo, nombre) "(instr(" codigo ", ?1) > 0 OR instr(" nombre ", ?1) > 0)"

// Binding shared by the filtered options: @Consulta, folded and bound to ?1.
const Enlace kConsulta{"Consulta", Valor::Contiene};

// Registration and dispatch address entries by their index in this vector, so an entry's position
// ties it to the handler lista<N> with the same N.
const std::vector<Lista>& listas()
{
    // Option codes are written lower-case ("c", "v", "c2") because they are compared with the
    // folded option. The options binding Patron use LIKE, the others instr; entries with an empty
    // binding list take no parameters, and placeholders after ?1 take the extra Clave or Entero
    // bindings in list order.
    static const std::vector<Lista> all = {
        {"juvGetPaises", {{"Opcion", true}, {"Consulta"}},
         {{"c", "SELECT IdPais, Nombre FROM Paises WHERE " CONTIENE("IdPaisKey", "NombreKey") " ORDER BY NombreKey",
           {kConsulta}}}},
        {"juvGetClientes", {{"Opcion", true}, {"Consulta"}},
         {{"v",
           "SELECT c.IdCliente, c.Nombre AS Cliente, v.IdVendedor, v.Nombre AS Vendedor FROM Clientes c"
           " LEFT JOIN Vendedores v ON v.IdVendedorKey = c.IdVendedorKey"
           " WHERE c.Activo = 1 AND " CONTIENE("c.IdClienteKey", "c.NombreKey") " ORDER BY c.NombreKey",
           {kConsulta}},
          {"04",
           "SELECT IdCliente AS Codigo, Nit, Nombre FROM Clientes WHERE Activo = 1 AND ("
           CONTIENE("IdClienteKey", "NombreKey") " OR instr(NitKey, ?1) > 0) ORDER BY NombreKey",
           {kConsulta}},
          {"06",
           "SELECT FEIdTipoDocumento, FETipoDocumento FROM FETiposDocumento WHERE "
           CONTIENE("FEIdTipoDocumento", "FETipoDocumentoKey") " ORDER BY FEIdTipoDocumento",
           {kConsulta}}}},
        // 'C2' one article by its code (the kardex's check).
        {"juvGetArticulos", {{"Opcion", true}, {"Consulta"}, {"IdArticulo"}},
         {{"c2", "SELECT Descripcion AS DESCRIPCION FROM Articulos WHERE IdArticuloKey = ?1",
           {{"IdArticulo", Valor::Clave}}},
          {"b",
           "SELECT IdArticulo, Descripcion FROM Articulos WHERE Activo = 1 AND "
           CONTIENE("IdArticuloKey", "DescripcionKey") " ORDER BY IdArticuloKey",
           {kConsulta}},
          {"44",
           "SELECT p.IdPresentacion, p.EAN, a.Descripcion || ' - ' || p.Presentacion AS Descripcion"
           " FROM Presentaciones p JOIN Articulos a ON a.IdArticuloKey = p.IdArticuloKey"
           " WHERE p.Activa = 1 AND (p.EANKey LIKE ?1 OR a.IdArticuloKey LIKE ?1 OR a.DescripcionKey LIKE ?1"
           " OR p.PresentacionKey LIKE ?1) ORDER BY p.IdPresentacion",
           {{"Consulta", Valor::Patron}}}}},
        // 'B' the active warehouses, '01' all of them, '03' the active sales
        // warehouses, '05' the active production warehouses, '19' those on which
        // the user holds the right @TipoPermiso, '30' those the user may use.
        // For a report's selection (its id in @IdReporte): 'H' every warehouse
        // with its state and CHK 1 when selected, 'I' the names of the selected
        // ones (all of them when none is: an empty selection means every
        // warehouse), 'C' one warehouse by its code.
        {"juvGetBodegas", {{"Opcion", true}, {"Consulta"}, {"TipoPermiso"}, {"IdUsuario"}, {"IdReporte"}, {"IdBodega"}},
         {{"h",
           "SELECT b.IdBodega AS IDBODEGA, b.Nombre AS NOMBRE, CASE b.Activa WHEN 1 THEN 'A' ELSE 'I' END AS ESTADO,"
           " EXISTS (SELECT 1 FROM BodegasSeleccion s WHERE s.IdReporteKey = ?1 AND s.IdBodegaKey = b.IdBodegaKey)"
           " AS CHK FROM Bodegas b ORDER BY b.IdBodegaKey",
           {{"IdReporte", Valor::Clave}}},
          {"i",
           "SELECT b.Nombre AS Bodega FROM Bodegas b WHERE EXISTS (SELECT 1 FROM BodegasSeleccion s"
           " WHERE s.IdReporteKey = ?1 AND s.IdBodegaKey = b.IdBodegaKey) OR NOT EXISTS (SELECT 1"
           " FROM BodegasSeleccion s WHERE s.IdReporteKey = ?1) ORDER BY b.IdBodegaKey",
           {{"IdReporte", Valor::Clave}}},
          {"c", "SELECT Nombre AS NOMBRE FROM Bodegas WHERE IdBodegaKey = ?1", {{"IdBodega", Valor::Clave}}},
          {"b",
           "SELECT IdBodega, Nombre FROM Bodegas WHERE Activa = 1 AND " CONTIENE("IdBodegaKey", "NombreKey")
           " ORDER BY IdBodegaKey",
           {kConsulta}},
          {"01",
           "SELECT IdBodega, Nombre FROM Bodegas WHERE " CONTIENE("IdBodegaKey", "NombreKey") " ORDER BY IdBodegaKey",
           {kConsulta}},
          {"03",
           "SELECT IdBodega, Nombre FROM Bodegas WHERE Activa = 1 AND Tipo = 'V' AND "
           CONTIENE("IdBodegaKey", "NombreKey") " ORDER BY IdBodegaKey",
           {kConsulta}},
          {"05",
           "SELECT IdBodega, Nombre FROM Bodegas WHERE Activa = 1 AND Tipo = 'P' AND "
           CONTIENE("IdBodegaKey", "NombreKey") " ORDER BY IdBodegaKey",
           {kConsulta}},
          {"19",
           "SELECT b.IdBodega, b.Nombre FROM Bodegas b WHERE b.Activa = 1 AND "
           CONTIENE("b.IdBodegaKey", "b.NombreKey")
           " AND EXISTS (SELECT 1 FROM BodegasUsuarios u WHERE u.IdBodegaKey = b.IdBodegaKey"
           " AND u.IdUsuarioKey = ?2 AND lower(u.Permiso) = ?3) ORDER BY b.IdBodegaKey",
           {kConsulta, {"IdUsuario", Valor::Clave}, {"TipoPermiso", Valor::Clave}}},
          {"30",
           "SELECT b.IdBodega, b.Nombre FROM Bodegas b WHERE b.Activa = 1 AND "
           CONTIENE("b.IdBodegaKey", "b.NombreKey")
           " AND EXISTS (SELECT 1 FROM BodegasUsuarios u WHERE u.IdBodegaKey = b.IdBodegaKey"
           " AND u.IdUsuarioKey = ?2) ORDER BY b.IdBodegaKey",
           {kConsulta, {"IdUsuario", Valor::Clave}}}}},
        {"juvGetPaf", {{"Opcion", true}, {"Consulta"}},
         {{"c",
           "SELECT f.IdPaf, f.Paf, p.Nombre AS Pais FROM PuertosAduana f JOIN Paises p ON p.IdPaisKey = f.IdPaisKey"
           " WHERE " CONTIENE("f.PafKey", "p.NombreKey") " ORDER BY f.PafKey",
           {kConsulta}}}},
        {"juvGetTransportesCompra", {{"Opcion", true}, {"Consulta"}},
         {{"c", "SELECT IdTransporte, Nombre FROM TransportesCompra WHERE instr(NombreKey, ?1) > 0 ORDER BY IdTransporte",
           {kConsulta}}}},
        {"juvGetClientesI", {{"Opcion", true}, {"Consulta"}},
         {{"a",
           "SELECT IdCliente AS Codigo, Nombre, Nit FROM ClientesInternos WHERE ("
           CONTIENE("IdClienteKey", "NombreKey") " OR instr(NitKey, ?1) > 0) ORDER BY IdClienteKey",
           {kConsulta}},
          {"e",
           "SELECT IdCliente, Nombre AS Cliente, Nit, Tipo FROM ClientesInternos WHERE ("
           CONTIENE("IdClienteKey", "NombreKey") " OR instr(NitKey, ?1) > 0) ORDER BY IdClienteKey",
           {kConsulta}}}},
        {"juvGetVendedores", {{"Opcion", true}, {"Consulta"}},
         {{"b",
           "SELECT IdVendedor, Nombre FROM Vendedores WHERE Activo = 1 AND " CONTIENE("IdVendedorKey", "NombreKey")
           " ORDER BY NombreKey",
           {kConsulta}}}},
        {"juvGetFacturas", {{"Opcion", true}},
         {{"6", "SELECT Serie, Descripcion FROM SeriesFacturas WHERE Activa = 1 AND Tipo = 'FAC' ORDER BY SerieKey", {}}}},
        {"juvGetArt", {{"Opcion", true}, {"Consulta"}},
         {{"c",
           "SELECT a.IdArticulo, a.Descripcion AS Articulo, a.IdTipoArticulo, t.Tipo FROM Articulos a"
           " JOIN TiposArticulo t ON t.IdTipoArticulo = a.IdTipoArticulo"
           " WHERE a.Activo = 1 AND " CONTIENE("a.IdArticuloKey", "a.DescripcionKey") " ORDER BY a.IdArticuloKey",
           {kConsulta}}}},
        // @INACTIVAS 'S' lists the inactive formulas too.
        {"juvGetFormulas", {{"Opcion", true}, {"Consulta"}, {"Inactivas"}},
         {{"a",
           "SELECT a.IdArticulo, f.Formula FROM Formulas f JOIN Articulos a ON a.IdArticuloKey = f.IdArticuloKey"
           " WHERE (f.Activa = 1 OR ?2 = 's') AND " CONTIENE("a.IdArticuloKey", "f.FormulaKey")
           " ORDER BY f.IdFormula",
           {kConsulta, {"Inactivas", Valor::Clave}}}}},
        {"juvGetcrmEstudiantes", {{"Opcion", true}, {"Consulta"}},
         {{"01", "SELECT IdEstudiante, Nombre FROM crmEstudiantes WHERE instr(NombreKey, ?1) > 0 ORDER BY NombreKey",
           {kConsulta}}}},
        {"juvGetAFiscal", {{"Opcion", true}},
         {{"01", "SELECT IdAFiscal, AlmacenFiscal FROM AlmacenesFiscales ORDER BY IdAFiscal", {}}}},
        // 'B' every purchase expense, '05' those spread over an import's cost.
        {"juvGetGastosCompra", {{"Opcion", true}, {"Consulta"}},
         {{"b", "SELECT IdGasto, Descripcion FROM GastosCompra WHERE instr(DescripcionKey, ?1) > 0 ORDER BY IdGasto",
           {kConsulta}},
          {"05",
           "SELECT IdGasto, Descripcion FROM GastosCompra WHERE Prorrateable = 1 AND instr(DescripcionKey, ?1) > 0"
           " ORDER BY IdGasto",
           {kConsulta}}}},
        // '04' every supplier (reports still need the inactive ones), 'B' the active ones.
        {"juvGetProveedores", {{"Opcion", true}, {"Consulta"}},
         {{"04",
           "SELECT IdProveedor, Nombre, Nit FROM Proveedores WHERE (" CONTIENE("IdProveedorKey", "NombreKey")
           " OR instr(RazonSocialKey, ?1) > 0 OR instr(NitKey, ?1) > 0) ORDER BY NombreKey",
           {kConsulta}},
          {"b",
           "SELECT IdProveedor, Nombre, RazonSocial, Nit FROM Proveedores WHERE Activo = 1 AND ("
           CONTIENE("IdProveedorKey", "NombreKey") " OR instr(RazonSocialKey, ?1) > 0 OR instr(NitKey, ?1) > 0)"
           " ORDER BY NombreKey",
           {kConsulta}}}},
        {"juvGetComprasGestorAduanal", {{"Opcion", true}, {"Consulta"}},
         {{"01",
           "SELECT IdGestorAduanal, GestorAduanal FROM GestoresAduanales WHERE instr(GestorAduanalKey, ?1) > 0"
           " ORDER BY GestorAduanalKey",
           {kConsulta}}}},
        // '04' the batches of an article, the first to expire first; 'L' the id
        // of the article's batch with that number.
        {"juvGetLotes", {{"Opcion", true}, {"IdArticulo"}, {"Numero_Lote"}},
         {{"l", "SELECT IdLote AS IDLOTE FROM Lotes WHERE IdArticuloKey = ?1 AND NumeroLoteKey = ?2",
           {{"IdArticulo", Valor::Clave}, {"Numero_Lote", Valor::Clave}}},
          {"04",
           "SELECT IdLote, NumeroLote AS Numero_Lote, FechaProduccion AS Fecha_Produccion,"
           " FechaVencimiento AS Fecha_Vencimiento FROM Lotes WHERE IdArticuloKey = ?1"
           " ORDER BY FechaVencimiento IS NULL, FechaVencimiento, IdLote",
           {{"IdArticulo", Valor::Clave}}}}},
        {"juvGetDuas", {{"Opcion", true}, {"Consulta"}},
         {{"05",
           "SELECT IdDua, DUA, TipoDua, Fecha, Vence FROM Duas WHERE instr(DUAKey, ?1) > 0 ORDER BY Fecha DESC, IdDua",
           {kConsulta}}}},
        {"juvGetCxCReversiones", {{"Opcion", true}, {"Consulta"}},
         {{"01",
           "SELECT Cxc_Transaccion, Descripcion FROM CxCTransacciones WHERE "
           CONTIENE("Cxc_TransaccionKey", "DescripcionKey") " ORDER BY Cxc_TransaccionKey",
           {kConsulta}}}},
        {"juvGetBancos", {{"Opcion", true}},
         {{"f",
           "SELECT c.IdTabla, b.Nombre || ' - ' || c.Cuenta || ' (' || c.Moneda || ')' AS BancoCuenta"
           " FROM CuentasBancarias c JOIN Bancos b ON b.IdBancoKey = c.IdBancoKey ORDER BY b.Nombre, c.Cuenta",
           {}}}},
        {"juvGetRutas", {{"Opcion", true}}, {{"c", "SELECT IdRuta, Ruta, Detalle FROM Rutas ORDER BY Ruta", {}}}},
        {"juvGetAranceles", {{"Opcion", true}, {"Consulta"}},
         {{"04",
           "SELECT IdArancel, Partida, Descripcion FROM Aranceles WHERE " CONTIENE("Partida", "DescripcionKey")
           " ORDER BY Partida",
           {kConsulta}}}},
        // The active series a distribution centre does not dispatch with yet.
        {"juvGetDespachosCD", {{"Opcion", true}, {"Consulta"}, {"IdCD"}},
         {{"04",
           "SELECT s.Serie, s.Descripcion FROM SeriesFacturas s WHERE s.Activa = 1 AND "
           CONTIENE("s.SerieKey", "s.DescripcionKey")
           " AND NOT EXISTS (SELECT 1 FROM DespachosCDSeries d WHERE d.IdCD = ?2 AND d.SerieKey = s.SerieKey)"
           " ORDER BY s.SerieKey",
           {kConsulta, {"IdCD", Valor::Entero}}}}},
        {"juvGetPilotos", {{"Opcion", true}, {"Consulta"}},
         {{"d", "SELECT IdPiloto, Nombre FROM Pilotos WHERE instr(NombreKey, ?1) > 0 ORDER BY NombreKey", {kConsulta}}}},
        {"juvGetVehiculos", {{"Opcion", true}, {"Consulta"}},
         {{"c",
           "SELECT IdVehiculo, Vehiculo FROM Vehiculos WHERE " CONTIENE("lower(Placa)", "VehiculoKey")
           " ORDER BY VehiculoKey",
           {kConsulta}}}},
        // What a store of the warehouses management may still add: '04'
        // warehouses, '13' operators, '14' administrators (active users).
        {"juvGetWMSAlmacenes", {{"Opcion", true}, {"Consulta"}, {"IdAlmacen"}},
         {{"04",
           "SELECT b.IdBodega, b.Nombre FROM Bodegas b WHERE b.Activa = 1 AND " CONTIENE("b.IdBodegaKey", "b.NombreKey")
           " AND NOT EXISTS (SELECT 1 FROM WmsAlmacenesBodegas w WHERE w.IdAlmacen = ?2"
           " AND w.IdBodegaKey = b.IdBodegaKey) ORDER BY b.IdBodegaKey",
           {kConsulta, {"IdAlmacen", Valor::Entero}}},
          {"13",
           "SELECT u.IdUsuario, u.Nombre FROM Usuarios u WHERE u.Activo = 1 AND "
           CONTIENE("u.IdUsuarioKey", "u.NombreKey")
           " AND NOT EXISTS (SELECT 1 FROM WmsAlmacenesPersonal p WHERE p.IdAlmacen = ?2"
           " AND p.IdUsuarioKey = u.IdUsuarioKey AND p.Rol = 'O') ORDER BY u.IdUsuarioKey",
           {kConsulta, {"IdAlmacen", Valor::Entero}}},
          {"14",
           "SELECT u.IdUsuario, u.Nombre FROM Usuarios u WHERE u.Activo = 1 AND "
           CONTIENE("u.IdUsuarioKey", "u.NombreKey")
           " AND NOT EXISTS (SELECT 1 FROM WmsAlmacenesPersonal p WHERE p.IdAlmacen = ?2"
           " AND p.IdUsuarioKey = u.IdUsuarioKey AND p.Rol = 'A') ORDER BY u.IdUsuarioKey",
           {kConsulta, {"IdAlmacen", Valor::Entero}}}}},
        {"juvGetOrdenesCompra", {{"Opcion", true}, {"Documento"}},
         {{"43",
           "SELECT o.Numero, o.OC, p.Nombre FROM OrdenesCompra o JOIN Proveedores p ON p.IdProveedorKey = o.IdProveedorKey"
           " WHERE o.OCKey LIKE ?1 OR CAST(o.Numero AS TEXT) LIKE ?1 ORDER BY o.Numero DESC",
           {{"Documento", Valor::Patron}}},
          {"44", "SELECT IdTV, TipoVenta FROM TiposVentaOC ORDER BY IdTV", {}}}},
        // The grid lookup's queries: 1 the presentations and 2 the batches of an
        // article, 3 every presentation.
        {"juvGetConsultas", {{"Opcion", true}, {"IdArticulo"}, {"Consulta"}},
         {{"1",
           "SELECT p.IdPresentacion, p.Presentacion AS Descripcion, v.Nombre AS Proveedor FROM Presentaciones p"
           " LEFT JOIN Proveedores v ON v.IdProveedorKey = p.IdProveedorKey WHERE p.IdArticuloKey = ?2 AND"
           " (instr(p.PresentacionKey, ?1) > 0 OR instr(CAST(p.IdPresentacion AS TEXT), ?1) > 0"
           " OR instr(p.EANKey, ?1) > 0) ORDER BY p.IdPresentacion",
           {kConsulta, {"IdArticulo", Valor::Clave}}},
          {"2",
           "SELECT IdLote, NumeroLote AS Numero_Lote, FechaProduccion AS FP, FechaVencimiento AS FV FROM Lotes"
           " WHERE IdArticuloKey = ?2 AND instr(NumeroLoteKey, ?1) > 0"
           " ORDER BY FechaVencimiento IS NULL, FechaVencimiento, IdLote",
           {kConsulta, {"IdArticulo", Valor::Clave}}},
          {"3",
           "SELECT p.IdPresentacion, a.IdArticulo, a.Descripcion, p.Presentacion, v.Nombre AS Proveedor"
           " FROM Presentaciones p JOIN Articulos a ON a.IdArticuloKey = p.IdArticuloKey"
           " LEFT JOIN Proveedores v ON v.IdProveedorKey = p.IdProveedorKey WHERE ("
           CONTIENE("a.IdArticuloKey", "a.DescripcionKey")
           " OR instr(p.PresentacionKey, ?1) > 0 OR instr(p.EANKey, ?1) > 0) ORDER BY p.IdPresentacion",
           {kConsulta}}}},
        // '13' every active series, '14' those the user may issue.
        {"juvGetSeriesFacturas", {{"Opcion", true}, {"IdUsuario"}, {"Consulta"}},
         {{"13",
           "SELECT Serie, Descripcion FROM SeriesFacturas WHERE Activa = 1 AND " CONTIENE("SerieKey", "DescripcionKey")
           " ORDER BY SerieKey",
           {kConsulta}},
          {"14",
           "SELECT s.Serie, s.Descripcion FROM SeriesFacturas s JOIN SeriesUsuarios u ON u.SerieKey = s.SerieKey"
           " WHERE s.Activa = 1 AND u.IdUsuarioKey = ?2 AND " CONTIENE("s.SerieKey", "s.DescripcionKey")
           " ORDER BY s.SerieKey",
           {kConsulta, {"IdUsuario", Valor::Clave}}}}},
        // Electronic invoicing of El Salvador: 1 economic activities, 3 municipalities.
        {"juvGetFESalvador", {{"Opcion", true}, {"Consulta"}},
         {{"1",
           "SELECT Codigo, Actividad FROM FEActividades WHERE " CONTIENE("Codigo", "ActividadKey") " ORDER BY Codigo",
           {kConsulta}},
          {"3",
           "SELECT PostalCode, Region1Name, Locality FROM FEMunicipios WHERE " CONTIENE("PostalCode", "LocalityKey")
           " ORDER BY PostalCode",
           {kConsulta}}}},
        {"juvGetCCFacturas", {{"Opcion", true}, {"Consulta"}},
         {{"1",
           "SELECT Serie, Descripcion FROM SeriesFacturas WHERE Activa = 1 AND Tipo = 'CCF' AND "
           CONTIENE("SerieKey", "DescripcionKey") " ORDER BY SerieKey",
           {kConsulta}}}},
        // The business partners: customers and suppliers under the names of the
        // partners' master data.
        {"juvGetSociosNegocio", {{"Opcion", true}, {"Consulta"}},
         {{"1",
           "SELECT IdCliente AS CardCode, Nit AS LicTradNum, Nombre AS CardName FROM Clientes WHERE Activo = 1 AND ("
           CONTIENE("IdClienteKey", "NombreKey") " OR instr(NitKey, ?1) > 0)"
           " UNION ALL SELECT IdProveedor, Nit, Nombre FROM Proveedores WHERE Activo = 1 AND ("
           CONTIENE("IdProveedorKey", "NombreKey") " OR instr(NitKey, ?1) > 0) ORDER BY 1",
           {kConsulta}}}},
    };
    // A function-local static: built on the first call, it and the literals its entries point to
    // last until the program ends, so the references and const char* handed out stay valid.
    return all;
}

#undef CONTIENE

// Picks the first option whose code equals the request's option, binds its Enlace list to ?1,
// ?2... in order, and returns every row; no match goes to unknownOption.
Result ejecutarLista(Context& c, const Lista& lista)
{
    const QString opcion = c.args().option();
    for (const Opcion& o : lista.opciones) {
        if (opcion != QLatin1String(o.opcion))
            continue;
        // o.sql points into the static table, so it stays valid while the statement is prepared.
        sql::Statement s = c.prepare(o.sql);
        // The placeholder number follows the Enlace position, not the parameter name.
        int i = 1;
        for (const Enlace& e : o.enlaces) {
            switch (e.valor) {
            case Valor::Contiene:
                // An absent @Consulta binds the folded empty string.
                s.bind(i, foldKey(c.args().optionalText(e.parametro).value_or(QString())));
                break;
            case Valor::Patron:
            case Valor::Clave:
                // Patterns and keys go through text() and are folded, so they compare with the
                // folded Key columns of the queries.
                s.bind(i, foldKey(c.args().text(e.parametro)));
                break;
            case Valor::Entero:
                // Whole numbers are bound unfolded as integers, for numeric ids such as IdCD and
                // IdAlmacen.
                s.bind(i, c.args().integer(e.parametro));
                break;
            }
            ++i;
        }
        // Only the first matching option runs; a later option with the same code would never be
        // reached.
        return sql::readAll(s);
    }
    c.args().unknownOption();
}

// One instantiation per index gives every list its own plain function with no captured state,
// which the registry takes as a handler.
template <std::size_t N>
Result lista(Context& c)
{
    return ejecutarLista(c, listas()[N]);
}

// The comma fold expands to one r.add per index in the sequence, registering each list under its
// own name with Read access and its declared parameters.
template <std::size_t... N>
void registrarListas(ProcedureRegistry& r, std::index_sequence<N...>)
{
    (r.add({listas()[N].nombre, Access::Read, listas()[N].parametros, &lista<N>}), ...);
}

// Registered from a fixed count, so a list added without its entry fails at start-up.
constexpr std::size_t kListas = 32;

// ---- Writes ----------------------------------------------------------------------

QString ahora() { return isoDateTime(QDateTime::currentDateTime()); }

// Single-parameter existence test bound to ?1; true when the first step finds a row.
bool existe(const Context& c, const char* sqlText, const QVariant& valor)
{
    sql::Statement s = c.prepare(sqlText);
    s.bind(1, valor);
    return s.step();
}

// The margin of an internal customer, over every presentation or over the one
// given. Nothing is read back: a refusal is raised.
Result juvSetClienteInterno(Context& c)
{
    // Only option '03' is handled.
    if (c.args().option() != QLatin1String("03"))
        c.args().unknownOption();
    const QString cliente = c.args().text("IdCliente");
    const QString usuario = c.args().text("IdUsuario");
    // The margin arrives as text and amountFromText turns it into a scaled whole number, compared
    // against kAmountScale below.
    const std::int64_t margen = amountFromText(c.args().text("Margen"));
    // An absent or null IdPresentacion becomes 0, which stands for every presentation and skips
    // the presentation check.
    const std::int64_t presentacion = c.args().isNull("IdPresentacion") ? 0 : c.args().integer("IdPresentacion");
    // Checks run customer, user, presentation, then range; the first failure is raised.
    if (!existe(c, "SELECT 1 FROM ClientesInternos WHERE IdClienteKey = ?1", foldKey(cliente)))
        throw Error(QStringLiteral("El cliente interno '%1' no existe.").arg(cliente));
    if (!existe(c, "SELECT 1 FROM Usuarios WHERE IdUsuarioKey = ?1", foldKey(usuario)))
        throw Error(QStringLiteral("El usuario '%1' no existe.").arg(usuario));
    if (presentacion != 0
        && !existe(c, "SELECT 1 FROM Presentaciones WHERE IdPresentacion = ?1", qlonglong(presentacion)))
        throw Error(QStringLiteral("La presentación %1 no existe.").arg(presentacion));
    // The upper bound is exclusive: 1000 * kAmountScale is refused while anything below it passes.
    if (margen < 0 || margen >= 1000 * kAmountScale)
        throw Error(QStringLiteral("El margen debe estar entre 0 y 999.99 %."));
    // The conflict target makes this an upsert: a second call for the same customer and
    // presentation replaces margin, user and time instead of adding a row.
    sql::Statement s = c.prepare(
        "INSERT INTO ClientesInternosMargenes (IdClienteKey, IdPresentacion, Margen, IdUsuario, FechaModifica)"
        " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (IdClienteKey, IdPresentacion)"
        " DO UPDATE SET Margen = excluded.Margen, IdUsuario = excluded.IdUsuario,"
        " FechaModifica = excluded.FechaModifica");
    // The customer is stored by folded key, the user as passed.
    s.bind(1, foldKey(cliente)).bind(2, presentacion).bind(3, margen).bind(4, usuario).bind(5, ahora());
    s.run();
    return {};
}

// A presentation's new unit cost in an open revaluation; answers Error.
Result juvSetRevalorizaciones(Context& c)
{
    // Only option '2' is handled.
    if (c.args().option() != QLatin1String("2"))
        c.args().unknownOption();
    // Every answer, success included, is one Error row built by this helper.
    const auto error = [](const QString& m) { return oneRow({"Error"}, {m}); };
    const std::int64_t id = c.args().integer("idRevalorizacion");
    const std::int64_t presentacion = c.args().integer("IdPresentacion");
    std::int64_t costo = 0;
    // amountFromText raises Error on text it cannot read; catching it here turns that into an
    // Error row, since this procedure answers rather than raises.
    try {
        costo = amountFromText(c.args().text("NuevoCosto"));
    } catch (const Error&) {
        return error(QStringLiteral("El nuevo costo no es un número válido."));
    }
    sql::Statement r = c.prepare("SELECT Estado FROM Revalorizaciones WHERE IdRevalorizacion = ?1");
    r.bind(1, id);
    if (!r.step())
        return error(QStringLiteral("La revalorización %1 no existe.").arg(id));
    // Only a revaluation whose Estado is 'A' accepts changes; any other state is reported as
    // closed.
    if (r.text(0) != QLatin1String("A"))
        return error(QStringLiteral("La revalorización %1 está cerrada; ya no admite cambios.").arg(id));
    sql::Statement p = c.prepare("SELECT Costo FROM Presentaciones WHERE IdPresentacion = ?1");
    p.bind(1, presentacion);
    if (!p.step())
        return error(QStringLiteral("La presentación %1 no existe.").arg(presentacion));
    // The presentation's current cost, recorded as CostoAnterior.
    const std::int64_t anterior = p.integer(0);
    // The sign check runs after the lookups, so an unknown revaluation or presentation is reported
    // before a negative cost.
    if (costo < 0)
        return error(QStringLiteral("El nuevo costo no puede ser negativo."));
    // On a repeated save the conflict clause updates only NuevoCosto and FechaModifica, so
    // CostoAnterior keeps the cost read at the first save even if Presentaciones.Costo has changed
    // since.
    sql::Statement s = c.prepare(
        "INSERT INTO RevalorizacionesDetalle (IdRevalorizacion, IdPresentacion, CostoAnterior, NuevoCosto, FechaModifica)"
        " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (IdRevalorizacion, IdPresentacion)"
        " DO UPDATE SET NuevoCosto = excluded.NuevoCosto, FechaModifica = excluded.FechaModifica");
    s.bind(1, id).bind(2, presentacion).bind(3, anterior).bind(4, costo).bind(5, ahora());
    s.run();
    // An empty Error text means accepted.
    return error(QString());
}

} // namespace

void registerConsultas(ProcedureRegistry& r)
{
    // The count check runs before any registration, so a table whose size differs from kListas
    // raises Error with no list registered.
    if (listas().size() != kListas)
        throw Error(QStringLiteral("Error interno: lista de procedimientos de consulta incompleta."));
    // Indexes 0 to kListas - 1, one registration each.
    registrarListas(r, std::make_index_sequence<kListas>{});
    // The two writes answer differently: juvSetClienteInterno answers nothing and raises refusals,
    // while juvSetRevalorizaciones answers an Error row.
    r.add({"juvSetClienteInterno", Access::Write,
           {{"Opcion", true}, {"IdCliente"}, {"Margen"}, {"IdUsuario"}, {"IdPresentacion"}}, juvSetClienteInterno});
    r.add({"juvSetRevalorizaciones", Access::Write,
           {{"Opcion", true}, {"idRevalorizacion"}, {"NuevoCosto"}, {"IdPresentacion"}}, juvSetRevalorizaciones});
}

} // namespace companydb::procs
