/*
 * Tests CellWorkbook by saving real .xlsx files into temporary directories and reading them back
 * with readXlsxCells. The read-back holds the rows, the merged ranges and the column widths, and
 * cellOf gives each cell as [kind, value, format, bold]. The cases cover a sheet past 32,767 rows
 * and writes in scrambled order with overwrites. They also cover merges and bold ranges given with
 * corners either way, column formats set before or after writes, and autofit widths. Further cases
 * cover ISO date texts becoming dates in any time zone, texts cut to cell size and non-finite
 * numbers. The last ones check how save reports failures and how it replaces an existing file.
 */
#include "platform/spreadsheet/Workbook.h"
#include "support/Xlsx.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <utility>
#include <vector>

using platform::spreadsheet::CellWorkbook;

using testing_support::cellOf;
using testing_support::readXlsxCells;

TEST(CellWorkbook, LedgerLikeSheetReadsBackWithFormatsWidthsAndMerge)
{
    QTemporaryDir dir;
    CellWorkbook book;
    book.setText(1, 1, QStringLiteral("Diario Mayor de la Cuenta: 1-1-01-01-001 Caja General"));
    // Row 2 holds eight headings; data starts at row 4, leaving row 3 empty.
    const QStringList headings = {"Interno", "Numero Partida", "Fecha", "Centro de Costo", "Detalle", "Cargos", "Abonos", "Saldo"};
    for (int c = 0; c < headings.size(); ++c)
        book.setText(2, c + 1, headings[c]);
    // Rows past 32,767: no 16-bit counter anywhere.
    const int last = 33000;
    for (int r = 4; r <= last; ++r) {
        book.setValue(r, 1, r);
        // An ISO date text turns into a date cell, kind "d", that takes column 3's format.
        book.setValue(r, 3, QStringLiteral("2026-03-15"));
        // A Null value leaves the cell empty, which cellOf shows as an empty array.
        book.setValue(r, 5, QVariant()); // Null: empty cell
        book.setValue(r, 6, 1234567.891);
        // "0101" stays text, kind "s", and is not turned into the number 101.
        book.setValue(r, 7, QStringLiteral("0101")); // a code stays text
    }
    // Arguments are row, column, row, column: rows 1 to 1 across columns 1 to 15 give "A1:O1".
    // setBold takes its range the same way and bolds rows 1 and 2.
    book.merge(1, 1, 1, 15);
    book.setBold(1, 1, 2, 15);
    book.setColumnFormat(3, 3, QStringLiteral("[$-409]d/mmm/yy;@"));
    book.setColumnFormat(6, 8, QStringLiteral("#,##0.00_);(#,##0.00)"));
    // autofit covers columns 1 to 15, including columns with no contents.
    book.autofit(1, 15);
    // The file name has a space in it, which save has to cope with.
    const QString path = dir.filePath(QStringLiteral("Mayor .xlsx"));
    QString error;
    ASSERT_TRUE(book.save(path, &error)) << error.toStdString();

    const QJsonObject read = readXlsxCells(path);
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(read[QStringLiteral("rows")].toArray().size(), last);
    EXPECT_EQ(read[QStringLiteral("merged")].toArray(), QJsonArray{QStringLiteral("A1:O1")});
    // Index 3 of a cell is its bold flag. Cells at both ends of the bold range are checked.
    EXPECT_TRUE(cellOf(read, 1, 1)[3].toBool());
    EXPECT_TRUE(cellOf(read, 2, 8)[3].toBool());
    EXPECT_EQ(cellOf(read, 2, 2)[1].toString(), QStringLiteral("Numero Partida"));
    const QJsonArray date = cellOf(read, last, 3);
    EXPECT_EQ(date[0].toString(), QStringLiteral("d"));
    // A date read back carries a time of midnight.
    EXPECT_EQ(date[1].toString(), QStringLiteral("2026-03-15T00:00:00"));
    EXPECT_EQ(date[2].toString(), QStringLiteral("[$-409]d/mmm/yy;@"));
    const QJsonArray amount = cellOf(read, last, 6);
    EXPECT_EQ(amount[0].toString(), QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(amount[1].toDouble(), 1234567.891);
    EXPECT_EQ(amount[2].toString(), QStringLiteral("#,##0.00_);(#,##0.00)"));
    EXPECT_FALSE(amount[3].toBool());
    EXPECT_EQ(cellOf(read, last, 7)[0].toString(), QStringLiteral("s"));
    EXPECT_EQ(cellOf(read, last, 1)[1].toInt(), last);
    EXPECT_TRUE(cellOf(read, last, 5).isEmpty());
    // Widths follow the contents: "1,234,567.89 " is wider than "Cargos"; the
    // merged title does not widen column A.
    const QJsonObject widths = read[QStringLiteral("widths")].toObject();
    EXPECT_GT(widths[QStringLiteral("F")].toDouble(), widths[QStringLiteral("G")].toDouble());
    EXPECT_GE(widths[QStringLiteral("F")].toDouble(), 14);
    EXPECT_GE(widths[QStringLiteral("B")].toDouble(), 15) << "\"Numero Partida\"";
    // Column A stays narrow even though the long title sits in it, because that title is merged.
    EXPECT_LT(widths[QStringLiteral("A")].toDouble(), 12);
}

namespace {

// A read-back cell as one line ("kind|value|format|bold"), empty for an empty cell.
std::string shown(const QJsonArray& cell)
{
    // An empty cell turns into an empty string, so it matches a cell that has no entry in the
    // expected map.
    if (cell.isEmpty())
        return {};
    const QString kind = cell[0].toString();
    // Numbers are printed with 17 significant digits, so the string compare catches any difference
    // between two doubles.
    const QString value = kind == QLatin1String("n") ? QString::number(cell[1].toDouble(), 'g', 17) : cell[1].toString();
    return QStringList{kind, value, cell[2].toString(), cell[3].toBool() ? QStringLiteral("1") : QStringLiteral("0")}
        .join(QLatin1Char('|'))
        .toStdString();
}

// Builds the same line from expected parts, so both sides of a compare have one form.
std::string shown(const char* kind, const QString& value, const QString& format, bool bold)
{
    return QStringList{QString::fromLatin1(kind), value, format, bold ? QStringLiteral("1") : QStringLiteral("0")}
        .join(QLatin1Char('|'))
        .toStdString();
}

} // namespace

// Each cell gets a final write, optionally a draft of another kind before it and writes that must
// change nothing after it. The writes are then shuffled across cells, keeping each cell's own
// order. Merges, bold ranges and column formats are applied before, in the middle of and after the
// writes. Only the final values are expected back. Cells never written, and cells in the tail of a
// merged range, must read back empty.
TEST(CellWorkbook, CellsWrittenInAnyOrderLandInTheirPlaceWithTheirFormat)
{
    const QString dates = QStringLiteral("[$-409]d/mmm/yy;@");
    const QString amounts = QStringLiteral("#,##0.00_);(#,##0.00)");
    const QString general = QStringLiteral("General");
    const QString title = QStringLiteral("Libro de prueba: todas las cuentas del periodo");
    const QString wide = QStringLiteral("Año ñandú \U0001F600"); // 12 characters, 17 bytes of UTF-8
    const QStringList kinds = {QStringLiteral("Diario"), QStringLiteral("Ingreso"), QStringLiteral("Egreso")};
    const QStringList headings = {"Tipo", "Numero", "Fecha", "Detalle", "Cargos", "Abonos", "Codigo"};
    constexpr int kRows = 30;
    constexpr int kColumns = 7;
    // The tail of a merge is every cell but its first: row 1 from column 2, and rows 10 to 12 by
    // columns 2 to 4 except B10.
    auto inMergedTail = [](int r, int c) {
        return (r == 1 && c > 1) || (r >= 10 && r <= 12 && c >= 2 && c <= 4 && !(r == 10 && c == 2));
    };
    // Rows 1 and 2 are bolded mid-stream; rows 20 and 21 in columns 2 and 3 are bolded after all
    // writes.
    auto bold = [](int r, int c) { return r <= 2 || (r >= 20 && r <= 21 && c >= 2 && c <= 3); };

    // Each write: its cell, its stage (a draft, the value that stays, a write
    // that leaves the value as it is) and what it does.
    struct Write {
        // Stage 0 is a draft, 1 the value that stays, 2 a write that must leave the value as it
        // is.
        int row, column, stage;
        std::function<void(CellWorkbook&)> apply;
    };
    std::vector<Write> writes;
    std::map<std::pair<int, int>, std::string> expected;
    // keep queues the stage 1 write and records the line the cell must read back as.
    auto keep = [&](int r, int c, std::function<void(CellWorkbook&)> apply, std::string read) {
        writes.push_back({r, c, 1, std::move(apply)});
        expected[{r, c}] = std::move(read);
    };
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            // For example r=3, c=6 and r=4, c=5 are never written, so they must read back empty.
            if (r > 2 && (r + c) % 9 == 0)
                continue; // never written
            const bool b = bold(r, c);
            if (r == 1 && c == 1) {
                keep(r, c, [=](CellWorkbook& w) { w.setText(r, c, title); }, shown("s", title, general, b));
            } else if (r == 2) {
                // Headings take their column's format even though they are text: dates in column
                // 3, amounts in 5 and 6.
                const QString h = headings[c - 1]; // in its column's format too
                const QString format = c == 3 ? dates : c == 5 || c == 6 ? amounts : general;
                keep(r, c, [=](CellWorkbook& w) { w.setText(r, c, h); }, shown("s", h, format, b));
            } else if (r == 10 && c == 2) { // the first cell of a merged range
                // A date-time text in column 2, which has no column format, gets the "yyyy-mm-dd
                // hh:mm:ss" format.
                keep(r, c, [=](CellWorkbook& w) { w.setValue(r, c, QStringLiteral("2026-02-10 08:15")); },
                     shown("d", QStringLiteral("2026-02-10T08:15:00"), QStringLiteral("yyyy-mm-dd hh:mm:ss"), b));
            } else if (inMergedTail(r, c)) {
                const QString hidden = QStringLiteral("texto largo dentro de la combinación %1").arg(r);
                // These cells are written but have no expected entry, so merging them away must
                // leave nothing behind.
                writes.push_back({r, c, 1, [=](CellWorkbook& w) { w.setText(r, c, hidden); }});
            } else if (c == 1) {
                // Plain text through setValue stays text.
                const QString k = kinds[r % 3];
                keep(r, c, [=](CellWorkbook& w) { w.setValue(r, c, k); }, shown("s", k, general, b));
            } else if (c == 2 && r % 4 == 0) {
                const QString t = QStringLiteral("Partida %1").arg(r);
                keep(r, c, [=](CellWorkbook& w) { w.setText(r, c, t); }, shown("s", t, general, b));
            } else if (c == 2) {
                keep(r, c, [=](CellWorkbook& w) { w.setNumber(r, c, r * 1.5); },
                     shown("n", QString::number(r * 1.5, 'g', 17), general, b));
            } else if (c == 3) {
                // Day r of January is valid for every r up to 30. The same date goes in as ISO
                // text, a QDate or a QDateTime; only the last one keeps a time of day.
                const QDate day(2026, 1, r);
                const QString iso = day.toString(Qt::ISODate);
                if (r % 3 == 0)
                    keep(r, c, [=](CellWorkbook& w) { w.setValue(r, c, iso); }, shown("d", iso + QStringLiteral("T00:00:00"), dates, b));
                else if (r % 3 == 1)
                    keep(r, c, [=](CellWorkbook& w) { w.setValue(r, c, day); }, shown("d", iso + QStringLiteral("T00:00:00"), dates, b));
                else
                    keep(r, c, [=](CellWorkbook& w) { w.setDateTime(r, c, QDateTime(day, QTime(10, 30, 15))); },
                         shown("d", iso + QStringLiteral("T10:30:15"), dates, b));
            } else if (c == 4) {
                // Odd rows get the 12-character `wide` text, so it sets the width of column D.
                const QString t = r % 2 ? wide : QStringLiteral("Cuenta %1").arg(r);
                keep(r, c, [=](CellWorkbook& w) { w.setText(r, c, t); }, shown("s", t, general, b));
            } else if (c == 5) {
                keep(r, c, [=](CellWorkbook& w) { w.setNumber(r, c, r * 100.25); },
                     shown("n", QString::number(r * 100.25, 'g', 17), amounts, b));
            } else if (c == 6) {
                // A double through setValue gives a number cell, e.g. r=4 gives -14.
                keep(r, c, [=](CellWorkbook& w) { w.setValue(r, c, -r * 3.5); },
                     shown("n", QString::number(-r * 3.5, 'g', 17), amounts, b));
            } else if (r % 2) {
                keep(r, c, [=](CellWorkbook& w) { w.setValue(r, c, QStringLiteral("0101")); },
                     shown("s", QStringLiteral("0101"), general, b));
            } else {
                keep(r, c, [=](CellWorkbook& w) { w.setValue(r, c, r); }, shown("n", QString::number(r), general, b));
            }
            // A draft of another kind before, a write that changes nothing after.
            switch ((r * 7 + c) % 4) {
            case 0:
                writes.push_back({r, c, 0, [=](CellWorkbook& w) { w.setText(r, c, QStringLiteral("borrador largo que se reemplaza")); }});
                break;
            case 1: writes.push_back({r, c, 0, [=](CellWorkbook& w) { w.setNumber(r, c, -999); }}); break;
            case 2: writes.push_back({r, c, 0, [=](CellWorkbook& w) { w.setValue(r, c, QStringLiteral("1999-09-09")); }}); break;
            default: writes.push_back({r, c, 2, [=](CellWorkbook& w) { w.setValue(r, c, QVariant()); }}); break;
            }
            // An invalid QDateTime at stage 2 is another write that must leave the value alone.
            if ((r * c) % 5 == 0)
                writes.push_back({r, c, 2, [=](CellWorkbook& w) { w.setDateTime(r, c, QDateTime()); }});
        }
    }
    // Scrambled, the writes to each cell still in their stages' order.
    std::mt19937 random(20260315);
    // The fixed seed gives the same scramble on every run.
    std::shuffle(writes.begin(), writes.end(), random);
    // Each cell's positions are collected in rising order within the shuffled list.
    std::map<std::pair<int, int>, std::vector<size_t>> placesOf;
    for (size_t i = 0; i < writes.size(); ++i)
        placesOf[{writes[i].row, writes[i].column}].push_back(i);
    for (const auto& [cell, places] : placesOf) {
        std::vector<Write> mine;
        for (const size_t i : places)
            mine.push_back(writes[i]);
        // Sorting a cell's writes by stage and putting them back into the same slots keeps them
        // mixed among other cells but runs draft, final, then no-op. Being stable, the sort keeps
        // two stage 2 writes in shuffled order.
        std::stable_sort(mine.begin(), mine.end(), [](const Write& a, const Write& b) { return a.stage < b.stage; });
        for (size_t k = 0; k < places.size(); ++k)
            writes[places[k]] = mine[k];
    }

    CellWorkbook book;
    book.setColumnFormat(3, 3, dates);
    // Corners given bottom-right first must still give B10:D12.
    book.merge(12, 4, 10, 2); // corners in either order
    for (size_t i = 0; i < writes.size(); ++i) {
        writes[i].apply(book);
        // Halfway through, the title merge and the bold on rows 1 and 2 arrive, so they must hold
        // for cells written both before and after them.
        if (i == writes.size() / 2) {
            book.merge(1, 1, 1, kColumns);
            book.setBold(2, kColumns, 1, 1);
        }
    }
    // A column format set after the writes must reach cells already written.
    book.setColumnFormat(5, 6, amounts);
    book.setBold(21, 3, 20, 2);
    book.autofit(1, kColumns);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("revuelto.xlsx"));
    QString error;
    ASSERT_TRUE(book.save(path, &error)) << error.toStdString();

    const QJsonObject read = readXlsxCells(path);
    ASSERT_FALSE(read.isEmpty());
    // Checking one row and one column past the sheet makes sure nothing lands outside it.
    for (int r = 1; r <= kRows + 1; ++r)
        for (int c = 1; c <= kColumns + 1; ++c) {
            const auto want = expected.find({r, c});
            EXPECT_EQ(shown(cellOf(read, r, c)), want == expected.end() ? std::string() : want->second)
                << "row " << r << ", column " << c;
        }
    QStringList merged;
    for (const QJsonValue& m : read[QStringLiteral("merged")].toArray())
        merged << m.toString();
    merged.sort();
    EXPECT_EQ(merged, (QStringList{QStringLiteral("A1:G1"), QStringLiteral("B10:D12")}));
    // Widths from the values that stayed, outside merged ranges, in characters:
    // "Ingreso" in A, the 12 characters of `wide` in D.
    const QJsonObject widths = read[QStringLiteral("widths")].toObject();
    for (const auto& [column, chars] : {std::pair{"A", 7}, std::pair{"D", 12}}) {
        const double width = widths[QLatin1String(column)].toDouble();
        // The width must lie within chars + 1.5 and chars + 2.5: for A, 7 characters allow 8.5 up
        // to but not including 9.5.
        EXPECT_GE(width, chars + 1.5) << column;
        EXPECT_LT(width, chars + 2.5) << column;
    }
}

