#pragma once

#include <QList>
#include <QString>

#include <optional>

// The workstation file: a profile file of [sections] and key=value lines.
// Section and key names match without regard to case, blanks around "=" and
// around values are ignored, CRLF and LF line ends read alike. A file that is
// not valid UTF-8 is read as Windows-1252 (the code page of Windows tools), and
// a write keeps the file's encoding and its byte-order mark. A write changes
// only the lines it is about and replaces the file atomically (writes it in
// place when its folder takes no new files).
namespace platform::profile {

constexpr int MaxValueLength = 254;

// The value of key in section, cut to MaxValueLength characters; def when the
// file, the section or the key is missing or the file cannot be read.
QString read(const QString& file, const QString& section, const QString& key, const QString& def);

// The same, telling a missing file, section or key (nullopt) from any value; a
// file that cannot be read gives nullopt and sets *error.
std::optional<QString> find(const QString& file, const QString& section, const QString& key,
                            QString* error = nullptr);

// Writes key=value in section, creating the file (and its folder) and the section
// when missing. Carriage returns and line feeds in value become blanks. Returns
// false and sets *error when the file cannot be written or the names are unusable.
[[nodiscard]] bool write(const QString& file, const QString& section, const QString& key,
                         const QString& value, QString* error = nullptr);

struct Setting {
    QString section;
    QString key;
    QString value;
};

// Writes every setting, in order, in one replacement of the file: it holds all
// of them or, when anything fails, none.
[[nodiscard]] bool write(const QString& file, const QList<Setting>& settings, QString* error = nullptr);

// Where the workstation file lives: the program folder when the file is there or
// the folder is writable, otherwise the user's configuration folder.
QString workstationFile(const QString& programDir, const QString& fileName = QStringLiteral("Kelda.ini"));

} // namespace platform::profile
