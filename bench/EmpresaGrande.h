// A large company for the benches: the demo company with five whole years of
// posted entries written straight through SQL, every rule of the journal kept
// (balanced entries of ten lines on posting accounts, the dimensions each
// account asks for from the organisation map, a printed number per type and
// year in date order, open months that close once posted). The entries post
// through the posting triggers, a year per transaction, so the company's
// totals, the lines' dates and the monthly, daily and cost-centre balances
// follow as they do for any posting; all are checked against a full recount
// before the file is used.
//
// The file is kept in the user's cache folder, tagged with the generator's
// version, its size, the schema's and the first year, and made again only
// when one changes.
#pragma once

#include "BenchDemo.h"
#include "companydb/CompanyDb.h"
#include "companydb/Migrations.h"
#include "companydb/Recuento.h"
#include "companydb/Values.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace bench {

// Cash takes a line in every entry; the quiet account one in a thousand.
inline constexpr const char* kCuentaConcurrida = "110101001";
inline constexpr const char* kCuentaTranquila = "110201001";
// Every tenth entry is the assistant's, the rest the administrator's and the accountant's.
inline constexpr const char* kUsuarioDeLista = "auxiliar";
inline constexpr int kLineasPorPartida = 10;
inline constexpr int kAnos = 5;

struct EmpresaGrande {
    QString path;
    int primerAno = 0;          // the generated years: primerAno to primerAno + kAnos - 1
    qlonglong partidas = 0;     // generated entries, kLineasPorPartida lines each
    qlonglong primerId = 0;     // IdDiario of the first one
    qlonglong siguienteId = 0;  // above every entry of the file
};

