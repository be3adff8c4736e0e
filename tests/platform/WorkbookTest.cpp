/*
 * Tests the spreadsheet export of tab-separated pasted text. writePastedText turns the text into
 * an .xlsx file, and readXlsx reads it back as rows of cells, each a [type, value] pair.
 * openInNewWorkbook writes such a workbook to a temporary place and hands its path to the desktop
 * through the scripted dialogs. The cases check typed cells, the cut at a cell's capacity and the
 * reporting of unwritable paths. They also check that a failed write leaves no file behind, either
 * at the given path or among temporary files.
 */
#include "platform/spreadsheet/Workbook.h"

#include "platform/ui/Dialogs.h"
#include "support/Xlsx.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::readXlsx;

TEST(PastedText, ReadsBackCellByCellWithTypes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xlsx"));
    QString error;
    // The input mixes CRLF row ends, a leading-zero code, a thousands separator and an empty
    // field. "1,500.25" must come back as the number 1500.25, while "0101" stays text.
    ASSERT_TRUE(platform::spreadsheet::writePastedText(
        path, QStringLiteral("Cuenta\tNombre\tSaldo\r\n0101\tCaja y Bancos ñ\t1,500.25\r\n2\t\t-3\r\n"), &error))
        << error.toStdString();
    const QJsonArray rows = readXlsx(path);
    ASSERT_EQ(rows.size(), 3);
    // Each cell reads as an array whose element 0 is its type tag and element 1 its value, so
    // cell(1, 2)[1] is the second row's balance.
    const auto cell = [&](int r, int c) { return rows[r].toArray()[c].toArray(); };
    EXPECT_EQ(cell(0, 0)[1].toString(), QStringLiteral("Cuenta"));
    EXPECT_EQ(cell(1, 0)[0].toString(), QStringLiteral("s")) << "a code keeps its leading zero as text";
    EXPECT_EQ(cell(1, 0)[1].toString(), QStringLiteral("0101"));
    EXPECT_EQ(cell(1, 1)[1].toString(), QStringLiteral("Caja y Bancos ñ"));
    EXPECT_EQ(cell(1, 2)[0].toString(), QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(cell(1, 2)[1].toDouble(), 1500.25);
    // The empty middle field of the last row reads back as a null value, not as an empty string.
    EXPECT_TRUE(cell(2, 1)[1].isNull());
    EXPECT_DOUBLE_EQ(cell(2, 2)[1].toDouble(), -3);
}

TEST(PastedText, UnwritablePlaceIsReported)
{
    QTemporaryDir dir;
    QString error;
    // The folder "missing" does not exist inside the fresh temporary directory, so the file cannot
    // be written and error must be filled.
    EXPECT_FALSE(platform::spreadsheet::writePastedText(dir.filePath(QStringLiteral("missing/out.xlsx")),
                                                        QStringLiteral("a"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PastedText, TextsAreCutToWhatACellHolds)
{
    const QString smile = QStringLiteral("\U0001F600"); // two UTF-16 units
    struct Case {
        QString text;
        QString cell;
    };
    // Each case pairs an input with the cell text expected back: 40,000 characters are cut to
    // 32,767, and exactly 32,767 are kept. In the third case the pair would occupy units 32,767
    // and 32,768, so it is dropped. In the fourth it ends at unit 32,767, so it fits.
    const Case cases[] = {
        {QString(40000, QLatin1Char('x')), QString(32767, QLatin1Char('x'))},
        {QString(32767, QLatin1Char('y')), QString(32767, QLatin1Char('y'))},
        // The pair is kept whole or left out, never split.
        {QString(32766, QLatin1Char('a')) + smile + QStringLiteral("b"), QString(32766, QLatin1Char('a'))},
        {QString(32765, QLatin1Char('c')) + smile + QStringLiteral("d"), QString(32765, QLatin1Char('c')) + smile},
    };
    QStringList cells;
    for (const Case& c : cases)
        cells << c.text;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largo.xlsx"));
    QString error;
    // A short last cell "fin" follows the long ones, so the test can see that cutting one cell
    // neither shifts nor swallows the next.
    ASSERT_TRUE(platform::spreadsheet::writePastedText(path, cells.join(QLatin1Char('\t')) + QStringLiteral("\tfin"),
                                                       &error))
        << error.toStdString();
    const QJsonArray rows = readXlsx(path);
    ASSERT_EQ(rows.size(), 1);
    const QJsonArray row = rows[0].toArray();
    ASSERT_EQ(row.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString got = row[static_cast<qsizetype>(i)].toArray()[1].toString();
        // Sizes are compared first and the texts are checked through EXPECT_TRUE, so a failure
        // reports lengths rather than printing texts of tens of thousands of characters.
        EXPECT_EQ(got.size(), cases[i].cell.size()) << "case " << i;
        EXPECT_TRUE(got == cases[i].cell) << "case " << i;
    }
    EXPECT_EQ(row.last().toArray()[1].toString(), QStringLiteral("fin"));
}

TEST(PastedText, FailedWriteLeavesNoFileBehind)
{
    // One column past the sheet's 16,384.
    const QString tooWide = QStringList(16385, QStringLiteral("x")).join(QLatin1Char('\t'));
    QTemporaryDir dir;
    QString error;
    const QString path = dir.filePath(QStringLiteral("ancho.xlsx"));
    // The 16,385 fields form a single row one column wider than the sheet allows, so the write
    // must fail and the file must not exist afterwards.
    EXPECT_FALSE(platform::spreadsheet::writePastedText(path, tooWide, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));

    // Nor the temporary workbook that was never handed over.
    platform::ui::ScriptedDialogs dialogs;
    // TMPDIR is pointed at a fresh empty directory for this one call, so any temporary workbook
    // left by openInNewWorkbook shows up there. The earlier value, or its absence, is restored
    // straight after the call.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
    QTemporaryDir temp;
    qputenv("TMPDIR", temp.path().toUtf8());
    QString handed;
    error.clear();
    const bool opened = platform::spreadsheet::openInNewWorkbook(tooWide, &handed, &error);
    if (hadTemp)
        qputenv("TMPDIR", oldTemp);
    else
        qunsetenv("TMPDIR");
    EXPECT_FALSE(opened);
    EXPECT_FALSE(error.isEmpty());
    // Nothing was handed to the desktop, and the listing, hidden entries included, must be empty.
    EXPECT_TRUE(dialogs.opened().isEmpty());
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST(NewWorkbook, IsHandedToTheDesktopOrSaysWhereItIs)
{
    // dialogs records the paths handed to the desktop, read back through opened().
    platform::ui::ScriptedDialogs dialogs;
    QString path;
    QString error;
    ASSERT_TRUE(platform::spreadsheet::openInNewWorkbook(QStringLiteral("A\tB\n1\t2\n"), &path, &error));
    ASSERT_EQ(dialogs.opened(), QStringList{path});
    EXPECT_TRUE(path.endsWith(QStringLiteral(".xlsx")));
    EXPECT_EQ(readXlsx(path).size(), 2);
    // The workbook stays on disk after a successful hand-over, so the test removes it itself.
    QFile::remove(path);

    // After failOpen the hand-over fails, yet the path is still returned and named in the error,
    // and the file is left where it was written.
    dialogs.failOpen(QStringLiteral("No hay un programa instalado."));
    EXPECT_FALSE(platform::spreadsheet::openInNewWorkbook(QStringLiteral("A"), &path, &error));
    EXPECT_TRUE(error.contains(path)) << "the user learns where the workbook is";
    EXPECT_TRUE(QFile::exists(path));
    QFile::remove(path);
}
