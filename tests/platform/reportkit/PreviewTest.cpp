/*
 * Checks that laid-out report pages reach PDF files, images and the preview window. Each test
 * builds a layout with create, runs it on rows from movimientos, and hands r.pages() to
 * printDocument, renderPage or the preview window. The tests cover fonts asked for by family, PDF
 * output of every page or a page range, a rendered page whose pixels sit where the page model puts
 * its items, and the preview's paging, zoom, toolbar tools, printing and closing. The fixture
 * gives each test its own temporary folder for PDFs, and resets the print dialog hook and unloads
 * every layout after each test.
 */
#include "Layouts.h"

#include "platform/reportkit/Output.h"
#include "platform/reportkit/Preview.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QFile>
#include <QFontInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace reportkit_test;

namespace {

class OutputTest : public ::testing::Test {
protected:
    // The dialog hook must be reset because the preview test replaces it with lambdas that capture
    // its locals by reference; a later print would otherwise call a lambda whose captures are
    // gone.
    void TearDown() override
    {
        setPrintDialog({});
        unloadAll();
    }

    // Builds n rows, all in account "1101", numbered 1 to n, with an amount of 10 * i. For
    // example, rows(3) gives amounts of 10, 20 and 30.
    static QList<QVariantList> rows(int n)
    {
        QList<QVariantList> out;
        for (int i = 1; i <= n; ++i)
            out.append({QStringLiteral("1101"), i, 10.0 * i, QStringLiteral("N")});
        return out;
    }

    // Counts page objects in the PDF text. "/Type /Page" must be followed by a character other
    // than 's', so the "/Type /Pages" tree node is not counted. Returns -1 when the file cannot be
    // opened, and -1 fails any comparison with a real page count.
    static int pdfPages(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray pdf = f.readAll();
        // Static, so the pattern is compiled once for all calls.
        static const QRegularExpression page(QStringLiteral(R"(/Type\s*/Page[^s])"));
        return static_cast<int>(QString::fromLatin1(pdf).count(page));
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(OutputTest, TextIsDrawnInTheLiberationFamilyAskedFor)
{
    for (const char* family : {"Liberation Sans", "Liberation Serif", "Liberation Mono"}) {
        // The same ItemFont goes through qtFont for each family. The font Qt resolves must report
        // that exact family and stay bold, so a fallback to another family fails the test.
        const QFontInfo info(qtFont(ItemFont{QString::fromLatin1(family), 10, true, false}));
        EXPECT_EQ(info.family(), QString::fromLatin1(family));
        EXPECT_TRUE(info.bold());
    }
    // The PDF embeds the font the page asked for.
    auto& r = create<arMovimientos>();
    r.Run(movimientos(rows(3)));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = dir.filePath(QStringLiteral("fuente.pdf"));
    printer.setOutputFileName(path);
    ASSERT_TRUE(printDocument(r.pages(), printer));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The embedded font name is searched without its space, as it appears in the PDF bytes.
    EXPECT_TRUE(f.readAll().contains("LiberationSans"));
}

TEST_F(OutputTest, PrintsEveryPageOrTheRangeToPdf)
{
    auto& r = create<arMovimientos>();
    r.Run(movimientos(rows(100)));
    // At least three pages are needed, so that the range cases below cover a middle slice and an
    // end past the last page.
    ASSERT_GE(r.pages().pageCount(), 3);
    struct Case {
        int from, to, pages;
    };
    // 0 to 0 prints the whole document. 2 to 3 prints two pages. 3 to 99 runs past the end and
    // expects pageCount - 2 pages: pages 3 up to the last, counting from 1, with the end clamped
    // to the document.
    const Case cases[] = {{0, 0, r.pages().pageCount()}, {2, 3, 2}, {3, 99, r.pages().pageCount() - 2}};
    for (const Case& c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = dir.filePath(QStringLiteral("p%1-%2.pdf").arg(c.from).arg(c.to));
        printer.setOutputFileName(path);
        ASSERT_TRUE(printDocument(r.pages(), printer, c.from, c.to));
        EXPECT_EQ(pdfPages(path), c.pages) << c.from << "-" << c.to;
        // The paper stays Letter whatever range is printed.
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    }
}

TEST_F(OutputTest, RenderedPageShowsTheItemsWhereThePageModelPutsThem)
{
    class arFondo : public arMovimientos {
    public:
        // Every detail band is filled Silver, so any point of the band clear of text must read
        // exactly Silver.rgb().
        void Detail_Format() override { Detail->BackColor = Silver; }
    };
    auto& r = create<arFondo>();
    r.Run(movimientos(rows(2)));
    const QImage page = renderPage(r.pages(), 0, 96);
    // Letter is 8.5 by 11 inches, and 8.5 * 96 = 816 and 11 * 96 = 1056 pixels.
    EXPECT_EQ(page.size(), QSize(816, 1056)) << "Letter at 96 dpi";
    const PageItem* fill = r.pages().find(0, QStringLiteral("Detail"))[0];
    // A point of the band right of every text: silver; the margin: white.
    const QPoint inBand((fill->x + fill->w - 100) * 96 / 1440, (fill->y + fill->h / 2) * 96 / 1440);
    EXPECT_EQ(page.pixel(inBand), Silver.rgb());
    // Pixel (5, 5) lies inside the page margin, where nothing is drawn.
    EXPECT_EQ(page.pixel(5, 5), QColor(Qt::white).rgb());
    // The title's box holds dark pixels.
    const PageItem* title = r.pages().find(0, QStringLiteral("lTitulo"))[0];
    int dark = 0;
    // Scans a strip 1500 units wide from the title's left edge across its full height, converted
    // to pixels, and counts pixels with a gray level below 128. Drawn text must give more than 20
    // of them.
    for (int x = title->x * 96 / 1440; x < (title->x + 1500) * 96 / 1440; ++x)
        for (int y = title->y * 96 / 1440; y < (title->y + title->h) * 96 / 1440; ++y)
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 20);
}

TEST_F(OutputTest, PreviewPagesZoomsPrintsAndOffersTheLayoutsTools)
{
    class arConHerramienta : public arMovimientos {
    public:
        void ActiveReport_ReportStart() override
        {
            arMovimientos::ActiveReport_ReportStart();
            addTool(QStringLiteral("Excel"));
            Zoom = 75; // a page this wide fits the test's screen
        }
        void ActiveReport_ToolbarClick(const Tool& tool) override { clicked.append(tool.Caption); }
        QStringList clicked;
    };
    auto& r = create<arConHerramienta>();
    r.Run(movimientos(rows(100)));
    // Running twice makes ReportStart add the Excel tool twice; the toolbar must still hold one
    // Excel button.
    r.Run(movimientos(rows(100)));
    r.Show();
    PreviewWindow* preview = r.preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->zoom(), 75);
    // Pages are numbered from 1 in the preview.
    EXPECT_EQ(preview->currentPage(), 1);
    // Asking for a page past the end settles on the last page, and asking for page 0 settles on
    // page 1.
    preview->showPage(99);
    EXPECT_EQ(preview->currentPage(), r.pages().pageCount());
    preview->showPage(0);
    EXPECT_EQ(preview->currentPage(), 1);
    preview->setZoom(135);
    EXPECT_EQ(preview->zoom(), 135) << "the user's zoom, wider than the screen or not";

