#include "Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

#include <optional>

namespace platform::profile {

namespace {

struct Lines {
    QStringList lines;
    QString eol = QStringLiteral("\n");
    bool endsWithEol = true;
};

std::optional<QString> loadText(const QString& file, QString* error)
{
    QFile f(file);
    if (!f.exists())
        return QString();
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("No se puede leer el archivo %1: %2").arg(file, f.errorString());
        return std::nullopt;
    }
    return QString::fromUtf8(f.readAll());
}

Lines split(const QString& text)
{
    Lines out;
    if (text.contains(QStringLiteral("\r\n")))
        out.eol = QStringLiteral("\r\n");
    out.endsWithEol = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    out.lines = text.split(QLatin1Char('\n'));
    if (out.endsWithEol)
        out.lines.removeLast(); // the empty piece after the last line end
    for (QString& line : out.lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return out;
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<QString> sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

// The key of a "key=value" line, or nullopt for comments and other lines.
std::optional<QString> keyOf(const QString& line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';')))
        return std::nullopt;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return t.left(eq).trimmed();
}

QString valueOf(const QString& line)
{
    QString v = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''))
        && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

struct Position {
    qsizetype section = -1; // index of the "[section]" line
    qsizetype end = -1;     // one past the section's last non-blank line
    qsizetype key = -1;     // index of the key's line
};

Position locate(const QStringList& lines, const QString& section, const QString& key)
{
    Position p;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto s = sectionOf(lines[i])) {
            if (p.section >= 0)
                break; // the section ended; the first one of that name counts
            if (same(*s, section)) {
                p.section = i;
                p.end = i + 1;
            }
            continue;
        }
        if (p.section < 0)
            continue;
        if (!lines[i].trimmed().isEmpty())
            p.end = i + 1;
        if (p.key < 0) {
            const auto k = keyOf(lines[i]);
            if (k && same(*k, key))
                p.key = i;
        }
    }
    return p;
}

bool usableName(const QString& name, QString* error)
{
    const QString t = name.trimmed();
    if (!t.isEmpty() && !t.contains(QLatin1Char('\n')) && !t.contains(QLatin1Char('\r'))
        && !t.contains(QLatin1Char('[')) && !t.contains(QLatin1Char(']'))
        && !t.contains(QLatin1Char('=')) && !t.startsWith(QLatin1Char(';')))
        return true;
    if (error)
        *error = QStringLiteral("Nombre de sección o clave no válido: \"%1\"").arg(name);
    return false;
}

} // namespace

QString read(const QString& file, const QString& section, const QString& key, const QString& def)
{
    const auto text = loadText(file, nullptr);
    if (!text)
        return def.left(MaxValueLength);
    const QStringList lines = split(*text).lines;
    const Position p = locate(lines, section.trimmed(), key.trimmed());
    if (p.key < 0)
        return def.left(MaxValueLength);
    return valueOf(lines[p.key]).left(MaxValueLength);
}

bool write(const QString& file, const QString& section, const QString& key, const QString& value,
           QString* error)
{
    if (!usableName(section, error) || !usableName(key, error))
        return false;
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString entry = key.trimmed() + QLatin1Char('=') + clean;

    const auto text = loadText(file, error);
    if (!text)
        return false;
    Lines doc = split(*text);
    const Position p = locate(doc.lines, section.trimmed(), key.trimmed());
    if (p.key >= 0) {
        doc.lines[p.key] = entry;
    } else if (p.section >= 0) {
        doc.lines.insert(p.end, entry);
    } else {
        doc.lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << entry;
        doc.endsWithEol = true;
    }

    QString out = doc.lines.join(doc.eol);
    if (doc.endsWithEol)
        out += doc.eol;

    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("No se puede crear la carpeta %1").arg(info.absolutePath());
        return false;
    }
    QSaveFile f(file);
    // A writable file in a folder we cannot create files in (a shared program
    // folder) is written in place.
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.toUtf8()) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("No se puede escribir el archivo %1: %2").arg(file, f.errorString());
        return false;
    }
    return true;
}

QString workstationFile(const QString& programDir, const QString& fileName)
{
    const QString local = QDir(programDir).filePath(fileName);
    if (QFileInfo::exists(local))
        return local;
    // Permission bits say little (root ignores them, read-only mounts don't show):
    // try to create a file there.
    QTemporaryFile probe(QDir(programDir).filePath(QStringLiteral(".probe-XXXXXX")));
    if (probe.open())
        return local;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir(config).filePath(QStringLiteral("orvanta-conta/") + fileName);
}

} // namespace platform::profile
