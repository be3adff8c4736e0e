/*
 * Rebuilds the InvKardex ledger of each presentation listed in InvCosteoPendiente, from its
 * pending date onward, using a moving weighted average cost, and collects the presentations whose
 * rebuild is refused. costearLoPendiente runs costear for each presentation inside its own
 * savepoint and clears the pending mark when it succeeds. costear takes the company and
 * warehouse/batch balances from the rows before the date, deletes the later rows, and replays the
 * active movement lines in date order, inserting one ledger row per line. exigirCosteadas then
 * turns the collected failures into an Error for whichever presentations a caller's reading
 * involves.
 */
#include "companydb/Costeo.h"

#include "companydb/CompanyDb.h"
#include "companydb/Sqlite.h"
#include "companydb/Values.h"

#include <QDate>

#include <deque>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace companydb::costeo {

// Divides rounding half away from zero: the magnitude is rounded half up and the sign put back,
// e.g. n=-7, d=2 gives a=7, q=(7+1)/2=4, result -4. Its callers pass a positive divisor.
std::int64_t dividir(__int128 n, __int128 d)
{
    const bool negativo = n < 0;
    const __int128 a = negativo ? -n : n;
    const __int128 q = (a + d / 2) / d;
    return std::int64_t(negativo ? -q : q);
}

void exigirCosteadas(const Fallas& fallas, const std::function<bool(std::int64_t)>& incluye)
{
    // Throws at the first failure whose presentation the predicate selects, so one uncosted
    // presentation is enough to stop the caller; with none selected it returns normally.
    for (const auto& [presentacion, motivo] : fallas)
        if (incluye(presentacion))
            throw Error(motivo);
}

void exigirCosteadas(const Fallas& fallas, sql::Statement& presentaciones)
{
    // With no failures the statement is never stepped, so the query costs nothing in the common
    // case.
    if (fallas.empty())
        return;
    // Column 0 must hold presentation ids; the set makes repeated ids in the query harmless.
    std::set<std::int64_t> tomadas;
    while (presentaciones.step())
        tomadas.insert(presentaciones.integer(0));
    exigirCosteadas(fallas, [&](std::int64_t p) { return tomadas.count(p) > 0; });
}

