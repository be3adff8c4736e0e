/*
 * Turns the program's connection string into its four fields, quotes a value so it can be written
 * back, and builds the FreeTDS ODBC string from those fields. parseConnectionString walks the
 * pairs left to right and ignores unknown keys, so a key repeated, or given under both of its
 * names, keeps its last value. connectionStringValue and odbcValue each quote in a way the
 * matching reader takes back unchanged. odbcConnectionString splits an optional port off the host
 * before it puts the pieces together.
 */
#include "ConnectionString.h"

#include "Error.h"

namespace platform::db {

namespace {

// ODBC's form of a value: enclosed in braces ("}" doubled) when it could be
// read as more than one value.
QString odbcValue(const QString& value)
{
    // A value with ";", a brace or blanks at an end would be misread unbraced; anything else, the
    // empty value too, passes as it is.
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{'))
        && !value.contains(QLatin1Char('}')) && value == value.trimmed();
    if (plain)
        return value;
    QString text = value;
    // Example: "x}y" becomes "{x}}y}", and "a;b" becomes "{a;b}".
    text.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return QLatin1Char('{') + text + QLatin1Char('}');
}

} // namespace

ConnectionInfo parseConnectionString(const QString& connectionString)
{
    ConnectionInfo info;
    const QString& s = connectionString;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const qsizetype eq = s.indexOf(QLatin1Char('='), i);
        const qsizetype semi = s.indexOf(QLatin1Char(';'), i);
        // No "=" before the next ";" means this part has no key: "abc;Uid=u" skips "abc" and reads
        // on from "Uid".
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A part without "=" names nothing.
            if (semi < 0)
                break;
            i = semi + 1;
            continue;
        }
        // An empty key ("=x") matches none of the names below and is dropped.
        const QString key = s.mid(i, eq - i).trimmed().toLower();
        qsizetype j = eq + 1;
        while (j < n && s[j].isSpace())
            ++j;
        QString value;
        // Inside quotes, a doubled quote stands for one quote, and ";" and blanks are kept as they
        // are.
        if (j < n && (s[j] == QLatin1Char('"') || s[j] == QLatin1Char('\''))) {
            const QChar quote = s[j];
            ++j;
            bool closed = false;
            while (j < n) {
                if (s[j] == quote) {
                    if (j + 1 < n && s[j + 1] == quote) {
                        value += quote;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value += s[j++];
            }
            if (!closed)
                throw DbError(QStringLiteral("La cadena de conexión tiene un valor sin cerrar."));
            // Any text after the closing quote, up to the next ";", is ignored: "Pwd='a'b;" gives
            // "a".
            const qsizetype next = s.indexOf(QLatin1Char(';'), j);
            i = next < 0 ? n : next + 1;
        } else {
            const qsizetype next = s.indexOf(QLatin1Char(';'), j);
            // Unquoted, the value runs to the next ";" and is trimmed: "Data Source= srv ;" gives
            // "srv".
            value = s.mid(j, (next < 0 ? n : next) - j).trimmed();
            i = next < 0 ? n : next + 1;
        }
        if (key == QStringLiteral("data source") || key == QStringLiteral("server"))
            info.dataSource = value;
        else if (key == QStringLiteral("user id") || key == QStringLiteral("uid"))
            info.userId = value;
        else if (key == QStringLiteral("password") || key == QStringLiteral("pwd"))
            info.password = value;
        else if (key == QStringLiteral("initial catalog") || key == QStringLiteral("database"))
            info.catalog = value;
    }
    return info;
}

QString connectionStringValue(const QString& value)
{
    const bool plain = !value.contains(QLatin1Char(';')) && value == value.trimmed()
        && !value.startsWith(QLatin1Char('"')) && !value.startsWith(QLatin1Char('\''));
    if (plain)
        return value;
    // Quoting picks a quote the value lacks; parseConnectionString reads it back unchanged.
    if (!value.contains(QLatin1Char('"')))
        return QLatin1Char('"') + value + QLatin1Char('"');
    if (!value.contains(QLatin1Char('\'')))
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    // The value holds both quote kinds, so double quotes are doubled: a"b'c becomes "a""b'c".
    QString text = value;
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool isDatabaseFile(const QString& dataSource)
{
    return dataSource.startsWith(QLatin1Char('/'));
}

QString odbcConnectionString(const ConnectionInfo& info)
{
    QString host = info.dataSource.trimmed();
    if (host.isEmpty())
        throw DbError(QStringLiteral("La conexión no indica un servidor."));

    QString port;
    // The last comma separates the port, so "a,b,1434" leaves the host "a,b".
    const qsizetype comma = host.lastIndexOf(QLatin1Char(','));
    if (comma >= 0) {
        const QString given = host.mid(comma + 1).trimmed();
        bool ok = false;
        const int number = given.toInt(&ok);
        // toInt accepts a leading "+", which is refused here; the number is written back plainly,
        // so " 0080" becomes "80".
        if (!ok || number < 1 || number > 65535 || given.startsWith(QLatin1Char('+')))
            throw DbError(QStringLiteral("El puerto \"%1\" del servidor no es válido.").arg(given));
        port = QString::number(number);
        host = host.left(comma).trimmed();
        if (host.isEmpty())
            throw DbError(QStringLiteral("La conexión no indica un servidor."));
    } else if (!host.contains(QLatin1Char('\\'))) {
        port = QStringLiteral("1433");
    }
    // A named instance without a port is found through the server's browser service.

    QString text = QStringLiteral("DRIVER={FreeTDS};SERVER=") + odbcValue(host);
    if (!port.isEmpty())
        text += QStringLiteral(";PORT=") + port;
    text += QStringLiteral(";DATABASE=") + odbcValue(info.catalog);
    text += QStringLiteral(";UID=") + odbcValue(info.userId);
    text += QStringLiteral(";PWD=") + odbcValue(info.password);
    text += QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8");
    return text;
}

} // namespace platform::db
