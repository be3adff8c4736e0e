// Inventory reports read from the stock and cost ledger (InvKardex): the
// costed inventory at a date (juvRepInventario '05'), the costed kardex of an
// article (juvRepKardexCos2018), the cost of the movements of a date range
// per movement type (juvRepMovInv '02') and the stock by warehouse, now
// (juvRepInventario2025) or at a date (juvRepInventarioZ).
//
// One value rule for all of them, so their figures agree for the same date
// and warehouses: the value of a part of a presentation's stock (some
// warehouses, one batch) is that part's share of the company's value at the
// same moment, quantity * ValorCia / ExistenciaCia, rounded once; the whole
// stock is ValorCia itself.
//
// Each runs the pending costing first, so they are write procedures. A
// presentation that cannot be costed refuses only the readings that take it
// in, naming the movement at fault; the others answer as usual.

#include "companydb/Costeo.h"
#include "companydb/Procedures.h"
#include "companydb/Values.h"
#include "companydb/procs/Saldos.h"

#include <QSet>

#include <functional>

#include <map>
#include <tuple>
#include <vector>

namespace companydb::procs {

namespace {

QString texto(const Context& c, const char* parametro) { return c.args().optionalText(parametro).value_or(QString()); }

double cifra(__int128 e4) { return amountToDouble(shownTotal(e4)); }

// The value of `parte` units of a presentation whose company stock is
// `existencia` worth `valor`.
std::int64_t valorDeParte(std::int64_t parte, std::int64_t existencia, std::int64_t valor)
{
    if (existencia <= 0 || parte == 0)
        return 0;
    if (parte == existencia)
        return valor;
    return costeo::dividir(__int128(parte) * valor, existencia);
}

// The warehouses chosen under a report id; empty means every warehouse.
QSet<QString> bodegasElegidas(const Context& c, const QString& reporte)
{
    QSet<QString> elegidas;
    if (foldKey(reporte).isEmpty())
        return elegidas;
    sql::Statement s = c.prepare("SELECT IdBodegaKey FROM BodegasSeleccion WHERE IdReporteKey = ?1");
    s.bind(1, foldKey(reporte));
    while (s.step())
        elegidas.insert(s.text(0));
    return elegidas;
}

// An article code range; an empty end leaves that side open.
struct Rango {
    QString desde, hasta;
    bool contiene(const QString& clave) const
    {
        return (desde.isEmpty() || clave >= desde) && (hasta.isEmpty() || clave <= hasta);
    }
};

// Costs what is pending; refuses when a presentation that could not be costed
// is one `incluye` takes in.
void costearPara(Context& c, const std::function<bool(std::int64_t)>& incluye)
{
    costeo::exigirCosteadas(costeo::costearLoPendiente(c.db()), incluye);
}

QString articuloDe(const Context& c, std::int64_t presentacion)
{
    sql::Statement s = c.prepare("SELECT IdArticuloKey FROM Presentaciones WHERE IdPresentacion = ?1");
    s.bind(1, presentacion);
    return s.step() ? s.text(0) : QString();
}

// A presentation of the code range with movements in the chosen warehouses (any when none are chosen).
bool enRangoYBodegas(const Context& c, std::int64_t presentacion, const Rango& rango, const QSet<QString>& elegidas)
{
    if (!rango.contiene(articuloDe(c, presentacion)))
        return false;
    if (elegidas.isEmpty())
        return true;
    sql::Statement s = c.prepare("SELECT DISTINCT m.IdBodegaKey FROM InvMovimientosLineas l"
                                 " JOIN InvMovimientos m ON m.IdMovimientoInv = l.IdMovimientoInv"
                                 " WHERE l.IdPresentacion = ?1");
    s.bind(1, presentacion);
    while (s.step())
        if (elegidas.contains(s.text(0)))
            return true;
    return false;
}

// ---- Costed inventory at a date --------------------------------------------------

Result juvRepInventario(Context& c)
{
    if (foldKey(texto(c, "Tipo")) != QLatin1String("05"))
        throw Error(QStringLiteral("El tipo de reporte '%1' no es válido.").arg(texto(c, "Tipo")));
    const QDate fecha = fechaParametro(c, "Fecha_Final");
    const Rango rango{foldKey(texto(c, "cInicial")), foldKey(texto(c, "cFinal"))};
    const QSet<QString> elegidas = bodegasElegidas(c, texto(c, "IdReporte"));
    costearPara(c, [&](std::int64_t p) { return enRangoYBodegas(c, p, rango, elegidas); });

    struct Cifras {
        std::int64_t parte = 0, existencia = 0, valor = 0;
    };
    std::map<std::int64_t, Cifras> porPresentacion;
    sql::Statement k = c.prepare(
        "SELECT k.IdPresentacion, k.IdBodegaKey, k.Cantidad, k.ExistenciaCia, k.ValorCia, p.IdArticuloKey"
        " FROM InvKardex k JOIN Presentaciones p ON p.IdPresentacion = k.IdPresentacion WHERE k.Fecha <= ?1"
        " ORDER BY k.IdPresentacion, k.Fecha, k.IdMovimientoInv, k.IdLinea");
    k.bind(1, isoDate(fecha));
    while (k.step()) {
        if (!rango.contiene(k.text(5)))
            continue;
        Cifras& f = porPresentacion[k.integer(0)];
        if (elegidas.isEmpty() || elegidas.contains(k.text(1)))
            f.parte += k.integer(2);
        f.existencia = k.integer(3);
        f.valor = k.integer(4);
    }

    Result r;
    r.columns = QStringList{"IdArticulo", "IdPresentacion", "Articulo", "Presentacion", "Proveedor",
                            "Saldo", "Costo_U", "Costo"};
    sql::Statement p = c.prepare(
        "SELECT a.IdArticulo, p.IdPresentacion, a.Descripcion, p.Presentacion, IFNULL(v.Nombre, '')"
        " FROM Presentaciones p JOIN Articulos a ON a.IdArticuloKey = p.IdArticuloKey"
        " LEFT JOIN Proveedores v ON v.IdProveedorKey = p.IdProveedorKey WHERE p.IdPresentacion = ?1");
    // Articles in code order, then their presentations.
    std::map<std::pair<QString, std::int64_t>, QVariantList> filas;
    for (const auto& [id, f] : porPresentacion) {
        if (f.parte == 0)
            continue;
        p.reset();
        p.bind(1, id);
        p.step();
        const std::int64_t valor = valorDeParte(f.parte, f.existencia, f.valor);
        const std::int64_t unitario = f.existencia > 0 ? costeo::dividir(__int128(f.valor) * 10000, f.existencia) : 0;
        filas[{foldKey(p.text(0)), id}] = QVariantList{p.text(0), qlonglong(id), p.text(2), p.text(3), p.text(4),
                                                       amountToDouble(f.parte), amountToDouble(unitario),
                                                       amountToDouble(valor)};
    }
    for (auto& [clave, fila] : filas)
        r.rows.append(fila);
    return r;
}

// ---- Costed kardex -------------------------------------------------------------------

Result juvRepKardexCos2018(Context& c)
{
    const QString articulo = foldKey(texto(c, "IDARTICULO"));
    const QString bodega = foldKey(texto(c, "IDBODEGA"));
    const QDate inicial = fechaParametro(c, "FECHA_INICIAL");
    const QDate final = fechaParametro(c, "FECHA_FINAL");
    const std::int64_t presentacion = c.args().given("IDPRESENTACION") && !c.args().isNull("IDPRESENTACION")
                                          ? c.args().integer("IDPRESENTACION")
                                          : 0;
    const std::int64_t lote =
        c.args().given("IDLOTE") && !c.args().isNull("IDLOTE") ? c.args().integer("IDLOTE") : 0;
    costearPara(c, [&](std::int64_t p) {
        return !articulo.isEmpty() && articuloDe(c, p) == articulo && (presentacion == 0 || p == presentacion);
    });

    Result r;
    r.columns = QStringList{"PRESENTACION", "DESCRIPCION", "FECHA", "USUARIO", "IDBODEGA", "IDMOVIMIENTO",
                            "MOVIMIENTO", "NUMERO", "LOTE", "CANTIDAD", "COSTO", "PESO", "SALDO", "SALDOCOSTO",
                            "REFNUMERO", "NOTAS"};
    if (articulo.isEmpty())
        return r;

    sql::Statement s = c.prepare(
        "SELECT k.IdPresentacion, a.Descripcion || ' - ' || p.Presentacion, k.Fecha, m.IdUsuario, b.IdBodega,"
        " m.IdMovimiento, t.Descripcion, m.Numero, IFNULL(l.NumeroLote, ''), k.Cantidad, k.CostoUnitario, k.Valor,"
        " k.ExistenciaCia, k.ValorCia, IFNULL(m.Referencia, ''), IFNULL(m.Notas, ''), k.IdBodegaKey,"
        " IFNULL(k.IdLote, 0)"
        " FROM InvKardex k JOIN Presentaciones p ON p.IdPresentacion = k.IdPresentacion"
        " JOIN Articulos a ON a.IdArticuloKey = p.IdArticuloKey"
        " JOIN InvMovimientos m ON m.IdMovimientoInv = k.IdMovimientoInv"
        " JOIN InvTiposMovimiento t ON t.IdMovimiento = m.IdMovimiento"
        " JOIN Bodegas b ON b.IdBodegaKey = k.IdBodegaKey LEFT JOIN Lotes l ON l.IdLote = k.IdLote"
        " WHERE p.IdArticuloKey = ?1 AND (?2 = 0 OR k.IdPresentacion = ?2) AND k.Fecha <= ?3"
        " ORDER BY k.IdPresentacion, k.Fecha, k.IdMovimientoInv, k.IdLinea");
    s.bind(1, articulo).bind(2, presentacion).bind(3, isoDate(final));

    // Per presentation: the filtered stock and the company's figures after the
    // last row read, and whether the brought-forward line is out yet.
    std::int64_t actual = -1, saldo = 0, existencia = 0, valor = 0;
    QString descripcion;
    bool anterior = false, tocada = false;
    // Heads a presentation's lines of the range; a presentation with no line
    // in the range shows it alone when it held stock before.
    const auto saldoAnterior = [&](bool hayLinea) {
        if (anterior || actual < 0 || !(hayLinea || tocada))
            return;
        anterior = true;
        const std::int64_t v = valorDeParte(saldo, existencia, valor);
        const std::int64_t unitario = saldo != 0 ? costeo::dividir(__int128(v) * 10000, saldo) : 0;
        r.rows.append(QVariantList{qlonglong(actual), descripcion, isoDate(inicial), QString(), QString(),
                                   QString(), QStringLiteral("SALDO ANTERIOR"), QString(), QString(),
                                   amountToDouble(saldo), amountToDouble(unitario), amountToDouble(v),
                                   amountToDouble(saldo), amountToDouble(v), QString(), QString()});
    };
    while (s.step()) {
        if (s.integer(0) != actual) {
            saldoAnterior(false);
            actual = s.integer(0);
            descripcion = s.text(1);
            saldo = 0;
            anterior = tocada = false;
        }
        const bool pasa = (bodega.isEmpty() || s.text(16) == bodega) && (lote == 0 || s.integer(17) == lote);
        const bool enRango = QDate::fromString(s.text(2), Qt::ISODate) >= inicial;
        if (enRango && pasa)
            saldoAnterior(true);
        existencia = s.integer(12);
        valor = s.integer(13);
        if (!pasa)
            continue;
        tocada = true;
        saldo += s.integer(9);
        if (!enRango)
            continue;
        r.rows.append(QVariantList{qlonglong(actual), descripcion, s.text(2), s.text(3), s.text(4),
                                   qlonglong(s.integer(5)), s.text(6), qlonglong(s.integer(7)), s.text(8),
                                   amountToDouble(s.integer(9)), amountToDouble(s.integer(10)),
                                   amountToDouble(s.integer(11)), amountToDouble(saldo),
                                   amountToDouble(valorDeParte(saldo, existencia, valor)), s.text(14), s.text(15)});
    }
    saldoAnterior(false);
    return r;
}

// ---- Cost of the movements of a range per type --------------------------------------

Result juvRepMovInv(Context& c)
{
    if (c.args().option() != QLatin1String("02"))
        c.args().unknownOption();
    const QDate inicial = fechaParametro(c, "FECHA_INICIAL");
    const QDate final = fechaParametro(c, "FECHA_FINAL");
    costearPara(c, [&](std::int64_t p) {
        sql::Statement s = c.prepare("SELECT 1 FROM InvMovimientosLineas l JOIN InvMovimientos m"
                                     " ON m.IdMovimientoInv = l.IdMovimientoInv"
                                     " WHERE l.IdPresentacion = ?1 AND m.Fecha BETWEEN ?2 AND ?3 LIMIT 1");
        s.bind(1, p).bind(2, isoDate(inicial)).bind(3, isoDate(final));
        return s.step();
    });
    sql::Statement s = c.prepare(
        "SELECT t.IdMovimiento, t.Descripcion, k.Valor FROM InvKardex k"
        " JOIN InvMovimientos m ON m.IdMovimientoInv = k.IdMovimientoInv"
        " JOIN InvTiposMovimiento t ON t.IdMovimiento = m.IdMovimiento"
        " WHERE k.Fecha BETWEEN ?1 AND ?2 ORDER BY t.IdMovimiento");
    s.bind(1, isoDate(inicial)).bind(2, isoDate(final));
    Result r;
    r.columns = QStringList{"Codigo", "Descripcion", "Costo"};
    std::int64_t tipo = -1;
    QString nombre;
    __int128 suma = 0;
    const auto cerrar = [&]() {
        if (tipo >= 0)
            r.rows.append(QVariantList{qlonglong(tipo), nombre, cifra(suma)});
    };
    while (s.step()) {
        if (s.integer(0) != tipo) {
            cerrar();
            tipo = s.integer(0);
            nombre = s.text(1);
            suma = 0;
        }
        const std::int64_t v = s.integer(2);
        suma += v < 0 ? -__int128(v) : __int128(v);
    }
    cerrar();
    return r;
}


// ---- Stock by warehouse ------------------------------------------------------------------

// A part of a presentation's stock: one warehouse and, when asked, one batch.
struct ExistenciaBodega {
    QString idBodega, bodega, idArticulo, articulo, presentacion, proveedor;
    QVariant lote, fprod, fven;
    std::int64_t cantidad = 0, unitario = 0, valor = 0;
};

// The stock of a code range per warehouse, presentation and (porLote) batch
// at the end of `fecha`, in the warehouses chosen (all when none), valued at
// the company's average at that moment.
std::vector<ExistenciaBodega> existenciasPorBodega(Context& c, const Rango& rango, const QSet<QString>& elegidas,
                                                   bool porLote, const QDate& fecha)
{
    costearPara(c, [&](std::int64_t p) { return enRangoYBodegas(c, p, rango, elegidas); });
    struct Cifras {
        std::int64_t existencia = 0, valor = 0;
    };
    std::map<std::int64_t, Cifras> compania;
    // (warehouse, article, presentation, batch) -> stock
    std::map<std::tuple<QString, QString, std::int64_t, std::int64_t>, std::int64_t> partes;
    sql::Statement k = c.prepare(
        "SELECT k.IdPresentacion, k.IdBodegaKey, IFNULL(k.IdLote, 0), k.Cantidad, k.ExistenciaCia, k.ValorCia,"
        " p.IdArticuloKey FROM InvKardex k JOIN Presentaciones p ON p.IdPresentacion = k.IdPresentacion"
        " WHERE k.Fecha <= ?1 ORDER BY k.IdPresentacion, k.Fecha, k.IdMovimientoInv, k.IdLinea");
    k.bind(1, isoDate(fecha));
    while (k.step()) {
        if (!rango.contiene(k.text(6)))
            continue;
        compania[k.integer(0)] = {k.integer(4), k.integer(5)};
        if (elegidas.isEmpty() || elegidas.contains(k.text(1)))
            partes[{k.text(1), k.text(6), k.integer(0), porLote ? k.integer(2) : 0}] += k.integer(3);
    }

    std::vector<ExistenciaBodega> out;
    sql::Statement b = c.prepare("SELECT IdBodega, Nombre FROM Bodegas WHERE IdBodegaKey = ?1");
    sql::Statement p = c.prepare(
        "SELECT a.IdArticulo, a.Descripcion, p.Presentacion, IFNULL(v.Nombre, '') FROM Presentaciones p"
        " JOIN Articulos a ON a.IdArticuloKey = p.IdArticuloKey"
        " LEFT JOIN Proveedores v ON v.IdProveedorKey = p.IdProveedorKey WHERE p.IdPresentacion = ?1");
    sql::Statement l = c.prepare("SELECT NumeroLote, FechaProduccion, FechaVencimiento FROM Lotes WHERE IdLote = ?1");
    const auto nulo = [](const sql::Statement& s, int i) { return s.isNull(i) ? QVariant() : QVariant(s.text(i)); };
    for (const auto& [clave, cantidad] : partes) {
        if (cantidad == 0)
            continue;
        const auto& [bodega, articulo, presentacion, lote] = clave;
        const Cifras& cia = compania[presentacion];
        b.reset();
        b.bind(1, bodega);
        b.step();
        p.reset();
        p.bind(1, presentacion);
        p.step();
        ExistenciaBodega e{b.text(0), b.text(1), p.text(0), p.text(1), p.text(2), p.text(3), QString(), {}, {},
                           cantidad, 0, valorDeParte(cantidad, cia.existencia, cia.valor)};
        if (lote != 0) {
            l.reset();
            l.bind(1, lote);
            if (l.step()) {
                e.lote = l.text(0);
                e.fprod = nulo(l, 1);
                e.fven = nulo(l, 2);
            }
        }
        e.unitario = cia.existencia > 0 ? costeo::dividir(__int128(cia.valor) * 10000, cia.existencia) : 0;
        out.push_back(std::move(e));
    }
    return out;
}

// '01' per warehouse, presentation and batch; '02' per warehouse and
// presentation, batches together, at the end of today (the title says "AL:"
// today): a movement dated later is not yet in the stock. Valued at the
// company's average then.
Result juvRepInventario2025(Context& c)
{
    const QString opcion = c.args().option();
    if (opcion != QLatin1String("01") && opcion != QLatin1String("02"))
        c.args().unknownOption();
    const Rango rango{foldKey(texto(c, "CINICIAL")), foldKey(texto(c, "CFINAL"))};
    Result r;
    r.columns = QStringList{"IDBODEGA", "BODEGA", "IdBodega", "Bodega", "IDARTICULO", "ARTICULO", "PRESENTACION",
                            "LOTE", "FPROD", "FVEN", "CANTIDAD_P", "COSTO_P", "TOTAL_P"};
    for (const ExistenciaBodega& e : existenciasPorBodega(c, rango, bodegasElegidas(c, texto(c, "IDREPORTE")),
                                                           opcion == QLatin1String("01"), QDate::currentDate()))
        r.rows.append(QVariantList{e.idBodega, e.bodega, e.idBodega, e.bodega, e.idArticulo, e.articulo,
                                   e.presentacion, e.lote, e.fprod, e.fven, amountToDouble(e.cantidad),
                                   amountToDouble(e.unitario), amountToDouble(e.valor)});
    return r;
}

// The stock of a free-zone company's warehouses (all of them are fiscal) at
// the end of a date, per warehouse, presentation and batch: never
// consolidated. The ledger holds no customs declaration per line, so `DUA`
// is empty; `DescripcionProveedor` is the presentation's supplier.
Result juvRepInventarioZ(Context& c)
{
    if (c.args().option() != QLatin1String("01"))
        c.args().unknownOption();
    const QDate fecha = fechaParametro(c, "fFinal");
    const Rango rango{foldKey(texto(c, "CINICIAL")), foldKey(texto(c, "CFINAL"))};
    Result r;
    r.columns = QStringList{"IDBODEGA", "BODEGA", "IDARTICULO", "ARTICULO", "PRESENTACION", "DescripcionProveedor",
                            "DUA", "LOTE", "FPROD", "FVEN", "CANTIDAD_P", "COSTO", "TOTAL"};
    for (const ExistenciaBodega& e : existenciasPorBodega(c, rango, {}, true, fecha))
        r.rows.append(QVariantList{e.idBodega, e.bodega, e.idArticulo, e.articulo, e.presentacion, e.proveedor,
                                   QString(), e.lote, e.fprod, e.fven, amountToDouble(e.cantidad),
                                   amountToDouble(e.unitario), amountToDouble(e.valor)});
    return r;
}

} // namespace

void registerRepInventario(ProcedureRegistry& r)
{
    r.add({"juvRepInventario", Access::Write,
           {{"Tipo", true}, {"Fecha_Final", true}, {"cInicial"}, {"cFinal"}, {"IdReporte"}}, juvRepInventario});
    r.add({"juvRepKardexCos2018", Access::Write,
           {{"IDARTICULO", true},
            {"IDBODEGA"},
            {"FECHA_INICIAL", true},
            {"FECHA_FINAL", true},
            {"IDPRESENTACION"},
            {"IDLOTE"}},
           juvRepKardexCos2018});
    r.add({"juvRepInventario2025", Access::Write, {{"IDREPORTE"}, {"CINICIAL"}, {"CFINAL"}, {"Opcion", true}},
           juvRepInventario2025});
    r.add({"juvRepInventarioZ", Access::Write, {{"Opcion", true}, {"CINICIAL"}, {"CFINAL"}, {"fFinal", true}},
           juvRepInventarioZ});
    r.add({"juvRepMovInv", Access::Write, {{"OPCION", true}, {"FECHA_INICIAL", true}, {"FECHA_FINAL", true}},
           juvRepMovInv});
}

} // namespace companydb::procs
