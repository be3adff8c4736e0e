// Journal entries in a file written by an older program: numbers, rules and
// kept totals come through its migration.
#include "DiarioFixture.h"

#include "companydb/Migrations.h"

#include <QTemporaryDir>
#include <sqlite3.h>

#include <limits>
#include <memory>
#include <vector>

using namespace companydb;
using namespace companydb::test;

namespace {

// A file as the program left it at migration 5, with a chart of three
// accounts, the type "DIA" and `datos`; then opened as this program opens it.
std::unique_ptr<Database> archivoEnMigracion5(const QTemporaryDir& dir, const QString& datos)
{
    // The file lives in the temporary directory and goes away with it.
    const QString file = dir.filePath(QStringLiteral("antigua.orvanta"));
    sqlite3* raw = nullptr;
    // Raw SQLite rather than Database::open, so the file can be stopped at an older migration and
    // filled the way an older program would fill it.
    EXPECT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
    // Foreign keys are a per-connection setting; turning them on makes the script's inserts obey
    // the keys as they are written.
    EXPECT_EQ(sqlite3_exec(raw, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr), SQLITE_OK);
    migrate(raw, 5);
    // One account type, a summary account '1000' with two journal accounts under it, and the type
    // 'DIA' under the key 'dia'. The caller's data comes after them, so it can refer to all of
    // these.
    const QString script =
        QStringLiteral("INSERT INTO ContaTiposCuentas VALUES (1, 'Activo');"
                       "INSERT INTO ContaCuentas (IdCuenta, Cuenta, CuentaKey, IdTipoCuenta, IdCuentaPadre, Suma, Diario,"
                       " Presupuesto, Sucursal, CentroCosto, Seccion, IdUsuarioCrea, FechaCrea) VALUES"
                       " ('1000', 'Activo', 'activo', 1, NULL, 'S', 'N', 'N', 'N', 'N', 'N', 'admin', '2020-01-01 08:00:00'),"
                       " ('1001', 'Caja', 'caja', 1, '1000', 'N', 'S', 'N', 'N', 'N', 'N', 'admin', '2020-01-01 08:00:00'),"
                       " ('1002', 'Banco', 'banco', 1, '1000', 'N', 'S', 'N', 'N', 'N', 'N', 'admin', '2020-01-01 08:00:00');"
                       "INSERT INTO ContaTiposPartidas (IdTipoPartidaKey, IdTipoPartida, TipoPartida, IdUsuarioCrea, FechaCrea)"
                       " VALUES ('dia', 'DIA', 'Diario', 'admin', '2020-01-01 08:00:00');")
        + datos;
    char* message = nullptr;
    // On failure the SQLite message is printed next to the code; sqlite3_free accepts a null
    // pointer when there is no message.
    EXPECT_EQ(sqlite3_exec(raw, script.toUtf8().constData(), nullptr, nullptr, &message), SQLITE_OK) << message;
    sqlite3_free(message);
    // The raw connection is closed before Database::open takes the same file through this
    // program's way of opening it. The tests then check what that opening did to the older data.
    sqlite3_close(raw);
    return Database::open(file, fastOptions());
}

} // namespace

