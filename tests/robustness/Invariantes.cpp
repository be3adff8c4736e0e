/*
 * Runs SQL checks over a company file and returns each broken rule as one line of text, or an
 * empty list when none is broken. Every query goes through `Consultas::filas`, which reuses
 * compiled statements and flattens each row to '|'-joined text. `infringidas` turns a table of
 * rule texts and queries into fault lines, and the check functions are built on it.
 * `partidasContabilizadas` and `partidasSinCambios` compare snapshots taken before and after a
 * run. `versionDeDatos` and `escalar` work on the raw handle instead of the statement cache.
 */
#include "robustness/Invariantes.h"

#include <sqlite3.h>

namespace robustez {
namespace {

// Wraps a query's error as a one-item list that starts with the query text, so the reader sees
// which statement failed.
QStringList conFallo(const QString& sql, const QString& fallo)
{
    return {QStringLiteral("%1: %2").arg(sql, fallo)};
}

// A query that answers the rows breaking a rule, and what it tells.
struct Regla {
    const char* que;
    // A query that returns one row per violation, so an empty result means the rule holds.
    const char* sql;
};

// Taking the array by reference lets N be deduced, so each check passes its static table without a
// count. Each row is prefixed with its rule's text. A failing query adds its error line, and the
// later rules still run.
template <std::size_t N>
QStringList infringidas(Consultas& db, const Regla (&reglas)[N])
{
    QStringList faltas;
    for (const Regla& r : reglas) {
        QString fallo;
        // Rows read before a failure are still reported, since `filas` returns what it collected
        // before the exception.
        for (const QString& f : db.filas(QString::fromUtf8(r.sql), &fallo))
            faltas << QString::fromUtf8(r.que) + QStringLiteral(": ") + f;
        if (!fallo.isEmpty())
            faltas << conFallo(QString::fromUtf8(r.sql), fallo);
    }
    return faltas;
}

} // namespace

// Takes the statement from the cache built on the handle, so asking the same SQL again does not
// compile it anew. A NULL column prints as the text NULL, so a row of (7, NULL) reads "7|NULL".
QStringList Consultas::filas(const QString& sql, QString* fallo)
{
    QStringList out;
    try {
        // Preparing or stepping may throw `companydb::Error`. The catch below turns that into the
        // returned partial list plus the message in `*fallo`.
        companydb::sql::Statement s = preparadas_.get(sql);
        while (s.step()) {
            QStringList campos;
            for (int i = 0; i < s.columnCount(); ++i)
                campos << (s.isNull(i) ? QStringLiteral("NULL") : s.text(i));
            out << campos.join(QLatin1Char('|'));
        }
    } catch (const companydb::Error& e) {
        // With no `fallo` pointer, a failure leaves only the rows gathered so far, which may be
        // none.
        if (fallo)
            *fallo = e.message();
    }
    return out;
}

// Asks SQLite for the data version of the "main" schema. It returns -1 when the file-control call
// does not answer `SQLITE_OK`.
qint64 versionDeDatos(sqlite3* db)
{
    unsigned version = 0;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version) == SQLITE_OK ? version : -1;
}

// Prepares a fresh statement on the raw handle instead of using the cache, and reads column 0 of
// the first row as an integer.
qlonglong escalar(sqlite3* db, const QString& sql)
{
    try {
        companydb::sql::Statement s = companydb::sql::Statement::prepare(db, sql);
        // Returns -1 both when no row comes back and, through the catch, when preparing or
        // stepping throws.
        return s.step() ? s.integer(0) : -1;
    } catch (const companydb::Error&) {
        return -1;
    }
}

QStringList archivoIntegro(Consultas& db, bool completo)
{
    QStringList faltas;
    QString fallo;
    // `completo` selects the full integrity_check. quick_check is the lighter check.
    const QString check = completo ? QStringLiteral("PRAGMA integrity_check") : QStringLiteral("PRAGMA quick_check");
    const QStringList integridad = db.filas(check, &fallo);
    // On a query failure only that failure is returned, so faults collected earlier in this call
    // are not included.
    if (!fallo.isEmpty())
        return conFallo(check, fallo);
    // The comparison is against exactly one "ok" row, so extra rows or a different text are
    // reported as one line joined with "; ".
    if (integridad != QStringList{QStringLiteral("ok")})
        faltas << check + QStringLiteral(": ") + integridad.join(QStringLiteral("; "));
    // `fallo` is still empty here, because a failure above already returned and `filas` writes it
    // only on error.
    const QStringList claves = db.filas(QStringLiteral("PRAGMA foreign_key_check"), &fallo);
    if (!fallo.isEmpty())
        return conFallo(QStringLiteral("foreign_key_check"), fallo);
    // Each foreign-key violation row becomes a separate fault line.
    for (const QString& c : claves)
        faltas << QStringLiteral("foreign_key_check: ") + c;
    return faltas;
}

