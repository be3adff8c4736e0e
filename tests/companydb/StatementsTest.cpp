// Every statement text the shell sends, exactly as it sends it (blanks and
// letter case), to a fresh demo company, with the columns the shell reads.
#include "Fixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace companydb;
using namespace companydb::test;

namespace {

// One row of the table: a statement exactly as the shell sends it, the columns the shell reads
// from its answer, and optional checks on the row count and on values in the first row.
struct StatementCase {
    const char* area;
    const char* text;
    // Whether these are checked as membership only, or as the whole list in order, depends on
    // exactColumns.
    std::vector<const char*> columns; // read by the shell: each must be in the answer
    bool exactColumns;                // the answer has exactly these columns, in this order
    // Any negative value skips the row-count check. Only -1 is used here.
    int rows;                         // -1: any number
    // Each value is compared with the first row's field turned to text. An expected "" compares
    // equal to an empty text and also to a Null, because both give an empty QString. The
    // Null-versus-empty distinction is tested separately near the end of this file.
    std::vector<std::pair<const char*, const char*>> firstRow; // column -> value as text
};

// gtest finds this by argument lookup, so a failing case is reported by its statement text instead
// of a dump of the struct's bytes.
void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.text; }

// Each case gets its own CompanyDbTest fixture, so statements that write, such as LastLogin or a
// password change, do not affect the other cases.
class ShellStatements : public CompanyDbTest, public ::testing::WithParamInterface<StatementCase> {};

TEST_P(ShellStatements, AnswerWithTheColumnsTheShellReads)
{
    const StatementCase& c = GetParam();
    // The text is passed unchanged, so blanks, quoting and keyword case reach the statement
    // handling exactly as the shell produces them.
    const Result result = run(QString::fromUtf8(c.text));
    QStringList expected;
    for (const char* column : c.columns)
        expected << QString::fromLatin1(column);
    if (c.exactColumns) {
        // QStringList equality checks both the names and their order. For an empty expected list,
        // it also requires that the answer has no columns.
        EXPECT_EQ(result.columns, expected) << c.text;
    } else {
        for (const QString& column : expected)
            EXPECT_TRUE(result.columns.contains(column)) << c.text << ": no column " << column.toStdString();
    }
    // Cases with rows set to -1 skip this check.
    if (c.rows >= 0) {
        EXPECT_EQ(result.rows.size(), c.rows) << c.text;
    }
    // Every case here that lists firstRow values also expects at least one row, so row 0 exists
    // when it is read.
    for (const auto& [column, value] : c.firstRow)
        EXPECT_EQ(field(result, 0, QString::fromLatin1(column)).toString(), QString::fromUtf8(value))
            << c.text << " column " << column;
    // Every row must have one value per column, because field() looks values up by column name
    // against the same list.
    for (const QVariantList& row : result.rows)
        EXPECT_EQ(row.size(), result.columns.size());
}

