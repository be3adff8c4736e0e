/*
 * Runs the common form's export against the company database and checks what reaches the user: a
 * workbook with the statement's columns, the same table copied to the clipboard, and a message
 * when a step fails. ExportarXLS reads its statement from txtSQL, fills vsData, writes a workbook
 * and hands its path to the scripted dialogs, which record each opened path and each message
 * shown. Each test removes the file it produced. The last test builds a grid straight from a
 * recordset with EnlazarGrid to pin down the text that these exports read back.
 */
#include "ShellFixture.h"

#include "shell/zCommon.h"
#include "support/Xlsx.h"

#include "platform/db/Recordset.h"
#include "platform/locale/Locale.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>

#include <iterator>
#include <optional>

using namespace platform::ui;

class Export : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The export runs its statement on the connection this string names, so it must point at
        // the fixture's company before any form runs a statement.
        CadenaConexion = ArmarCadenaConexion(company);
    }
};

TEST_F(Export, StatementResultGoesToANewWorkbookWithoutTheFixedColumn)
{
    zCommon& common = form<zCommon>();
    common.txtSQL->setText(QStringLiteral("Exec juvGetMenu @Opcion = 'A', @IdModulo = 'QJ'"));
    common.ExportarXLS();
    // The streamed text runs only when the check fails, that is when a message exists, so reading
    // the first entry there is in range.
    ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].text.toStdString();
    ASSERT_EQ(dialogs.opened().size(), 1);
    const QString path = dialogs.opened()[0];
    // Reads the workbook back as rows of cells; the checks below compare the second entry of each
    // cell with the expected text.
    const QJsonArray rows = testing_support::readXlsx(path);
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[0].toArray()[0].toArray()[1].toString(), QStringLiteral("IdMenu"));
    EXPECT_EQ(rows[0].toArray()[1].toArray()[1].toString(), QStringLiteral("Nombre"));
    // The grid's column 0 is its fixed column, so two fields must give two workbook columns and
    // not three.
    EXPECT_EQ(rows[0].toArray().size(), 2) << "no empty first column";
    // The grid's header row counts as one of its rows, so the workbook's header row plus its data
    // rows must match the grid's row count.
    EXPECT_EQ(rows.size(), common.vsData->rows());
    // The same table goes to the clipboard as tab-separated text with lines ended by a carriage
    // return, header first.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("IdMenu\tNombre\r")));
    QFile::remove(path);
}

TEST_F(Export, AnswerWithoutRowsExportsTheHeaderOnly)
{
    zCommon& common = form<zCommon>();
    common.txtSQL->setText(QStringLiteral("Select Valor From Parametros Where Parametro='no existe'"));
    common.ExportarXLS();
    ASSERT_EQ(dialogs.opened().size(), 1);
    const QJsonArray rows = testing_support::readXlsx(dialogs.opened()[0]);
    // With no data rows, the header is the only row written, so exactly one row comes back.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toArray()[0].toArray()[1].toString(), QStringLiteral("Valor"));
    QFile::remove(dialogs.opened()[0]);
}

TEST_F(Export, FailuresAreShown)
{
    zCommon& common = form<zCommon>();
    // Makes the scripted open of the workbook fail with this text; the file is still written and
    // its path is recorded.
    dialogs.failOpen(QStringLiteral("No hay un programa instalado."));
    common.txtSQL->setText(QStringLiteral("SELECT QJVER FROM SYSDATA"));
    common.ExportarXLS();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    ASSERT_EQ(dialogs.opened().size(), 1);
    // The path in the message is the only way the user finds the file when it cannot be opened for
    // them.
    EXPECT_TRUE(dialogs.messages()[0].text.contains(dialogs.opened()[0])) << "the user learns where the file is";
    // The workbook is there for the user to open: news, not an error.
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Info"));
    EXPECT_EQ(dialogs.messages()[0].icon, platform::ui::Icon::Information);
    QFile::remove(dialogs.opened()[0]);

    dialogs.clear();
    // A statement that returns no table must end in an error message and must write no file.
    common.txtSQL->setText(QStringLiteral("DROP TABLE SYSDATA"));
    common.ExportarXLS();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.opened().isEmpty());
}

// A grid filled from an answer shows each value as the exports read it back:
// numbers with a point and no exponent (a spreadsheet takes "1e+15" for a
// text), Null as empty, texts as they are.
TEST_F(Export, AnAnswerFillsTheGridWithNumbersTheExportsReadBack)
{
    // Each case is a value put into the recordset, the text the grid must show for it, and the
    // number that text reads back as, if any.
    struct Case {
        QVariant value;
        const char* shown;
        std::optional<double> number; // as platform::shownNumber reads the text
    };
    // The "0101" case expects no number, so a text with a leading zero stays a text, while Null
    // shows as empty.
    const Case cases[] = {
        {1e15, "1000000000000000", 1e15},
        {1234567.89, "1234567.89", 1234567.89},
        {-0.25, "-0.25", -0.25},
        {qlonglong(42), "42", 42.0},
        {QVariant(), "", std::nullopt},
        {QStringLiteral("0101"), "0101", std::nullopt},
        {QStringLiteral("Caja General"), "Caja General", std::nullopt},
    };
    QList<QVariantList> rows;
    for (const Case& c : cases)
        rows.append({QStringLiteral("fila"), c.value});
    // Two fields, each row naming itself "fila" in the first field and carrying the case value in
    // the second.
    platform::db::Recordset rs({QStringLiteral("Nombre"), QStringLiteral("Valor")}, rows);
    Grid grid;
    EnlazarGrid(grid, rs);
    // One header row above one row per case.
    ASSERT_EQ(grid.rows(), int(std::size(cases)) + 1);
    // The fixed column plus the two fields.
    EXPECT_EQ(grid.cols(), 3);
    EXPECT_EQ(grid.textMatrix(0, 1), QStringLiteral("Nombre"));
    EXPECT_EQ(grid.textMatrix(0, 2), QStringLiteral("Valor"));
    for (int r = 1; r < grid.rows(); ++r) {
        const Case& c = cases[r - 1];
        EXPECT_EQ(grid.textMatrix(r, 2), QString::fromUtf8(c.shown)) << r;
        // shownNumber reads only the text shown, so this checks that the text itself, with no
        // exponent, parses back to the same number.
        EXPECT_EQ(platform::shownNumber(grid.textMatrix(r, 2)), c.number) << r;
    }
}