QStringList partidasCuadradasYNumeradas(Consultas& db)
{
    // Only posted entries, Estado 'C', are checked. The first rule also reports a posted entry
    // without lines, because the LEFT JOIN then gives one group whose count(l.IdTabla) is 0.
    // Numbering is per type and per year, taken from the first four characters of Fecha: numbers
    // 1,2,4 give count 3, distinct 3 and max 4, so that group is reported. The totals tolerance
    // grows with the amount: a recount of 1e12 allows a gap up to 1.5.
    static const Regla kReglas[] = {
        {"partida sin cuadrar (id|debe|haber)",
         "SELECT d.IdDiario, sum(l.Debe), sum(l.Haber) FROM ContaDiario d"
         " LEFT JOIN ContaDiarioLineas l ON l.IdDiario = d.IdDiario WHERE d.Estado = 'C'"
         " GROUP BY d.IdDiario HAVING ifnull(sum(l.Debe), 0) <> ifnull(sum(l.Haber), 0) OR count(l.IdTabla) = 0"},
        // Numbers 1..n: as many distinct numbers as entries, the highest n.
        {"numeración con huecos o repetida (tipo|año|partidas|distintos|máximo)",
         "SELECT IdTipoPartidaKey, substr(Fecha, 1, 4), count(*), count(DISTINCT Numero), max(Numero)"
         " FROM ContaDiario WHERE Estado = 'C' GROUP BY IdTipoPartidaKey, substr(Fecha, 1, 4)"
         " HAVING count(*) <> count(DISTINCT Numero) OR max(Numero) <> count(*) OR min(Numero) <> 1"},
        // total(): a recount past the integer range does not overflow.
        {"totales guardados distintos del recuento (debe|haber|recuento)",
         "SELECT t.Debe, t.Haber, r.d, r.h FROM ContaDiarioTotales t, (SELECT total(l.Debe) AS d, total(l.Haber) AS h"
         " FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario WHERE d.Estado = 'C') r"
         " WHERE abs(t.Debe - r.d) > 0.5 + 1e-12 * r.d OR abs(t.Haber - r.h) > 0.5 + 1e-12 * r.h"},
        // The kept day balances, both ways: a recounted day missing or apart,
        // a kept day with no posted line.
        {"saldo diario distinto del recuento (cuenta|fecha|debe|haber|recuento debe|recuento haber)",
         "SELECT r.c, r.f, s.Debe, s.Haber, r.d, r.h FROM (SELECT l.IdCuenta AS c, d.Fecha AS f, total(l.Debe) AS d,"
         " total(l.Haber) AS h FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
         " WHERE d.Estado = 'C' GROUP BY 1, 2) r LEFT JOIN ContaSaldosDia s ON s.IdCuenta = r.c AND s.Fecha = r.f"
         " WHERE s.Debe IS NULL OR s.Debe <> r.d OR s.Haber <> r.h"
         " UNION ALL SELECT s.IdCuenta, s.Fecha, s.Debe, s.Haber, NULL, NULL FROM ContaSaldosDia s"
         " WHERE NOT EXISTS (SELECT 1 FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
         " WHERE d.Estado = 'C' AND l.IdCuenta = s.IdCuenta AND d.Fecha = s.Fecha)"},
        {"saldo mensual por centro de costo distinto del recuento (cuenta|mes|centro|debe|haber|recuento)",
         "SELECT r.c, r.m, r.k, s.Debe, s.Haber, r.d, r.h FROM (SELECT l.IdCuenta AS c,"
         " CAST(substr(d.Fecha, 1, 4) AS INTEGER) * 12 + CAST(substr(d.Fecha, 6, 2) AS INTEGER) - 1 AS m,"
         " IFNULL(l.IdCentroCostoKey, '') AS k, total(l.Debe) AS d, total(l.Haber) AS h FROM ContaDiarioLineas l"
         " JOIN ContaDiario d ON d.IdDiario = l.IdDiario WHERE d.Estado = 'C' GROUP BY 1, 2, 3) r"
         " LEFT JOIN ContaSaldosMesCentro s ON s.IdCuenta = r.c AND s.Mes = r.m AND s.IdCentroCostoKey = r.k"
         " WHERE s.Debe IS NULL OR s.Debe <> r.d OR s.Haber <> r.h"
         " UNION ALL SELECT s.IdCuenta, s.Mes, s.IdCentroCostoKey, s.Debe, s.Haber, NULL, NULL"
         " FROM ContaSaldosMesCentro s WHERE (SELECT count(*) FROM ContaDiarioLineas l"
         " JOIN ContaDiario d ON d.IdDiario = l.IdDiario WHERE d.Estado = 'C' AND l.IdCuenta = s.IdCuenta"
         " AND IFNULL(l.IdCentroCostoKey, '') = s.IdCentroCostoKey AND d.Fecha >= printf('%04d-%02d-01',"
         " s.Mes / 12, s.Mes % 12 + 1) AND d.Fecha < date(printf('%04d-%02d-01', s.Mes / 12, s.Mes % 12 + 1),"
         " '+1 month')) = 0"},
        // A posted line carries its entry's date; a draft's line none.
        {"línea con otra fecha que su partida (línea|partida|estado|fecha línea|fecha partida)",
         "SELECT l.IdTabla, d.IdDiario, d.Estado, l.Fecha, d.Fecha FROM ContaDiarioLineas l"
         " JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
         " WHERE (d.Estado = 'C' AND l.Fecha IS NOT d.Fecha) OR (d.Estado = 'P' AND l.Fecha IS NOT NULL)"},
    };
    // Every rule in the table runs and reports, even after an earlier one finds faults.
    return infringidas(db, kReglas);
}

