// Each figure beside its plain twin: the best plain SQLite query for the same
// answer on the same file (the kept tables where our answer reads them), both
// answers read into rows the same way (texts as QString, whole numbers as
// qlonglong, amounts as doubles in units) and compared before either is timed:
// the same rows in the same order, each amount to the cent.
#pragma once

#include "platform/db/Recordset.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

inline void bindText(sqlite3_stmt* s, int i, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The plain query's rows read as the company database reads an answer, up to
// `limite` rows (all when negative). Values: texts, or whole numbers
// (qlonglong). A failure ends the program.
inline platform::db::Recordset filasPlanas(sqlite3* db, const QByteArray& sql, const QVariantList& valores,
                                           qsizetype limite = -1)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "plain query: %s\n%s\n", sqlite3_errmsg(db), sql.constData());
        std::exit(1);
    }
    for (int i = 0; i < valores.size(); ++i) {
        if (valores[i].typeId() == QMetaType::QString)
            bindText(s, i + 1, valores[i].toString());
        else
            sqlite3_bind_int64(s, i + 1, valores[i].toLongLong());
    }
    const int n = sqlite3_column_count(s);
    QStringList columnas;
    for (int i = 0; i < n; ++i)
        columnas.append(QString::fromUtf8(sqlite3_column_name(s, i)));
    QList<QVariantList> filas;
    while ((limite < 0 || filas.size() < limite) && sqlite3_step(s) == SQLITE_ROW) {
        QVariantList fila;
        fila.reserve(n);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(s, i)) {
            case SQLITE_NULL: fila.append(QVariant()); break;
            case SQLITE_INTEGER: fila.append(qlonglong(sqlite3_column_int64(s, i))); break;
            case SQLITE_FLOAT: fila.append(sqlite3_column_double(s, i)); break;
            default:
                fila.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                              sqlite3_column_bytes(s, i)));
            }
        }
        filas.append(std::move(fila));
    }
    sqlite3_finalize(s);
    return platform::db::Recordset(std::move(columnas), std::move(filas));
}

// Every field of every row read, as the forms read an answer; the rows.
inline qlonglong leer(platform::db::Recordset& rs)
{
    static volatile qlonglong validos = 0;
    qlonglong filas = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++filas)
        for (int i = 0; i < rs.fieldCount(); ++i)
            validos = validos + (rs.field(i).isValid() ? 1 : 0);
    return filas;
}

// What two answers share when they are the same answer: per row, its key
// columns and each amount in cents.
struct Huella {
    QStringList claves;
    std::vector<std::vector<qlonglong>> centavos;
};

inline Huella huella(platform::db::Recordset& rs, const QStringList& claves, const QStringList& montos)
{
    Huella h;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList clave;
        for (const QString& c : claves)
            clave.append(rs.field(c).toString());
        h.claves.append(clave.join(QLatin1Char('/')));
        std::vector<qlonglong> fila;
        for (const QString& m : montos)
            fila.push_back(std::llround(rs.field(m).toDouble() * 100));
        h.centavos.push_back(std::move(fila));
    }
    rs.moveFirst();
    return h;
}

// "" when both are the same answer; else where they part.
inline QString diferencia(const Huella& nuestra, const Huella& plana)
{
    if (nuestra.claves.size() != plana.claves.size())
        return QStringLiteral("%1 filas contra %2").arg(nuestra.claves.size()).arg(plana.claves.size());
    for (qsizetype i = 0; i < nuestra.claves.size(); ++i) {
        if (nuestra.claves[i] != plana.claves[i])
            return QStringLiteral("fila %1: %2 contra %3").arg(i + 1).arg(nuestra.claves[i], plana.claves[i]);
        if (nuestra.centavos[size_t(i)] != plana.centavos[size_t(i)])
            return QStringLiteral("fila %1 (%2): otros centavos").arg(i + 1).arg(nuestra.claves[i]);
    }
    return QString();
}