    int toolButtons = 0;
    for (QAction* a : preview->toolbar()->actions())
        toolButtons += a->text() == QLatin1String("Excel") ? 1 : 0;
    EXPECT_EQ(toolButtons, 1) << "added on every run, shown once";
    // Triggering the toolbar action must reach ActiveReport_ToolbarClick with that tool, which
    // appends its caption.
    preview->toolAction(QStringLiteral("Excel"))->trigger();
    EXPECT_EQ(r.clicked, QStringList{QStringLiteral("Excel")});

    const QString path = dir.filePath(QStringLiteral("vista.pdf"));
    int offered = 0;
    // The hook stands in for the print dialog. It receives the printer and the number of pages
    // offered, and returning true goes ahead with the print. Here it points the printer at a PDF
    // file, so the output can be counted.
    setPrintDialog([&](QPrinter& printer, int pages) {
        offered = pages;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    EXPECT_TRUE(preview->print());
    EXPECT_EQ(offered, r.pages().pageCount());
    EXPECT_EQ(pdfPages(path), r.pages().pageCount());

    // Returning false is a cancel: print() reports false but shows no message.
    setPrintDialog([](QPrinter&, int) { return false; });
    // While it lives, this object collects the messages and dialogs the code would show, read back
    // through shown() and messages().
    platform::ui::ScriptedDialogs shown;
    EXPECT_FALSE(preview->print()) << "cancelled";
    EXPECT_TRUE(shown.shown().empty()) << "a cancel is no failure";

    // A PDF into a folder that does not exist: told apart from a cancel.
    const QString nowhere = dir.filePath(QStringLiteral("no-existe/vista.pdf"));
    setPrintDialog([&](QPrinter& printer, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(nowhere);
        return true;
    });
    // The dialog accepts, but the PDF cannot be written. print() returns false, exactly one error
    // message is recorded, and no file is left behind.
    EXPECT_FALSE(preview->print());
    ASSERT_EQ(shown.messages().size(), 1u);
    EXPECT_EQ(shown.messages()[0].text, QStringLiteral("No se pudo imprimir el reporte."));
    EXPECT_EQ(shown.messages()[0].title, QStringLiteral("Error"));
    EXPECT_FALSE(QFile::exists(nowhere));

    // Closing the preview releases the layout.
    preview->close();
    // Closing the window unloads the layout, so the list of loaded reports ends empty.
    EXPECT_TRUE(r.isUnloaded());
    EXPECT_TRUE(loadedReports().isEmpty());
}