namespace detail {

inline constexpr int kVersion = 2;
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

// The years' periods, open; the entries; then a year at a time its lines,
// the numbers and the posting, in one statement whose triggers keep the
// totals and balances; then the months closed, as the accountant closes
// them, and the series moved past the new entries.
inline bool llenar(sqlite3* db, int primerAno, qlonglong partidas)
{
    const QByteArray ano0 = QByteArray::number(primerAno), anos = QByteArray::number(kAnos);
    const QByteArray base = QByteArray::number(kPrimerId), n = QByteArray::number(partidas);
    const QByteArray dias = QByteArray::number(QDate(primerAno, 1, 1).daysTo(QDate(primerAno + kAnos, 1, 1)));
    const QByteArray i = "(d.IdDiario - " + base + ")";
    // Any posting account of the general pick list, by a mix of the entry and line.
    const auto cualquiera = [&i](const char* a, const char* b) {
        return "(SELECT IdCuenta FROM temp.gc WHERE n = (" + i + " * " + a + " + " + b
               + ") % (SELECT count(*) FROM temp.gc))";
    };
    // Five amounts an entry moves: line k debits one, line k + 5 credits it.
    const auto monto = [&i](const char* primo, const char* tope) {
        return "(" + i + " * " + primo + " % " + tope + " + 100) * 100";
    };
    const QByteArray preparar =
        "BEGIN IMMEDIATE;"
        "CREATE TEMP TABLE ga AS SELECT IdCuenta, Sucursal, CentroCosto, Seccion FROM ContaCuentas"
        " WHERE Suma = 'N' AND Diario = 'S';"
        "CREATE TEMP TABLE gc AS SELECT row_number() OVER (ORDER BY IdCuenta) - 1 AS n, IdCuenta FROM temp.ga"
        " WHERE IdCuenta NOT IN ('" + QByteArray(kCuentaConcurrida) + "', '" + kCuentaTranquila + "');"
        "CREATE UNIQUE INDEX temp.gcPorN ON gc (n);"
        "CREATE TEMP TABLE gm AS SELECT row_number() OVER (ORDER BY IdSucursalKey, IdCentroCostoKey, IdSeccionKey) - 1"
        " AS n, IdSucursalKey AS s, IdCentroCostoKey AS c, IdSeccionKey AS x FROM ContaMapaSecciones;"
        "CREATE UNIQUE INDEX temp.gmPorN ON gm (n);"
        "CREATE TEMP TABLE gk AS WITH RECURSIVE k(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM k WHERE k < "
        + QByteArray::number(kLineasPorPartida - 1) + ") SELECT k FROM k;"
        // Periods of their own, one per year, every month open.
        "WITH RECURSIVE a(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM a WHERE k < " + anos + " - 1)"
        " INSERT INTO ContaPeriodos (IdPeriodo, Descripcion, Inicio, Fin, IdUsuarioCrea, FechaCrea)"
        " SELECT (SELECT max(IdPeriodo) FROM ContaPeriodos) + 1 + k, 'Ejercicio Fiscal ' || (" + ano0 + " + k),"
        " (" + ano0 + " + k) * 12, (" + ano0 + " + k) * 12 + 11, 'admin', (" + ano0 + " + k) || '-01-02 08:00:00'"
        " FROM a;"
        "WITH RECURSIVE m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 12 * " + anos + " - 1)"
        " INSERT INTO ContaPeriodosMeses (IdPeriodo, Ano, Mes)"
        " SELECT p.IdPeriodo, p.Inicio / 12, m.k % 12 + 1 FROM m JOIN ContaPeriodos p"
        " ON p.Inicio = (" + ano0 + " + m.k / 12) * 12;"
        // Entries in date order over the years: half of them of type DIA.
        "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < " + n + " - 1)"
        " INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea, IdUsuarioCreaKey,"
        " FechaCrea)"
        " SELECT " + base + " + i, CASE WHEN i % 10 < 5 THEN 'dia' WHEN i % 10 < 7 THEN 'ing'"
        " WHEN i % 10 < 9 THEN 'egr' ELSE 'inv' END,"
        " date('" + ano0 + "-01-01', '+' || (i * " + dias + " / " + n + ") || ' days'),"
        " 'Partida generada ' || i, u.u, u.u,"
        " date('" + ano0 + "-01-01', '+' || (i * " + dias + " / " + n + ") || ' days') || ' 08:00:00'"
        " FROM g JOIN (SELECT 0 AS k, '" + QByteArray(kUsuarioDeLista) + "' AS u UNION ALL SELECT 1, 'admin' UNION ALL"
        " SELECT 2, 'contador') u ON u.k = CASE WHEN i % 10 = 0 THEN 0 WHEN i % 10 < 6 THEN 1 ELSE 2 END;"
        "COMMIT;";
    if (!ejecutar(db, preparar, "entries")) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    for (int a = 0; a < kAnos; ++a) {
        const QByteArray ano = QByteArray::number(primerAno + a);
        const QByteArray delAno = " d.Fecha >= '" + ano + "-01-01' AND d.Fecha < '" + QByteArray::number(primerAno + a + 1)
                                  + "-01-01' AND d.IdDiario >= " + base;
        const QByteArray sqlText =
            "BEGIN IMMEDIATE;"
            // Ten lines: five amounts from one account to another.
            "INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, IdSucursalKey, IdCentroCostoKey, IdSeccionKey, Debe,"
            " Haber)"
            " SELECT g.IdDiario, g.IdCuenta, CASE WHEN a.Sucursal = 'S' THEN m.s END,"
            " CASE WHEN a.CentroCosto = 'S' THEN m.c END, CASE WHEN a.Seccion = 'S' THEN m.x END, g.Debe, g.Haber"
            " FROM (SELECT d.IdDiario, k.k,"
            "   CASE k.k WHEN 0 THEN '" + QByteArray(kCuentaConcurrida) + "'"
            "     WHEN 1 THEN " + cualquiera("17", "3") +
            "     WHEN 2 THEN CASE WHEN " + i + " % 1000 = 0 THEN '" + kCuentaTranquila + "' ELSE "
            + cualquiera("13", "5") + " END"
            "     WHEN 3 THEN " + cualquiera("7", "1") + " WHEN 4 THEN " + cualquiera("5", "2")
            + " ELSE " + cualquiera("29", "11 + k.k") + " END AS IdCuenta,"
            "   CASE k.k WHEN 0 THEN " + monto("7919", "500000") + " WHEN 1 THEN " + monto("104729", "200000")
            + " WHEN 2 THEN " + monto("15485863", "90000") + " WHEN 3 THEN " + monto("32452843", "70000")
            + " WHEN 4 THEN " + monto("49979687", "30000") + " ELSE 0 END AS Debe,"
            "   CASE k.k WHEN 5 THEN " + monto("7919", "500000") + " WHEN 6 THEN " + monto("104729", "200000")
            + " WHEN 7 THEN " + monto("15485863", "90000") + " WHEN 8 THEN " + monto("32452843", "70000")
            + " WHEN 9 THEN " + monto("49979687", "30000") + " ELSE 0 END AS Haber"
            "   FROM ContaDiario d, temp.gk k WHERE" + delAno + ") g"
            " JOIN temp.ga a ON a.IdCuenta = g.IdCuenta"
            " JOIN temp.gm m ON m.n = (g.IdDiario * 7 + g.k) % (SELECT count(*) FROM temp.gm)"
            " ORDER BY g.IdDiario, g.k;"
            // Posting: the printed numbers per type in date order.
            "CREATE TEMP TABLE gn AS SELECT d.IdDiario, row_number() OVER (PARTITION BY d.IdTipoPartidaKey"
            " ORDER BY d.Fecha, d.IdDiario) AS Numero FROM ContaDiario d WHERE" + delAno + ";"
            "UPDATE ContaDiario SET Estado = 'C', Numero = gn.Numero, IdUsuarioActualiza = 'admin',"
            " FechaActualiza = ContaDiario.Fecha || ' 17:00:00' FROM temp.gn WHERE gn.IdDiario = ContaDiario.IdDiario;"
            "DROP TABLE temp.gn;"
            "COMMIT;";
        if (!ejecutar(db, sqlText, "posted entries")) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        std::fprintf(stderr, "large company: %s posted\n", ano.constData());
    }
    const QByteArray cerrar =
        "BEGIN IMMEDIATE;"
        "UPDATE ContaPeriodosMeses SET Estado = 'C', IdUsuarioModifica = 'contador',"
        " FechaModifica = date(Ano || '-' || substr('0' || Mes, -2) || '-01', '+1 month', '+4 days') || ' 17:30:00'"
        " WHERE Ano BETWEEN " + ano0 + " AND " + ano0 + " + " + anos + " - 1;"
        "INSERT INTO ContaPeriodosLog (IdTabla, Fecha, Accion, IdUsuario)"
        " SELECT IdTabla, FechaModifica, 'C', 'contador' FROM ContaPeriodosMeses"
        " WHERE Ano BETWEEN " + ano0 + " AND " + ano0 + " + " + anos + " - 1;"
        "UPDATE Correlativos SET Ultimo = max(Ultimo, " + base + " + " + n + " - 1) WHERE TipoKey = 'pacon';"
        "DROP TABLE temp.ga; DROP TABLE temp.gc; DROP TABLE temp.gm; DROP TABLE temp.gk;"
        "COMMIT;"
        // The statistics a company's own handles keep current as they close.
        "PRAGMA analysis_limit = 1000; ANALYZE;";
    if (!ejecutar(db, cerrar, "closed months")) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

// Every entry balanced, the kept totals and balances equal to a full recount
// of the posted lines.
inline bool comprobar(sqlite3* db)
{
    const qlonglong descuadradas = entero(db, "SELECT count(*) FROM (SELECT IdDiario FROM ContaDiarioLineas"
                                              " GROUP BY IdDiario HAVING sum(Debe) <> sum(Haber))");
    QStringList distintos;
    try {
        distintos = companydb::saldosDistintosDelRecuento(db);
    } catch (const companydb::Error& e) {
        distintos << e.message();
    }
    if (descuadradas == 0 && distintos.isEmpty())
        return true;
    std::fprintf(stderr, "large company: %lld unbalanced entries\n%s\n", descuadradas,
                 qPrintable(distintos.join(QLatin1Char('\n'))));
    return false;
}

} // namespace detail

// Every posted line of the company.
inline qlonglong lineasContabilizadas(sqlite3* db)
{
    return detail::entero(db, "SELECT count(*) FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
                              " WHERE d.Estado = 'C'");
}

// The company of about `lineas` posted lines (entries of kLineasPorPartida
// lines) over the kAnos years before last year, from the cache or made now
// (minutes for five million lines).
inline std::optional<EmpresaGrande> empresaGrande(qlonglong lineas)
{
    const qlonglong partidas = std::max<qlonglong>(1, lineas / kLineasPorPartida);
    EmpresaGrande e;
    e.primerAno = QDate::currentDate().year() - 1 - kAnos;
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
    e.path = QStringLiteral("%1/empresa-%2-g%3-e%4-%5.orvanta")
                 .arg(carpeta)
                 .arg(partidas * kLineasPorPartida)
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

    // A company of an older schema is brought up to date as a user's file is,
    // by opening it: minutes of generating saved, and the upgrade timed.
    for (int esquema = int(companydb::migrations().size()) - 1; esquema > 0; --esquema) {
        const QString viejo = QStringLiteral("%1/empresa-%2-g%3-e%4-%5.orvanta")
                                  .arg(carpeta)
                                  .arg(partidas * kLineasPorPartida)
                                  .arg(detail::kVersion)
                                  .arg(esquema)
                                  .arg(e.primerAno);
        if (!QFile::exists(viejo) || !QFile::copy(viejo, nuevo))
            continue;
        QFile::setPermissions(nuevo, QFile::ReadOwner | QFile::WriteOwner);
        try {
            companydb::Options options = fastOptions();
            int mostrado = -10;
            options.migrationProgress = [&mostrado](int percent) {
                if (percent >= mostrado + 10 || percent == 100) {
                    mostrado = percent;
                    std::fprintf(stderr, "large company: upgrading %d%%\n", percent);
                }
            };
            companydb::Database::open(nuevo, options).reset();
        } catch (const companydb::Error& error) {
            std::fprintf(stderr, "large company: upgrade: %s\n", error.what());
            return std::nullopt;
        }
        const double segundos = reloj.elapsed() / 1000.0;
        sqlite3* db = nullptr;
        const bool bien = sqlite3_open_v2(nuevo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
            && detail::comprobar(db);
        sqlite3_close(db);
        if (!bien || !QFile::rename(nuevo, e.path))
            return std::nullopt;
        std::fprintf(stderr, "large company upgraded from schema %d in %.1f s (copy included): %s\n", esquema,
                     segundos, qPrintable(e.path));
        return e;
    }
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