// Each entry becomes one test case, named by its statement text through PrintTo. Some statements
// appear twice with only the keyword's letter case changed, so spelling must not change the
// answer. The two user searches 'ORDÓÑEZ' and 'ordonez' show that letter case is folded but
// accents are kept: the first finds "María José Ordóñez" and the second finds nobody. Entries with
// no columns, exactColumns set and zero rows require an answer with no columns at all, as the
// updates and juvSetMenu give.
INSTANTIATE_TEST_SUITE_P(
    Table, ShellStatements,
    ::testing::Values(
        // Module procedures
        StatementCase{"modulo", "Exec juvPermisos @USUARIO='admin', @IDMENU='ZC00', @Especial=''", {"ERROR"}, true, 1,
                      {{"ERROR", "1"}}},
        StatementCase{"modulo", "Exec juvPermisos @USUARIO='contador', @IDMENU='ZO01', @Especial=''", {"ERROR"}, true,
                      1, {{"ERROR", "0"}}},
        StatementCase{"modulo", "Exec juvPermisos @USUARIO='contador', @IDMENU='ZM00', @Especial=''", {"ERROR"}, true,
                      1, {{"ERROR", "1"}}},
        StatementCase{"modulo", "Exec juvPermisos @USUARIO='auxiliar', @IDMENU='ZZZ', @Especial=''", {"ERROR"}, true, 1,
                      {{"ERROR", "1"}}},
        StatementCase{"modulo", "Exec juvPermisos @USUARIO='admin', @IDMENU='COS', @Especial=''", {"ERROR"}, true, 1,
                      {{"ERROR", "1"}}},
        // The values follow the demo's last number: checked where series are tested.
        StatementCase{"modulo", "exec juvGetCorrelativo @TIPO='PACON'", {"CORRELATIVO"}, true, 1, {}},
        StatementCase{"modulo", "Exec juvGetCorrelativo @TIPO='PACON'", {"CORRELATIVO"}, true, 1, {}},
        StatementCase{"modulo", "SELECT GETDATE() AS FECHA", {"FECHA"}, true, 1, {}},
        StatementCase{"modulo", "Select Valor From Parametros Where Parametro='MonedaLocal'", {"Valor"}, true, 1,
                      {{"Valor", "GTQ"}}},
        StatementCase{"modulo", "Select Valor From Parametros Where Parametro='NoExiste'", {"Valor"}, true, 0, {}},
        StatementCase{"test", "SELECT ISNULL(NULL,'x') AS A", {"A"}, true, 1, {{"A", "x"}}},
        // Login
        StatementCase{"login",
                      "Exec juvGetUsuarios @Opcion='03', @IdUsuario='admin', @Contrasena='admin', @Modulo='QJ'",
                      {"Error", "Usuario", "ResetPassword"}, true, 1,
                      {{"Error", ""}, {"Usuario", "Administrador del Sistema"}, {"ResetPassword", "0"}}},
        StatementCase{"login",
                      "Exec juvGetUsuarios @Opcion='03', @IdUsuario='auxiliar', @Contrasena='cambiame', @Modulo='QJ'",
                      {"Error", "Usuario", "ResetPassword"}, true, 1,
                      {{"Error", ""}, {"Usuario", "Julián Pérez Castañeda"}, {"ResetPassword", "1"}}},
        StatementCase{"login antiguo",
                      "Exec juvGetUsuarios @Opcion='03', @IdUsuario='contador', @Contrasena='debe-haber', "
                      "@Modulo='Principal'",
                      {"Error", "Usuario", "ResetPassword"}, true, 1, {{"Error", ""}, {"Usuario", "María José Ordóñez"}}},
        StatementCase{"login",
                      "Exec juvGetUsuarios @Opcion='03', @IdUsuario='admin', @Contrasena='mala', @Modulo='QJ'",
                      {"Error", "Usuario", "ResetPassword"}, true, 1,
                      {{"Error", "Usuario o contraseña incorrectos."}}},
        StatementCase{"consulta de usuarios", "Exec juvGetUsuarios @Opcion='D', @Consulta=''", {"IdUsuario", "Nombre"}, true,
                      3, {{"IdUsuario", "admin"}}},
        StatementCase{"consulta de usuarios", "Exec juvGetUsuarios @Opcion='D', @Consulta='ORDÓÑEZ'",
                      {"IdUsuario", "Nombre"}, true, 1, {{"IdUsuario", "contador"}, {"Nombre", "María José Ordóñez"}}},
        StatementCase{"consulta de usuarios", "Exec juvGetUsuarios @Opcion='D', @Consulta='ordonez'",
                      {"IdUsuario", "Nombre"}, true, 0, {}},
        StatementCase{"consulta de usuarios", "Exec juvGetUsuarios @Opcion='D', @Consulta='AUX'", {"IdUsuario", "Nombre"},
                      true, 1, {{"IdUsuario", "auxiliar"}}},
        // Session load and version check
        StatementCase{"sesion", "SELECT * FROM SYSDATA",
                      {"NOMCORP", "LOGO_INDEX", "ContaLargoCuentas", "ContaFormatoCuentas", "fMode", "IdCliente",
                       "LOGO", "QJVER"},
                      false, 1,
                      {{"NOMCORP", "Distribuidora La Ceiba, S.A."},
                       {"LOGO_INDEX", "3"},
                       {"ContaLargoCuentas", "9"},
                       {"ContaFormatoCuentas", "#-#-##-##-###"},
                       {"IdCliente", "0"},
                       {"QJVER", "1.0.0.370"}}},
        StatementCase{"sesion", "SELECT QJVER FROM SYSDATA", {"QJVER"}, true, 1, {{"QJVER", "1.0.0.370"}}},
        StatementCase{"sesion", "Update Usuarios Set LastLogin=GetDate() Where IdUsuario='admin'", {}, true, 0, {}},
        StatementCase{"sesion", "Exec juvGetVersion @IdModulo='QJ', @Version='1.0.0.370'", {"Error", "Timer"}, true, 1,
                      {{"Error", ""}, {"Timer", "300000"}}},
        StatementCase{"sesion", "Exec juvGetVersion @IdModulo='QJ', @Version='1.0.0.300'", {"Error", "Timer"}, true, 1,
                      {{"Error",
                        "La versión 1.0.0.300 de Orvanta Conta ya no está autorizada. Instale la versión 1.0.0.370."}}},
        // Menu
        StatementCase{"menu", "Exec juvGetMenu @Opcion = 'A', @IdModulo = 'QJ'", {"IdMenu", "Nombre"}, true, 5,
                      {{"IdMenu", "ZC"}, {"Nombre", "Catálogos"}}},
        StatementCase{"menu", "Exec juvGetMenu @Opcion = 'B', @IdPadre = 'ZC', @IdUsuario='admin', @IdModulo = 'QJ'",
                      {"IdTabla", "IdMenu", "Nombre"}, true, 4, {{"IdMenu", "ZC00"}, {"Nombre", "Catálogo de Cuentas"}}},
        StatementCase{"menu", "Exec juvGetMenu @Opcion = 'B', @IdPadre = 'ZA', @IdUsuario='contador', @IdModulo = 'QJ'",
                      {"IdTabla", "IdMenu", "Nombre"}, true, 1, {{"IdMenu", "ZC04"}}},
        StatementCase{"menu", "Exec juvGetMenu @Opcion = 'B', @IdPadre = 'FV', @IdUsuario='admin', @IdModulo = 'QJ'",
                      {"IdTabla", "IdMenu", "Nombre"}, true, 0, {}},
        StatementCase{"menu", "Exec juvGetMenu @Opcion = 'C', @Consulta = 'LIBRO', @IdModulo = 'QJ'",
                      {"IdTabla", "IdMenu", "Nombre"}, true, 3, {{"IdMenu", "ZO00"}, {"Nombre", "Libro de Ventas"}}},
        StatementCase{"menu", "Exec juvGetMenu @Opcion = 'C', @Consulta = 'zr1', @IdModulo = 'QJ'",
                      {"IdTabla", "IdMenu", "Nombre"}, true, 1, {{"IdMenu", "ZR10"}}},
        StatementCase{"menu", "Exec juvSetMenu @Opcion='A', @IdUsuario='admin', @IdTabla=1", {}, true, 0, {}},
        StatementCase{"menu", "Exec juvSetMenu @Opcion='B', @IdTabla=1", {}, true, 0, {}},
        // Password change
        StatementCase{"clave", "Exec juvSetUsuarios @IDUSUARIO='admin', @CLAVE='admin', @NUEVA='nueva', @OPCION='02'",
                      {"ERROR"}, true, 1, {{"ERROR", "1"}}},
        StatementCase{"clave", "Exec juvSetUsuarios @IDUSUARIO='admin', @CLAVE='mala', @NUEVA='nueva', @OPCION='02'",
                      {"ERROR"}, true, 1, {{"ERROR", "0"}}}));