// A plain read-only handle on the file with the page cache the company's
// handles keep (64 MB): the twin at its best. Null (the reason told) when it
// cannot be opened.
inline sqlite3* abrirPlana(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_exec(db, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "open: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// The machine's load average over the last minute, as uptime shows it.
inline double cargaDeLaMaquina()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().split(' ').value(0).toDouble();
}

// ---- Plain twins shared by the benches -------------------------------------------------

// The figures of every account: a posting account's from `propias` (IdCuenta
// and its amount columns), a summary account's over the posting accounts of
// its ranges when it has any, else of its descendants.
// The common table `cubre (Cuenta, Propia)`: each account with the posting
// accounts whose figures it adds up (itself for a posting account).
#define BENCH_CUBRE_PLANO \
    " arriba (IdCuenta, Ancestro) AS (SELECT IdCuenta, IdCuentaPadre FROM ContaCuentas" \
    "   WHERE Suma = 'N' AND IdCuentaPadre IS NOT NULL" \
    "   UNION ALL SELECT a.IdCuenta, c.IdCuentaPadre FROM arriba a JOIN ContaCuentas c ON c.IdCuenta = a.Ancestro" \
    "   WHERE c.IdCuentaPadre IS NOT NULL)," \
    " cubre (Cuenta, Propia) AS (SELECT IdCuenta, IdCuenta FROM ContaCuentas WHERE Suma = 'N'" \
    "   UNION ALL SELECT Ancestro, IdCuenta FROM arriba" \
    "   WHERE Ancestro NOT IN (SELECT IdCuenta FROM ContaCuentasRangos)" \
    "   UNION ALL SELECT r.IdCuenta, p.IdCuenta FROM ContaCuentasRangos r" \
    "   JOIN ContaCuentas s ON s.IdCuenta = r.IdCuenta AND s.Suma = 'S'" \
    "   JOIN ContaCuentas p ON p.IdCuenta BETWEEN r.Desde AND r.Hasta AND p.Suma = 'N')"

inline QByteArray porCuenta(const QByteArray& propias, const QByteArray& columnas, const QByteArray& donde)
{
    return "WITH RECURSIVE f AS (" + propias + ")," BENCH_CUBRE_PLANO
           " SELECT c.IdCuenta, " + columnas + ", c.Cuenta, c.Suma FROM ContaCuentas c"
           " LEFT JOIN cubre ON cubre.Cuenta = c.IdCuenta LEFT JOIN f ON f.IdCuenta = cubre.Propia"
           + donde + " GROUP BY c.IdCuenta ORDER BY c.IdCuenta";
}

#define BENCH_DIMENSIONES_PLANAS \
    " substr(IFNULL(' / ' || s.IdSucursal, '') || IFNULL(' / ' || k.IdCentroCosto, '')" \
    " || IFNULL(' / ' || x.IdSeccion, ''), 4) AS CentroDeCosto"
#define BENCH_UNIONES_PLANAS \
    " LEFT JOIN ContaSucursales s ON s.IdSucursalKey = l.IdSucursalKey" \
    " LEFT JOIN ContaCentroCosto k ON k.IdCentroCostoKey = l.IdCentroCostoKey" \
    " LEFT JOIN ContaSecciones x ON x.IdSeccionKey = l.IdSeccionKey"

// A year of one account's ledger ('01'): ?1 the account, ?2 and ?3 the first
// and last day, ?4 the year's first month (Ano * 12).
inline QByteArray mayorPlano()
{
    return "SELECT d.IdDiario, (SELECT IFNULL(SUM(Debe - Haber), 0) FROM ContaSaldosMes WHERE IdCuenta = ?1"
           " AND Mes < ?4) / 10000.0 AS SaldoInicial, l.Debe / 10000.0 AS Debe, -l.Haber / 10000.0 AS Haber,"
           " l.IdCuenta, c.Cuenta, d.Numero, t.TipoPartida, d.Fecha," BENCH_DIMENSIONES_PLANAS ", d.Detalle"
           " FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
           " JOIN ContaCuentas c ON c.IdCuenta = l.IdCuenta"
           " LEFT JOIN ContaTiposPartidas t ON t.IdTipoPartidaKey = d.IdTipoPartidaKey" BENCH_UNIONES_PLANAS
           " WHERE l.IdCuenta = ?1 AND l.Fecha >= ?2 AND l.Fecha <= ?3 AND d.Estado = 'C'"
           " ORDER BY l.Fecha, d.Numero, d.IdDiario, l.IdTabla";
}

// The journal book of a date range: ?1 and ?2 the first and last day, ?3 the
// folded type ('' for every type).
inline QByteArray diarioPlano()
{
    return "SELECT d.IdDiario, l.Debe / 10000.0 AS Debe, l.Haber / 10000.0 AS Haber, d.Numero, d.Fecha,"
           " d.IdUsuarioCrea, d.FechaCrea, d.IdUsuarioActualiza, d.FechaActualiza, t.TipoPartida, l.IdCuenta,"
           " c.Cuenta," BENCH_DIMENSIONES_PLANAS ", d.Detalle"
           " FROM ContaDiario d JOIN ContaDiarioLineas l ON l.IdDiario = d.IdDiario"
           " JOIN ContaCuentas c ON c.IdCuenta = l.IdCuenta"
           " JOIN ContaTiposPartidas t ON t.IdTipoPartidaKey = d.IdTipoPartidaKey" BENCH_UNIONES_PLANAS
           " WHERE d.Estado = 'C' AND d.Fecha BETWEEN ?1 AND ?2 AND (?3 = '' OR d.IdTipoPartidaKey = ?3)"
           " ORDER BY d.Fecha, d.IdTipoPartidaKey, d.Numero, d.IdDiario, l.IdTabla";
}

// A user's entries, newest first: ?1 the user's folded code.
inline QByteArray listaPlana()
{
    return "SELECT d.IdDiario, t.IdTipoPartida, t.TipoPartida, d.Fecha, d.Detalle,"
           " CASE d.Estado WHEN 'C' THEN 'Contabilizada' ELSE 'Pendiente' END AS Estado, d.IdUsuarioCrea, d.FechaCrea"
           " FROM ContaDiario d LEFT JOIN ContaTiposPartidas t ON t.IdTipoPartidaKey = d.IdTipoPartidaKey"
           " WHERE d.IdUsuarioCreaKey = ?1 ORDER BY d.IdDiario DESC";
}

} // namespace bench
