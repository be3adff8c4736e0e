#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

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

} // namespace reportkit_test
