/*
 * Checks the shell's shared helpers one case table at a time. These cover numeric and date text,
 * the workstation profile file, list membership, null replacement, the key filters that rewrite or
 * cancel a typed character code, and the message and statement dialogs. A ScriptedDialogs object
 * living in the test records every dialog, so nothing appears on screen. Profile cases write into
 * a QTemporaryDir that is removed when the test ends. MostrarQuery reads the global IdUsuario,
 * which its test clears again before returning.
 */
#include "shell/Funciones.h"

#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::ScriptedDialogs;

// Thousands commas and blanks are dropped, then the longest leading number is read. So "1.2.3"
// gives 1.2, and "1e3" gives 1 because no exponent is read. Text without a leading number, empty
// text and a null QVariant all give 0.
TEST(ValorNumerico, ReadsTheLeadingNumberWithoutThousandsSeparators)
{
    struct Case {
        QVariant value;
        double expected;
    };
    const Case cases[] = {
        {QStringLiteral("1,234.50"), 1234.5},
        {QStringLiteral("1,234.56"), 1234.56},
        {QStringLiteral("12abc"), 12},
        {QStringLiteral("abc"), 0},
        {QStringLiteral(""), 0},
        {QVariant(), 0},
        {QStringLiteral(" 1 234 "), 1234},
        {QStringLiteral("1.2.3"), 1.2},
        {QStringLiteral("-5"), -5},
        {QStringLiteral("-1,500.25"), -1500.25},
        {QStringLiteral(".5"), 0.5},
        {QStringLiteral("0.1"), 0.1},
        {QStringLiteral("1e3"), 1},
        {QStringLiteral("9,999,999,999.99"), 9999999999.99},
        {QVariant(42), 42},
        {QVariant(2.75), 2.75},
    };
    // EXPECT_EQ compares doubles exactly, so "1,234.56" must yield the very double the literal
    // 1234.56 does; numeric QVariants pass through unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(ValorNumerico(c.value), c.expected) << c.value.toString().toStdString();
}

// A missing file reads as 0. So does any value that, once trimmed, is not a plain whole number
// from 0 to 10000. The 401-digit case overflows every integer type and still gives 0, not a
// wrapped value.
TEST(NumeroConexiones, OnlyAWholeNumberFromZeroToTenThousandCounts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("Kelda.ini"));
    EXPECT_EQ(NumeroConexiones(ini), 0) << "no file";
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("3"), 3},
        {QStringLiteral(" 7 "), 7},
        {QStringLiteral("0"), 0},
        {QStringLiteral("10000"), 10000},
        {QStringLiteral("10001"), 0},
        {QStringLiteral("2147483648"), 0},
        {QStringLiteral("1") + QString(400, QLatin1Char('0')), 0},
        {QStringLiteral("-1"), 0},
        {QStringLiteral("-2147483649"), 0},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("3abc"), 0},
        {QStringLiteral("3.5"), 0},
        {QStringLiteral("1e3"), 0},
        {QString(), 0},
    };
    // Every case rewrites the same key, so each read sees only that case's value; the message is
    // cut to 20 characters to keep the long case readable.
    for (const auto& [value, expected] : cases) {
        ASSERT_TRUE(EscribirINI(ini, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), value));
        EXPECT_EQ(NumeroConexiones(ini), expected) << value.left(20).toStdString();
    }
}