// A file as the program left it before drafts could wait for their date: its
// entries and lines come through with their numbers, and the rules of the
// journal (keys, posted entries that never change) still hold.
TEST(DiarioMigracion, EntriesAndLinesKeepTheirNumbersAndRules)
{
    QTemporaryDir dir;
    // Both entries and their lines go in as drafts, and entry 4 is marked posted only at the end.
    // The line ids 11, 12 and 35 are given explicitly so the test can check that they are kept.
    const std::unique_ptr<Database> db = archivoEnMigracion5(
        dir,
        QStringLiteral(
            "INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea, IdUsuarioCreaKey,"
            " FechaCrea) VALUES (4, 'dia', '2020-03-01', 'Contabilizada', 'admin', 'admin', '2020-03-01 08:00:00'),"
            " (7, 'dia', '2020-03-02', 'Borrador', 'admin', 'admin', '2020-03-02 08:00:00');"
            "INSERT INTO ContaDiarioLineas (IdTabla, IdDiario, IdCuenta, Debe, Haber) VALUES"
            " (11, 4, '1001', 1500000, 0), (12, 4, '1002', 0, 1500000), (35, 7, '1001', 70000, 0);"
            "UPDATE ContaDiario SET Estado = 'C', Numero = 1, IdUsuarioActualiza = 'admin',"
            " FechaActualiza = '2020-03-01 09:00:00' WHERE IdDiario = 4;"));
    ASSERT_TRUE(db);
    // Returns the first column of the first row as text, or an empty string when the query yields
    // no row.
    const auto texto = [&db](const char* sqlText) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db->handle(), sqlText, -1, &st, nullptr), SQLITE_OK) << sqlText;
        const QString value = sqlite3_step(st) == SQLITE_ROW
            ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
            : QString();
        sqlite3_finalize(st);
        return value;
    };
    // Amounts are in ten-thousandths: 1500000 is 150.00, and 70000 is 7.00.
    EXPECT_EQ(texto("SELECT group_concat(IdTabla || ':' || IdDiario || ':' || Debe || ':' || Haber, ' ')"
                    " FROM (SELECT * FROM ContaDiarioLineas ORDER BY IdTabla)"),
              QStringLiteral("11:4:1500000:0 12:4:0:1500000 35:7:70000:0"));
    // Entry 4 keeps its posted state and number 1. Entry 7 comes out as a draft, 'P', with no
    // number, which IFNULL prints as '-'.
    EXPECT_EQ(texto("SELECT group_concat(IdDiario || ':' || Estado || ':' || Fecha || ':' || IFNULL(Numero, '-'), ' ')"
                    " FROM (SELECT * FROM ContaDiario ORDER BY IdDiario)"),
              QStringLiteral("4:C:2020-03-01:1 7:P:2020-03-02:-"));
    // A line for a missing entry and the deletion of an entry that still has lines are refused by
    // the foreign keys. Any change to posted entry 4 is refused by a trigger. Clearing the date of
    // draft 7 is accepted, because drafts may wait without a date.
    const struct {
        const char* sqlText;
        int code;
    } reglas[] = {
        {"INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber) VALUES (99, '1001', 1, 0)",
         SQLITE_CONSTRAINT_FOREIGNKEY},
        {"DELETE FROM ContaDiario WHERE IdDiario = 7", SQLITE_CONSTRAINT_FOREIGNKEY},
        {"UPDATE ContaDiarioLineas SET Debe = 2 WHERE IdTabla = 11", SQLITE_CONSTRAINT_TRIGGER},
        {"UPDATE ContaDiario SET Detalle = 'otro' WHERE IdDiario = 4", SQLITE_CONSTRAINT_TRIGGER},
        {"UPDATE ContaDiario SET Fecha = NULL WHERE IdDiario = 7", SQLITE_OK},
    };
    for (const auto& regla : reglas)
        EXPECT_EQ(execRaw(*db, QString::fromUtf8(regla.sqlText)).code, regla.code) << regla.sqlText;
    // sqlite_temp_schema lists the temporary objects on this connection; none may be left behind.
    EXPECT_EQ(texto("SELECT count(*) FROM sqlite_temp_schema"), QStringLiteral("0"));
    const Result balances = db->execute(QStringLiteral("Exec juvGetContaCuentas @Opcion='08'"));
    // Only posted entry 4 counts: 150 on Caja, -150 on Banco, and 0 on their summary account.
    // Draft 7's 7.00 is left out.
    EXPECT_EQ(column(balances, QStringLiteral("Saldo")), (QStringList{"0", "150", "-150"}));
}

// A file as the program left it before the company kept its posted totals:
// they start from a recount of its posted lines (drafts aside, later dates
// included), and the entries posted afterwards add to them.
struct PartidaAntigua {
    int id;
    const char* fecha;
    bool contabilizada;
    qlonglong monto; // from cash to the bank, in ten-thousandths
};

struct ArchivoAntiguo {
    const char* nombre;
    std::vector<PartidaAntigua> partidas;
    // The debit and credit totals the company is expected to keep right after the migration.
    Totales totales;
};

void PrintTo(const ArchivoAntiguo& c, std::ostream* os) { *os << c.nombre; }

class DiarioMigracionTotales : public ::testing::TestWithParam<ArchivoAntiguo> {};

