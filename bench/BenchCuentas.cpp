// The chart of accounts of a large company (about 20,000 accounts in five
// levels): the list's statement through Connection, with and without a
// filter, the balances of every account, and the list form's whole reload
// (statement, grid fill with bold summary rows, column sizing).
#include "BenchDemo.h"
#include "BenchSesion.h"
#include "companydb/CompanyDb.h"
#include "ledger/frmCat_Cuentas.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

QString gConnectionString;

// Prints the failed step with SQLite's message (empty when there is no handle) and exits with
// status 1, so no benchmark runs on a half-built company.
void fail(const char* what, sqlite3* db)
{
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

// Under a new level-2 account 1-9: 99 level-3 and 20 level-4 summary accounts
// each, nine posting accounts under every level-4 one (19,899 accounts).
int growChart(const QString& path)
{
    // Opened read-write without the create flag, so the file that bench::demoCompany made must
    // already exist; any failure ends the process through fail.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail("open", db);
    // One transaction around every insert, so the roughly twenty thousand rows are committed once
    // instead of once per row.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // The name in ?2 is bound once and used twice: as Cuenta and, through lower(), as CuentaKey;
    // every row gets account type 1 and 'N' for the budget, branch, cost-centre and section flags.
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO ContaCuentas (IdCuenta, Cuenta, CuentaKey, IdTipoCuenta, IdCuentaPadre, Suma,"
                           " Diario, Presupuesto, Sucursal, CentroCosto, Seccion, IdUsuarioCrea, FechaCrea)"
                           " VALUES (?1, ?2, lower(?2), 1, ?3, ?4, ?5, 'N', 'N', 'N', 'N', 'bench', '2025-01-01 00:00:00')",
                           -1, &insert, nullptr)
        != SQLITE_OK)
        fail("prepare", db);
    // Summary accounts get Suma 'S' and Diario 'N', posting accounts the reverse. SQLITE_TRANSIENT
    // makes SQLite copy the text, because the QByteArrays are temporaries built at each call; the
    // reset lets the one prepared statement serve every row.
    const auto add = [&](const QByteArray& code, const QByteArray& name, const QByteArray& parent, bool suma) {
        sqlite3_bind_text(insert, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, parent.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, suma ? "S" : "N", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, suma ? "N" : "S", -1, SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE)
            fail("insert", db);
        sqlite3_reset(insert);
    };
    int added = 0;
    // Counting this level-2 root, the loops add 1 + 99 × (1 + 20 × (1 + 9)) = 19,900 rows.
    add("190000000", "Activos de Sucursales", "100000000", true);
    ++added;
    for (int a = 1; a <= 99; ++a) {
        // With a = 7, l3 is "1907" and the level-3 code is "190700000".
        const QByteArray l3 = "19" + QByteArray::number(a).rightJustified(2, '0');
        add(l3 + "00000", "Sucursal " + QByteArray::number(a), "190000000", true);
        ++added;
        for (int b = 1; b <= 20; ++b) {
            // With a = 7 and b = 12, l4 is "190712", so the level-4 code is "190712000" and its
            // posting accounts are "190712001" to "190712009".
            const QByteArray l4 = l3 + QByteArray::number(b).rightJustified(2, '0');
            add(l4 + "000", "Rubro " + QByteArray::number(b) + " de la sucursal " + QByteArray::number(a),
                l3 + "00000", true);
            ++added;
            for (int c = 1; c <= 9; ++c) {
                add(l4 + QByteArray::number(c).rightJustified(3, '0'),
                    "Cuenta " + QByteArray::number(c) + " del rubro " + QByteArray::number(b) + ", sucursal "
                        + QByteArray::number(a),
                    l4 + "000", false);
                ++added;
            }
        }
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM ContaCuentas", -1, &count, nullptr);
    sqlite3_step(count);
    // The total counts the whole table, the demo's own accounts included, so it is larger than the
    // rows added here.
    const int total = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    sqlite3_close(db);
    (void)added;
    return total;
}

// As the form reads it: open, one statement, every field of every row, close.
void runStatement(benchmark::State& state, const QString& text)
{
    // Only the last iteration's count survives; it is reported once, after the loop.
    std::int64_t rows = 0;
    for (auto _ : state) {
        // A new Connection each iteration, so opening and closing are part of the timed work, as
        // they are for the form.
        platform::db::Connection connection;
        connection.open(gConnectionString);
        platform::db::Recordset rs = connection.execute(text);
        // Every field passes through DoNotOptimize, so the reads cannot be optimised away.
        for (; !rs.eof(); rs.moveNext())
            for (int i = 0; i < rs.fieldCount(); ++i)
                benchmark::DoNotOptimize(rs.field(i));
        rows = rs.recordCount();
        connection.close();
    }
    state.counters["rows"] = double(rows);
}

void BM_ListaCompleta(benchmark::State& state)
{
    runStatement(state, QStringLiteral("Exec juvGetContaCuentas @Opcion='01', @Cuenta=''"));
}
BENCHMARK(BM_ListaCompleta)->Unit(benchmark::kMillisecond);

void BM_ListaFiltrada(benchmark::State& state)
{
    // The filter is lowercase, as CuentaKey holds names through lower(); in the grown chart the
    // text appears in the names of branch 42's summary and posting accounts.
    runStatement(state, QStringLiteral("Exec juvGetContaCuentas @Opcion='01', @Cuenta='sucursal 42'"));
}
BENCHMARK(BM_ListaFiltrada)->Unit(benchmark::kMillisecond);

void BM_Saldos(benchmark::State& state)
{
    runStatement(state, QStringLiteral("Exec juvGetContaCuentas @Opcion='08'"));
}
BENCHMARK(BM_Saldos)->Unit(benchmark::kMillisecond);

// The list form's reload: statement, grid fill, bold summary rows, sizing.
void BM_GetCuentasCat(benchmark::State& state)
{
    // One form is reused: every iteration reloads the same grid, and Unload runs only after timing
    // ends.
    frmCat_Cuentas& list = platform::ui::form<frmCat_Cuentas>();
    for (auto _ : state)
        list.GetCuentasCat();
    // Read after the last reload, minus one row of the grid.
    state.counters["rows"] = double(list.vsData->rows() - 1);
    list.Unload();
}
BENCHMARK(BM_GetCuentasCat)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::sinPantalla();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The directory lives until main returns, so the company file outlasts every benchmark.
    QTemporaryDir dir;
    const std::optional<QString> demo = bench::demoCompany(dir, "empresa.sqlite");
    if (!demo)
        return 1;
    const QString& path = *demo;
    // The chart is grown before the session string is made and before any benchmark runs, so every
    // timed run sees the larger chart.
    const int accounts = growChart(path);
    std::fprintf(stderr, "Chart of accounts: %d accounts\n", accounts);

    gConnectionString = bench::sesionDemo(path);
    // Any message recorded during the runs is printed afterwards and turns the exit status into 1.
    platform::ui::ScriptedDialogs dialogs; // a failure shows in its record, not on screen

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const platform::ui::Shown& s : dialogs.messages())
        std::fprintf(stderr, "message: %s\n", qPrintable(s.text));
    return dialogs.messages().empty() ? 0 : 1;
}