// The first two characters are the day, the next two after one separator the month, the last four
// the year. A date that does not exist gives empty text, such as 29/02/2023 in a non-leap year. So
// do a zero day or month, letters and a two-digit year.
TEST(FechaSQL, TurnsDayMonthYearIntoEnglishAbbreviation)
{
    const std::pair<const char*, const char*> cases[] = {
        {"05/03/2025", "05-MAR-2025"},
        {"31/02/2025", ""},
        {"00/13/2025", ""},
        {"01/01/2024", "01-JAN-2024"},
        {"29/02/2024", "29-FEB-2024"},
        {"29/02/2023", ""},
        {"31/12/1999", "31-DEC-1999"},
        {"15-08-2025", "15-AUG-2025"}, // read by position: any separator
        {"00/01/2025", ""},
        {"05/00/2025", ""},
        {"ab/03/2025", ""},
        {"05/03/25", ""},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FechaSQL(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

// The workstation's date text: day and month with two digits whatever the
// system locale, and read back by FechaSQL as the same day.
TEST(FechaCorta, GivesDayMonthYearThatFechaSQLReadsAsTheSameDay)
{
    struct Case {
        QDate fecha;
        const char* corta;
        const char* sql;
    };
    const Case cases[] = {
        {QDate(2040, 7, 1), "01/07/2040", "01-JUL-2040"},
        {QDate(2024, 2, 29), "29/02/2024", "29-FEB-2024"},
        {QDate(1999, 12, 31), "31/12/1999", "31-DEC-1999"},
        {QDate(), "", ""},
    };
    // Each date is checked twice: its short text, and that text passed through FechaSQL, where an
    // invalid QDate stays empty at both steps.
    for (const Case& c : cases) {
        EXPECT_EQ(FechaCorta(c.fecha), QString::fromLatin1(c.corta)) << c.corta;
        EXPECT_EQ(FechaSQL(FechaCorta(c.fecha)), QString::fromLatin1(c.sql)) << c.corta;
    }
}

// The list is split on commas with no trimming and no case folding, so " B" matches only where the
// list holds the blank. An empty list, or an empty item between or after commas, counts as one
// empty item. "A" never matches inside "AB".
TEST(ExisteEnLista, MatchesWholeItemsExactly)
{
    struct Case {
        const char* list;
        const char* value;
        bool expected;
    };
    const Case cases[] = {
        {"A,B,C", "C", true},   {"A,B,C", "b", false}, {"A,B", "B", true},   {"A,B", " B", false},
        {"A, B", " B", true},   {"", "", true},        {"", "A", false},     {"A,,B", "", true},
        {"AB,C", "A", false},   {"A,B,", "", true},    {"A", "A", true},     {"ZC00,ZM00", "ZM00", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExisteEnLista(QString::fromLatin1(c.list), QString::fromLatin1(c.value)), c.expected)
            << "[" << c.list << "] [" << c.value << "]";
}

TEST(SiNulo, ReplacesOnlyNull)
{
    EXPECT_EQ(SiNulo(QVariant(), QStringLiteral("x")), QVariant(QStringLiteral("x")));
    EXPECT_EQ(SiNulo(QVariant::fromValue(nullptr), 7), QVariant(7));
    EXPECT_EQ(SiNulo(QStringLiteral(""), QStringLiteral("x")), QVariant(QStringLiteral("")));
    EXPECT_EQ(SiNulo(0, 5), QVariant(0));
    // A null QString wrapped in a QVariant is not a null QVariant, so the default is not taken.
    EXPECT_EQ(SiNulo(QString(), QStringLiteral("x")).toString(), QString()) << "a null text is still a text";
}

// Each filter takes the code by reference and either leaves it, rewrites it, or sets it to 0 to
// cancel the key. SoloEnteros keeps only digits and 8; '/' and ':' sit just outside '0'..'9'. The
// case filters change ASCII letters and the pair 241 and 209. '{' and '@', just past each end of
// the letters, stay unchanged.
TEST(KeyFilters, FollowTheTableOfCodes)
{
    using Filter = void (*)(int&);
    struct Case {
        const char* name;
        Filter filter;
        int in;
        int out;
    };
    const Case cases[] = {
        {"SoloNumeros", SoloNumeros, '0', '0'},   {"SoloNumeros", SoloNumeros, '9', '9'},
        {"SoloNumeros", SoloNumeros, '.', '.'},   {"SoloNumeros", SoloNumeros, 8, 8},
        {"SoloNumeros", SoloNumeros, 27, 27},     {"SoloNumeros", SoloNumeros, 13, 13},
        {"SoloNumeros", SoloNumeros, '-', 0},     {"SoloNumeros", SoloNumeros, 'a', 0},
        {"SoloNumeros", SoloNumeros, ',', 0},     {"SoloNumeros", SoloNumeros, 241, 0},
        {"SoloEnteros", SoloEnteros, '5', '5'},   {"SoloEnteros", SoloEnteros, 8, 8},
        {"SoloEnteros", SoloEnteros, '.', 0},     {"SoloEnteros", SoloEnteros, 13, 0},
        {"SoloEnteros", SoloEnteros, 27, 0},      {"SoloEnteros", SoloEnteros, '/', 0},
        {"SoloEnteros", SoloEnteros, ':', 0},     {"Mayusculas", Mayusculas, 'a', 'A'},
        {"Mayusculas", Mayusculas, 'z', 'Z'},     {"Mayusculas", Mayusculas, 241, 209},
        {"Mayusculas", Mayusculas, 'A', 'A'},     {"Mayusculas", Mayusculas, 233, 233},
        {"Mayusculas", Mayusculas, '1', '1'},     {"Mayusculas", Mayusculas, '{', '{'},
        {"Minusculas", Minusculas, 'A', 'a'},     {"Minusculas", Minusculas, 'Z', 'z'},
        {"Minusculas", Minusculas, 209, 241},     {"Minusculas", Minusculas, 201, 201},
        {"Minusculas", Minusculas, 'a', 'a'},     {"Minusculas", Minusculas, '@', '@'},
    };
    for (const Case& c : cases) {
        int code = c.in;
        c.filter(code);
        EXPECT_EQ(code, c.out) << c.name << "(" << c.in << ")";
    }
}

// The point is refused only when the text so far already holds one; other keys, backspace
// included, pass unchanged.
TEST(KeyFilters, UnSoloPuntoRefusesASecondPoint)
{
    struct Case {
        const char* text;
        int in;
        int out;
    };
    const Case cases[] = {{"12", '.', '.'}, {"1.2", '.', 0}, {"1.2", '3', '3'}, {"", '.', '.'}, {".", 8, 8}};
    for (const Case& c : cases) {
        int code = c.in;
        UnSoloPunto(QString::fromLatin1(c.text), code);
        EXPECT_EQ(code, c.out) << c.text << " + " << c.in;
    }
}

// Both helpers use the information icon, so only the title tells an error from an info message.
TEST(Messages, ShowInformationIconOkButtonAndTitle)
{
    ScriptedDialogs dialogs;
    MsgError(QStringLiteral("Ingrese codigo de usuario"));
    MsgInfo(QStringLiteral("Listo"));
    const auto shown = dialogs.messages();
    ASSERT_EQ(shown.size(), 2u);
    const auto& error = shown[0];
    EXPECT_EQ(error.text, QStringLiteral("Ingrese codigo de usuario"));
    EXPECT_EQ(error.title, QStringLiteral("Error"));
    EXPECT_EQ(error.icon, Icon::Information);
    EXPECT_EQ(error.buttons, Buttons::Ok);
    EXPECT_EQ(shown[1].title, QStringLiteral("Info"));
    EXPECT_EQ(shown[1].icon, Icon::Information);
}

// The input box opens only for the two user codes listed as shown, compared exactly, so another
// case or a trailing blank hides it. It carries the statement as default text, and the answer
// queued by answerInput is discarded.
TEST(MostrarQuery, ShowsTheStatementOnlyToTheTwoDeveloperUsers)
{
    const QString statement = QStringLiteral("Exec juvRepKardex @Opcion='01'");
    struct Case {
        const char* user;
        bool shown;
    };
    const Case cases[] = {{"tezoqa", true}, {"yop", true}, {"TEZOQA", false}, {"yop ", false}, {"admin", false}, {"", false}};
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.answerInput(QStringLiteral("typed text is ignored"));
        IdUsuario = QString::fromLatin1(c.user);
        MostrarQuery(statement);
        ASSERT_EQ(dialogs.shown().size(), c.shown ? 1u : 0u) << c.user;
        if (c.shown) {
            EXPECT_EQ(dialogs.shown()[0].kind, platform::ui::Shown::Kind::Input);
            EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Query"));
            EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Query"));
            EXPECT_EQ(dialogs.shown()[0].defaultText, statement);
        }
    }
    // IdUsuario is global; clearing it keeps a later test from running as the last user set here.
    IdUsuario.clear();
}

// LeerINI gives the default when the file does not exist, and section and key names match in any
// case. A written CR LF becomes two blanks, so the value stays on one line.
TEST(ProfileProcedures, WriteOneLineAndReadItBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Kelda.ini"));
    EXPECT_EQ(LeerINI(file, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("0")),
              QStringLiteral("0"));
    ASSERT_TRUE(EscribirINI(file, QStringLiteral("CONEXION1"), QStringLiteral("NOMBRE"),
                            QStringLiteral("Linea uno\r\nLinea dos")));
    EXPECT_EQ(LeerINI(file, QStringLiteral("conexion1"), QStringLiteral("nombre"), QString()),
              QStringLiteral("Linea uno  Linea dos"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Exactly two line feeds show the value's line break did not start a new line in the file.
    EXPECT_EQ(f.readAll().count('\n'), 2) << "section line and one key line";

    QString error;
    // A directory path cannot be written as a file, so the call fails and fills the error text.
    EXPECT_FALSE(EscribirINI(dir.path(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"), &error));
    EXPECT_FALSE(error.isEmpty());
}
