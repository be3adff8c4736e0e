/*
 * Tests three helpers for statement text. textValue doubles single quotes so a value fits inside a
 * '...' literal. numberValue turns typed text or a double into plain decimal text and throws a
 * DbError for anything else. maskPasswords replaces the values of password parameters with *** so
 * a statement can be logged.
 */
#include "platform/db/Error.h"
#include "platform/db/Statements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::db::DbError;
using platform::db::maskPasswords;
using platform::db::numberValue;
using platform::db::textValue;

TEST(TextValue, DoublesEverySingleQuote)
{
    // Only single quotes change. "'" becomes "''", double quotes pass as they are, and an empty
    // input gives an empty result.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ana"), QStringLiteral("ana")},
        {QStringLiteral("O'Brien"), QStringLiteral("O''Brien")},
        {QStringLiteral("'"), QStringLiteral("''")},
        {QStringLiteral("x' OR '1'='1"), QStringLiteral("x'' OR ''1''=''1")},
        {QStringLiteral("''"), QStringLiteral("''''")},
        {QStringLiteral("Año \"doble\""), QStringLiteral("Año \"doble\"")},
        {QString(), QString()},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(textValue(typed), expected) << typed.toStdString();
}

// Surrounding spaces are trimmed and trailing zeros dropped: " 12 " gives "12" and "-0.50" gives
// "-0.5". A double comes out in full digits, so 1e15 is written as sixteen digits with no
// exponent.
TEST(NumberValue, GivesShortestTextWithAPoint)
{
    const std::pair<QString, QString> texts[] = {
        {QStringLiteral("1234567.89"), QStringLiteral("1234567.89")},
        {QStringLiteral(" 12 "), QStringLiteral("12")},
        {QStringLiteral("-0.50"), QStringLiteral("-0.5")},
        {QStringLiteral("0"), QStringLiteral("0")},
    };
    for (const auto& [typed, expected] : texts)
        EXPECT_EQ(numberValue(typed), expected) << typed.toStdString();
    EXPECT_EQ(numberValue(1234567.89), QStringLiteral("1234567.89"));
    EXPECT_EQ(numberValue(1e15), QStringLiteral("1000000000000000"));
    EXPECT_EQ(numberValue(0.1), QStringLiteral("0.1"));
}

TEST(NumberValue, RefusesEmptyAndNonNumericValuesWithAClearMessage)
{
    // Refused inputs include blank text, thousands separators, exponent notation, "nan" and
    // numbers followed by more SQL.
    const QString refused[] = {
        QString(), QStringLiteral("   "), QStringLiteral("abc"), QStringLiteral("12abc"),
        QStringLiteral("1,234.50"), QStringLiteral("1e5"), QStringLiteral("nan"),
        QStringLiteral("0; DELETE FROM Usuarios"), QStringLiteral("1 OR 1=1"),
    };
    for (const QString& typed : refused) {
        try {
            const QString text = numberValue(typed);
            ADD_FAILURE() << typed.toStdString() << " accepted as " << text.toStdString();
        } catch (const DbError& e) {
            EXPECT_FALSE(e.message().isEmpty());
            // For non-blank input the message must quote the trimmed text. Blank input only needs
            // some message.
            if (!typed.trimmed().isEmpty()) {
                EXPECT_TRUE(e.message().contains(typed.trimmed())) << e.what();
            }
        }
    }
    // A NaN or infinite double is refused like the non-numeric texts.
    EXPECT_THROW(numberValue(std::numeric_limits<double>::quiet_NaN()), DbError);
    EXPECT_THROW(numberValue(std::numeric_limits<double>::infinity()), DbError);
}

TEST(MaskPasswords, HidesThePasswordParametersOnly)
{
    // The parameters hidden here are Contrasena, CLAVE, NUEVA, contraseña, Password and PwdNueva,
    // with the case ignored. A quoted value keeps its quotes around ***, even with a doubled quote
    // inside it. An unquoted value becomes a bare ***. @NuevoCosto is left alone.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Exec juvGetUsuarios @Opcion='03', @IdUsuario='ana', @Contrasena='se''creta', @Modulo='QJ'"),
         QStringLiteral("Exec juvGetUsuarios @Opcion='03', @IdUsuario='ana', @Contrasena='***', @Modulo='QJ'")},
        {QStringLiteral("Exec juvSetUsuarios @IDUSUARIO='ana', @CLAVE='vieja', @NUEVA='nueva', @OPCION='02'"),
         QStringLiteral("Exec juvSetUsuarios @IDUSUARIO='ana', @CLAVE='***', @NUEVA='***', @OPCION='02'")},
        {QStringLiteral("exec p @contraseña = 'x', @Password=1234, @PwdNueva='y'"),
         QStringLiteral("exec p @contraseña = '***', @Password=***, @PwdNueva='***'")},
        // A parameter name inside a quoted value is text, not a parameter.
        {QStringLiteral("Exec juvGetConsultas @Consulta='@Clave=''x''', @NuevoCosto=5"),
         QStringLiteral("Exec juvGetConsultas @Consulta='@Clave=''x''', @NuevoCosto=5")},
        // An unclosed value is hidden to the end.
        {QStringLiteral("Exec p @Clave='abc, @Otro=1"), QStringLiteral("Exec p @Clave='***'")},
        {QStringLiteral("SELECT GETDATE() AS FECHA"), QStringLiteral("SELECT GETDATE() AS FECHA")},
    };
    for (const auto& [sent, logged] : cases)
        EXPECT_EQ(maskPasswords(sent), logged) << sent.toStdString();
}