// A cell past kMaxRows makes save fail with a message and no file. A save into a missing
// subdirectory fails with a message that names the file and leaves no stray file in the directory.
TEST(CellWorkbook, FailuresAreReportedAndLeaveNoFile)
{
    QTemporaryDir dir;
    CellWorkbook past;
    past.setText(CellWorkbook::kMaxRows + 1, 1, QStringLiteral("x"));
    QString error;
    const QString path = dir.filePath(QStringLiteral("grande.xlsx"));
    EXPECT_FALSE(past.save(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));

    CellWorkbook fine;
    fine.setText(1, 1, QStringLiteral("x"));
    error.clear();
    EXPECT_FALSE(fine.save(dir.filePath(QStringLiteral("falta/libro.xlsx")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("libro.xlsx")));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(CellWorkbook, NumbersThatAreNoNumbersAreWrittenAsZero)
{
    QTemporaryDir dir;
    CellWorkbook book;
    book.setNumber(1, 1, std::numeric_limits<double>::quiet_NaN());
    book.setValue(1, 2, std::numeric_limits<double>::infinity());
    book.setNumber(1, 3, -std::numeric_limits<double>::infinity());
    book.setNumber(1, 4, 2.5);
    const QString path = dir.filePath(QStringLiteral("raros.xlsx"));
    QString error;
    ASSERT_TRUE(book.save(path, &error)) << error.toStdString();
    const QJsonObject read = readXlsxCells(path);
    ASSERT_FALSE(read.isEmpty());
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(cellOf(read, 1, c)[0].toString(), QStringLiteral("n")) << c;
        EXPECT_EQ(cellOf(read, 1, c)[1].toDouble(), 0.0) << c;
    }
    EXPECT_EQ(cellOf(read, 1, 4)[1].toDouble(), 2.5);
}

namespace {

// The book saved and read back: the kind and value of the first `rows` cells of column A.
std::vector<std::pair<QString, QString>> columnAReadBack(const CellWorkbook& book, size_t rows)
{
    // Uses EXPECT instead of ASSERT so the helper can still return its vector, which the caller
    // then wraps in ASSERT_NO_FATAL_FAILURE.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("columna.xlsx"));
    QString error;
    EXPECT_TRUE(book.save(path, &error)) << error.toStdString();
    const QJsonObject read = readXlsxCells(path);
    EXPECT_FALSE(read.isEmpty());
    std::vector<std::pair<QString, QString>> cells;
    for (size_t i = 0; i < rows; ++i) {
        const QJsonArray cell = cellOf(read, static_cast<int>(i) + 1, 1);
        cells.emplace_back(cell[0].toString(), cell[1].toString());
    }
    return cells;
}

} // namespace

// Only "YYYY-MM-DD" dates that exist, optionally followed by a space and HH:MM or HH:MM:SS with
// one to three fraction digits, become dates. That is why 2024-02-29 is a date and 2023-02-29 is
// not. Everything else stays text exactly as written: out-of-range fields, a trailing dot or
// space, other separators, four fraction digits. Fractions read back with six digits.
TEST(CellWorkbook, IsoDateTextsBecomeDatesOtherTextsStayText)
{
    struct Case {
        const char* text;
        const char* kind;
        const char* read; // as read back
    };
    const Case cases[] = {
        {"2024-12-31", "d", "2024-12-31T00:00:00"},
        {"2024-12-31 23:59", "d", "2024-12-31T23:59:00"},
        {"2024-12-31 23:59:59", "d", "2024-12-31T23:59:59"},
        {"2024-12-31 23:59:59.5", "d", "2024-12-31T23:59:59.500000"},
        {"2024-12-31 23:59:59.25", "d", "2024-12-31T23:59:59.250000"},
        {"2024-12-31 23:59:59.125", "d", "2024-12-31T23:59:59.125000"},
        {"2024-02-29", "d", "2024-02-29T00:00:00"},
        {"1900-03-01", "d", "1900-03-01T00:00:00"},
        {"2024-12-31 00:00:00.0", "d", "2024-12-31T00:00:00"},
        {"2024-02-30", "s", "2024-02-30"},
        {"2023-02-29", "s", "2023-02-29"},
        {"0000-01-01", "s", "0000-01-01"},
        {"2024-13-01", "s", "2024-13-01"},
        {"2024-12-31 24:00", "s", "2024-12-31 24:00"},
        {"2024-12-31 23:60", "s", "2024-12-31 23:60"},
        {"2024-12-31 23:59:60", "s", "2024-12-31 23:59:60"},
        {"2024-12-31 23:59:59.", "s", "2024-12-31 23:59:59."},
        {"2024-12-31 1:00", "s", "2024-12-31 1:00"},
        {"2024-12-31 ", "s", "2024-12-31 "},
        {"2024/12/31", "s", "2024/12/31"},
        {"\xd9\xa2\xd9\xa0\xd9\xa2\xd9\xa4-01-01", "s", "\xd9\xa2\xd9\xa0\xd9\xa2\xd9\xa4-01-01"}, // other digits
        {"2024-12-31T23:59:59", "s", "2024-12-31T23:59:59"},
        {"2024-12-31 23:59:59.1234", "s", "2024-12-31 23:59:59.1234"},
        {"31/12/2024", "s", "31/12/2024"},
    };
    CellWorkbook book;
    for (size_t i = 0; i < std::size(cases); ++i)
        book.setValue(static_cast<int>(i) + 1, 1, QString::fromUtf8(cases[i].text));
    std::vector<std::pair<QString, QString>> read;
    ASSERT_NO_FATAL_FAILURE(read = columnAReadBack(book, std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(read[i].first, QString::fromLatin1(cases[i].kind)) << cases[i].text;
        EXPECT_EQ(read[i].second, QString::fromUtf8(cases[i].read)) << cases[i].text;
    }
}

namespace {

// The process's time zone for a while.
class TimeZone {
public:
    // The constructor keeps the old TZ and whether it was set, then sets the new zone. tzset makes
    // the C library's time functions use it.
    explicit TimeZone(const char* zone) : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    // Puts back the old TZ, or removes it if there was none, and calls tzset again.
    ~TimeZone()
    {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    // Copying is deleted so the restore runs once per zone set.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    QByteArray old_;
    bool had_;
};

} // namespace

// The times do not exist in their zone because the clocks skip past them, yet each must read back
// exactly as written.
TEST(CellWorkbook, IsoDateTextsAreReadAsWrittenWhateverTheTimeZone)
{
    // Wall-clock times that the zone skips when its clocks go forward.
    struct Case {
        const char* zone;
        const char* text;
        const char* read;
    };
    const Case cases[] = {
        {"America/New_York", "2024-03-10 02:30", "2024-03-10T02:30:00"},
        {"America/New_York", "2024-03-10 02:59:59.5", "2024-03-10T02:59:59.500000"},
        {"America/Santiago", "2024-09-08", "2024-09-08T00:00:00"},
        {"America/Santiago", "2024-09-08 00:30:15", "2024-09-08T00:30:15"},
    };
    CellWorkbook book;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Without the zone's data the test is skipped, not failed.
        if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QLatin1String(cases[i].zone)))
            GTEST_SKIP() << "no time zone " << cases[i].zone;
        // The zone holds only for this one setValue; each iteration restores TZ before the next,
        // and before the save.
        const TimeZone zone(cases[i].zone);
        book.setValue(static_cast<int>(i) + 1, 1, QString::fromLatin1(cases[i].text));
    }
    std::vector<std::pair<QString, QString>> read;
    ASSERT_NO_FATAL_FAILURE(read = columnAReadBack(book, std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(read[i].first.toStdString(), "d") << cases[i].zone << " " << cases[i].text;
        EXPECT_EQ(read[i].second.toStdString(), cases[i].read) << cases[i].zone << " " << cases[i].text;
    }
}

// The 40000-character title is cut to 32767. The second text is 32766 'a' plus a surrogate pair
// and 'b', 32769 UTF-16 units in all. Cutting at 32767 would split the pair, so only the 32766 'a'
// remain. The checks use == inside EXPECT_TRUE so a failure does not print such long strings.
TEST(CellWorkbook, TextsAreCutToWhatACellHolds)
{
    CellWorkbook book;
    book.setText(1, 1, QString(40000, QLatin1Char('t'))); // a merged title
    book.merge(1, 1, 1, 3);
    book.setText(2, 1, QString(32766, QLatin1Char('a')) + QStringLiteral("\U0001F600b"));
    book.setText(2, 2, QStringLiteral("fin"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largo.xlsx"));
    QString error;
    ASSERT_TRUE(book.save(path, &error)) << error.toStdString();
    const QJsonObject read = readXlsxCells(path);
    ASSERT_FALSE(read.isEmpty());
    EXPECT_TRUE(cellOf(read, 1, 1)[1].toString() == QString(32767, QLatin1Char('t')));
    EXPECT_TRUE(cellOf(read, 2, 1)[1].toString() == QString(32766, QLatin1Char('a'))) << "a pair is never split";
    EXPECT_EQ(cellOf(read, 2, 2)[1].toString(), QStringLiteral("fin"));
}

namespace {

// Gives an empty array when the file cannot be opened.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes and then sets the mode with chmod. A failed ASSERT here returns only from this
// helper.
void put(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Gives the permission bits, masked with 07777, or 0 when stat fails.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Includes hidden entries, sorted by name, so any leftover temporary file would show up.
QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// For each mode, an existing file is replaced with new contents and keeps its mode. A neighbouring
// ".part" file keeps its bytes and its 0640 mode, and no other file is left in the directory.
TEST(CellWorkbook, ReplacesAFileKeepingItsPermissionsAndTouchesNothingElse)
{
    for (const mode_t mode : {0600, 0660}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Mayor.xlsx"));
        put(path, "old", mode);
        put(path + QStringLiteral(".part"), "the user's own file", 0640);
        CellWorkbook book;
        book.setText(1, 1, QStringLiteral("nuevo"));
        QString error;
        ASSERT_TRUE(book.save(path, &error)) << error.toStdString();
        EXPECT_EQ(cellOf(readXlsxCells(path), 1, 1)[1].toString(), QStringLiteral("nuevo"));
        EXPECT_EQ(modeOf(path), mode) << std::oct << mode;
        EXPECT_EQ(bytesOf(path + QStringLiteral(".part")), QByteArray("the user's own file"));
        EXPECT_EQ(modeOf(path + QStringLiteral(".part")), 0640u);
        EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("Mayor.xlsx"), QStringLiteral("Mayor.xlsx.part")}));
    }

    // A new workbook is made as any new file is.
    QTemporaryDir dir;
    // A file made with QFile gets the process's default mode, which a new workbook must match.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    CellWorkbook book;
    book.setText(1, 1, QStringLiteral("nuevo"));
    QString error;
    ASSERT_TRUE(book.save(dir.filePath(QStringLiteral("nuevo.xlsx")), &error)) << error.toStdString();
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("nuevo.xlsx"))), modeOf(plain.fileName()));
}

// The one-cell merge makes save fail. The error must name the file, the old file keeps its bytes
// and mode, and no other file is left in the directory.
TEST(CellWorkbook, FailedSaveLeavesTheOldFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Mayor.xlsx"));
    put(path, "old", 0600);
    CellWorkbook book;
    book.setText(1, 1, QStringLiteral("x"));
    book.merge(1, 1, 1, 1); // refused by the writer: a range of one cell
    QString error;
    EXPECT_FALSE(book.save(path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Mayor.xlsx"))) << error.toStdString();
    EXPECT_EQ(bytesOf(path), QByteArray("old"));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Mayor.xlsx")});
}
