// The full path of a statement (text -> reader -> procedure -> recordset through
// Connection, the handle cached behind it) beside the same query run directly on
// SQLite, for a one-row answer and for a 5,000-row answer.
#include "BenchDemo.h"
#include "companydb/CompanyDb.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

using platform::db::Connection;
using platform::db::Recordset;

namespace {

// addUsers fills Usuarios up to this count, and the large query with an empty filter returns all
// of them.
constexpr int kLargeRows = 5000;

// Both globals are set in main before any benchmark runs: the connection string for the Connection
// path, the raw file path for direct SQLite handles.
QString gConnectionString;
std::string gPath;

const char* const kSmallStatement = "Exec juvPermisos @USUARIO='admin', @IDMENU='ZO01', @Especial=''";
// ?1 is the user key and ?2 the menu key, both lowercase, which is why the direct run binds "zo01"
// where the statement says 'ZO01'. It answers one row with ERROR 1 for an administrator or a user
// holding that menu's permission.
const char* const kSmallDirect =
    "SELECT CASE WHEN u.Administrador = 1 OR ?2 = 'zzz' OR EXISTS (SELECT 1 FROM UsuariosPermisos p"
    " WHERE p.IdUsuarioKey = u.IdUsuarioKey AND p.IdMenuKey = ?2) THEN 1 ELSE 0 END AS ERROR"
    " FROM Usuarios u WHERE u.IdUsuarioKey = ?1 AND u.Activo = 1";

const char* const kLargeStatement = "Exec juvGetUsuarios @Opcion='D', @Consulta=''";
// With ?1 bound to the empty string, SQLite's instr returns 1 on every row, so every user comes
// back, ordered by key.
const char* const kLargeDirect =
    "SELECT IdUsuario, Nombre FROM Usuarios"
    " WHERE instr(IdUsuarioKey, ?1) > 0 OR instr(NombreKey, ?1) > 0 ORDER BY IdUsuarioKey";

void fail(const char* what, sqlite3* db)
{
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

// Adds users until the company has kLargeRows of them.
void addUsers(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail("open", db);
    // The count and the inserts share one transaction and one commit.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Usuarios", -1, &count, nullptr);
    sqlite3_step(count);
    const int existing = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO Usuarios (IdUsuarioKey, IdUsuario, Nombre, NombreKey) VALUES (?1, ?1, ?2, ?3)",
                           -1, &insert, nullptr) != SQLITE_OK)
        fail("prepare insert", db);
    // Starting from the users already there, so the demo's own users plus the new ones add up to
    // kLargeRows; if the demo already has that many, nothing is added. With i = 42 the code is
    // "u100042".
    for (int i = existing; i < kLargeRows; ++i) {
        const QByteArray code = "u" + QByteArray::number(100000 + i);
        const QByteArray name = "Usuario de prueba " + QByteArray::number(i);
        const QByteArray nameKey = name.toLower();
        sqlite3_bind_text(insert, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, nameKey.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE)
            fail("insert", db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Declared ahead so fullPath can wrap the whole timing loop in one try.
void fullPathRuns(benchmark::State& state, const QString& text);

// As the forms use it: open, one statement, read every field, close.
void fullPath(benchmark::State& state, const char* statement)
{
    const QString text = QString::fromUtf8(statement);
    // A failing statement marks this benchmark as errored instead of ending the process, and the
    // other benchmarks still run.
    try {
        fullPathRuns(state, text);
    } catch (const platform::db::DbError& e) {
        state.SkipWithError(e.what());
    }
}

void fullPathRuns(benchmark::State& state, const QString& text)
{
    for (auto _ : state) {
        Connection c;
        c.open(gConnectionString);
        Recordset rs = c.execute(text);
        qsizetype chars = 0;
        for (; !rs.eof(); rs.moveNext()) {
            for (int i = 0; i < rs.fieldCount(); ++i)
                chars += rs.field(i).toString().size();
        }
        benchmark::DoNotOptimize(chars);
        state.counters["rows"] = rs.recordCount();
        c.close();
    }
}

// The same query on an open SQLite handle, prepared once (as the embedded
// database keeps its statements): bound, run and every field read into the
// same Qt values.
void direct(benchmark::State& state, const char* sql, const char* first, const char* second)
{
    // The handle and the prepared statement are made outside the loop, so only binding, stepping
    // and reading are timed.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(gPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail("open", db);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        fail("prepare", db);
    for (auto _ : state) {
        // Resetting rewinds the statement for a new run; the parameters are bound again each time,
        // with SQLITE_STATIC because they are string literals.
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, first, -1, SQLITE_STATIC);
        // Null for the large query, which has only ?1.
        if (second)
            sqlite3_bind_text(s, 2, second, -1, SQLITE_STATIC);
        QList<QVariantList> rows;
        qsizetype chars = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            QVariantList row;
            // Integers become qlonglong; any other column type is read as UTF-8 text.
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                if (sqlite3_column_type(s, i) == SQLITE_INTEGER)
                    row.append(qlonglong(sqlite3_column_int64(s, i)));
                else
                    row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                                 sqlite3_column_bytes(s, i)));
                chars += row.last().toString().size();
            }
            // The rows are kept for the whole run, so building the result is part of the measured
            // cost.
            rows.append(std::move(row));
        }
        benchmark::DoNotOptimize(chars);
        state.counters["rows"] = static_cast<double>(rows.size());
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// Opening and closing alone: the cached handle makes it cheap.
void BM_OpenClose(benchmark::State& state)
{
    for (auto _ : state) {
        Connection c;
        c.open(gConnectionString);
        benchmark::DoNotOptimize(c.isOpen());
        c.close();
    }
}

