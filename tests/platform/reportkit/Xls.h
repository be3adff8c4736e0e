#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace reportkit_test {

// An .xls file as python3-xlrd reads it (see read_xls.py); empty on failure,
// with the reader's complaint in *error.
inline QJsonObject readXls(const QString& path, QString* error = nullptr)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ORVANTA_REPORTKIT_TEST_DIR "/read_xls.py"), path});
    if (!reader.waitForFinished(120000) || reader.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(reader.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// The cells of the rows readXls gives, split into texts and numbers, in
// reading order; empty cells are passed over.
inline void xlsCells(const QJsonArray& rows, QStringList& texts, QList<double>& numbers)
{
    for (const QJsonValue& row : rows)
        for (const QJsonValue& cell : row.toArray()) {
            const QJsonArray c = cell.toArray();
            if (c.isEmpty())
                continue;
            if (c[0].toString() == QLatin1String("n"))
                numbers << c[1].toDouble();
            else
                texts << c[1].toString();
        }
}

} // namespace reportkit_test
