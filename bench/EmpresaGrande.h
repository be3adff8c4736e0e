// A large company for the benches: the demo company with two whole years of
// posted entries written straight through SQL, every rule of the journal kept
// (balanced entries of four lines on posting accounts, the dimensions each
// account asks for from the organisation map, a printed number per type and
// year in date order, open months that close once posted). The entries post
// through the posting triggers, so the company's totals and the monthly
// balances follow as they do for any posting; both are checked against a full
// recount before the file is used.
//
// The file is kept in the user's cache folder, tagged with the generator's
// version, the schema's and the year, and made again only when one changes.
#pragma once

#include "BenchDemo.h"
#include "companydb/CompanyDb.h"
#include "companydb/Migrations.h"
#include "companydb/Values.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <sqlite3.h>

#include <cstdio>
#include <optional>

namespace bench {

// Cash takes a line in every other entry; the quiet account one in a thousand.
inline constexpr const char* kCuentaConcurrida = "110101001";
inline constexpr const char* kCuentaTranquila = "110201001";

struct EmpresaGrande {
    QString path;
    int primerAno = 0;          // the generated years: primerAno and primerAno + 1
    qlonglong partidas = 0;     // generated entries, four lines each
    qlonglong primerId = 0;     // IdDiario of the first one
    qlonglong siguienteId = 0;  // above every entry of the file
};

namespace detail {

inline constexpr int kVersion = 1;
inline constexpr qlonglong kPrimerId = 100'000; // above the demo's entries and its series

inline bool ejecutar(sqlite3* db, const QByteArray& sqlText, const char* paso)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sqlText.constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", paso, message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

inline qlonglong entero(sqlite3* db, const char* sqlText)
{
    sqlite3_stmt* s = nullptr;
    qlonglong n = -1;
    if (sqlite3_prepare_v2(db, sqlText, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    else
        std::fprintf(stderr, "%s: %s\n", sqlText, sqlite3_errmsg(db));
    sqlite3_finalize(s);
    return n;
}

// The two years' periods, open; the entries and their lines; the numbers and
// the posting, in one statement whose triggers keep the totals; then the
// months closed, as the accountant closes them, and the series moved past
// the new entries.
inline bool llenar(sqlite3* db, int primerAno, qlonglong partidas)
{
    const QByteArray ano0 = QByteArray::number(primerAno), ano1 = QByteArray::number(primerAno + 1);
    const QByteArray base = QByteArray::number(kPrimerId), n = QByteArray::number(partidas);
    const QByteArray dias = QByteArray::number(QDate(primerAno, 1, 1).daysTo(QDate(primerAno + 2, 1, 1)));
    const QByteArray i = "(d.IdDiario - " + base + ")";
    // Any posting account of the general pick list, by a mix of the entry and line.
    const auto cualquiera = [&i](const char* a, const char* b) {
        return "(SELECT IdCuenta FROM temp.gc WHERE n = (" + i + " * " + a + " + " + b
               + ") % (SELECT count(*) FROM temp.gc))";
    };
    const QByteArray sqlText =
        "BEGIN IMMEDIATE;"
        "CREATE TEMP TABLE ga AS SELECT IdCuenta, Sucursal, CentroCosto, Seccion FROM ContaCuentas"
        " WHERE Suma = 'N' AND Diario = 'S';"
        "CREATE TEMP TABLE gc AS SELECT row_number() OVER (ORDER BY IdCuenta) - 1 AS n, IdCuenta FROM temp.ga"
        " WHERE IdCuenta NOT IN ('" + QByteArray(kCuentaConcurrida) + "', '" + kCuentaTranquila + "');"
        "CREATE UNIQUE INDEX temp.gcPorN ON gc (n);"
        "CREATE TEMP TABLE gm AS SELECT row_number() OVER (ORDER BY IdSucursalKey, IdCentroCostoKey, IdSeccionKey) - 1"
        " AS n, IdSucursalKey AS s, IdCentroCostoKey AS c, IdSeccionKey AS x FROM ContaMapaSecciones;"
        "CREATE UNIQUE INDEX temp.gmPorN ON gm (n);"
        // Periods of their own, one per year, every month open.
        "INSERT INTO ContaPeriodos (IdPeriodo, Descripcion, Inicio, Fin, IdUsuarioCrea, FechaCrea)"
        " SELECT max(IdPeriodo) + 1, 'Ejercicio Fiscal " + ano0 + "', " + ano0 + " * 12, " + ano0 + " * 12 + 11,"
        " 'admin', '" + ano0 + "-01-02 08:00:00' FROM ContaPeriodos;"
        "INSERT INTO ContaPeriodos (IdPeriodo, Descripcion, Inicio, Fin, IdUsuarioCrea, FechaCrea)"
        " SELECT max(IdPeriodo) + 1, 'Ejercicio Fiscal " + ano1 + "', " + ano1 + " * 12, " + ano1 + " * 12 + 11,"
        " 'admin', '" + ano1 + "-01-02 08:00:00' FROM ContaPeriodos;"
        "WITH RECURSIVE m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 23)"
        " INSERT INTO ContaPeriodosMeses (IdPeriodo, Ano, Mes)"
        " SELECT p.IdPeriodo, p.Inicio / 12, m.k % 12 + 1 FROM m JOIN ContaPeriodos p"
        " ON p.Inicio = (" + ano0 + " + m.k / 12) * 12;"
        // Entries in date order over the two years: half of them of type DIA.
        "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < " + n + " - 1)"
        " INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea, IdUsuarioCreaKey,"
        " FechaCrea)"
        " SELECT " + base + " + i, CASE WHEN i % 10 < 5 THEN 'dia' WHEN i % 10 < 7 THEN 'ing'"
        " WHEN i % 10 < 9 THEN 'egr' ELSE 'inv' END,"
        " date('" + ano0 + "-01-01', '+' || (i * " + dias + " / " + n + ") || ' days'),"
        " 'Partida generada ' || i, u.u, u.u,"
        " date('" + ano0 + "-01-01', '+' || (i * " + dias + " / " + n + ") || ' days') || ' 08:00:00'"
        " FROM g JOIN (SELECT 0 AS k, 'admin' AS u UNION ALL SELECT 1, 'contador' UNION ALL SELECT 2, 'auxiliar') u"
        " ON u.k = i % 3;"
        // Four lines: an amount from one account to another, and a second one.
        "INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, IdSucursalKey, IdCentroCostoKey, IdSeccionKey, Debe, Haber)"
        " SELECT g.IdDiario, g.IdCuenta, CASE WHEN a.Sucursal = 'S' THEN m.s END,"
        " CASE WHEN a.CentroCosto = 'S' THEN m.c END, CASE WHEN a.Seccion = 'S' THEN m.x END, g.Debe, g.Haber"
        " FROM (SELECT d.IdDiario, k.k,"
        "   CASE k.k WHEN 0 THEN CASE WHEN " + i + " % 2 = 0 THEN '" + kCuentaConcurrida + "' ELSE "
        + cualquiera("31", "7") + " END"
        "     WHEN 1 THEN " + cualquiera("17", "3") +
        "     WHEN 2 THEN CASE WHEN " + i + " % 1000 = 0 THEN '" + kCuentaTranquila + "' ELSE "
        + cualquiera("13", "5") + " END"
        "     ELSE " + cualquiera("29", "11") + " END AS IdCuenta,"
        "   CASE k.k WHEN 0 THEN (" + i + " * 7919 % 500000 + 100) * 100"
        "     WHEN 2 THEN (" + i + " * 104729 % 200000 + 100) * 100 ELSE 0 END AS Debe,"
        "   CASE k.k WHEN 1 THEN (" + i + " * 7919 % 500000 + 100) * 100"
        "     WHEN 3 THEN (" + i + " * 104729 % 200000 + 100) * 100 ELSE 0 END AS Haber"
        "   FROM ContaDiario d, (SELECT 0 AS k UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) k"
        "   WHERE d.IdDiario >= " + base + ") g"
        " JOIN temp.ga a ON a.IdCuenta = g.IdCuenta"
        " JOIN temp.gm m ON m.n = (g.IdDiario * 7 + g.k) % (SELECT count(*) FROM temp.gm)"
        " ORDER BY g.IdDiario, g.k;"
        // Posting: the printed numbers per type and year in date order.
        "CREATE TEMP TABLE gn AS SELECT IdDiario, row_number() OVER (PARTITION BY IdTipoPartidaKey,"
        " substr(Fecha, 1, 4) ORDER BY Fecha, IdDiario) AS Numero FROM ContaDiario WHERE IdDiario >= " + base + ";"
        "UPDATE ContaDiario SET Estado = 'C', Numero = gn.Numero, IdUsuarioActualiza = 'admin',"
        " FechaActualiza = ContaDiario.Fecha || ' 17:00:00' FROM temp.gn WHERE gn.IdDiario = ContaDiario.IdDiario;"
        "UPDATE ContaPeriodosMeses SET Estado = 'C', IdUsuarioModifica = 'contador',"
        " FechaModifica = date(Ano || '-' || substr('0' || Mes, -2) || '-01', '+1 month', '+4 days') || ' 17:30:00'"
        " WHERE Ano IN (" + ano0 + ", " + ano1 + ");"
        "INSERT INTO ContaPeriodosLog (IdTabla, Fecha, Accion, IdUsuario)"
        " SELECT IdTabla, FechaModifica, 'C', 'contador' FROM ContaPeriodosMeses WHERE Ano IN (" + ano0 + ", " + ano1
        + ");"
        "UPDATE Correlativos SET Ultimo = max(Ultimo, " + base + " + " + n + " - 1) WHERE TipoKey = 'pacon';"
        "DROP TABLE temp.ga; DROP TABLE temp.gc; DROP TABLE temp.gm; DROP TABLE temp.gn;"
        "COMMIT;";
    if (!ejecutar(db, sqlText, "posted entries")) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

// Every entry balanced, the company's totals and the monthly balances equal to
// a full recount of the posted lines.
inline bool comprobar(sqlite3* db)
{
    const qlonglong descuadradas = entero(db, "SELECT count(*) FROM (SELECT IdDiario FROM ContaDiarioLineas"
                                              " GROUP BY IdDiario HAVING sum(Debe) <> sum(Haber))");
    const qlonglong totales = entero(
        db, "SELECT count(*) FROM ContaDiarioTotales t, (SELECT sum(l.Debe) AS Debe, sum(l.Haber) AS Haber"
            " FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario WHERE d.Estado = 'C') r"
            " WHERE t.Debe = r.Debe AND t.Haber = r.Haber");
    const char* const recuento =
        "SELECT l.IdCuenta, CAST(substr(d.Fecha, 1, 4) AS INTEGER) * 12 + CAST(substr(d.Fecha, 6, 2) AS INTEGER) - 1,"
        " sum(l.Debe), sum(l.Haber) FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
        " WHERE d.Estado = 'C' GROUP BY 1, 2";
    const qlonglong distintos =
        entero(db, QByteArray("SELECT count(*) FROM (SELECT * FROM (") + recuento
                       + " EXCEPT SELECT IdCuenta, Mes, Debe, Haber FROM ContaSaldosMes) UNION ALL"
                         " SELECT * FROM (SELECT IdCuenta, Mes, Debe, Haber FROM ContaSaldosMes EXCEPT "
                       + recuento + "))");
    if (descuadradas == 0 && totales == 1 && distintos == 0)
        return true;
    std::fprintf(stderr, "large company: %lld unbalanced entries, totals %s, %lld monthly balances apart\n",
                 descuadradas, totales == 1 ? "kept" : "apart", distintos);
    return false;
}

} // namespace detail

// Every posted line of the company.
inline qlonglong lineasContabilizadas(sqlite3* db)
{
    return detail::entero(db, "SELECT count(*) FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
                              " WHERE d.Estado = 'C'");
}

// The company of `partidas` entries of four lines over the two years before
// last year, from the cache or made now (a few minutes at most).
inline std::optional<EmpresaGrande> empresaGrande(qlonglong partidas)
{
    EmpresaGrande e;
    e.primerAno = QDate::currentDate().year() - 3;
    e.partidas = partidas;
    e.primerId = detail::kPrimerId;
    e.siguienteId = detail::kPrimerId + partidas;
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (carpeta.isEmpty())
        carpeta = QDir::tempPath();
    carpeta += QStringLiteral("/orvanta-bench");
    if (!QDir().mkpath(carpeta)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(carpeta));
        return std::nullopt;
    }
    e.path = QStringLiteral("%1/libros-%2-g%3-e%4-%5.orvanta")
                 .arg(carpeta)
                 .arg(partidas)
                 .arg(detail::kVersion)
                 .arg(companydb::migrations().size())
                 .arg(e.primerAno);
    if (QFile::exists(e.path))
        return e;

    QElapsedTimer reloj;
    reloj.start();
    const QString nuevo = e.path + QStringLiteral(".creando");
    for (const QString& resto : {nuevo, nuevo + QStringLiteral("-wal"), nuevo + QStringLiteral("-shm")})
        QFile::remove(resto);
    try {
        companydb::createDemoCompany(nuevo, fastOptions());
    } catch (const companydb::Error& error) {
        std::fprintf(stderr, "demo company: %s\n", error.what());
        return std::nullopt;
    }
    sqlite3* db = nullptr;
    bool hecho = sqlite3_open_v2(nuevo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && detail::ejecutar(db, "PRAGMA foreign_keys = ON; PRAGMA cache_size = -262144;", "pragmas")
        && detail::llenar(db, e.primerAno, partidas) && detail::comprobar(db);
    sqlite3_close(db);
    if (!hecho || !QFile::rename(nuevo, e.path)) {
        std::fprintf(stderr, "large company: not made\n");
        return std::nullopt;
    }
    std::fprintf(stderr, "large company made in %.1f s: %s\n", reloj.elapsed() / 1000.0, qPrintable(e.path));
    return e;
}

} // namespace bench
