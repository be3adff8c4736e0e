// Inventory adjustments for SAP: the movements waiting for an SAP account and
// cost centres with their value from the stock and cost ledger and their
// lines (juvGetSAPAjustes), the assignment of one movement (juvSetAjustesSAP)
// and the checks of an SAP account and cost centre (juvGetRevalorizaciones).

#include "companydb/Costeo.h"
#include "companydb/Procedures.h"
#include "companydb/Values.h"

#include <QDateTime>

#include <array>

namespace companydb::procs {

namespace {

// A parameter the client left out reads as an empty string, so the callers treat a missing value
// and a blank one alike once they trim or fold it.
QString texto(const Context& c, const char* parametro) { return c.args().optionalText(parametro).value_or(QString()); }

// Turns an integer amount into the double the client receives, through amountToDouble.
QVariant cifra(std::int64_t e4) { return amountToDouble(e4); }

// ---- Pending adjustments and their lines ------------------------------------------

Result pendientes(Context& c)
{
    // Lists every active movement ('A') of a type in SapTiposAjuste whose SAP assignment is
    // missing (IFNULL makes it 'P') or in state 'P' or 'R'. Assigned ('A') and posted ('C')
    // movements drop out. Each LEFT JOIN on SapCentrosCosto turns a stored cost-centre key into
    // its code, or NULL when that slot is blank.
    sql::Statement s = c.prepare(
        "SELECT m.IdMovimientoInv, t.Descripcion, b.Nombre, m.Fecha, m.IdUsuario, a.IdCuentaSAP,"
        " c1.IdCentroCosto, c2.IdCentroCosto, c3.IdCentroCosto, c4.IdCentroCosto, m.Notas"
        " FROM InvMovimientos m JOIN SapTiposAjuste s ON s.IdMovimiento = m.IdMovimiento"
        " JOIN InvTiposMovimiento t ON t.IdMovimiento = m.IdMovimiento"
        " JOIN Bodegas b ON b.IdBodegaKey = m.IdBodegaKey"
        " LEFT JOIN SapAjustes a ON a.IdMovimientoInv = m.IdMovimientoInv"
        " LEFT JOIN SapCentrosCosto c1 ON c1.IdCentroCostoKey = a.sapCC1Key"
        " LEFT JOIN SapCentrosCosto c2 ON c2.IdCentroCostoKey = a.sapCC2Key"
        " LEFT JOIN SapCentrosCosto c3 ON c3.IdCentroCostoKey = a.sapCC3Key"
        " LEFT JOIN SapCentrosCosto c4 ON c4.IdCentroCostoKey = a.sapCC4Key"
        " WHERE m.Estado = 'A' AND IFNULL(a.Estado, 'P') IN ('P', 'R')"
        " ORDER BY m.Fecha, m.IdMovimientoInv");
    // The value of a movement: what its lines moved in the ledger, whatever
    // their direction.
    sql::Statement v = c.prepare("SELECT k.Valor FROM InvMovimientosLineas l JOIN InvKardex k ON k.IdLinea = l.IdLinea"
                                 " WHERE l.IdMovimientoInv = ?1");
    Result r;
    // Costo is computed here and not read from `s`, so from IdCuentaSAP on, each output column is
    // one place to the right of its index in `s`.
    r.columns = QStringList{"IdMovInv", "Descripcion", "Bodega", "Fecha",  "Usuario", "Costo",
                            "IdCuentaSAP", "sapcc1",     "sapcc2", "sapcc3", "sapcc4", "Notas"};
    while (s.step()) {
        // `v` is reused for every movement. Resetting it before binding the next movement's id
        // starts it over, instead of leaving it stepped past the previous movement's rows.
        v.reset();
        v.bind(1, s.integer(0));
        // The ledger values are summed in __int128 so that many lines cannot overflow before
        // shownTotal. The absolute value is taken only after summing. For example, lines worth
        // -500 and -300 give -800, which is shown as 800. Lines of 500 and -200 give 300, not 700.
        __int128 valor = 0;
        while (v.step())
            valor += v.integer(0);
        r.rows.append(QVariantList{qlonglong(s.integer(0)), s.value(1), s.value(2), s.value(3), s.value(4),
                                   cifra(shownTotal(valor < 0 ? -valor : valor)), s.value(5), s.value(6),
                                   s.value(7), s.value(8), s.value(9), s.value(10)});
    }
    return r;
}

Result lineas(Context& c)
{
    // One row per line of the movement, in line order. The LEFT JOINs keep a line that has no lot
    // (its lot shows as '') or no ledger row.
    sql::Statement s = c.prepare(
        "SELECT l.IdPresentacion, a.IdArticulo, a.Descripcion, p.Presentacion, IFNULL(lo.NumeroLote, ''),"
        " l.Cantidad, k.CostoUnitario, k.Valor"
        " FROM InvMovimientosLineas l JOIN Presentaciones p ON p.IdPresentacion = l.IdPresentacion"
        " JOIN Articulos a ON a.IdArticuloKey = p.IdArticuloKey LEFT JOIN Lotes lo ON lo.IdLote = l.IdLote"
        " LEFT JOIN InvKardex k ON k.IdLinea = l.IdLinea WHERE l.IdMovimientoInv = ?1 ORDER BY l.IdLinea");
    s.bind(1, c.args().integer("IdMovInv"));
    Result r;
    r.columns = QStringList{"IdPresentacion", "IdArticulo", "Descripcion", "Presentacion",
                            "Numero_Lote",    "Cantidad",   "Costo",       "tLinea"};
    while (s.step()) {
        // An annulled movement has no ledger rows: no cost to show.
        const bool costeada = !s.isNull(6);
        const std::int64_t total = s.integer(7);
        // The line total is shown as its absolute value, so an outgoing line with Valor -12500
        // shows 12500.
        r.rows.append(QVariantList{qlonglong(s.integer(0)), s.value(1), s.value(2), s.value(3), s.value(4),
                                   cifra(s.integer(5)), costeada ? cifra(s.integer(6)) : QVariant(),
                                   costeada ? cifra(total < 0 ? -total : total) : QVariant()});
    }
    return r;
}

Result juvGetSAPAjustes(Context& c)
{
    const QString option = c.args().option();
    // Only options "1" (the pending list) and "2" (the lines of one movement) are answered; any
    // other option goes to unknownOption.
    if (option != QLatin1String("1") && option != QLatin1String("2"))
        c.args().unknownOption();
    // The values come from the ledger, costed up to date first; a presentation
    // that cannot be costed refuses only when a listed movement holds it.
    const bool lista = option == QLatin1String("1");
    // `p` yields the presentations whose costs the answer will read. For the list, these are every
    // presentation in any movement that pendientes will show, using the same filter. For option 2,
    // they are those of the one movement.
    sql::Statement p = c.prepare(
        lista ? "SELECT DISTINCT l.IdPresentacion FROM InvMovimientosLineas l"
                " JOIN InvMovimientos m ON m.IdMovimientoInv = l.IdMovimientoInv"
                " JOIN SapTiposAjuste s ON s.IdMovimiento = m.IdMovimiento"
                " LEFT JOIN SapAjustes a ON a.IdMovimientoInv = m.IdMovimientoInv"
                " WHERE m.Estado = 'A' AND IFNULL(a.Estado, 'P') IN ('P', 'R')"
              : "SELECT DISTINCT IdPresentacion FROM InvMovimientosLineas WHERE IdMovimientoInv = ?1");
    if (!lista)
        p.bind(1, c.args().integer("IdMovInv"));
    // Costing has to run before pendientes or lineas read InvKardex, so that their values are
    // current. exigirCosteadas then checks only the presentations `p` yields.
    costeo::exigirCosteadas(costeo::costearLoPendiente(c.db()), p);
    return lista ? pendientes(c) : lineas(c);
}

// ---- Checks of an SAP account and cost centre --------------------------------------

Result juvGetRevalorizaciones(Context& c)
{
    const QString option = c.args().option();
    // Option "2" looks up an SAP account by its trimmed code, and option "3" a cost centre by its
    // folded key. An unknown code answers one row with an empty string rather than an error.
    if (option == QLatin1String("2")) {
        sql::Statement s = c.prepare("SELECT Cuenta FROM SapCuentas WHERE IdCuentaSAP = ?1");
        s.bind(1, texto(c, "sapCuenta").trimmed());
        return oneRow({"Cuenta"}, {s.step() ? s.text(0) : QString()});
    }
    if (option == QLatin1String("3")) {
        sql::Statement s = c.prepare("SELECT CentroCosto FROM SapCentrosCosto WHERE IdCentroCostoKey = ?1");
        s.bind(1, foldKey(texto(c, "sapCC")));
        return oneRow({"CentroCosto"}, {s.step() ? s.text(0) : QString()});
    }
    c.args().unknownOption();
}

// ---- Assignment ------------------------------------------------------------------------

Result juvSetAjustesSAP(Context& c)
{
    if (c.args().option() != QLatin1String("1"))
        c.args().unknownOption();
    const std::int64_t id = c.args().integer("IdMovInv");

    // The LEFT JOINs let a single row tell every refusal apart. The second column is 0 when the
    // movement's type is not in SapTiposAjuste. The third is 'P' when no assignment exists yet.
    // The checks run in this order, so a movement that is both annulled and not an SAP type
    // reports the annulment.
    sql::Statement m = c.prepare(
        "SELECT m.Estado, s.IdMovimiento IS NOT NULL, IFNULL(a.Estado, 'P') FROM InvMovimientos m"
        " LEFT JOIN SapTiposAjuste s ON s.IdMovimiento = m.IdMovimiento"
        " LEFT JOIN SapAjustes a ON a.IdMovimientoInv = m.IdMovimientoInv WHERE m.IdMovimientoInv = ?1");
    m.bind(1, id);
    if (!m.step())
        throw Error(QStringLiteral("El movimiento %1 no existe.").arg(id));
    if (m.text(0) != QLatin1String("A"))
        throw Error(QStringLiteral("El movimiento %1 está anulado; no se contabiliza en SAP.").arg(id));
    if (m.integer(1) == 0)
        throw Error(QStringLiteral("El movimiento %1 no es un ajuste de inventario que se contabilice en SAP.").arg(id));
    if (m.text(2) == QLatin1String("C"))
        throw Error(QStringLiteral("El movimiento %1 ya fue contabilizado en SAP; su cuenta y centros de costo ya no "
                                   "cambian.")
                        .arg(id));

    const QString cuenta = texto(c, "idCuentaSap").trimmed();
    if (cuenta.isEmpty())
        throw Error(QStringLiteral("La cuenta SAP es obligatoria."));
    sql::Statement k = c.prepare("SELECT 1 FROM SapCuentas WHERE IdCuentaSAP = ?1");
    k.bind(1, cuenta);
    if (!k.step())
        throw Error(QStringLiteral("La cuenta SAP '%1' no existe.").arg(cuenta));

    // Slots left blank keep a null QVariant and bind NULL. Reassigning a movement therefore clears
    // a cost centre it had before.
    std::array<QVariant, 4> centros;
    for (int i = 0; i < 4; ++i) {
        const QByteArray parametro = "sapCC" + QByteArray::number(i + 1);
        const QString dado = texto(c, parametro.constData());
        const QString clave = foldKey(dado);
        // A centre is skipped only when its folded key is empty, so a value made only of spaces
        // counts as blank if foldKey removes them.
        if (clave.isEmpty())
            continue; // a blank cost centre is not used
        sql::Statement cc = c.prepare("SELECT 1 FROM SapCentrosCosto WHERE IdCentroCostoKey = ?1");
        cc.bind(1, clave);
        if (!cc.step())
            throw Error(QStringLiteral("El centro de costo SAP '%1' (CC%2) no existe.").arg(dado.trimmed()).arg(i + 1));
        centros[std::size_t(i)] = clave;
    }

    // A movement has one SapAjustes row. A first assignment inserts it. A later one, from state
    // 'P', 'R' or 'A', overwrites every field and sets Estado back to 'A', which takes the
    // movement out of the pending list.
    sql::Statement w = c.prepare(
        "INSERT INTO SapAjustes (IdMovimientoInv, Estado, IdCuentaSAP, sapCC1Key, sapCC2Key, sapCC3Key, sapCC4Key,"
        " IdUsuarioAsigna, FechaAsigna) VALUES (?1, 'A', ?2, ?3, ?4, ?5, ?6, ?7, ?8)"
        " ON CONFLICT (IdMovimientoInv) DO UPDATE SET Estado = 'A', IdCuentaSAP = excluded.IdCuentaSAP,"
        " sapCC1Key = excluded.sapCC1Key, sapCC2Key = excluded.sapCC2Key, sapCC3Key = excluded.sapCC3Key,"
        " sapCC4Key = excluded.sapCC4Key, IdUsuarioAsigna = excluded.IdUsuarioAsigna,"
        " FechaAsigna = excluded.FechaAsigna");
    // ?3 to ?6 receive the four centres in the order sapCC1 to sapCC4.
    w.bind(1, id).bind(2, cuenta);
    for (int i = 0; i < 4; ++i)
        w.bind(3 + i, centros[std::size_t(i)]);
    const std::optional<QString> usuario = c.args().optionalText("IdUsuario");
    // A missing or blank user is stored as NULL. Any other user is stored trimmed.
    w.bind(7, usuario && !usuario->trimmed().isEmpty() ? QVariant(usuario->trimmed()) : QVariant());
    w.bind(8, isoDateTime(QDateTime::currentDateTime()));
    w.run();
    return {};
}

} // namespace

void registerSap(ProcedureRegistry& r)
{
    // juvGetSAPAjustes runs the costing step before it reads and is registered with Access::Write,
    // like the assignment. The checks in juvGetRevalorizaciones are registered as reads.
    r.add({"juvGetSAPAjustes", Access::Write, {{"Opcion", true}, {"IdMovInv"}}, juvGetSAPAjustes});
    r.add({"juvGetRevalorizaciones", Access::Read, {{"Opcion", true}, {"sapCuenta"}, {"sapCC"}},
           juvGetRevalorizaciones});
    r.add({"juvSetAjustesSAP", Access::Write,
           {{"Opcion", true},
            {"idCuentaSap"},
            {"sapCC1"},
            {"sapCC2"},
            {"sapCC3"},
            {"sapCC4"},
            {"IdMovInv", true},
            {"IdUsuario"}},
           juvSetAjustesSAP});
}

} // namespace companydb::procs
