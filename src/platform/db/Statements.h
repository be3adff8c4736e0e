#pragma once

#include <QString>
#include <QStringList>

// The only ways values join statement texts, and the log of what was sent.
namespace platform::db {

// A typed text ready to stand between the statement's own single quotes: every
// quote is doubled, so the text can never end the literal.
QString textValue(const QString& value);

// A number as a statement needs it: shortest round-trip text with a point.
// An empty or non-numeric text, NaN or an infinity throws DbError before
// anything is sent.
QString numberValue(const QString& value);
QString numberValue(double value);
// A number the user typed, sent as typed (only blanks around it dropped) once
// it reads as a number: "012.50" stays "012.50". Refused as numberValue refuses.
QString typedNumberValue(const QString& value);

// The statement with the values of password parameters (@Contrasena, @Clave...,
// @Password..., @Pwd..., @Nueva) replaced by '***'.
QString maskPasswords(const QString& statement);

// Statements sent through any Connection, oldest first, passwords masked. Kept
// in memory only (the most recent ones), for tests.
QStringList statementLog();
void clearStatementLog();

// Called by Connection for every statement it sends.
void logStatement(const QString& statement);

} // namespace platform::db