// The call is bracketed by two clock reads, each widened by one second. The answer must then be
// local wall-clock time written as text, not a QDateTime value.
TEST_F(CompanyDbTest, ServerTimeIsLocalTimeAsIsoText)
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QVariant value = field(run(QStringLiteral("SELECT GETDATE() AS FECHA")), 0, QStringLiteral("FECHA"));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    // An ASSERT is used so the test stops here: the pattern match and parse below only make sense
    // on text.
    ASSERT_EQ(value.typeId(), QMetaType::QString);
    const QString text = value.toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(text).hasMatch())
        << text.toStdString();
    // The parse uses the same layout the pattern just accepted. A local time that does not exist
    // would give an invalid QDateTime and fail the comparisons below.
    const QDateTime read = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The answer has whole seconds, so the milliseconds of "before" are dropped first. For
    // example, a "before" of 10:00:04.700 becomes 10:00:04, and an answer of 10:00:04 still
    // passes.
    EXPECT_GE(read, before.addMSecs(-before.time().msec()));
    EXPECT_LE(read, after);
}

TEST_F(CompanyDbTest, LastLoginIsRecordedForTheUserWhateverTheCaseOfItsCode)
{
    // The user code is written as 'ADMIN ', in upper case with a trailing blank, so the match must
    // fold letter case and ignore trailing blanks.
    run(QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario='ADMIN '"));
    // The table is read straight through SQLite rather than through run(), so the check sees the
    // stored values and not a translated answer.
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db().handle(), "SELECT IdUsuario, LastLogin FROM Usuarios ORDER BY IdUsuarioKey", -1,
                                 &s, nullptr),
              SQLITE_OK);
    int set = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        // The stored IdUsuario keeps its lower-case spelling, so the admin row is found by an
        // exact byte comparison.
        const bool isAdmin = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "admin") == 0;
        // Each row must have a LastLogin exactly when it is the admin row.
        EXPECT_EQ(sqlite3_column_type(s, 1) != SQLITE_NULL, isAdmin);
        set += sqlite3_column_type(s, 1) != SQLITE_NULL;
    }
    sqlite3_finalize(s);
    // Exactly one row changed: the folded match neither missed admin nor reached another user.
    EXPECT_EQ(set, 1);
}