QStringList inventarioEnOrden(Consultas& db)
{
    // An entry is treated as generated by the inventory when it has an InvPartidas row. The mirror
    // rule lists the reversed entry's lines with Haber and Debe swapped, lists the reversal's
    // lines as they are, and requires the two texts to match. The stock rule looks only at the
    // last ledger row of each presentation, the one with no larger (Fecha, IdMovimientoInv,
    // IdLinea), and requires its ExistenciaCia to equal the sum of all of that presentation's
    // Cantidad. Presentations in InvCosteoPendiente are skipped by both ledger rules.
    static const Regla kReglas[] = {
        {"partida generada sin líneas o sin cuadrar (id|debe|haber)",
         "SELECT p.IdDiario, sum(l.Debe), sum(l.Haber) FROM InvPartidas p"
         " LEFT JOIN ContaDiarioLineas l ON l.IdDiario = p.IdDiario GROUP BY p.IdDiario"
         " HAVING count(l.IdTabla) = 0 OR sum(l.Debe) <> sum(l.Haber)"},
        // A reversed entry gave its movements to the entry that replaced it; a mirror has none.
        {"partida generada vigente sin movimientos (id)",
         "SELECT p.IdDiario FROM InvPartidas p WHERE p.Revierte IS NULL AND p.RevertidaPor IS NULL AND NOT EXISTS"
         " (SELECT 1 FROM InvMovimientos m WHERE m.IdDiario = p.IdDiario)"},
        {"partida generada sin contabilizar (id)",
         "SELECT p.IdDiario FROM InvPartidas p JOIN ContaDiario d ON d.IdDiario = p.IdDiario WHERE d.Estado <> 'C'"},
        {"reversión que no refleja la partida que revierte (reversión|partida)",
         "SELECT p.IdDiario, p.Revierte FROM InvPartidas p WHERE p.Revierte IS NOT NULL AND (NOT EXISTS"
         " (SELECT 1 FROM InvPartidas o WHERE o.IdDiario = p.Revierte AND o.RevertidaPor = p.IdDiario)"
         " OR (SELECT group_concat(x, ';') FROM (SELECT l.IdCuenta || ',' || l.Haber || ',' || l.Debe AS x"
         "  FROM ContaDiarioLineas l WHERE l.IdDiario = p.Revierte ORDER BY 1))"
         " IS NOT (SELECT group_concat(x, ';') FROM (SELECT l.IdCuenta || ',' || l.Debe || ',' || l.Haber AS x"
         "  FROM ContaDiarioLineas l WHERE l.IdDiario = p.IdDiario ORDER BY 1)))"},
        {"movimiento ligado a una partida revertida (movimiento|partida)",
         "SELECT m.IdMovimientoInv, m.IdDiario FROM InvMovimientos m JOIN InvPartidas p ON p.IdDiario = m.IdDiario"
         " WHERE p.RevertidaPor IS NOT NULL OR p.Revierte IS NOT NULL"},
        {"movimiento ligado a un borrador que no se generó (movimiento|partida)",
         "SELECT m.IdMovimientoInv, m.IdDiario FROM InvMovimientos m JOIN ContaDiario d ON d.IdDiario = m.IdDiario"
         " WHERE d.Estado = 'P' AND m.IdDiario NOT IN (SELECT IdDiario FROM InvPartidas)"},
        {"kardex con filas distintas de las líneas aplicadas (presentación|filas|líneas)",
         "SELECT l.IdPresentacion, (SELECT count(*) FROM InvKardex k WHERE k.IdPresentacion = l.IdPresentacion),"
         " count(*) FROM InvMovimientosLineas l JOIN InvMovimientos m USING (IdMovimientoInv)"
         " WHERE m.Estado = 'A' AND l.IdPresentacion NOT IN (SELECT IdPresentacion FROM InvCosteoPendiente)"
         " GROUP BY l.IdPresentacion"
         " HAVING count(*) <> (SELECT count(*) FROM InvKardex k WHERE k.IdPresentacion = l.IdPresentacion)"},
        {"existencia del kardex distinta de la suma de sus filas (presentación|existencia|suma)",
         "SELECT k.IdPresentacion, k.ExistenciaCia, (SELECT sum(x.Cantidad) FROM InvKardex x"
         " WHERE x.IdPresentacion = k.IdPresentacion) FROM InvKardex k"
         " WHERE k.IdPresentacion NOT IN (SELECT IdPresentacion FROM InvCosteoPendiente)"
         " AND NOT EXISTS (SELECT 1 FROM InvKardex y WHERE y.IdPresentacion = k.IdPresentacion"
         "  AND (y.Fecha, y.IdMovimientoInv, y.IdLinea) > (k.Fecha, k.IdMovimientoInv, k.IdLinea))"
         " AND k.ExistenciaCia <> (SELECT sum(x.Cantidad) FROM InvKardex x WHERE x.IdPresentacion = k.IdPresentacion)"},
        {"cuenta SAP en un movimiento que no es ajuste SAP vigente (movimiento|tipo|estado)",
         "SELECT a.IdMovimientoInv, m.IdMovimiento, a.Estado FROM SapAjustes a JOIN InvMovimientos m USING (IdMovimientoInv)"
         " WHERE a.Estado = 'A' AND (m.Estado <> 'A' OR m.IdMovimiento NOT IN (SELECT IdMovimiento FROM SapTiposAjuste))"},
    };
    // All nine rules run, and each failing query is reported on its own line.
    return infringidas(db, kReglas);
}

