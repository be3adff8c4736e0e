// The statement reader: the forms it accepts and those it refuses.
#include "Fixture.h"

#include "companydb/Reader.h"

#include <gtest/gtest.h>

using namespace companydb;
using namespace companydb::test;
using reader::Value;

namespace {

// "name=T:text" (T text), "name=N:12" (number), "name=NULL".
QStringList describe(const reader::Call& call)
{
    // Builds one entry per parameter in the call's order, so comparing with the expected list also
    // checks the order and the count. The kind picks the tag, so a number and a text with the same
    // spelling do not compare equal.
    QStringList out;
    for (const reader::Parameter& p : call.parameters) {
        // There is no default branch: a value of any other kind adds no entry, and the list then
        // comes out shorter than expected.
        switch (p.value.kind) {
        case Value::Kind::Null:
            out << p.name + QStringLiteral("=NULL");
            break;
        case Value::Kind::Text:
            out << p.name + QStringLiteral("=T:") + p.value.text;
            break;
        case Value::Kind::Number:
            // Numbers keep the text the reader stored. The table expects "+3" to come back as "3",
            // while "-12.50", ".5" and "7." keep their spelling.
            out << p.name + QStringLiteral("=N:") + p.value.text;
            break;
        }
    }
    return out;
}

// One accepted call: the text, the procedure name parseCall should return, and the parameters in
// describe's format.
struct CallCase {
    const char* text;
    const char* procedure;
    // Expected entries in order. The list is empty for a call with no parameters.
    std::vector<const char*> parameters;
};

class ReaderAccepts : public ::testing::TestWithParam<CallCase> {};

TEST_P(ReaderAccepts, ReadsProcedureAndParameters)
{
    const QString text = QString::fromUtf8(GetParam().text);
    // ASSERT ends the case here, so parseCall only runs on text that isCall recognises.
    ASSERT_TRUE(reader::isCall(text));
    const reader::Call call = reader::parseCall(text);
    EXPECT_EQ(call.procedure, QString::fromUtf8(GetParam().procedure));
    QStringList expected;
    for (const char* p : GetParam().parameters)
        expected << QString::fromUtf8(p);
    // Streaming the text names the failing row, because the instantiation gives each row only an
    // index for a name.
    EXPECT_EQ(describe(call), expected) << GetParam().text;
}

// The rows show several rules. The EXEC keyword ignores case. Whitespace may surround '=' and ',',
// and a leading tab is allowed. A doubled quote inside text stands for one quote. Commas, '@' and
// '=' inside quotes stay text. A parameter name keeps its case as written.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderAccepts,
    ::testing::Values(
        CallCase{"Exec juvGetCorrelativo @TIPO='PACON'", "juvGetCorrelativo", {"TIPO=T:PACON"}},
        CallCase{"exec juvGetCorrelativo @TIPO='PACON'", "juvGetCorrelativo", {"TIPO=T:PACON"}},
        CallCase{"EXEC juvGetCorrelativo @TIPO='PACON'", "juvGetCorrelativo", {"TIPO=T:PACON"}},
        CallCase{"eXeC juvGetCorrelativo @tipo='PACON'", "juvGetCorrelativo", {"tipo=T:PACON"}},
        CallCase{"Exec juvGetMenu @Opcion = 'A', @IdModulo = 'QJ'", "juvGetMenu", {"Opcion=T:A", "IdModulo=T:QJ"}},
        CallCase{"Exec juvGetMenu @Opcion='A',@IdModulo='QJ'", "juvGetMenu", {"Opcion=T:A", "IdModulo=T:QJ"}},
        CallCase{"Exec juvGetMenu   @Opcion   =   'A'  ,   @IdModulo='QJ'  ", "juvGetMenu",
                 {"Opcion=T:A", "IdModulo=T:QJ"}},
        CallCase{"  Exec\tjuvGetMenu @Opcion='A' , @IdModulo='QJ'", "juvGetMenu", {"Opcion=T:A", "IdModulo=T:QJ"}},
        CallCase{"Exec juvSetMenu @Opcion='B', @IdTabla=1000000007", "juvSetMenu",
                 {"Opcion=T:B", "IdTabla=N:1000000007"}},
        CallCase{"Exec juvX @A=-12.50, @B=+3, @C=.5, @D=7., @E=0", "juvX",
                 {"A=N:-12.50", "B=N:3", "C=N:.5", "D=N:7.", "E=N:0"}},
        CallCase{"Exec juvX @A=NULL, @B=null, @C = Null", "juvX", {"A=NULL", "B=NULL", "C=NULL"}},
        CallCase{"Exec juvX @A='', @B='o''brien', @C='''', @D=''''''", "juvX",
                 {"A=T:", "B=T:o'brien", "C=T:'", "D=T:''"}},
        CallCase{"Exec juvX @A='a, @B=1', @C='x=y'", "juvX", {"A=T:a, @B=1", "C=T:x=y"}},
        CallCase{"Exec juvX @A='ñandú ÁÉÍ'", "juvX", {"A=T:ñandú ÁÉÍ"}},
        CallCase{"Exec juvX @A='línea\nsiguiente'", "juvX", {"A=T:línea\nsiguiente"}},
        CallCase{"Exec juvSetUsuarios @IDUSUARIO='ana', @CLAVE='a', @NUEVA='b', @OPCION='02'", "juvSetUsuarios",
                 {"IDUSUARIO=T:ana", "CLAVE=T:a", "NUEVA=T:b", "OPCION=T:02"}},
        CallCase{"Exec juvSetContaInventario @FechaInicial='2025-01-01',@FechaFinal='2025-01-31'",
                 "juvSetContaInventario", {"FechaInicial=T:2025-01-01", "FechaFinal=T:2025-01-31"}},
        CallCase{"Exec juvSinParametros", "juvSinParametros", {}},
        CallCase{"Exec juvSinParametros   ", "juvSinParametros", {}}));