TEST_P(DiarioMigracionTotales, StartFromARecountOfThePostedLines)
{
    const ArchivoAntiguo& c = GetParam();
    QString datos;
    for (const PartidaAntigua& p : c.partidas) {
        // Each entry is balanced: monto as a debit on '1001' and the same monto as a credit on
        // '1002'.
        datos += QStringLiteral("INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea,"
                                " IdUsuarioCreaKey, FechaCrea) VALUES (%1, 'dia', '%2', 'Prueba', 'admin', 'admin',"
                                " '2020-01-01 08:00:00');"
                                "INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber) VALUES"
                                " (%1, '1001', %3, 0), (%1, '1002', 0, %3);")
                     .arg(p.id)
                     .arg(QLatin1String(p.fecha))
                     .arg(p.monto);
        // A posted entry is given its own id as its number.
        if (p.contabilizada)
            datos += QStringLiteral("UPDATE ContaDiario SET Estado = 'C', Numero = %1, IdUsuarioActualiza = 'admin',"
                                    " FechaActualiza = '2020-01-01 09:00:00' WHERE IdDiario = %1;")
                         .arg(p.id);
    }
    // Every file also has a draft, 7.00 a side, posted after the migration.
    datos += QStringLiteral("INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea,"
                            " IdUsuarioCreaKey, FechaCrea) VALUES (7, 'dia', '2020-03-02', 'Borrador', 'admin', 'admin',"
                            " '2020-03-02 08:00:00');"
                            "INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber) VALUES"
                            " (7, '1001', 70000, 0), (7, '1002', 0, 70000);");
    QTemporaryDir dir;
    const std::unique_ptr<Database> db = archivoEnMigracion5(dir, datos);
    ASSERT_TRUE(db);
    // The company keeps its totals in exactly one row.
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM ContaDiarioTotales"), 1);
    // Example: in the second case the posted amounts 1,500,000 + 250,000 + 12,345,678,900 make
    // 12,347,428,900. Draft 6 is left out, and the 2099 entry is counted.
    EXPECT_EQ(guardados(*db), c.totales);
    constexpr qlonglong tope = std::numeric_limits<qlonglong>::max();
    // A recount of the capped file would overflow SQLite's integer sum(), so the recount is
    // compared only below the cap.
    if (c.totales.first < tope) {
        EXPECT_EQ(guardados(*db), recontados(*db));
    }

    // Draft 7 is posted by a plain UPDATE, not by a procedure. The kept totals must still grow by
    // its 70000 on each side.
    exec(*db, "UPDATE ContaDiario SET Estado = 'C', Numero = 99, IdUsuarioActualiza = 'admin',"
              " FechaActualiza = '2020-03-02 09:00:00' WHERE IdDiario = 7");
    // A total already at the cap stays there instead of wrapping around.
    const auto mas = [](qlonglong total) { return total < tope ? total + 70000 : tope; };
    EXPECT_EQ(guardados(*db), Totales(mas(c.totales.first), mas(c.totales.second)));
}

// In the last case 9e18 + 9e18 passes 9,223,372,036,854,775,807, so both totals stop at that
// value.
INSTANTIATE_TEST_SUITE_P(
    Table, DiarioMigracionTotales,
    ::testing::Values(
        ArchivoAntiguo{"SinPartidasContabilizadas", {}, {0, 0}},
        ArchivoAntiguo{"ContabilizadasBorradoresYFechasPosteriores",
                       {{4, "2020-03-01", true, 1'500'000}, {5, "2099-06-30", true, 250'000},
                        {6, "2020-03-05", false, 9'990'000}, {8, "2020-04-01", true, 12'345'678'900}},
                       {12'347'428'900, 12'347'428'900}},
        // Written past today's limits (the older program had none): beyond the
        // integer range the totals stop at the largest integer.
        ArchivoAntiguo{"MasAllaDelRangoEntero",
                       {{4, "2020-03-01", true, 9'000'000'000'000'000'000}, {5, "2020-03-02", true, 9'000'000'000'000'000'000}},
                       {std::numeric_limits<qlonglong>::max(), std::numeric_limits<qlonglong>::max()}}));
