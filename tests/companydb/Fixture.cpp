/*
 * Builds shared scaffolding for the company database tests. The demo company file is created
 * lazily, once per test program. Each fixture copies that file into its own temporary directory
 * and opens a Database on the copy. The helpers then read procedure results by column name and
 * collect refusal messages. Others go straight to SQLite through the database handle for scalar
 * queries, raw execution and the monthly-balance recount. field is the common path: column and
 * login read through it, so a missing column or row fails the current test instead of crashing.
 */
#include "Fixture.h"

#include <sqlite3.h>

#include <QFile>

namespace companydb::test {

Options fastOptions()
{
    Options options;
    options.busyTimeoutMs = 5000;
    // The tiny ops and memory limits keep each password hash cheap, so building the demo company
    // and logging in stay fast across many tests.
    options.passwordOpsLimit = 1;
    options.passwordMemLimit = 8192;
    return options;
}

QString demoTemplate()
{
    // Function-local statics: the directory is built before the path and outlives it, and the
    // lambda runs only on the first call, so every test shares one built template.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("demo.orvanta"));
        createDemoCompany(file, fastOptions());
        return file;
    }();
    return path;
}

void CompanyDbTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("empresa.orvanta"));
    // Each test works on its own copy, so its writes never reach the shared template; the ASSERT
    // ends SetUp if the copy fails.
    ASSERT_TRUE(QFile::copy(demoTemplate(), path_));
    // Sets owner read and write on the copy, whatever permissions the copy carried, so the
    // Database can open it for writing.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    db_ = Database::open(path_, fastOptions());
}

QVariant field(const Result& result, int row, const QString& column)
{
    const qsizetype index = result.columns.indexOf(column);
    EXPECT_GE(index, 0) << "no column " << column.toStdString() << " in "
                        << result.columns.join(QLatin1Char(',')).toStdString();
    EXPECT_LT(row, result.rows.size()) << "no row " << row;
    // Both problems are reported with EXPECT, then a null QVariant is returned so the caller keeps
    // running instead of indexing out of range.
    if (index < 0 || row >= result.rows.size())
        return {};
    return result.rows[row][index];
}

QString quoted(const QString& value)
{
    QString text = value;
    // Doubles each single quote, then wraps the text: O'Brien becomes 'O''Brien'.
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString login(Database& db, const QString& user, const QString& password)
{
    // Every value is passed through quoted, so a quote inside a password cannot end the literal;
    // an empty Error on the first row means the login was accepted.
    const Result r = db.execute(QStringLiteral("Exec juvGetUsuarios @Opcion='03', @IdUsuario=") + quoted(user)
                                + QStringLiteral(", @Contrasena=") + quoted(password)
                                + QStringLiteral(", @Modulo='QJ'"));
    return field(r, 0, QStringLiteral("Error")).toString();
}

QString refusal(Database& db, const QString& statement)
{
    try {
        db.execute(statement);
    } catch (const Error& e) {
        EXPECT_FALSE(e.message().isEmpty()) << statement.toStdString();
        return e.message();
    }
    // Reached only when no Error was thrown: the statement ran, so the test fails and an empty
    // message is returned.
    ADD_FAILURE() << "accepted: " << statement.toStdString();
    return {};
}

qlonglong scalar(Database& db, const QString& sqlText)
{
    const QByteArray text = sqlText.toUtf8();
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db.handle(), text.constData(), -1, &s, nullptr), SQLITE_OK) << text.constData();
    // Only the first column of the first row is read; no row, or a statement that failed to
    // prepare, gives -1.
    const qlonglong value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return value;
}

qlonglong saldosMesFueraDelRecuento(Database& db)
{
    // The month number is year*12 + month - 1, so 2040-08-03 counts as 2040*12 + 7; only entries
    // whose Estado is 'C' are recounted.
    const QLatin1String recuento(
        "SELECT l.IdCuenta, CAST(substr(d.Fecha, 1, 4) AS INTEGER) * 12 + CAST(substr(d.Fecha, 6, 2) AS INTEGER) - 1,"
        " sum(l.Debe), sum(l.Haber) FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
        " WHERE d.Estado = 'C' GROUP BY 1, 2");
    const QLatin1String guardados("SELECT IdCuenta, Mes, Debe, Haber FROM ContaSaldosMes");
    // Counts the symmetric difference, recount minus kept plus kept minus recount, so zero means
    // both sides hold exactly the same rows.
    return scalar(db, QLatin1String("SELECT count(*) FROM (SELECT * FROM (") + recuento + QLatin1String(" EXCEPT ")
                          + guardados + QLatin1String(") UNION ALL SELECT * FROM (") + guardados
                          + QLatin1String(" EXCEPT ") + recuento + QLatin1String("))"));
}

RawOutcome execRaw(Database& db, const QString& sqlText)
{
    char* message = nullptr;
    RawOutcome outcome;
    outcome.code = sqlite3_exec(db.handle(), sqlText.toUtf8().constData(), nullptr, nullptr, &message);
    // sqlite3_exec leaves the message null on success; the fallback keeps fromUtf8 off a null
    // pointer, and sqlite3_free accepts null.
    outcome.message = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    return outcome;
}

void exec(Database& db, const QString& sqlText)
{
    const RawOutcome outcome = execRaw(db, sqlText);
    // ASSERT only returns from this helper; the calling test keeps running after a failure.
    ASSERT_EQ(outcome.code, SQLITE_OK) << sqlText.toStdString() << ": " << outcome.message.toStdString();
}

QStringList column(const Result& result, const QString& name)
{
    QStringList values;
    for (int i = 0; i < result.rows.size(); ++i)
        values << field(result, i, name).toString();
    return values;
}

qlonglong lastInSeries(Database& db, const QString& series)
{
    sqlite3_stmt* st = nullptr;
    // The series name is lowered before matching TipoKey; a series with no row gives 0.
    sqlite3_prepare_v2(db.handle(), "SELECT Ultimo FROM Correlativos WHERE TipoKey = lower(?1)", -1, &st, nullptr);
    const QByteArray key = series.toUtf8();
    sqlite3_bind_text(st, 1, key.constData(), -1, SQLITE_TRANSIENT);
    const qlonglong last = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return last;
}

} // namespace companydb::test
