#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>

namespace testing_support {

// The first sheet of an .xlsx file as read by an independent reader: rows of
// [type, value] cells, type "n" for numbers and "s" for texts. Empty on failure.
inline QJsonArray readXlsx(const QString& path)
{
    QProcess reader;
    // Debian's interpreter, which has openpyxl; another python3 may come first in PATH.
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ORVANTA_TEST_SUPPORT_DIR "/read_xlsx.py"), path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
}

} // namespace testing_support
