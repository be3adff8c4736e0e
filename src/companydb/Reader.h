#pragma once

// The statement reader: turns a statement text, exactly as the client sends it,
// into a procedure call or a translated plain statement, or refuses it.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace companydb::reader {

// A parameter value: a quoted text ('' inside stands for one quote), a bare
// number (sign and decimals allowed, kept as written without a "+") or NULL.
struct Value {
    enum class Kind { Null, Text, Number };
    Kind kind = Kind::Null;
    QString text;
};

struct Parameter {
    QString name; // as written, without "@"
    Value value;
};

// "Exec name @A='x', @B=1": EXEC in any letter case, named parameters in any order.
struct Call {
    QString procedure;
    QList<Parameter> parameters;
};

// True when the statement's first word is EXEC (any letter case).
bool isCall(QStringView statement);

// Reads a procedure call. Throws Error for anything that is not one: a missing
// name, a positional or repeated parameter, a value that is not a quoted text, a
// number or NULL, an unclosed text, text after the call.
Call parseCall(QStringView statement);

// A plain statement translated for SQLite: quoted texts become bound values
// (so a quote typed by a user can never end them), T-SQL words are translated
// (ISNULL( -> IFNULL(), and comparisons of a code column with a quoted text use
// the column's folded key.
struct PlainStatement {
    QString sql;
    QStringList values; // bound to the "?" in order
    bool writes = false; // UPDATE
    QStringList tables;  // tables named after FROM, JOIN, UPDATE, each once
};

// Accepts a single SELECT or UPDATE (without FROM) on the tables of PlainTables.h. Throws Error
// for several statements, comments, parameter markers, other keywords (DROP,
// ATTACH, PRAGMA...) and other tables.
PlainStatement translatePlain(QStringView statement);

} // namespace companydb::reader
