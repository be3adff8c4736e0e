/*
 * Exercises the .xls export end to end. Either a report is run and exported through ExcelExport,
 * or cells are written straight into an XlsSheet. The saved file is then read back through
 * readXls, whose JSON gives each cell as an array of kind, value, format and bold, together with
 * column widths and a sheet count. Some tests also parse the raw Workbook stream with records to
 * check record sizes, the string table's split into CONTINUE records and the stream's padding. The
 * sheet limits, a file large enough to need DIFAT sectors and an unwritable path are each checked
 * as well.
 */
#include "Layouts.h"
#include "Xls.h"

#include "platform/reportkit/Output.h"
#include "platform/spreadsheet/XlsWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace reportkit_test;
using platform::spreadsheet::XlsSheet;

namespace {

// One BIFF record header: its type and the length of the data that follows it.
struct Record {
    quint16 type;
    int size;
};

// The records of a Workbook stream, up to the padding.
std::vector<Record> records(const QByteArray& stream)
{
    // Each record is a little-endian 2-byte type and a 2-byte size, followed by size bytes. For
    // example, the bytes 09 08 10 00 give type 0x0809 and size 16, and the next header starts 20
    // bytes on. Reading stops at a type of 0, where the padding zeros begin, or when fewer than 4
    // bytes remain.
    std::vector<Record> out;
    qsizetype at = 0;
    while (at + 4 <= stream.size()) {
        const auto* p = reinterpret_cast<const uchar*>(stream.constData() + at);
        const quint16 type = qFromLittleEndian<quint16>(p);
        const quint16 size = qFromLittleEndian<quint16>(p + 2);
        if (type == 0)
            break;
        out.push_back({type, size});
        at += 4 + size;
    }
    return out;
}

QJsonArray cell(const QJsonObject& book, int row, int column)
{
    // Picks the row, then the column, from readXls's JSON. Positions 0 to 3 of the cell array hold
    // the kind ("n" or "s"), the value, the format and bold.
    return book[QStringLiteral("rows")].toArray()[row].toArray()[column].toArray();
}

class XlsTest : public ::testing::Test {
protected:
    // Reports are unloaded after each test; the temporary directory and its files go when the
    // fixture is destroyed.
    void TearDown() override { platform::reportkit::unloadAll(); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(XlsTest, ExportedReportReadsBackCellForCell)
{
    class arExcel : public arMovimientos {
    public:
        // Numero is bold only on rows whose Suma is "S", which here is the first row alone, so the
        // export must carry bold cell by cell.
        void Detail_Format() override { Numero->Font.Bold = Suma->Text == QLatin1String("S"); }
    };
    auto& r = create<arExcel>();
    // The euro sign lies outside Latin-1, so the title must be stored as a two-byte string.
    r.lTitulo->Caption = QStringLiteral("Año fiscal ñandú €"); // beyond Latin-1 too
    r.Run(movimientos({{QStringLiteral("0101"), 1, 1234.5, QStringLiteral("S")},
                       {QStringLiteral("0101"), 2, -0.25, QStringLiteral("N")},
                       {QStringLiteral("0102"), 3, 1000000.0, QStringLiteral("N")}}));
    platform::reportkit::ExcelExport excel;
    excel.FileName = dir.filePath(QStringLiteral("reporte.xls"));
    excel.Export(r.pages());

    QString error;
    const QJsonObject book = readXls(excel.FileName, &error);
    ASSERT_FALSE(book.isEmpty()) << error.toStdString();
    const QJsonArray rows = book[QStringLiteral("rows")].toArray();
    // Title; heading line (label and page-header field); per account: header,
    // rows, sum; grand total; footer.
    QStringList shown;
    // Each row becomes its cell values joined with "|", with null cells as empty text and trailing
    // empties trimmed, so a whole row can be compared as one string.
    for (const auto& row : rows) {
        QStringList cells;
        for (const auto& c : row.toArray())
            cells.append(c.isNull() ? QString() : c.toArray()[1].toVariant().toString());
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        shown.append(cells.join(QLatin1Char('|')));
    }
    // Columns: 0 (codes, numbers), 3000 (lbxSaldo), 7000 (fPrimera, PAGINA:), 7800, 8100, 8400, 8900.
    const QStringList expected = {
        "Año fiscal ñandú €",
        "Cuenta||1",
        "0101|Saldo Inicial...:",
        "1||||1234.5",
        "2||||-0.25",
        "||||1234.25",
        "0102|Saldo Inicial...:",
        "3||||1000000",
        "||||1000000",
        "||||1001234.25",
        "||PAGINA:|1||DE:|1",
    };
    ASSERT_EQ(shown.size(), expected.size()) << shown.join(QLatin1Char('\n')).toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(shown[i], expected[i]) << "row " << i;
    // First detail row: its amount is a number with the built-in format, bold as printed.
    EXPECT_EQ(cell(book, 3, 4)[0].toString(), QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(cell(book, 3, 4)[1].toDouble(), 1234.5);
    EXPECT_EQ(cell(book, 3, 4)[2].toString(), QStringLiteral("#,##0.00"));
    EXPECT_TRUE(cell(book, 3, 0)[3].toBool()) << "summary row bold";
    EXPECT_FALSE(cell(book, 4, 0)[3].toBool());
    // Codes such as "0101" are written as text, keeping the leading zero that a number would lose.
    EXPECT_EQ(cell(book, 2, 0)[0].toString(), QStringLiteral("s")) << "a code stays text";
    EXPECT_EQ(cell(book, 2, 0)[1].toString(), QStringLiteral("0101"));
    // Width from the contents: the title is the longest text of column 0.
    EXPECT_EQ(book[QStringLiteral("widths")].toObject()[QStringLiteral("0")].toInt(), (18 + 2) * 256);
}

TEST_F(XlsTest, ExportedNumbersAreGroupedOnlyWhereThePrintedTextIs)
{
    class arNumeros : public Report {
    public:
        arNumeros()
        {
            // A layout built in code, with one detail band of four fields. Anio has no output
            // format; each of the other three has one.
            Section* detail = addDetail(QStringLiteral("Detail"), 300);
            detail->addField(QStringLiteral("fAnio"), QStringLiteral("Anio"), {0, 0, 1000, 240});
            detail->addField(QStringLiteral("fMonto"), QStringLiteral("Monto"), {2000, 0, 1400, 240})->OutputFormat =
                QStringLiteral("#,##0.00");
            detail->addField(QStringLiteral("fTasa"), QStringLiteral("Tasa"), {4000, 0, 1400, 240})->OutputFormat =
                QStringLiteral("0.000");
            detail->addField(QStringLiteral("fEntero"), QStringLiteral("Entero"), {6000, 0, 1400, 240})->OutputFormat =
                QStringLiteral("#,##0");
        }
    };
    auto& r = create<arNumeros>();
    r.Run(platform::db::Recordset(
        {QStringLiteral("Anio"), QStringLiteral("Monto"), QStringLiteral("Tasa"), QStringLiteral("Entero")},
        {{2024, 1234.5, 0.125, 1234567}, {20240001, 12.5, 1234.5, 999}}));
    platform::reportkit::ExcelExport excel;
    excel.FileName = dir.filePath(QStringLiteral("numeros.xls"));
    excel.Export(r.pages());

    QString error;
    const QJsonObject book = readXls(excel.FileName, &error);
    ASSERT_FALSE(book.isEmpty()) << error.toStdString();
    struct Case {
        int row, column;
        double value;
        const char* format;
    };
    // The stored format follows the text a field prints. 1234.5 under "#,##0.00" prints a
    // separator and keeps that format, while 12.5 prints none and gets "0.00". 1234567 under
    // "#,##0" keeps it, while 999 gets "0". "0.000" has no separator to drop. Anio, which has no
    // format, gets "0" for 2024 and 20240001 alike.
    const Case cases[] = {
        {0, 0, 2024, "0"},       {0, 1, 1234.5, "#,##0.00"}, {0, 2, 0.125, "0.000"}, {0, 3, 1234567, "#,##0"},
        {1, 0, 20240001, "0"},   {1, 1, 12.5, "0.00"},       {1, 2, 1234.5, "0.000"}, {1, 3, 999, "0"},
    };
    for (const Case& c : cases) {
        const QJsonArray got = cell(book, c.row, c.column);
        ASSERT_EQ(got[0].toString(), QStringLiteral("n")) << c.row << "," << c.column;
        EXPECT_DOUBLE_EQ(got[1].toDouble(), c.value) << c.row << "," << c.column;
        EXPECT_EQ(got[2].toString(), QString::fromLatin1(c.format)) << c.row << "," << c.column;
    }
}

TEST_F(XlsTest, LongStringTableIsSplitIntoContinueRecords)
{
    XlsSheet sheet;
    QStringList written;
    // 1500 rows of text and numbers. Every third string holds characters beyond Latin-1, so the
    // string table mixes one-byte and two-byte strings.
    for (int i = 0; i < 1500; ++i) {
        // Mixed one-byte and two-byte strings, so that splits fall inside both kinds.
        const QString s = i % 3 == 0 ? QStringLiteral("Cuenta %1 — proveedor ñandú").arg(i)
                                     : QStringLiteral("Cuenta número %1 de la empresa").arg(i);
        written.append(s);
        sheet.setText(i, 0, s);
        sheet.setNumber(i, 1, i * 0.5, QStringLiteral("#,##0.00"));
    }
    const QByteArray stream = sheet.workbookStream();
    const auto recs = records(stream);
    size_t sst = 0;
    // 0x00FC is the shared string table record and 0x003C is its CONTINUE record. The table's
    // bytes are its own data plus that of the CONTINUE records that follow it directly.
    while (sst < recs.size() && recs[sst].type != 0x00FC)
        ++sst;
    ASSERT_LT(sst, recs.size());
    int sstBytes = recs[sst].size;
    size_t continues = 0;
    for (size_t i = sst + 1; i < recs.size() && recs[i].type == 0x003C; ++i, ++continues)
        sstBytes += recs[i].size;
    // 8224 bytes is the most data a BIFF8 record may hold. The table as a whole is larger, yet no
    // single record goes past that size.
    EXPECT_GT(sstBytes, 8224);
    EXPECT_GE(continues, 3u);
    for (const Record& r : recs)
        EXPECT_LE(r.size, 8224);

    const QString path = dir.filePath(QStringLiteral("largo.xls"));
    QString error;
    // Every string must read back whole, including those that a split falls inside.
    ASSERT_TRUE(sheet.save(path, &error)) << error.toStdString();
    const QJsonObject book = readXls(path, &error);
    const QJsonArray rows = book[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 1500) << error.toStdString();
    for (int i = 0; i < 1500; ++i) {
        ASSERT_EQ(cell(book, i, 0)[1].toString(), written[i]) << "row " << i;
        ASSERT_DOUBLE_EQ(cell(book, i, 1)[1].toDouble(), i * 0.5);
    }
}

TEST_F(XlsTest, SmallWorkbookStreamIsPaddedAndOpens)
{
    XlsSheet sheet;
    sheet.setText(0, 0, QStringLiteral("Hola"));
    const QByteArray stream = sheet.workbookStream();
    // 4096 bytes is the compound file's cutoff for the mini stream, so a Workbook stream padded to
    // at least that size is stored in regular sectors. The first record is BOF, 0x0809.
    EXPECT_GE(stream.size(), 4096);
    EXPECT_EQ(records(stream).front().type, 0x0809);
    const QString path = dir.filePath(QStringLiteral("corto.xls"));
    QString error;
    ASSERT_TRUE(sheet.save(path, &error));
    const QJsonObject book = readXls(path, &error);
    EXPECT_EQ(cell(book, 0, 0)[1].toString(), QStringLiteral("Hola")) << error.toStdString();
    EXPECT_EQ(book[QStringLiteral("sheets")].toInt(), 1);
}

TEST_F(XlsTest, SheetPastTheFormatsLimitsIsRefusedAndWritesNothing)
{
    struct Case {
        int row, column;
    };
    // Rows and columns count from 0, so row 65536 and column 256 are each one past what a sheet
    // can hold. save refuses with both limits named in the error and leaves no file behind.
    for (const Case c : {Case{65536, 0}, Case{0, 256}}) {
        XlsSheet sheet;
        sheet.setText(0, 0, QStringLiteral("a"));
        sheet.setNumber(c.row, c.column, 1);
        const QString path = dir.filePath(QStringLiteral("grande.xls"));
        QString error;
        EXPECT_FALSE(sheet.save(path, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("65,536")) && error.contains(QStringLiteral("256")))
            << error.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
    // The last row and column that fit are written.
    XlsSheet edge;
    // Row 65535 and column 255 are the last that fit.
    edge.setNumber(65535, 255, 7);
    QString error;
    ASSERT_TRUE(edge.save(dir.filePath(QStringLiteral("borde.xls")), &error)) << error.toStdString();
}

TEST_F(XlsTest, FileLargerThanTheHeadersFatListReadsBack)
{
    // Past 109 FAT sectors (about 7 MB) the compound file needs DIFAT sectors.
    XlsSheet sheet;
    // 60000 rows by 8 columns, each cell holding r + c / 100, so row 59999, column 7 holds
    // 59999.07.
    for (int r = 0; r < 60000; ++r)
        for (int c = 0; c < 8; ++c)
            sheet.setNumber(r, c, r + c / 100.0, QStringLiteral("#,##0.00"));
    const QString path = dir.filePath(QStringLiteral("enorme.xls"));
    QString error;
    ASSERT_TRUE(sheet.save(path, &error)) << error.toStdString();
    // The header lists 109 FAT sectors, each naming 128 sectors of 512 bytes: 109 * 128 * 512 =
    // 7,143,424 bytes. A file larger than that forces DIFAT sectors.
    ASSERT_GT(QFile(path).size(), 109LL * 128 * 512);
    const QJsonObject book = readXls(path, &error);
    const QJsonArray rows = book[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 60000) << error.toStdString();
    EXPECT_DOUBLE_EQ(cell(book, 59999, 7)[1].toDouble(), 59999.07);
    EXPECT_DOUBLE_EQ(cell(book, 31234, 3)[1].toDouble(), 31234.03);
}

TEST_F(XlsTest, UnwritableFileIsReported)
{
    XlsSheet sheet;
    sheet.setText(0, 0, QStringLiteral("a"));
    QString error;
    // The path lies in a directory that does not exist. save returns false with the file name in
    // the error, and ExcelExport on the same path throws ExportError, even for an empty document.
    EXPECT_FALSE(sheet.save(dir.filePath(QStringLiteral("no/existe.xls")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("existe.xls")));
    platform::reportkit::ExcelExport excel;
    excel.FileName = dir.filePath(QStringLiteral("no/existe.xls"));
    EXPECT_THROW(excel.Export(platform::reportkit::Document()), platform::reportkit::ExportError);
}
