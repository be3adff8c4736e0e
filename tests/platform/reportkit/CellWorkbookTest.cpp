#include "platform/spreadsheet/Workbook.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::spreadsheet::CellWorkbook;

namespace {

QJsonObject readCells(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ORVANTA_REPORTKIT_TEST_DIR "/read_xlsx_cells.py"), path});
    if (!reader.waitForFinished(120000) || reader.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

QJsonArray cellOf(const QJsonObject& book, int row, int column) // 1-based
{
    return book[QStringLiteral("rows")].toArray()[row - 1].toArray()[column - 1].toArray();
}

} // namespace

TEST(CellWorkbook, LedgerLikeSheetReadsBackWithFormatsWidthsAndMerge)
{
    QTemporaryDir dir;
    CellWorkbook book;
    book.setText(1, 1, QStringLiteral("Diario Mayor de la Cuenta: 1-1-01-01-001 Caja General"));
    const QStringList headings = {"Interno", "Numero Partida", "Fecha", "Centro de Costo", "Detalle", "Cargos", "Abonos", "Saldo"};
    for (int c = 0; c < headings.size(); ++c)
        book.setText(2, c + 1, headings[c]);
    // Rows past 32,767: no 16-bit counter anywhere.
    const int last = 33000;
    for (int r = 4; r <= last; ++r) {
        book.setValue(r, 1, r);
        book.setValue(r, 3, QStringLiteral("2026-03-15"));
        book.setValue(r, 5, QVariant()); // Null: empty cell
        book.setValue(r, 6, 1234567.891);
        book.setValue(r, 7, QStringLiteral("0101")); // a code stays text
    }
    book.merge(1, 1, 1, 15);
    book.setBold(1, 1, 2, 15);
    book.setColumnFormat(3, 3, QStringLiteral("[$-409]d/mmm/yy;@"));
    book.setColumnFormat(6, 8, QStringLiteral("#,##0.00_);(#,##0.00)"));
    book.autofit(1, 15);
    const QString path = dir.filePath(QStringLiteral("Mayor .xlsx"));
    QString error;
    ASSERT_TRUE(book.save(path, &error)) << error.toStdString();

    const QJsonObject read = readCells(path);
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(read[QStringLiteral("rows")].toArray().size(), last);
    EXPECT_EQ(read[QStringLiteral("merged")].toArray(), QJsonArray{QStringLiteral("A1:O1")});
    EXPECT_TRUE(cellOf(read, 1, 1)[3].toBool());
    EXPECT_TRUE(cellOf(read, 2, 8)[3].toBool());
    EXPECT_EQ(cellOf(read, 2, 2)[1].toString(), QStringLiteral("Numero Partida"));
    const QJsonArray date = cellOf(read, last, 3);
    EXPECT_EQ(date[0].toString(), QStringLiteral("d"));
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
    EXPECT_LT(widths[QStringLiteral("A")].toDouble(), 12);
}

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