// Only movement types with an entry type and both accounts set are considered. Book balance is
// debits minus credits over the lines of generated entries. With integer values, the stock value
// is rounded half away from zero to a multiple of 100: 1249 gives 1200, 1250 gives 1300, and -1250
// gives -1300 through the ELSE branch. The second rule reports an applied, unposted movement whose
// ledger value is nonzero and whose absolute total is at least 100.
QStringList inventarioIgualAlLibro(Consultas& db)
{
    // The account that keeps the stock of a type: the debit of an entry type,
    // the credit of an exit type; one that is also the other side of a type
    // (a transit account) has no stock value of its own to equal.
    static const Regla kReglas[] = {
        {"cuenta de inventario distinta del valor de las existencias (cuenta|libro|existencias)",
         "WITH tipos AS (SELECT IdMovimiento, CASE Signo WHEN 'S' THEN IdCuentaHaber ELSE IdCuentaDebe END AS cuenta,"
         "  CASE Signo WHEN 'S' THEN IdCuentaDebe ELSE IdCuentaHaber END AS otra FROM InvTiposMovimiento"
         "  WHERE IdTipoPartidaKey IS NOT NULL AND IdCuentaDebe IS NOT NULL AND IdCuentaHaber IS NOT NULL),"
         " cuentas AS (SELECT DISTINCT cuenta FROM tipos WHERE cuenta NOT IN (SELECT otra FROM tipos)),"
         " valor AS (SELECT t.cuenta, sum(k.Valor) AS v FROM InvKardex k"
         "  JOIN InvMovimientos m ON m.IdMovimientoInv = k.IdMovimientoInv"
         "  JOIN tipos t ON t.IdMovimiento = m.IdMovimiento WHERE m.Estado = 'A' GROUP BY t.cuenta),"
         " libro AS (SELECT l.IdCuenta AS cuenta, sum(l.Debe) - sum(l.Haber) AS s FROM ContaDiarioLineas l"
         "  JOIN InvPartidas p ON p.IdDiario = l.IdDiario GROUP BY l.IdCuenta)"
         " SELECT c.cuenta, ifnull(libro.s, 0), ifnull(valor.v, 0) FROM cuentas c"
         " LEFT JOIN valor ON valor.cuenta = c.cuenta LEFT JOIN libro ON libro.cuenta = c.cuenta"
         " WHERE ifnull(libro.s, 0) <> CASE WHEN ifnull(valor.v, 0) >= 0 THEN (ifnull(valor.v, 0) + 50) / 100 * 100"
         "  ELSE -((50 - valor.v) / 100 * 100) END"},
        {"movimiento con valor sin contabilizar tras regenerar (movimiento)",
         "SELECT m.IdMovimientoInv FROM InvMovimientos m JOIN InvTiposMovimiento t ON t.IdMovimiento = m.IdMovimiento"
         " WHERE m.Estado = 'A' AND m.IdDiario IS NULL AND t.IdTipoPartidaKey IS NOT NULL"
         " AND EXISTS (SELECT 1 FROM InvMovimientosLineas l JOIN InvKardex k ON k.IdLinea = l.IdLinea"
         "  WHERE l.IdMovimientoInv = m.IdMovimientoInv AND k.Valor <> 0)"
         " AND (SELECT abs(sum(k.Valor)) FROM InvMovimientosLineas l JOIN InvKardex k ON k.IdLinea = l.IdLinea"
         "  WHERE l.IdMovimientoInv = m.IdMovimientoInv) >= 100"},
    };
    // An account with no ledger value or no book lines counts as 0 on that side, thanks to the
    // ifnull calls.
    return infringidas(db, kReglas);
}