TEST_F(CompanyDbTest, APlainUpdateJoiningAnotherTableIsRefusedAndChangesNoUser)
{
    // Counts users with a LastLogin. A fresh company has none, so any accepted update among the
    // three below would raise the count.
    const auto users = [this] {
        return scalar(db(), QStringLiteral("SELECT count(*) FROM Usuarios WHERE LastLogin IS NOT NULL"));
    };
    ASSERT_EQ(users(), 0);
    // The three statements reach data beyond the updated row in different ways: a FROM naming
    // another table, a FROM naming the same table, and a subquery. Each must be refused with a
    // message mentioning FROM.
    for (const char* text : {"Update Usuarios Set LastLogin='1999-01-01' FROM Parametros Where Parametro='MonedaLocal'",
                             "Update Usuarios Set LastLogin='1999-01-01' from Usuarios Where IdUsuario='admin'",
                             "Update Usuarios Set LastLogin=(Select Max(Valor) From Parametros) Where IdUsuario='admin'"}) {
        // Adds the current statement to any failure reported in this pass of the loop.
        SCOPED_TRACE(text);
        EXPECT_TRUE(refusal(db(), QString::fromUtf8(text)).contains(QStringLiteral("FROM")));
        EXPECT_EQ(users(), 0);
    }
}

TEST_F(CompanyDbTest, ParameterNamesMatchWithoutRegardToCase)
{
    // 'monedalocal  ', with lower case and trailing blanks, still finds the MonedaLocal parameter.
    EXPECT_EQ(field(run(QStringLiteral("Select Valor From Parametros Where Parametro='monedalocal  '")), 0,
                    QStringLiteral("Valor")),
              QVariant(QStringLiteral("GTQ")));
    // The column keeps the name the table gives it, as SQL Server answers.
    EXPECT_EQ(field(run(QStringLiteral("select valor from parametros where parametro='MONEDALOCAL'")), 0,
                    QStringLiteral("Valor")),
              QVariant(QStringLiteral("GTQ")));
}

// The answer must keep Null as an invalid QVariant, give integer columns as LongLong and give text
// columns as QString.
TEST_F(CompanyDbTest, AnswersKeepNullApartAndGiveNumbersAsWholeNumbers)
{
    const Result sysdata = run(QStringLiteral("SELECT * FROM SYSDATA"));
    EXPECT_FALSE(field(sysdata, 0, QStringLiteral("LOGO")).isValid()) << "LOGO is Null";
    EXPECT_EQ(field(sysdata, 0, QStringLiteral("LOGO_INDEX")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(field(sysdata, 0, QStringLiteral("NOMCORP")).typeId(), QMetaType::QString);
    // ISNULL('','x') must give '' and not 'x', because empty text is not Null. 1.5 must stay a
    // double and not be cut to a whole number.
    const Result r = run(QStringLiteral("SELECT ISNULL('','x') AS A, ISNULL(NULL,NULL) AS B, 1.5 AS C"));
    EXPECT_EQ(field(r, 0, QStringLiteral("A")), QVariant(QString()));
    // The equality above does not by itself tell an empty text from Null, so validity is checked
    // separately.
    EXPECT_TRUE(field(r, 0, QStringLiteral("A")).isValid()) << "an empty text is not Null";
    EXPECT_FALSE(field(r, 0, QStringLiteral("B")).isValid());
    EXPECT_EQ(field(r, 0, QStringLiteral("C")), QVariant(1.5));
}

} // namespace