// A text that parseCall must refuse, and a fragment that its Error message must contain.
struct RefusedCase {
    const char* text;
    // The check uses contains rather than equality, so the rest of the message may change without
    // breaking the row.
    const char* because; // part of the message
};

class ReaderRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ReaderRefuses, WithAClearMessage)
{
    // Any exception that is not an Error escapes the catch and fails the test. A case passes only
    // with an Error carrying the fragment.
    try {
        reader::parseCall(QString::fromUtf8(GetParam().text));
        // FAIL returns from the test body, so reaching it means parseCall returned normally.
        FAIL() << "accepted: " << GetParam().text;
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().because)))
            << GetParam().text << " -> " << e.message().toStdString();
    }
}

// A quote that is not doubled ends the text early, so what follows is "inesperado". A trailing
// comma, ';', a comment, a schema prefix, parentheses and a second parameter without a comma are
// all refused. A repeated name is caught regardless of case (@A and @a).
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderRefuses,
    ::testing::Values(
        RefusedCase{"Exec", "falta el nombre"}, RefusedCase{"Exec ", "falta el nombre"},
        RefusedCase{"Exec @A=1", "falta el nombre"},
        RefusedCase{"Exec juvX 'a'", "parámetro con nombre"}, RefusedCase{"Exec juvX 12", "parámetro con nombre"},
        RefusedCase{"Exec juvX @A", "se esperaba '='"}, RefusedCase{"Exec juvX @A=", "falta el valor"},
        RefusedCase{"Exec juvX @A=, @B=1", "falta el valor"}, RefusedCase{"Exec juvX @=1", "falta el nombre del parámetro"},
        RefusedCase{"Exec juvX @ A=1", "falta el nombre del parámetro"},
        RefusedCase{"Exec juvX @A='abc", "texto sin cerrar"}, RefusedCase{"Exec juvX @A='o'brien'", "inesperado"},
        RefusedCase{"Exec juvX @A=abc", "valor no válido"}, RefusedCase{"Exec juvX @A=N'abc'", "valor no válido"},
        RefusedCase{"Exec juvX @A=12abc", "número no válido"}, RefusedCase{"Exec juvX @A=1.2.3", "número no válido"},
        RefusedCase{"Exec juvX @A=1e5", "número no válido"}, RefusedCase{"Exec juvX @A=\"x\"", "falta el valor"},
        RefusedCase{"Exec juvX @A=1,", "se esperaba un parámetro"},
        RefusedCase{"Exec juvX @A=1 @B=2", "inesperado"},
        RefusedCase{"Exec juvX @A=1; DROP TABLE Usuarios", "inesperado"},
        RefusedCase{"Exec juvX @A=1;", "inesperado"}, RefusedCase{"Exec juvX @A=1 -- nota", "inesperado"},
        RefusedCase{"Exec juvX @A='x' extra", "inesperado"},
        RefusedCase{"Exec juvX;", "inesperado"}, RefusedCase{"Exec juvX(1)", "inesperado"},
        RefusedCase{"Exec dbo.juvX @A=1", "inesperado"},
        RefusedCase{"Exec juvX @A=1, @a=2", "más de una vez"},
        RefusedCase{"Execute juvX @A=1", "se esperaba EXEC"}, RefusedCase{"SELECT 1", "se esperaba EXEC"}));