// Each posted entry becomes one text: header fields, then its lines ordered by IdTabla with NULL
// keys as empty text. Any change to a field shown here changes the text.
QHash<qlonglong, QString> partidasContabilizadas(Consultas& db)
{
    QHash<qlonglong, QString> out;
    const QStringList r = db.filas(QStringLiteral(
                "SELECT d.IdDiario, d.IdTipoPartidaKey, d.Fecha, d.Numero, d.Detalle, d.IdUsuarioCreaKey,"
                " (SELECT group_concat(x, ';') FROM (SELECT l.IdTabla || ',' || l.IdCuenta || ','"
                "  || ifnull(l.IdSucursalKey, '') || ',' || ifnull(l.IdCentroCostoKey, '') || ','"
                "  || ifnull(l.IdSeccionKey, '') || ',' || l.Debe || ',' || l.Haber AS x"
                "  FROM ContaDiarioLineas l WHERE l.IdDiario = d.IdDiario ORDER BY l.IdTabla))"
                " FROM ContaDiario d WHERE d.Estado = 'C'"));
    // The key is the first '|' field, IdDiario, so each posted entry has exactly one hash slot.
    for (const QString& f : r)
        out.insert(f.section(QLatin1Char('|'), 0, 0).toLongLong(), f);
    return out;
}

// Only entries in `antes` are visited, so entries that appear only in `despues` are not reported.
// An entry that disappears or is no longer posted, or whose text differs, gives one line each.
QStringList partidasSinCambios(const QHash<qlonglong, QString>& antes, const QHash<qlonglong, QString>& despues)
{
    QStringList faltas;
    for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
        const auto ahora = despues.constFind(it.key());
        if (ahora == despues.cend())
            faltas << QStringLiteral("partida contabilizada %1 ya no lo está").arg(it.key());
        else if (*ahora != it.value())
            faltas << QStringLiteral("partida contabilizada cambió: %1 -> %2").arg(it.value(), *ahora);
    }
    return faltas;
}

// Three queries are appended in a fixed order and joined with newlines, so equal texts mean equal
// rows in all three tables. No `fallo` pointer is passed, so a failing query contributes no rows.
QString usuariosYPermisos(Consultas& db)
{
    return (db.filas(QStringLiteral("SELECT IdUsuarioKey, IdUsuario, Nombre, Administrador, Activo, ResetPassword"
                                     " FROM Usuarios ORDER BY 1"))
            + db.filas(QStringLiteral("SELECT * FROM UsuariosClaves ORDER BY 1"))
            + db.filas(QStringLiteral("SELECT IdUsuarioKey, IdMenuKey, IdMenu FROM UsuariosPermisos ORDER BY 1, 2")))
        .join(QLatin1Char('\n'));
}

} // namespace robustez
