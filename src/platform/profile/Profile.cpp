#include "Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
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

// How the file's bytes stand for its text; a write keeps it.
struct Encoding {
    bool windows1252 = false; // else UTF-8
    bool byteOrderMark = false;
};

struct Text {
    QString text;
    Encoding encoding;
};

// Windows-1252 at 0x80-0x9F; the five bytes it leaves unassigned keep their
// C1 code point, as Windows itself reads them, so every byte comes back.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

// The bytes of text in Windows-1252, or nullopt with the first character it
// cannot hold.
std::optional<QByteArray> toWindows1252(const QString& text, QChar* missing)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int b = -1;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = c;
        } else {
            for (int j = 0; j < 32 && b < 0; ++j)
                if (kCp1252High[j] == c)
                    b = 0x80 + j;
        }
        if (b < 0) {
            *missing = text[i];
            return std::nullopt;
        }
        bytes[i] = static_cast<char>(b);
    }
    return bytes;
}

// A file that is not valid UTF-8 was saved by a Windows tool in its ANSI code page.
Text decode(const QByteArray& bytes)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    Text out;
    const bool marked = bytes.startsWith(bom);
    const QByteArray body = marked ? bytes.mid(bom.size()) : bytes;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(body);
    if (!utf8.hasError()) {
        out.text = std::move(text);
        out.encoding.byteOrderMark = marked;
        return out;
    }
    out.text = fromWindows1252(body);
    out.encoding.windows1252 = true;
    out.encoding.byteOrderMark = marked;
    return out;
}

std::optional<QByteArray> encode(const QString& text, const Encoding& encoding, const QString& file, QString* error)
{
    const QByteArray mark = encoding.byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    if (!encoding.windows1252)
        return mark + text.toUtf8();
    QChar missing;
    const auto bytes = toWindows1252(text, &missing);
    if (!bytes) {
        if (error)
            *error = QStringLiteral("El archivo %1 está guardado en Windows-1252, que no tiene el carácter \"%2\"; "
                                    "no se escribió.")
                         .arg(file, QString(missing));
        return std::nullopt;
    }
    return mark + *bytes;
}

std::optional<Text> loadText(const QString& file, QString* error)
{
    QFile f(file);
    if (!f.exists())
        return Text();
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("No se puede leer el archivo %1: %2").arg(file, f.errorString());
        return std::nullopt;
    }
    return decode(f.readAll());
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

std::optional<QString> find(const QString& file, const QString& section, const QString& key, QString* error)
{
    const auto text = loadText(file, error);
    if (!text)
        return std::nullopt;
    const QStringList lines = split(text->text).lines;
    const Position p = locate(lines, section.trimmed(), key.trimmed());
    if (p.key < 0)
        return std::nullopt;
    return valueOf(lines[p.key]).left(MaxValueLength);
}

QString read(const QString& file, const QString& section, const QString& key, const QString& def)
{
    return find(file, section, key).value_or(def.left(MaxValueLength));
}

bool write(const QString& file, const QString& section, const QString& key, const QString& value,
           QString* error)
{
    return write(file, {{section, key, value}}, error);
}

bool write(const QString& file, const QList<Setting>& settings, QString* error)
{
    for (const Setting& setting : settings)
        if (!usableName(setting.section, error) || !usableName(setting.key, error))
            return false;

    const auto text = loadText(file, error);
    if (!text)
        return false;
    Lines doc = split(text->text);
    for (const Setting& setting : settings) {
        QString clean = setting.value;
        clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QString entry = setting.key.trimmed() + QLatin1Char('=') + clean;
        const Position p = locate(doc.lines, setting.section.trimmed(), setting.key.trimmed());
        if (p.key >= 0) {
            doc.lines[p.key] = entry;
        } else if (p.section >= 0) {
            doc.lines.insert(p.end, entry);
        } else {
            doc.lines << QLatin1Char('[') + setting.section.trimmed() + QLatin1Char(']') << entry;
            doc.endsWithEol = true;
        }
    }

    QString out = doc.lines.join(doc.eol);
    if (doc.endsWithEol)
        out += doc.eol;
    // Written back as it was read: a file of a Windows tool stays in its code
    // page, a byte-order mark stays.
    const auto bytes = encode(out, text->encoding, file, error);
    if (!bytes)
        return false;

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
    // Unbuffered: a buffered write cut short (a full disk) is still committed,
    // and the file would lose its end.
    QString why;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        why = f.errorString();
    else if (f.write(*bytes) != bytes->size())
        why = f.error() != QFileDevice::NoError ? f.errorString()
                                                : QStringLiteral("no se pudo escribir completo (¿está lleno el disco?)");
    else if (!f.commit())
        why = f.errorString();
    if (why.isEmpty())
        return true;
    f.cancelWriting();
    if (error)
        *error = QStringLiteral("No se puede escribir el archivo %1: %2").arg(file, why);
    return false;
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