// isCall accepts more than parseCall does. A bare "exec" passes here, yet parseCall refuses "Exec"
// for the missing name. The keyword must be a whole word, so Execute and Exec2 are not calls.
TEST(Reader, TellsCallsFromPlainStatements)
{
    EXPECT_TRUE(reader::isCall(u"Exec juvX"));
    EXPECT_TRUE(reader::isCall(u"  EXEC juvX"));
    EXPECT_TRUE(reader::isCall(u"exec"));
    EXPECT_FALSE(reader::isCall(u"Execute juvX"));
    EXPECT_FALSE(reader::isCall(u"Exec2 juvX"));
    EXPECT_FALSE(reader::isCall(u"SELECT * FROM SYSDATA"));
    // Empty text is not a call.
    EXPECT_FALSE(reader::isCall(u""));
}

// One plain statement: the input, the SQL expected after translation, and the values bound to its
// '?' marks, in order.
struct PlainCase {
    const char* text;
    const char* sql;
    std::vector<const char*> values;
};

class PlainTranslation : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainTranslation, BindsQuotedTextAndTranslatesTSqlWords)
{
    const reader::PlainStatement plain = reader::translatePlain(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(plain.sql, QString::fromUtf8(GetParam().sql));
    QStringList values;
    for (const char* v : GetParam().values)
        values << QString::fromUtf8(v);
    // Values are compared as a list, so both the order and the count of bound markers matter.
    EXPECT_EQ(plain.values, values);
}

// Any quoted text becomes a '?' with its value bound, even text that looks like ISNULL(. ISNULL
// becomes IFNULL in any case, while GETDATE is left as written. A comparison on IdUsuario or
// Parametro is moved to the Key column, and its value is bound trimmed and lowercased ('Ana ' ->
// "ana", 'MonedaLocal' -> "monedalocal"). A doubled quote binds as one quote, so the OR text stays
// inside a single value.
INSTANTIATE_TEST_SUITE_P(
    Table, PlainTranslation,
    ::testing::Values(
        PlainCase{"SELECT ISNULL(NULL,'x') AS A", "SELECT IFNULL(NULL,?) AS A", {"x"}},
        PlainCase{"Select IsNull(Min(IdCuenta),'') As Ini, IsNull(Max(IdCuenta),'') As Fin From ContaCuentas",
                  "Select IFNULL(Min(IdCuenta),?) As Ini, IFNULL(Max(IdCuenta),?) As Fin From ContaCuentas",
                  {"", ""}},
        PlainCase{"SELECT 'ISNULL(' AS A", "SELECT ? AS A", {"ISNULL("}},
        PlainCase{"SELECT GETDATE() AS FECHA", "SELECT GETDATE() AS FECHA", {}},
        PlainCase{"Update Usuarios Set LastLogin=GetDate() Where IdUsuario='Ana '",
                  "Update Usuarios Set LastLogin=GetDate() Where IdUsuarioKey=?", {"ana"}},
        PlainCase{"Update Usuarios Set LastLogin=GetDate() Where IdUsuario='x'' OR ''1''=''1'",
                  "Update Usuarios Set LastLogin=GetDate() Where IdUsuarioKey=?", {"x' or '1'='1"}},
        PlainCase{"Select Valor From Parametros Where Parametro = 'MonedaLocal'",
                  "Select Valor From Parametros Where ParametroKey=?", {"monedalocal"}},
        PlainCase{"SELECT * FROM SYSDATA", "SELECT * FROM SYSDATA", {}}));

// The loop mentions Usuarios 1001 times, yet tables must list it once. Tables keep first-mention
// order, so Usuarios comes before Parametros.
TEST(PlainTranslation, ATableNamedManyTimesIsKeptOnce)
{
    // Every word is looked up in the tables kept: one entry per mention made the
    // reader quadratic on a long text.
    QString text = QStringLiteral("Select u.IdUsuario From Usuarios u");
    // Each join gets its own alias, u0 to u999, so every join names Usuarios again under a new
    // name.
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral(" Join Usuarios u%1 On u%1.IdUsuario = u.IdUsuario").arg(i);
    text += QStringLiteral(" Join Parametros On Parametro = 'MonedaLocal'");
    const reader::PlainStatement plain = reader::translatePlain(text);
    EXPECT_EQ(plain.tables, (QStringList{QStringLiteral("Usuarios"), QStringLiteral("Parametros")}));
    // Only the quoted MonedaLocal is bound. The join conditions compare columns and bind nothing.
    EXPECT_EQ(plain.values, QStringList{QStringLiteral("monedalocal")});
}

// The list covers several refusals: empty or blank text and other statement kinds. It also refuses
// a second statement after ';', comments, and tables outside the allowed ones. Parameter markers
// in each SQLite form are refused, as are bracketed and double-quoted names and WITH. An unclosed
// quote, EXEC calls, '||' concatenation and an UPDATE with FROM are refused too.
TEST(PlainTranslation, RefusesWhatIsNotASingleSelectOrUpdateOnThePlainTables)
{
    for (const char* bad : {
             "", "   ", "DROP TABLE Usuarios", "ATTACH DATABASE 'x.db' AS x", "PRAGMA user_version",
             "PRAGMA user_version=7", "DELETE FROM Usuarios", "INSERT INTO Parametros VALUES ('a','b')",
             "SELECT * FROM SYSDATA; DROP TABLE Usuarios", "SELECT * FROM SYSDATA;", "SELECT * FROM SYSDATA -- x",
             "SELECT * FROM SYSDATA /* x */", "SELECT * FROM UsuariosClaves", "SELECT * FROM sqlite_schema",
             "SELECT * FROM Usuarios WHERE IdUsuario=?", "SELECT * FROM Usuarios WHERE IdUsuario=@u",
             "SELECT * FROM Usuarios WHERE IdUsuario=:u", "SELECT * FROM Usuarios WHERE IdUsuario=$u",
             "SELECT [NOMCORP] FROM SYSDATA", "SELECT \"NOMCORP\" FROM SYSDATA",
             "WITH x AS (SELECT 1) SELECT * FROM x", "SELECT 'abc", "VACUUM", "BEGIN TRANSACTION",
             "Exec juvX", "EXECUTE juvX", "REPLACE INTO Parametros VALUES (1)", "SELECT * FROM SYSDATA|| 'x'",
             "Update Usuarios Set LastLogin='1999-01-01' FROM Parametros Where Parametro='MonedaLocal'"}) {
        // Streaming the text names whichever statement was accepted instead of refused.
        EXPECT_THROW(reader::translatePlain(QString::fromUtf8(bad)), Error) << bad;
    }
}

} // namespace
