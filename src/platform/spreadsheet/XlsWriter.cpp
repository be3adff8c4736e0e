/*
 * Collects the text and number cells of one sheet and writes them as a binary .xls file. setText
 * and setNumber keep each cell in cells_, and cellAt_ maps the packed row and column to that cell
 * so a later write replaces it. Texts are kept once in strings_ and number formats once in
 * formats_. save calls workbookStream, which lays out the global records (fonts, formats, cell
 * styles, shared strings) followed by the sheet records (widths, extent, cells by row then
 * column). compoundFile then wraps that stream in 512-byte sectors. Rows and columns count from 0,
 * and a cell past kMaxRows or kMaxColumns makes save fail.
 */
#include "XlsWriter.h"

#include "platform/locale/Locale.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace platform::spreadsheet {

namespace {

// Most data bytes one record may hold; SstWriter starts a continuation record before going past
// it.
constexpr int kMaxRecordData = 8224;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kSector = 512;
// Index of the default cell style written after the 15 style records; general, non-bold cells use
// it.
constexpr int kFirstCellXf = 15;

// Every multi-byte value in the file is little-endian, low byte first.
void put16(QByteArray& b, quint32 v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

void put32(QByteArray& b, quint32 v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Overwrites four bytes already in the buffer, for a value that is known only once later bytes
// exist.
void set32(QByteArray& b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Writes the IEEE 754 bits of the double, low 32 bits first, as the cell records store numbers.
void putDouble(QByteArray& b, double v)
{
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    put32(b, static_cast<quint32>(bits & 0xFFFFFFFF));
    put32(b, static_cast<quint32>(bits >> 32));
}

// Record header is the type then a 16-bit data length; nothing is split here, so only SstWriter
// output may exceed one record's limit.
void record(QByteArray& out, quint16 type, const QByteArray& data)
{
    put16(out, type);
    put16(out, static_cast<quint32>(data.size()));
    out.append(data);
}

// True when every character fits in one byte, which lets characters() store it as Latin-1.
bool latin1(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// Characters of a string as stored: one byte each when they all fit, else UTF-16LE.
QByteArray characters(const QString& s, bool wide)
{
    QByteArray b;
    if (!wide) {
        b = s.toLatin1();
    } else {
        b.reserve(s.size() * 2);
        for (const QChar c : s)
            put16(b, c.unicode());
    }
    return b;
}

// Length in one byte, then a width flag (1 for two bytes per character), then the characters; only
// used for the short fixed names "Arial" and "Hoja1".
QByteArray shortString(const QString& s)
{
    const bool wide = !latin1(s);
    QByteArray b;
    b.append(static_cast<char>(s.size()));
    b.append(static_cast<char>(wide ? 1 : 0));
    b.append(characters(s, wide));
    return b;
}

QByteArray bof(quint16 kind)
{
    QByteArray b;
    put16(b, 0x0600);
    put16(b, kind);
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0);
    put32(b, 0x06);
    return b;
}

QByteArray font(bool bold)
{
    QByteArray b;
    put16(b, 200);       // 10 points
    put16(b, bold ? 1 : 0); // older readers take bold from here, newer from the weight
    put16(b, 0x7FFF);
    // Weight 700 for bold and 400 for regular, paired with the flag above.
    put16(b, bold ? 700 : 400);
    put16(b, 0);
    b.append(char(0));
    b.append(char(0));
    b.append(char(0));
    b.append(char(0));
    b.append(shortString(QStringLiteral("Arial")));
    return b;
}

QByteArray xf(quint16 fontIndex, quint16 formatIndex, bool style, quint8 used)
{
    QByteArray b;
    put16(b, fontIndex);
    put16(b, formatIndex);
    put16(b, style ? 0xFFF5 : 0x0001);
    b.append(char(0x20)); // general, bottom
    b.append(char(0));
    b.append(char(0));
    b.append(static_cast<char>(used));
    put32(b, 0);
    put32(b, 0);
    put16(b, 0x20C0);
    return b;
}

// The shared string table, split into CONTINUE records: a string's header
// never splits; its characters may, each part starting with its width flag.
class SstWriter {
public:
    // Opens the table record and writes the count of text cell references, then the count of
    // distinct strings.
    SstWriter(QByteArray& out, quint32 total, quint32 unique, int bucket) : out_(out), bucket_(bucket)
    {
        startRecord(0x00FC);
        QByteArray counts;
        put32(counts, total);
        put32(counts, unique);
        append(counts);
    }

    // index is the string's position in strings_; every bucket_-th string is remembered for the
    // extension table that finish writes.
    void add(const QString& s, int index)
    {
        const bool wide = !latin1(s);
        const int charSize = wide ? 2 : 1;
        // When the 3-byte header and the first character do not fit, the string moves whole into a
        // new continuation record, so its header never splits; an empty string needs only the 3
        // bytes.
        if (room() < 3 + std::min<qsizetype>(charSize, s.size() * charSize))
            startRecord(0x003C);
        // The offset is taken within globals, which begins the workbook stream, so it is also the
        // string's position in the stream; the second value is its distance from the open record's
        // start.
        if (index % bucket_ == 0) {
            const qsizetype at = out_.size();
            buckets_.push_back({static_cast<quint32>(at), static_cast<quint16>(at - recordStart_)});
        }
        QByteArray header;
        put16(header, static_cast<quint32>(s.size()));
        header.append(static_cast<char>(wide ? 1 : 0));
        append(header);
        const QByteArray chars = characters(s, wide);
        qsizetype done = 0;
        while (done < chars.size()) {
            // Rounding room down to whole characters keeps a two-byte character from splitting:
            // with 5 bytes left and a wide string, 4 bytes go here and the rest goes to the next
            // record.
            qsizetype part = std::min<qsizetype>(chars.size() - done, room() / charSize * charSize);
            // No room left: a continuation record begins, and its first byte repeats the width
            // flag before the remaining characters.
            if (part == 0) {
                startRecord(0x003C);
                out_.append(static_cast<char>(wide ? 1 : 0));
                // The flag byte goes straight to out_, so it is counted in the record length by
                // hand.
                ++length_;
                continue;
            }
            append(chars.mid(done, part));
            done += part;
        }
    }

    void finish()
    {
        // The last record's length must be patched before the extension table follows it.
        closeRecord();
        QByteArray ext;
        // Bucket size, then per bucket its stream position, its offset within its record and a
        // zero word.
        put16(ext, static_cast<quint32>(bucket_));
        for (const auto& [position, offset] : buckets_) {
            put32(ext, position);
            put16(ext, offset);
            put16(ext, 0);
        }
        record(out_, 0x00FF, ext);
    }

private:
    // Bytes still free in the record that is open.
    qsizetype room() const { return kMaxRecordData - length_; }

    void startRecord(quint16 type)
    {
        closeRecord();
        recordStart_ = out_.size();
        // Length is written as 0 and patched by closeRecord once the record's data is known.
        put16(out_, type);
        put16(out_, 0);
        length_ = 0;
        open_ = true;
    }

    void closeRecord()
    {
        if (!open_)
            return;
        out_[recordStart_ + 2] = static_cast<char>(length_ & 0xFF);
        out_[recordStart_ + 3] = static_cast<char>((length_ >> 8) & 0xFF);
        open_ = false;
    }

    void append(const QByteArray& bytes)
    {
        out_.append(bytes);
        length_ += bytes.size();
    }

    QByteArray& out_;
    int bucket_;
    qsizetype recordStart_ = 0;
    qsizetype length_ = 0;
    bool open_ = false;
    std::vector<std::pair<quint32, quint16>> buckets_;
};

// Formats with a built-in number need no format record; -1 sends the format to the custom numbers
// from 164.
int builtInFormat(const QString& format)
{
    if (format.isEmpty())
        return 0;
    if (format == QLatin1String("0"))
        return 1;
    if (format == QLatin1String("0.00"))
        return 2;
    if (format == QLatin1String("#,##0"))
        return 3;
    if (format == QLatin1String("#,##0.00"))
        return 4;
    return -1;
}

// Width in characters a cell needs as shown.
int shownLength(double value, const QString& format)
{
    // Decimals are the characters after the first '.', clamped to 0..15: "#,##0.00" gives 2, and
    // 1234.5 shows as "1,234.50" with ',' grouping, 8 characters.
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : static_cast<int>(format.size() - point - 1);
    QString text = processLocale().toString(value, 'f', std::clamp(decimals, 0, 15));
    // Grouping is shown only when the format has a comma, so it is taken out of the count
    // otherwise.
    if (!format.contains(QLatin1Char(',')))
        text.remove(processLocale().groupSeparator());
    // The general format measures the text numberToText gives instead.
    if (format.isEmpty())
        text = numberToText(value);
    return static_cast<int>(text.size());
}

} // namespace

// Returns the format's position in formats_, adding it the first time; -1 stands for the general
// format.
int XlsSheet::formatIndex(const QString& format)
{
    if (format.isEmpty())
        return -1;
    const auto found = std::find(formats_.begin(), formats_.end(), format);
    if (found != formats_.end())
        return static_cast<int>(found - formats_.begin());
    formats_.push_back(format);
    return static_cast<int>(formats_.size() - 1);
}

void XlsSheet::setText(int row, int column, const QString& text, bool bold)
{
    if (row < 0 || column < 0)
        return;
    // The extent grows even for cells past the limits, so save's message can report the size
    // actually asked for.
    rows_ = std::max(rows_, row + 1);
    columns_ = std::max(columns_, column + 1);
    if (row >= kMaxRows || column >= kMaxColumns) {
        tooLarge_ = true;
        return;
    }
    // Lookup by the full text while the stored copy is cut to 32,767 characters, the most a cell
    // holds.
    auto found = stringIndex_.constFind(text);
    int index = 0;
    if (found == stringIndex_.constEnd()) {
        index = static_cast<int>(strings_.size());
        strings_.push_back(text.left(32767));
        stringIndex_.insert(text, index);
    } else {
        index = *found;
    }
    const Cell cell{row, column, false, bold, 0, index, -1};
    // Packs the row above 16 bits of column into one key; cells_ keeps its write order and the key
    // finds a cell to overwrite.
    const qint64 key = (static_cast<qint64>(row) << 16) | column;
    if (const auto at = cellAt_.constFind(key); at != cellAt_.constEnd())
        cells_[*at] = cell;
    else {
        cellAt_.insert(key, cells_.size());
        cells_.push_back(cell);
    }
}

void XlsSheet::setNumber(int row, int column, double value, const QString& format, bool bold)
{
    if (row < 0 || column < 0)
        return;
    rows_ = std::max(rows_, row + 1);
    columns_ = std::max(columns_, column + 1);
    if (row >= kMaxRows || column >= kMaxColumns) {
        tooLarge_ = true;
        return;
    }
    // Infinite and NaN values are stored as 0.
    const Cell cell{row, column, true, bold, std::isfinite(value) ? value : 0.0, -1, formatIndex(format)};
    const qint64 key = (static_cast<qint64>(row) << 16) | column;
    if (const auto at = cellAt_.constFind(key); at != cellAt_.constEnd())
        cells_[*at] = cell;
    else {
        cellAt_.insert(key, cells_.size());
        cells_.push_back(cell);
    }
}

QByteArray XlsSheet::workbookStream() const
{
    // Cell styles: one XF per (format, bold) pair in use, after the 16 fixed ones.
    std::vector<int> formatNumbers; // per formats_ entry: built-in or custom number
    // Custom format numbers start at 164 and follow formats_ order, matching the format records
    // written below.
    int nextCustom = 164;
    for (const QString& f : formats_) {
        const int builtIn = builtInFormat(f);
        formatNumbers.push_back(builtIn >= 0 ? builtIn : nextCustom++);
    }
    std::map<std::pair<int, bool>, int> xfOf; // (format number, bold) -> XF index
    std::vector<std::pair<int, bool>> extraXfs;
    // Allocates a style per (format number, bold) pair on first use, from index 16 on: the first
    // bold general cell gets (0, true) and index 16.
    auto xfIndex = [&](const Cell& c) {
        const int number = c.format < 0 ? 0 : formatNumbers[static_cast<size_t>(c.format)];
        if (number == 0 && !c.bold)
            return kFirstCellXf;
        const auto key = std::make_pair(number, c.bold);
        const auto found = xfOf.find(key);
        if (found != xfOf.end())
            return found->second;
        const int index = kFirstCellXf + 1 + static_cast<int>(extraXfs.size());
        xfOf.emplace(key, index);
        extraXfs.push_back(key);
        return index;
    };
    std::vector<const Cell*> sorted;
    sorted.reserve(cells_.size());
    for (const Cell& c : cells_)
        sorted.push_back(&c);
    // Cell records go out by row then column, and styles are assigned in that order before any
    // global record is written, because style records precede the sheet.
    std::sort(sorted.begin(), sorted.end(), [](const Cell* a, const Cell* b) {
        return a->row != b->row ? a->row < b->row : a->column < b->column;
    });
    std::vector<int> xfs;
    xfs.reserve(sorted.size());
    for (const Cell* c : sorted)
        xfs.push_back(xfIndex(*c));

    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    {
        QByteArray b;
        put16(b, 1200); // UTF-16
        record(globals, 0x0042, b);
    }
    {
        QByteArray b;
        put16(b, 0);
        put16(b, 0);
        put16(b, 0x3000);
        put16(b, 0x1E00);
        put16(b, 0x0038);
        put16(b, 0);
        put16(b, 0);
        put16(b, 1);
        put16(b, 0x0258);
        record(globals, 0x003D, b);
    }
    // Fonts 0 to 3 regular (index 4 does not exist in the format), 5 bold.
    for (int i = 0; i < 4; ++i)
        record(globals, 0x0031, font(false));
    record(globals, 0x0031, font(true));
    // Only custom formats get a record: number, 16-bit character count, width flag, characters.
    for (size_t i = 0; i < formats_.size(); ++i) {
        if (formatNumbers[i] < 164)
            continue;
        QByteArray b;
        put16(b, static_cast<quint32>(formatNumbers[i]));
        const bool wide = !latin1(formats_[i]);
        put16(b, static_cast<quint32>(formats_[i].size()));
        b.append(static_cast<char>(wide ? 1 : 0));
        b.append(characters(formats_[i], wide));
        record(globals, 0x041E, b);
    }
    // The 15 style XFs and the default cell XF, then the cell XFs in use.
    static const quint16 styleFonts[15] = {0, 1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 15; ++i)
        record(globals, 0x00E0, xf(styleFonts[i], 0, true, i == 0 ? 0 : 0xF4));
    record(globals, 0x00E0, xf(0, 0, false, 0));
    // Bold styles point at font 5, the bold font; font index 4 is skipped by the format.
    for (const auto& [number, bold] : extraXfs)
        record(globals, 0x00E0,
               xf(bold ? 5 : 0, static_cast<quint16>(number), false,
                  static_cast<quint8>((number ? 0x04 : 0) | (bold ? 0x08 : 0))));
    {
        QByteArray b;
        put16(b, 0x8000);
        b.append(char(0));
        b.append(static_cast<char>(0xFF));
        record(globals, 0x0293, b);
    }
    const qsizetype boundSheet = globals.size();
    {
        QByteArray b;
        put32(b, 0); // the sheet's position, set below
        b.append(char(0));
        b.append(char(0));
        b.append(shortString(QStringLiteral("Hoja1")));
        record(globals, 0x0085, b);
    }
    {
        // At least 8 strings per bucket and about 128 buckets at most: 5,000 strings give 40 per
        // bucket, 500 give 8.
        const int bucket = std::max<int>(8, static_cast<int>((strings_.size() + 127) / 128));
        quint32 references = 0;
        for (const Cell& c : cells_)
            references += c.number ? 0 : 1;
        SstWriter sst(globals, references, static_cast<quint32>(strings_.size()), bucket);
        for (size_t i = 0; i < strings_.size(); ++i)
            sst.add(strings_[i], static_cast<int>(i));
        sst.finish();
    }
    record(globals, 0x000A, QByteArray());

    QByteArray sheet;
    record(sheet, 0x0809, bof(0x0010));
    // Widths from the contents, in 1/256 of a character.
    std::vector<int> widths(static_cast<size_t>(std::max(columns_, 0)), 0);
    for (const Cell& c : cells_) {
        const int length = c.number ? shownLength(c.value, c.format < 0 ? QString() : formats_[static_cast<size_t>(c.format)])
                                    : static_cast<int>(strings_[static_cast<size_t>(c.text)].size());
        widths[static_cast<size_t>(c.column)] = std::max(widths[static_cast<size_t>(c.column)], length);
    }
    for (size_t col = 0; col < widths.size(); ++col) {
        QByteArray b;
        put16(b, static_cast<quint32>(col));
        put16(b, static_cast<quint32>(col));
        // Two characters of padding, clamped to 8..255 characters: a longest value of 20 gives 22
        // * 256 = 5,632; an empty column gets 8 * 256.
        put16(b, static_cast<quint32>(std::clamp(widths[col] + 2, 8, 255) * 256));
        put16(b, kFirstCellXf);
        put16(b, 0);
        put16(b, 0);
        record(sheet, 0x007D, b);
    }
    {
        // Sheet extent: rows from 0 to rows_ and columns from 0 to columns_, each one past the
        // last used.
        QByteArray b;
        put32(b, 0);
        put32(b, static_cast<quint32>(rows_));
        put16(b, 0);
        put16(b, static_cast<quint32>(columns_));
        put16(b, 0);
        record(sheet, 0x0200, b);
    }
    // Number cells carry the 8-byte double; text cells carry their index into strings_, which is
    // also their order in the string table.
    for (size_t i = 0; i < sorted.size(); ++i) {
        const Cell& c = *sorted[i];
        QByteArray b;
        put16(b, static_cast<quint32>(c.row));
        put16(b, static_cast<quint32>(c.column));
        put16(b, static_cast<quint32>(xfs[i]));
        if (c.number) {
            putDouble(b, c.value);
            record(sheet, 0x0203, b);
        } else {
            put32(b, static_cast<quint32>(c.text));
            record(sheet, 0x00FD, b);
        }
    }
    {
        QByteArray b;
        put16(b, 0x06B6);
        put16(b, 0);
        put16(b, 0);
        put32(b, 0x40);
        put16(b, 0);
        put16(b, 0);
        put32(b, 0);
        record(sheet, 0x023E, b);
    }
    record(sheet, 0x000A, QByteArray());

    // The sheet begins right after the global records, so its position is the size of globals; +4
    // skips the record header.
    set32(globals, boundSheet + 4, static_cast<quint32>(globals.size()));
    QByteArray stream = globals + sheet;
    // Smaller streams would go to the compound file's mini stream.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    return stream;
}

QByteArray XlsSheet::compoundFile(const QByteArray& workbook)
{
    // Sectors of the stream, rounded up: a padded 4,096-byte stream takes 8.
    const quint32 streamSectors = static_cast<quint32>((workbook.size() + kSector - 1) / kSector);
    const quint32 dirSectors = 1;
    quint32 fatSectors = 1;
    quint32 difatSectors = 0;
    // Looks for the fewest FAT sectors whose 128 entries each cover every sector, their own and
    // the DIFAT ones included; beyond 109 FAT sectors the header cannot list them all, so each 127
    // more need a DIFAT sector. For 8 stream sectors: 8 + 1 + 1 = 10 sectors, which one FAT sector
    // covers.
    for (;;) {
        difatSectors = fatSectors > 109 ? (fatSectors - 109 + 126) / 127 : 0;
        const quint32 total = streamSectors + dirSectors + fatSectors + difatSectors;
        if (fatSectors * 128 >= total)
            break;
        ++fatSectors;
    }
    // Sector layout after the header: stream, then directory, then FAT, then DIFAT.
    const quint32 dirStart = streamSectors;
    const quint32 fatStart = dirStart + dirSectors;
    const quint32 difatStart = fatStart + fatSectors;
    const quint32 totalSectors = difatStart + difatSectors;

    std::vector<quint32> fat(static_cast<size_t>(fatSectors) * 128, kFreeSector);
    // The stream is one chain of consecutive sectors starting at 0.
    for (quint32 s = 0; s < streamSectors; ++s)
        fat[s] = s + 1 < streamSectors ? s + 1 : kEndOfChain;
    fat[dirStart] = kEndOfChain;
    for (quint32 s = 0; s < fatSectors; ++s)
        fat[fatStart + s] = kFatSector;
    for (quint32 s = 0; s < difatSectors; ++s)
        fat[difatStart + s] = kDifatSector;

    QByteArray file;
    file.reserve(static_cast<qsizetype>(totalSectors + 1) * kSector);
    // Header.
    file.append(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    file.append(QByteArray(16, '\0'));
    put16(file, 0x003E);
    put16(file, 0x0003);
    put16(file, 0xFFFE);
    put16(file, 9);
    put16(file, 6);
    file.append(QByteArray(6, '\0'));
    put32(file, 0);
    put32(file, fatSectors);
    put32(file, dirStart);
    put32(file, 0);
    // Streams at least this large live in regular sectors, which the padding in workbookStream
    // ensures.
    put32(file, 4096);
    put32(file, kEndOfChain);
    put32(file, 0);
    put32(file, difatSectors ? difatStart : kEndOfChain);
    put32(file, difatSectors);
    for (quint32 i = 0; i < 109; ++i)
        put32(file, i < fatSectors ? fatStart + i : kFreeSector);

    // The stream.
    file.append(workbook);
    // Pads the stream to whole sectors so the directory starts at sector dirStart.
    file.append(QByteArray(static_cast<qsizetype>(streamSectors) * kSector - workbook.size(), '\0'));

    // Directory: root, the Workbook stream, two unused entries.
    auto entry = [&](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (const QChar c : name)
            put16(e, c.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        // Name length in bytes, counting the terminating zero character.
        put16(e, name.isEmpty() ? 0 : static_cast<quint32>((name.size() + 1) * 2));
        e.append(static_cast<char>(type));
        e.append(static_cast<char>(type ? 1 : 0)); // black
        put32(e, kNoStream);
        put32(e, kNoStream);
        put32(e, child);
        e.append(QByteArray(16 + 4 + 8 + 8, '\0'));
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        file.append(e);
    };
    // The root's child is entry 1, the Workbook stream, starting at sector 0.
    entry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    entry(QStringLiteral("Workbook"), 2, kNoStream, 0, static_cast<quint32>(workbook.size()));
    entry(QString(), 0, kNoStream, 0, 0);
    entry(QString(), 0, kNoStream, 0, 0);

    for (quint32 v : fat)
        put32(file, v);
    // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
    for (quint32 d = 0; d < difatSectors; ++d) {
        for (quint32 i = 0; i < 127; ++i) {
            const quint32 n = 109 + d * 127 + i;
            put32(file, n < fatSectors ? fatStart + n : kFreeSector);
        }
        put32(file, d + 1 < difatSectors ? difatStart + d + 1 : kEndOfChain);
    }
    return file;
}

// Everything is built in memory before writing; QSaveFile replaces the target only on commit, so a
// failure leaves any old file in place.
bool XlsSheet::save(const QString& path, QString* error) const
{
    if (tooLarge_) {
        // Reports the limits next to the extent that was asked for, which setText and setNumber
        // kept growing past the limits.
        if (error)
            *error = QStringLiteral("El libro .xls admite hasta %1 filas y %2 columnas; el reporte tiene %3 filas y %4 "
                                    "columnas.")
                         .arg(processLocale().toString(kMaxRows), QString::number(kMaxColumns),
                              processLocale().toString(rows_), QString::number(columns_));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("No se puede escribir el archivo %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = compoundFile(workbookStream());
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("No se puede escribir el archivo %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace platform::spreadsheet