void BM_Small_FullPath(benchmark::State& state) { fullPath(state, kSmallStatement); }
// The direct twin gets the lowercase keys of the statement's user and menu.
void BM_Small_DirectSqlite(benchmark::State& state) { direct(state, kSmallDirect, "admin", "zo01"); }
void BM_Large_FullPath(benchmark::State& state) { fullPath(state, kLargeStatement); }
void BM_Large_DirectSqlite(benchmark::State& state) { direct(state, kLargeDirect, "", nullptr); }

BENCHMARK(BM_OpenClose)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Small_FullPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Small_DirectSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Large_FullPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Large_DirectSqlite)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // OO_Tabular prints the counters, such as rows, as columns.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions the mean stands for the benchmark.
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            // An iteration run's time is stored until a mean for that name arrives. Once the name
            // is in means, later iteration runs no longer overwrite it: with three repetitions,
            // the third run's time is replaced by the mean.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean")
                perIteration[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !means.count(name))
                perIteration[name] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean")
                means.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Function name to adjusted real time per iteration, in that benchmark's own unit. Each ratio
    // pairs benchmarks set to the same unit (microseconds for Small, milliseconds for Large), so
    // the unit cancels.
    std::map<std::string, double> perIteration;
    std::set<std::string> means;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    const std::optional<QString> demo = bench::demoCompany(dir, "bench.db");
    if (!demo)
        return 1;
    const QString& path = *demo;
    gPath = path.toStdString();
    // Users are added before any Connection opens the file, so every timed run sees the full
    // table.
    addUsers(gPath);
    // Data Source carries the company file's path.
    gConnectionString = QStringLiteral("Provider=SQLOLEDB.1;Password=x;Persist Security Info=True;User ID=juv;"
                                       "Initial Catalog=OrvantaOne;Data Source=")
        + path + QStringLiteral(";Network Library=dbmssocn");

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Skips a pair when either time is missing or the direct time is not positive. For example,
    // 120 µs full against 40 µs direct prints 3.00 x direct SQLite.
    const auto ratio = [&](const char* full, const char* direct) {
        const auto f = reporter.perIteration.find(full);
        const auto d = reporter.perIteration.find(direct);
        if (f == reporter.perIteration.end() || d == reporter.perIteration.end() || d->second <= 0)
            return;
        std::printf("%-40s %8.2f x direct SQLite\n", full, f->second / d->second);
    };
    ratio("BM_Small_FullPath", "BM_Small_DirectSqlite");
    ratio("BM_Large_FullPath", "BM_Large_DirectSqlite");
    // Runs after every Connection has closed and the ratios are printed, just before exit.
    platform::db::releaseCachedHandles();
    return 0;
}