namespace {

using sql::Statement;

// What the costing itself refuses; a fault of the database is no such thing
// and ends the whole transaction.
struct Rechazo : Error {
    using Error::Error;
};

QString fechaMostrada(const QString& iso)
{
    // Messages show dates as day-month-year; a stored value that does not parse as ISO is shown
    // unchanged.
    const QDate fecha = QDate::fromString(iso, Qt::ISODate);
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd-MM-yyyy")) : iso;
}

// A figure of a message that may lie past the integer range.
QString cifraMostrada(__int128 e4)
{
    // Only values within ±INT64_MAX are narrowed for amountForMessage; anything larger is shown as
    // exceeding the largest int64 figure instead of wrapping.
    if (e4 <= INT64_MAX && e4 >= -INT64_MAX)
        return amountForMessage(std::int64_t(e4));
    return QStringLiteral("más de %1").arg(amountForMessage(INT64_MAX));
}

// Any refusal is thrown as Rechazo midway, leaving partial deletes and inserts for the caller's
// savepoint to undo.
void costear(sqlite3* db, std::int64_t presentacion, const QString& desde)
{
    // The company's stock and value just before the first changed date.
    std::int64_t existencia = 0, valor = 0;
    {
        // Ordering by date, movement and line, all descending, picks the last row before desde,
        // which is the same order the replay below follows, so the running totals resume exactly
        // where they stopped; ISO date text compares chronologically.
        Statement s = Statement::prepare(
            db, QStringLiteral("SELECT ExistenciaCia, ValorCia FROM InvKardex WHERE IdPresentacion = ?1 AND Fecha < ?2"
                               " ORDER BY Fecha DESC, IdMovimientoInv DESC, IdLinea DESC LIMIT 1"));
        s.bind(1, presentacion).bind(2, desde);
        if (s.step()) {
            existencia = s.integer(0);
            valor = s.integer(1);
        }
    }
    // ... and of each warehouse and batch (no batch: -1).
    std::map<std::pair<QString, std::int64_t>, std::int64_t> bodegas;
    {
        // Exits are stored with negative Cantidad (see the insert), so each sum is the net stock
        // of that warehouse and batch; the -1 key must match the one used for lines below.
        Statement s = Statement::prepare(
            db, QStringLiteral("SELECT IdBodegaKey, IFNULL(IdLote, -1), SUM(Cantidad) FROM InvKardex"
                               " WHERE IdPresentacion = ?1 AND Fecha < ?2 GROUP BY IdBodegaKey, IdLote"));
        s.bind(1, presentacion).bind(2, desde);
        while (s.step())
            bodegas[{s.text(0), s.integer(1)}] = s.integer(2);
    }
    // Stays 0 if the presentation row is missing; it is used only for entries with no unit cost,
    // no matching transfer and no positive company stock.
    std::int64_t costoCatalogo = 0;
    {
        Statement s = Statement::prepare(db, QStringLiteral("SELECT Costo FROM Presentaciones WHERE IdPresentacion = ?1"));
        s.bind(1, presentacion);
        if (s.step())
            costoCatalogo = s.integer(0);
    }
    {
        // The rows from desde on are rewritten below, so they are deleted first to avoid
        // duplicates.
        Statement s = Statement::prepare(
            db, QStringLiteral("DELETE FROM InvKardex WHERE IdPresentacion = ?1 AND Fecha >= ?2"));
        s.bind(1, presentacion).bind(2, desde);
        s.run();
    }

    // A type nobody defined (written without foreign keys) joins as NULL and is refused.
    Statement lineas = Statement::prepare(
        db, QStringLiteral(
                "SELECT l.IdLinea, m.Fecha, m.IdMovimientoInv, m.IdBodegaKey, l.IdLote, l.Cantidad, l.CostoUnitario,"
                " t.Signo, t.Descripcion, m.Numero, m.IdMovimiento, IFNULL(trim(m.Referencia), ''),"
                " IFNULL(b.IdBodega, m.IdBodegaKey), o.NumeroLote FROM InvMovimientosLineas l"
                " JOIN InvMovimientos m ON m.IdMovimientoInv = l.IdMovimientoInv"
                " LEFT JOIN InvTiposMovimiento t ON t.IdMovimiento = m.IdMovimiento"
                " LEFT JOIN Bodegas b ON b.IdBodegaKey = m.IdBodegaKey LEFT JOIN Lotes o ON o.IdLote = l.IdLote"
                " WHERE l.IdPresentacion = ?1 AND m.Estado = 'A' AND m.Fecha >= ?2"
                " ORDER BY m.Fecha, m.IdMovimientoInv, l.IdLinea"));
    lineas.bind(1, presentacion).bind(2, desde);
    Statement insertar = Statement::prepare(
        db, QStringLiteral("INSERT INTO InvKardex (IdLinea, IdPresentacion, Fecha, IdMovimientoInv, IdBodegaKey, IdLote,"
                           " Cantidad, Valor, CostoUnitario, ExistenciaCia, ValorCia, CostoPromedio, ExistenciaBodega)"
                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)"));
    // Exits of the day not yet received by an entry: (reference, quantity) ->
    // their values and unit costs, in costing order.
    std::map<std::pair<QString, std::int64_t>, std::deque<std::pair<std::int64_t, std::int64_t>>> porRecibir;
    // Holds the date being replayed; porRecibir is cleared on each new date, so an entry can only
    // take the value of an exit from the same day.
    QString dia;
    while (lineas.step()) {
        const QString fecha = lineas.text(1);
        const std::int64_t cantidad = lineas.integer(5);
        const bool conTipo = !lineas.isNull(7);
        // Signo 'S' marks an exit; any other non-null sign is treated as an entry.
        const bool salida = lineas.text(7) == QLatin1String("S");
        const QString movimiento =
            conTipo ? QStringLiteral("%1 '%2' número %3 del %4")
                          .arg(salida ? QStringLiteral("La salida") : QStringLiteral("La entrada"), lineas.text(8))
                          .arg(lineas.integer(9))
                          .arg(fechaMostrada(fecha))
                    : QStringLiteral("El movimiento número %1 del %2").arg(lineas.integer(9)).arg(fechaMostrada(fecha));
        if (!conTipo)
            throw Rechazo(QStringLiteral("%1 es de tipo %2, que no existe entre los tipos de movimiento de inventario; "
                                       "no se puede costear ni contabilizar.")
                            .arg(movimiento)
                            .arg(lineas.integer(10)));
        // Builds, but does not throw, a refusal naming the figure, the presentation and the limit;
        // each caller throws the result.
        const auto pasaDe = [&](const QString& que, __int128 cifra, std::int64_t maximo) {
            return Rechazo(QStringLiteral("%1 lleva %2 %3 de la presentación %4, más de %5, el máximo que los libros "
                                        "pueden llevar.")
                             .arg(movimiento, que, cifraMostrada(cifra))
                             .arg(presentacion)
                             .arg(amountForMessage(maximo)));
        };
        if (cantidad > kMaxLineAmount)
            throw pasaDe(QStringLiteral("una cantidad de"), cantidad, kMaxLineAmount);
        if (fecha != dia) {
            porRecibir.clear();
            dia = fecha;
        }
        // Unbatched lines use -1, as in the opening balances; operator[] starts a warehouse or
        // batch never seen before at zero.
        const std::int64_t lote = lineas.isNull(4) ? -1 : lineas.integer(4);
        std::int64_t& enBodega = bodegas[{lineas.text(3), lote}];
        // The average of the moment, in ten-thousandths per unit.
        const auto promedio = [&]() -> std::int64_t {
            if (existencia <= 0)
                return 0;
            // Value times kAmountScale over stock, rounded half up; with no positive stock the
            // average is 0.
            const __int128 p = (__int128(valor) * kAmountScale + existencia / 2) / existencia;
            if (p > kMaxLineAmount)
                throw pasaDe(QStringLiteral("un costo promedio de"), p, kMaxLineAmount);
            return std::int64_t(p);
        };
        std::int64_t costo = 0, monto = 0;
        if (salida) {
            // An exit must fit both the company total and the stock of its own warehouse and batch
            // before it is costed.
            if (cantidad > existencia)
                throw Rechazo(QStringLiteral("%1 saca %2 de la presentación %3, y la empresa solo tiene %4 en ese "
                                           "momento.")
                                .arg(movimiento, amountForMessage(cantidad))
                                .arg(presentacion)
                                .arg(amountForMessage(existencia)));
            if (cantidad > enBodega)
                throw Rechazo(QStringLiteral("%1 saca %2 de la presentación %3 de la bodega %4%5, y %6 solo tiene %7 en "
                                           "ese momento.")
                                .arg(movimiento, amountForMessage(cantidad))
                                .arg(presentacion)
                                .arg(lineas.text(12),
                                     lote < 0 ? QString() : QStringLiteral(", lote %1").arg(lineas.text(13)),
                                     lote < 0 ? QStringLiteral("la bodega") : QStringLiteral("el lote"),
                                     amountForMessage(enBodega)));
            costo = promedio();
            // The whole stock out takes the whole value: no residue of rounding stays.
            monto = cantidad == existencia ? valor : dividir(__int128(cantidad) * valor, existencia);
            existencia -= cantidad;
            valor -= monto;
            // Queued under the trimmed reference and quantity so that a later same-day entry with
            // the same pair receives this value and cost, first in first out.
            porRecibir[{lineas.text(11), cantidad}].emplace_back(monto, costo);
        } else {
            __int128 exacto = 0;
            auto recibida = porRecibir.find({lineas.text(11), cantidad});
            // An entry's value comes, in this order, from its own unit cost, a matching exit of
            // the day, a share of the current value, or the catalog cost.
            if (!lineas.isNull(6)) {
                costo = lineas.integer(6);
                if (costo > kMaxLineAmount)
                    throw pasaDe(QStringLiteral("un costo unitario de"), costo, kMaxLineAmount);
                // Quantity times unit cost scaled back down, rounded half up; __int128 keeps the
                // product from overflowing.
                exacto = (__int128(cantidad) * costo + kAmountScale / 2) / kAmountScale;
            } else if (recibida != porRecibir.end() && !recibida->second.empty()) {
                // The other half of a transfer arrives with the value that left.
                std::tie(exacto, costo) = recibida->second.front();
                recibida->second.pop_front();
            } else if (existencia > 0) {
                costo = promedio();
                // The entry takes the share of the current value that its quantity would have,
                // e.g. stock 3, value 100, quantity 1 gives (100 + 1) / 3 = 33.
                exacto = (__int128(cantidad) * valor + existencia / 2) / existencia;
            } else {
                costo = costoCatalogo;
                exacto = (__int128(cantidad) * costo + kAmountScale / 2) / kAmountScale;
            }
            if (exacto > kMaxLineAmount)
                throw pasaDe(QStringLiteral("un valor de"), exacto, kMaxLineAmount);
            monto = std::int64_t(exacto);
            // Both totals are checked before either is changed, so a refusal leaves the running
            // figures consistent.
            if (existencia + cantidad > kMaxTotalAmount)
                throw pasaDe(QStringLiteral("una existencia de"), __int128(existencia) + cantidad, kMaxTotalAmount);
            if (valor + monto > kMaxTotalAmount)
                throw pasaDe(QStringLiteral("un valor en existencia de"), __int128(valor) + monto, kMaxTotalAmount);
            existencia += cantidad;
            valor += monto;
        }
        // The location balance moves with the same sign as the company stock, after whichever
        // branch ran.
        enBodega += salida ? -cantidad : cantidad;
        insertar.bind(1, lineas.integer(0)).bind(2, presentacion).bind(3, fecha).bind(4, lineas.integer(2));
        insertar.bind(5, lineas.text(3));
        if (lote < 0)
            insertar.bindNull(6);
        else
            insertar.bind(6, lote);
        insertar.bind(7, salida ? -cantidad : cantidad).bind(8, salida ? -monto : monto).bind(9, costo);
        // promedio() runs after the update, so the row carries the average after this line, and it
        // can still refuse an average that is too large.
        insertar.bind(10, existencia).bind(11, valor).bind(12, promedio()).bind(13, enBodega);
        insertar.run();
        // Reset so the statement can be bound again for the next line.
        insertar.reset();
    }
}

} // namespace

Fallas costearLoPendiente(sqlite3* db)
{
    // All pending rows are read before any is deleted, so no SELECT is stepping while its table is
    // modified.
    std::vector<std::pair<std::int64_t, QString>> pendientes;
    {
        Statement s = Statement::prepare(
            db, QStringLiteral("SELECT IdPresentacion, Desde FROM InvCosteoPendiente ORDER BY IdPresentacion"));
        while (s.step())
            pendientes.emplace_back(s.integer(0), s.text(1));
    }
    Fallas fallas;
    Statement hecho = Statement::prepare(db, QStringLiteral("DELETE FROM InvCosteoPendiente WHERE IdPresentacion = ?1"));
    for (const auto& [presentacion, desde] : pendientes) {
        // Each presentation on its own: one that fails keeps its ledger and
        // stays pending, and blocks only the readings that take it in.
        sql::exec(db, "SAVEPOINT CosteoPresentacion");
        try {
            costear(db, presentacion, desde);
            hecho.bind(1, presentacion);
            hecho.run();
            hecho.reset();
            sql::exec(db, "RELEASE CosteoPresentacion");
        } catch (const Rechazo& e) {
            // Undoes the partial rewrite and the pending deletion, so the presentation stays
            // pending and is retried on a later run.
            sql::exec(db, "ROLLBACK TO CosteoPresentacion; RELEASE CosteoPresentacion");
            fallas.emplace(presentacion, e.message());
        }
    }
    return fallas;
}

void costearPendientes(sqlite3* db)
{
    const Fallas fallas = costearLoPendiente(db);
    // The predicate selects every presentation, so any refused costing throws here.
    exigirCosteadas(fallas, [](std::int64_t) { return true; });
}

} // namespace companydb::costeo
