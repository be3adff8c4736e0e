/*
 * Drives the report engine through its band events and checks the page model each run builds. Each
 * test creates a layout, mostly arMovimientos from Layouts.h or a local subclass that overrides
 * one event, and runs it on given rows or on its data control's statement. It then inspects
 * r.pages(): the items found by control name, with their text, position, fill colour and font,
 * along with the layout's event log. Positions are in the page units that the preview test
 * converts at 1440 per inch, on Letter paper of 12240 by 15840, and the worked numbers trace
 * margins, band heights and page breaks. FakeServer answers the statements sent by data controls,
 * and every test ends with all layouts unloaded.
 */
#include "Layouts.h"

#include "platform/db/Error.h"
#include "platform/db/FakeDriver.h"
#include "platform/reportkit/SubReport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace reportkit_test;
using platform::db::Recordset;

namespace {

class ReportTest : public ::testing::Test {
protected:
    void TearDown() override { unloadAll(); }

    // The page model as "section/control text" per page, fills left out.
    static QStringList lines(const Document& d, int page)
    {
        QStringList out;
        for (const PageItem& item : d.pages[static_cast<size_t>(page)].items)
            if (item.kind == PageItem::Kind::Text)
                out.append(d.controlName(item) + QLatin1Char('=') + item.text);
        return out;
    }
};

// Builds rows all in account "1101", numbered 1 to rows, each with an amount of 1.25. For example,
// 100 rows sum to 125.00.
QList<QVariantList> cuentaLarga(int rows)
{
    QList<QVariantList> out;
    for (int i = 1; i <= rows; ++i)
        out.append({QStringLiteral("1101"), i, 1.25, QStringLiteral("N")});
    return out;
}

} // namespace

TEST_F(ReportTest, EventsComeInBandOrderWithGroupsAroundTheirRows)
{
    auto& r = create<arMovimientos>();
    r.Run(movimientos({{QStringLiteral("1101"), 1, 10.0, QStringLiteral("N")},
                       {QStringLiteral("1101"), 2, 20.0, QStringLiteral("N")},
                       {QStringLiteral("1102"), 3, 5.5, QStringLiteral("N")}}));
    // Each band raises Format, BeforePrint and AfterPrint in that order. The group footer's
    // BeforePrint already sees its subtotal: 10 + 20 = 30.00 for 1101 and 5.50 for 1102. The
    // report footer sees the grand total 35.50, and it prints before the last page's footer.
    const QStringList expected = {
        "ReportStart", "PageStart 1",
        "ReportHeader_Format", "ReportHeader_BeforePrint", "ReportHeader_AfterPrint",
        "PageHeader_Format", "PageHeader_BeforePrint", "PageHeader_AfterPrint",
        "ghCuenta_Format 1101", "ghCuenta_BeforePrint", "ghCuenta_AfterPrint",
        "Detail_Format 1", "Detail_BeforePrint", "Detail_AfterPrint",
        "Detail_Format 2", "Detail_BeforePrint", "Detail_AfterPrint",
        "gfCuenta_Format", "gfCuenta_BeforePrint 30.00", "gfCuenta_AfterPrint",
        "ghCuenta_Format 1102", "ghCuenta_BeforePrint", "ghCuenta_AfterPrint",
        "Detail_Format 3", "Detail_BeforePrint", "Detail_AfterPrint",
        "gfCuenta_Format", "gfCuenta_BeforePrint 5.50", "gfCuenta_AfterPrint",
        "ReportFooter_Format", "ReportFooter_BeforePrint 35.50", "ReportFooter_AfterPrint",
        "PageFooter_Format 1", "PageFooter_BeforePrint", "PageFooter_AfterPrint",
        "ReportEnd"};
    EXPECT_EQ(r.log, expected);
    ASSERT_EQ(r.pages().pageCount(), 1);
    EXPECT_EQ(r.pages().texts(QStringLiteral("Debe")), QStringList({"10.00", "20.00", "5.50"}));
    // Suma is bound to a column but hidden, so no item is placed for it.
    EXPECT_EQ(r.pages().texts(QStringLiteral("Suma")), QStringList()) << "a hidden field prints nothing";
}

TEST_F(ReportTest, NestedGroupsBreakWhenAnOuterKeyChanges)
{
    // Cost centre, then account type; the same type under two centres is two groups.
    class arAnual : public Report {
    public:
        arAnual()
        {
            // Groups are declared outer first. The inner header ghIG breaks on IdTipoCuenta, and
            // it also breaks whenever CC changes.
            ghCC = addGroupHeader(QStringLiteral("ghCC"), QStringLiteral("CC"), 300);
            ghCC->addField(QStringLiteral("fCC"), QStringLiteral("CC"), {0, 0, 1000, 240});
            ghIG = addGroupHeader(QStringLiteral("ghIG"), QStringLiteral("IdTipoCuenta"), 300);
            ghIG->addField(QStringLiteral("fTipo"), QStringLiteral("IdTipoCuenta"), {0, 0, 1000, 240});
            Detail = addDetail(QStringLiteral("Detail"), 240);
            Detail->addField(QStringLiteral("Enero"), QStringLiteral("Enero"), {2000, 0, 1000, 240});
            // The inner footer is added before the outer one, so when both break together, gfIG
            // prints above gfCC.
            gfIG = addGroupFooter(QStringLiteral("gfIG"), ghIG, 300);
            auto* t = gfIG->addField(QStringLiteral("TotalIG"), QStringLiteral("Enero"), {2000, 0, 1000, 240});
            t->SummaryType = SummaryType::SubTotal;
            t->OutputFormat = QStringLiteral("#,##0.00");
            auto* tc = gfIG->addField(QStringLiteral("CCenPie"), QStringLiteral("CC"), {0, 0, 1000, 240});
            (void)tc;
            gfCC = addGroupFooter(QStringLiteral("gfCC"), ghCC, 300);
            auto* c = gfCC->addField(QStringLiteral("TotalCC"), QStringLiteral("Enero"), {2000, 0, 1000, 240});
            c->SummaryType = SummaryType::SubTotal;
            c->OutputFormat = QStringLiteral("#,##0.00");
        }
        Section *ghCC, *ghIG, *Detail, *gfIG, *gfCC;
    };
    auto& r = create<arAnual>();
    r.Run(Recordset({QStringLiteral("CC"), QStringLiteral("IdTipoCuenta"), QStringLiteral("Enero")},
                    {{QStringLiteral("A"), 4, 1.0}, {QStringLiteral("A"), 4, 2.0}, {QStringLiteral("A"), 5, 4.0},
                     {QStringLiteral("B"), 5, 8.0}, {QStringLiteral("B"), 5, 16.0}}));
    EXPECT_EQ(r.pages().texts(QStringLiteral("fCC")), QStringList({"A", "B"}));
    // Type 5 appears twice because rows 3 (A, 5) and 4 (B, 5) lie under different cost centres.
    EXPECT_EQ(r.pages().texts(QStringLiteral("fTipo")), QStringList({"4", "5", "5"}));
    // Subtotals are 1 + 2 = 3 for A/4, 4 for A/5, and 8 + 16 = 24 for B/5. TotalCC below is 1 + 2
    // + 4 = 7 for A and 24 for B.
    EXPECT_EQ(r.pages().texts(QStringLiteral("TotalIG")), QStringList({"3.00", "4.00", "24.00"}));
    EXPECT_EQ(r.pages().texts(QStringLiteral("CCenPie")), QStringList({"A", "A", "B"})) << "footers read their last row";
    EXPECT_EQ(r.pages().texts(QStringLiteral("TotalCC")), QStringList({"7.00", "24.00"}));
}

TEST_F(ReportTest, LongGroupRunsOverPagesWithItsHeaderRepeatedAndPageNOfM)
{
    auto& r = create<arMovimientos>();
    r.Run(movimientos(cuentaLarga(100)));
    const Document& d = r.pages();
    ASSERT_GE(d.pageCount(), 3);
    const int count = d.pageCount();

    QStringList numbers;
    for (int p = 0; p < count; ++p) {
        const auto headers = d.find(p, QStringLiteral("fCuenta"));
        ASSERT_EQ(headers.size(), 1u) << "page " << p + 1;
        const auto caption = d.find(p, QStringLiteral("lbxSaldo"));
        ASSERT_EQ(caption.size(), 1u);
        // The same caption control reads "Saldo Inicial...:" on the first page and "VIENEN...:" on
        // the following pages.
        EXPECT_EQ(caption[0]->text, p == 0 ? QStringLiteral("Saldo Inicial...:") : QStringLiteral("VIENEN...:"));
        const auto onPage = d.find(p, QStringLiteral("Numero"));
        ASSERT_FALSE(onPage.empty());
        // The header repeats above the page's first row, under the page header.
        EXPECT_LT(headers[0]->y, onPage.front()->y);
        EXPECT_GT(headers[0]->y, d.find(p, QStringLiteral("lEncabezado"))[0]->y);
        // The page header binds the first row of its page.
        EXPECT_EQ(d.find(p, QStringLiteral("fPrimera"))[0]->text, onPage.front()->text);
        for (const PageItem* item : onPage) {
            numbers.append(item->text);
            // 15840 - 720 - 400 = 14720: the paper height less the bottom margin and the page
            // footer's 400. Each 300-high row must end at or above it.
            EXPECT_LE(item->y + 300, 15840 - 720 - 400) << "rows stay above the page footer";
        }
        EXPECT_EQ(d.find(p, QStringLiteral("fPagina"))[0]->text, QString::number(p + 1));
        EXPECT_EQ(d.find(p, QStringLiteral("fPaginas"))[0]->text, QString::number(count));
        // The page footer sits at 14720 on every page, even on the last page, which is only partly
        // filled.
        EXPECT_EQ(d.find(p, QStringLiteral("fPagina"))[0]->y, 15840 - 720 - 400) << "footer pinned to the bottom";
    }
    QStringList expected;
    for (int i = 1; i <= 100; ++i)
        expected.append(QString::number(i));
    EXPECT_EQ(numbers, expected) << "every row once, in order";
    EXPECT_EQ(d.texts(QStringLiteral("SumaCuenta")), QStringList{QStringLiteral("125.00")});
    EXPECT_EQ(d.texts(QStringLiteral("lTitulo")).size(), 1) << "the report header prints once";
    // All 100 rows share one account, so its header prints once per page and raises BeforePrint
    // each time.
    EXPECT_EQ(r.log.count(QStringLiteral("ghCuenta_BeforePrint")), count) << "the repeated header raises its events";
}

TEST_F(ReportTest, GroupHeaderIsNotLeftAloneAtThePageBottom)
{
    // Fill page 1 with the first account so that only the second header would fit.
    auto& r = create<arMovimientos>();
    QList<QVariantList> rows;
    // Page 1 holds 720 + 600 + 500 = 1820 .. 14720: header 400, then n rows of 300,
    // footer 400; 40 rows end at 14220, leaving 500: room for a header, not a row.
    for (int i = 1; i <= 40; ++i)
        rows.append({QStringLiteral("1101"), i, 1.0, QStringLiteral("N")});
    // Row 41 starts a second account. Its header would fit in the 500 left on page 1, but the row
    // under it would not, so the header must move to page 2 with its row.
    rows.append({QStringLiteral("1102"), 41, 1.0, QStringLiteral("N")});
    r.Run(movimientos(rows));
    const Document& d = r.pages();
    ASSERT_EQ(d.pageCount(), 2);
    EXPECT_EQ(d.find(0, QStringLiteral("fCuenta")).size(), 1u);
    const auto second = d.find(1, QStringLiteral("fCuenta"));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->text, QStringLiteral("1102"));
    EXPECT_EQ(d.find(1, QStringLiteral("Numero"))[0]->text, QStringLiteral("41"));
}

TEST_F(ReportTest, SumsAreExactToTheCent)
{
    auto& r = create<arMovimientos>();
    QList<QVariantList> rows;
    for (int i = 0; i < 10000; ++i)
        rows.append({QStringLiteral("1101"), i, 0.01, QStringLiteral("N")});
    rows.append({QStringLiteral("1102"), 0, 1234567.89, QStringLiteral("N")});
    rows.append({QStringLiteral("1102"), 1, -0.09, QStringLiteral("N")});
    rows.append({QStringLiteral("1102"), 2, QVariant(), QStringLiteral("N")}); // Null adds nothing
    // The string "0.2" is still summed as a number. 1234567.89 - 0.09 + 0.2 = 1234568.00, and with
    // the 100.00 of account 1101 the grand total is 1234668.0.
    rows.append({QStringLiteral("1102"), 3, QStringLiteral("0.2"), QStringLiteral("N")});
    r.Run(movimientos(rows));
    EXPECT_EQ(r.pages().texts(QStringLiteral("SumaCuenta")), QStringList({"100.00", "1,234,568.00"}));
    // Added one by one in binary, these rows give 1234667.9999999998.
    EXPECT_EQ(r.SumaTotal->DataValue.toDouble(), 1234668.0);
}

TEST_F(ReportTest, SumsAreExactAndKeepWhatIsFinerThanATenThousandth)
{
    struct Case {
        QVariantList values;
        double total;
    };
    // Each case lists the row amounts and the exact double the total must equal. Digits beyond
    // four decimals, as in 150.00005 or 1e-7, must survive, and 0.1 + 0.2 must give exactly 0.3.
    const Case cases[] = {
        {{150.00005}, 150.00005},
        {{150.00005, 150.00005}, 300.0001},
        {{1e-7, 1.0}, 1.0000001},
        {{1234567.00004}, 1234567.00004},
        {{0.1, 0.2}, 0.3},
        {{1234567.11, 0.1, 0.2}, 1234567.41},
        {{-0.00005, 0.00005, 0.1}, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QVariant(c.values).toStringList().join(QLatin1Char(' ')).toStdString());
        auto& r = create<arMovimientos>();
        QList<QVariantList> rows;
        for (const QVariant& v : c.values)
            rows.append({QStringLiteral("1101"), int(rows.size()), v, QStringLiteral("N")});
        r.Run(movimientos(rows));
        EXPECT_EQ(r.SumaTotal->DataValue.toDouble(), c.total);
    }
}

TEST_F(ReportTest, DetailBackgroundAlternatesStartingAsTheLayoutSays)
{
    struct Case {
        QColor design;
        QColor first;
    };
    // Detail_Format flips the colour before each row prints. From an unset design colour, the
    // first flip gives White; from a White design, the first flip gives Silver.
    const Case cases[] = {{QColor(), White}, {White, Silver}};
    for (const Case& c : cases) {
        class arBandas : public arMovimientos {
        public:
            void Detail_Format() override { Detail->BackColor = Detail->BackColor == White ? Silver : White; }
        };
        auto& r = create<arBandas>();
        // The design colour is set after create and before Run, so the first Format call starts
        // from it.
        r.Detail->BackColor = c.design;
        r.Run(movimientos(cuentaLarga(60)));
        const Document& d = r.pages();
        std::vector<QRgb> fills;
        for (const PageItem* f : d.findAll(QStringLiteral("Detail")))
            if (f->kind == PageItem::Kind::Fill) {
                fills.push_back(f->color);
                // 720 is the left margin, and 12240 - 1440 is the paper width less both 720
                // margins.
                EXPECT_EQ(f->x, 720);
                EXPECT_EQ(f->w, 12240 - 1440) << "painted across the printable width";
                EXPECT_EQ(f->h, 300);
            }
        // Sixty rows of 300 are enough to cross a page break, and the alternation must not restart
        // on the new page.
        ASSERT_EQ(fills.size(), 60u);
        for (size_t i = 0; i < fills.size(); ++i)
            EXPECT_EQ(fills[i], (i % 2 == 0 ? c.first : (c.first == White ? Silver : White)).rgb())
                << "row " << i << " across the page break too";
        // Fills lie under the row's texts.
        const auto& items = d.pages[0].items;
        const auto fill = std::find_if(items.begin(), items.end(), [&](const PageItem& i) {
            return i.kind == PageItem::Kind::Fill;
        });
        const auto text = std::find_if(items.begin(), items.end(), [&](const PageItem& i) {
            return d.controlName(i) == QLatin1String("Numero");
        });
        // Items are drawn in list order, so the fill placed before the row's text ends up under
        // it.
        EXPECT_LT(fill - items.begin(), text - items.begin());
        // Unloading each case's layout lets the next case's create start from the design again.
        r.Unload();
    }
}

TEST_F(ReportTest, SummaryRowsPrintBoldAndTheNextRowRegularAgain)
{
    class arCatalogo : public arMovimientos {
    public:
        void Detail_Format() override
        {
            // Bold is set both ways on every row. A row after a summary row therefore goes back to
            // regular, instead of keeping the font the previous Format left.
            const bool bold = Suma->Text == QLatin1String("S");
            Numero->Font.Bold = bold;
            Debe->Font.Bold = bold;
        }
    };
    auto& r = create<arCatalogo>();
    r.Run(movimientos({{QStringLiteral("1"), 1, 3.0, QStringLiteral("S")},
                       {QStringLiteral("1"), 2, 1.0, QStringLiteral("N")},
                       {QStringLiteral("1"), 3, 2.0, QStringLiteral("N")},
                       {QStringLiteral("1"), 4, 9.0, QStringLiteral("S")}}));
    const Document& d = r.pages();
    std::vector<bool> bold;
    for (const PageItem* i : d.findAll(QStringLiteral("Numero")))
        bold.push_back(d.font(*i).bold);
    EXPECT_EQ(bold, std::vector<bool>({true, false, false, true}));
    for (const PageItem* i : d.findAll(QStringLiteral("Debe")))
        EXPECT_EQ(d.font(*i).bold, i->text == QLatin1String("3.00") || i->text == QLatin1String("9.00"));
    // The page header's label is not a detail control and keeps its regular design font.
    EXPECT_FALSE(d.font(*d.findAll(QStringLiteral("lEncabezado"))[0]).bold);
}

TEST_F(ReportTest, HiddenBandsPrintNothingAndLeaveTheirRoom)
{
    // As an export run: report header hidden, page header and footer hidden
    // from the second page on.
    class arExportado : public arMovimientos {
    public:
        void ActiveReport_PageStart() override
        {
            // pageNumber() counts from 1, so the page header and footer still print on the first
            // page.
            if (pageNumber() >= 2) {
                PageHeader->Visible = false;
                PageFooter->Visible = false;
            }
        }
    };
    // The same rows in an unchanged layout give the row counts to compare against.
    auto& plain = create<arMovimientos>();
    plain.Run(movimientos(cuentaLarga(150)));
    auto& r = create<arExportado>();
    // The report header is hidden before the run, so it never prints and takes no room.
    r.ReportHeader->Visible = false;
    r.Run(movimientos(cuentaLarga(150)));
    const Document& d = r.pages();
    ASSERT_GE(d.pageCount(), 2);
    EXPECT_TRUE(d.texts(QStringLiteral("lTitulo")).isEmpty());
    EXPECT_EQ(d.find(0, QStringLiteral("lEncabezado")).size(), 1u);
    EXPECT_EQ(d.find(0, QStringLiteral("fPagina")).size(), 1u);
    for (int p = 1; p < d.pageCount(); ++p) {
        EXPECT_TRUE(d.find(p, QStringLiteral("lEncabezado")).empty());
        EXPECT_TRUE(d.find(p, QStringLiteral("fPagina")).empty());
        // With the page header hidden, the repeated group header moves up to the top margin, 720.
        EXPECT_EQ(d.find(p, QStringLiteral("fCuenta"))[0]->y, 720) << "the repeated header moves to the top";
    }
    EXPECT_GT(d.find(1, QStringLiteral("Numero")).size(), plain.pages().find(1, QStringLiteral("Numero")).size())
        << "hidden bands leave their room to rows";
    // Only page 1 raises PageHeader_BeforePrint; the hidden headers of later pages raise no
    // BeforePrint.
    EXPECT_EQ(r.log.filter(QStringLiteral("PageHeader_BeforePrint")).size(), 1)
        << "a hidden band gets no BeforePrint";
}

TEST_F(ReportTest, MarginsAndLandscapePlaceEveryItem)
{
    class arApaisado : public arMovimientos {
    public:
        void ActiveReport_ReportStart() override
        {
            // Settings are changed in ReportStart, so they apply to the run that follows.
            PageSettings.Orientation = Orientation::Landscape;
            PageSettings.LeftMargin = PageSettings.RightMargin = 360;
            PageSettings.TopMargin = PageSettings.BottomMargin = 700;
        }
    };
    auto& r = create<arApaisado>();
    r.Run(movimientos(cuentaLarga(3)));
    const Document& d = r.pages();
    EXPECT_TRUE(d.landscape);
    // Landscape swaps the Letter sides: 15840 wide by 12240 high.
    EXPECT_EQ(d.paperWidth, 15840);
    EXPECT_EQ(d.paperHeight, 12240);
    EXPECT_EQ(d.find(0, QStringLiteral("lTitulo"))[0]->x, 360);
    EXPECT_EQ(d.find(0, QStringLiteral("lTitulo"))[0]->y, 700);
    // Items keep their design offsets from the new margins. Debe lands at 360 + 8100, and the page
    // header starts after the 600-high report header, at 700 + 600.
    EXPECT_EQ(d.find(0, QStringLiteral("Debe"))[0]->x, 360 + 8100);
    EXPECT_EQ(d.find(0, QStringLiteral("lEncabezado"))[0]->y, 700 + 600);
    const auto rule = d.find(0, QStringLiteral("lnEncabezado"));
    ASSERT_EQ(rule.size(), 1u);
    EXPECT_EQ(rule[0]->kind, PageItem::Kind::Line);
    EXPECT_EQ(rule[0]->x, 360);
    // A line keeps its design width of 10800; it is not stretched to the wider landscape page.
    EXPECT_EQ(rule[0]->w, 10800);
    // 12240 - 700 - 400: the page footer sits above the new bottom margin.
    EXPECT_EQ(d.find(0, QStringLiteral("fPagina"))[0]->y, 12240 - 700 - 400);
}

TEST_F(ReportTest, EmptyAnswerPrintsOnePageOfHeadersAndFooters)
{
    auto& r = create<arMovimientos>();
    r.Run(movimientos({}));
    // With no rows, no group or detail events are raised. The report footer still sees a total of
    // 0.00, and one page still prints with its headers and footers.
    const QStringList expected = {
        "ReportStart", "PageStart 1",
        "ReportHeader_Format", "ReportHeader_BeforePrint", "ReportHeader_AfterPrint",
        "PageHeader_Format", "PageHeader_BeforePrint", "PageHeader_AfterPrint",
        "ReportFooter_Format", "ReportFooter_BeforePrint 0.00", "ReportFooter_AfterPrint",
        "PageFooter_Format 1", "PageFooter_BeforePrint", "PageFooter_AfterPrint",
        "ReportEnd"};
    EXPECT_EQ(r.log, expected);
    ASSERT_EQ(r.pages().pageCount(), 1);
    EXPECT_TRUE(r.pages().texts(QStringLiteral("Numero")).isEmpty());
    // The page header's first-row field has no row to bind, so it prints nothing.
    EXPECT_TRUE(r.pages().texts(QStringLiteral("fPrimera")).isEmpty());
    EXPECT_EQ(r.pages().texts(QStringLiteral("fPaginas")), QStringList{QStringLiteral("1")});
}

TEST_F(ReportTest, SharedLayoutIsRefilledByEachRunUntilUnloaded)
{
    // shared returns one instance per layout type until it is unloaded, while create makes a new
    // one on each call.
    auto& r = shared<arMovimientos>();
    EXPECT_EQ(&shared<arMovimientos>(), &r);
    r.lTitulo->Caption = QStringLiteral("PRIMERA");
    r.Run(movimientos(cuentaLarga(2)));
    r.Run(movimientos({{QStringLiteral("2101"), 7, 3.0, QStringLiteral("N")}}));
    EXPECT_EQ(r.pages().texts(QStringLiteral("Numero")), QStringList{QStringLiteral("7")});
    // A caption set in code outlives both runs; only data-bound items change.
    EXPECT_EQ(r.pages().texts(QStringLiteral("lTitulo")), QStringList{QStringLiteral("PRIMERA")})
        << "what a run wrote stays while the layout is loaded";
    EXPECT_EQ(r.log.count(QStringLiteral("ReportEnd")), 2);

    r.Unload();
    EXPECT_FALSE(isLoaded<arMovimientos>());
    // Processing the deferred deletions lets the unloaded instance go before shared is asked for
    // again, so a new instance comes back with design values.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto& fresh = shared<arMovimientos>();
    EXPECT_EQ(fresh.lTitulo->Caption, QStringLiteral("MOVIMIENTOS")) << "design values after an unload";

    auto& a = create<arMovimientos>();
    auto& b = create<arMovimientos>();
    EXPECT_NE(&a, &b);
    // The three loaded layouts are the new shared one plus a and b.
    EXPECT_EQ(loadedReports().size(), 3);
}

TEST_F(ReportTest, DataControlSendsItsStatementUnchangedAndBindsByName)
{
    FakeServer server;
    server.install();
    const QString sql = QStringLiteral("Exec juvGetContaCuentas @Opcion='10'");
    // FakeServer answers by exact statement text. The column names of the answer use their own
    // letter case, as "NUMERO", and the fields must still be bound by name.
    server.answers[sql] = platform::db::Answer{
        {QStringLiteral("idcuenta"), QStringLiteral("NUMERO"), QStringLiteral("Debe"), QStringLiteral("Suma")},
        {{QStringLiteral("1101"), 1, 2.5, QStringLiteral("N")}}};
    server.failures[QStringLiteral("Exec juvRota")] = QStringLiteral("Procedimiento desconocido");

    auto& r = create<arMovimientos>();
    r.dcRepo->ConnectionString = QStringLiteral("Provider=SQLOLEDB.1;Data Source=servidor");
    r.dcRepo->Source = sql;
    r.Run();
    // The statement reaches the server unchanged, and the connection is opened with the data
    // control's connection string.
    ASSERT_EQ(server.received, std::vector<QString>{sql});
    EXPECT_EQ(server.opened.at(0).first, r.dcRepo->ConnectionString);
    EXPECT_EQ(r.pages().texts(QStringLiteral("fCuenta")), QStringList{QStringLiteral("1101")});
    EXPECT_EQ(r.pages().texts(QStringLiteral("Numero")), QStringList{QStringLiteral("1")});

    r.log.clear();
    r.dcRepo->Source = QStringLiteral("Exec juvRota");
    try {
        r.Run();
        ADD_FAILURE() << "a failed statement is reported";
    } catch (const platform::db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Procedimiento desconocido"));
    }
    // The failing statement stops the run right after ReportStart. The DbError reaches the caller,
    // and the earlier pages are kept.
    EXPECT_EQ(r.log, QStringList{QStringLiteral("ReportStart")});
    EXPECT_EQ(r.pages().texts(QStringLiteral("Numero")), QStringList{QStringLiteral("1")})
        << "the pages of the last good run stay";
    FakeServer::uninstall();
}

namespace {

// A list of names: its own header and page header, one line per row, and a
// left margin of its own that the parent must not add.
class arNombres : public Report {
public:
    // The child's page header must never print inside a parent. Its 1440 left margin, set in
    // ReportStart, must not be added to the parent's positions.
    arNombres()
    {
        addReportHeader(QStringLiteral("ReportHeader"), 300)
            ->addLabel(QStringLiteral("lTituloLista"), QStringLiteral("NOMBRES"), {0, 0, 2000, 240});
        addPageHeader(QStringLiteral("PageHeader"), 300)
            ->addLabel(QStringLiteral("lNoVa"), QStringLiteral("NO VA"), {0, 0, 2000, 240});
        Detail = addDetail(QStringLiteral("Detail"), 250);
        Detail->addField(QStringLiteral("Nombre"), QStringLiteral("Nombre"), {200, 0, 3000, 240});
        dcRepo = addDataControl(QStringLiteral("dcRepo"));
    }
    void ActiveReport_ReportStart() override { PageSettings.LeftMargin = 1440; }

    Section* Detail;
    DataControl* dcRepo;
};

// Entries per account; each account's footer lists the names under it.
class arConLista : public Report {
public:
    arConLista()
    {
        addPageHeader(QStringLiteral("PageHeader"), 500)
            ->addLabel(QStringLiteral("lEncabezado"), QStringLiteral("Cuenta"), {0, 0, 1440, 240});
        ghCuenta = addGroupHeader(QStringLiteral("ghCuenta"), QStringLiteral("IdCuenta"), 300);
        ghCuenta->addField(QStringLiteral("fCuenta"), QStringLiteral("IdCuenta"), {0, 0, 1440, 240});
        addDetail(QStringLiteral("Detail"), 300)
            ->addField(QStringLiteral("Numero"), QStringLiteral("Numero"), {0, 0, 1000, 240});
        Section* gfCuenta = addGroupFooter(QStringLiteral("gfCuenta"), ghCuenta, 400);
        gfCuenta->addLabel(QStringLiteral("lLista"), QStringLiteral("Lista:"), {0, 0, 1000, 240});
        Lista = gfCuenta->addSubReport(QStringLiteral("Lista"), {0, 300, 5000, 250});
        Section* pf = addPageFooter(QStringLiteral("PageFooter"), 400);
        pf->addField(QStringLiteral("fPagina"), QString(), {7800, 0, 500, 240})->SummaryType = SummaryType::PageNumber;
    }
    void ActiveReport_ReportStart() override
    {
        PageSettings.LeftMargin = PageSettings.RightMargin = 720;
        PageSettings.TopMargin = PageSettings.BottomMargin = 720;
        // A fresh child at each run, as the program's layouts make theirs.
        auto nombres = std::make_unique<arNombres>();
        nombres->dcRepo->ConnectionString = QStringLiteral("Provider=SQLOLEDB.1;Data Source=servidor");
        nombres->dcRepo->Source = sentencia;
        Lista->Object = std::move(nombres);
    }

    Section* ghCuenta;
    SubReport* Lista;
    QString sentencia = QStringLiteral("Exec juvGetNombres");
};

} // namespace

TEST_F(ReportTest, SubReportPrintsItsRowsInlineAcrossPageBreaks)
{
    FakeServer server;
    server.install();
    QList<QVariantList> nombres;
    QStringList esperados;
    for (int i = 1; i <= 50; ++i) {
        nombres.append({QStringLiteral("Nombre %1").arg(i)});
        esperados.append(QStringLiteral("Nombre %1").arg(i));
    }
    auto& r = create<arConLista>();
    server.answers[r.sentencia] = platform::db::Answer{{QStringLiteral("Nombre")}, nombres};
    r.Run(movimientos({{QStringLiteral("A"), 1, 1.0, QStringLiteral("N")},
                       {QStringLiteral("A"), 2, 1.0, QStringLiteral("N")},
                       {QStringLiteral("B"), 3, 1.0, QStringLiteral("N")}}));
    // One statement per footer printed.
    EXPECT_EQ(server.received, std::vector<QString>(2, r.sentencia));
    const Document& d = r.pages();
    // A child's items are named with the sub-report control's name as a prefix, so a bare "Nombre"
    // never appears.
    EXPECT_EQ(d.texts(QStringLiteral("Lista.Nombre")), esperados + esperados);
    EXPECT_EQ(d.texts(QStringLiteral("Lista.lTituloLista")), QStringList(2, QStringLiteral("NOMBRES")));
    EXPECT_TRUE(d.findAll(QStringLiteral("Lista.lNoVa")).empty()) << "a sub-report's page header never prints";
    EXPECT_TRUE(d.findAll(QStringLiteral("Nombre")).empty());

    // Page 1: header 720-1220, A 1220, two rows, its footer at 2120, the list
    // from 2420: title, then rows from 2720 every 250 while they end by the
    // page footer's top (15840 - 720 - 400 = 14720): 48 of them. Two more on
    // page 2 under its header (1220, 1470); then B at 1720, its row at 2020,
    // its footer at 2320, its list's title at 2620 and rows from 2920: 47 of
    // them end by 14720 (the last at 14420); the last three on page 3.
    ASSERT_EQ(d.pageCount(), 3);
    struct Caso {
        int pagina;
        int filas;
        int primeraY;
    };
    // Per page: how many names print and the y of the first one. Page 2 holds the last 2 of A's
    // list plus 47 of B's, which makes 49.
    for (const Caso& c : {Caso{0, 48, 2720}, Caso{1, 49, 1220}, Caso{2, 3, 1220}}) {
        const auto filas = d.find(c.pagina, QStringLiteral("Lista.Nombre"));
        ASSERT_EQ(int(filas.size()), c.filas) << "page " << c.pagina + 1;
        EXPECT_EQ(filas.front()->y, c.primeraY) << "page " << c.pagina + 1;
        for (const PageItem* f : filas) {
            // The field's 200 comes after the parent's 720 margin; the child's own 1440 margin is
            // not used.
            EXPECT_EQ(f->x, 720 + 200) << "the parent's margin and the field's left only";
            EXPECT_LE(f->y + 250, 14720);
        }
        EXPECT_EQ(d.find(c.pagina, QStringLiteral("lEncabezado")).size(), 1u);
        EXPECT_EQ(d.find(c.pagina, QStringLiteral("fPagina")).size(), 1u);
    }
    const auto cuentaB = d.find(1, QStringLiteral("fCuenta"));
    ASSERT_EQ(cuentaB.size(), 1u);
    EXPECT_EQ(cuentaB.front()->text, QStringLiteral("B"));
    EXPECT_EQ(cuentaB.front()->y, 1720) << "what follows the band prints under the list";
    // The third name on page 2 is B's first list row, at 2920.
    EXPECT_EQ(d.find(1, QStringLiteral("Lista.Nombre"))[2]->y, 2920);
    FakeServer::uninstall();
}

TEST_F(ReportTest, SubReportWithoutRowsOrFailingLeavesTheParentAsItSays)
{
    FakeServer server;
    server.install();
    auto& r = create<arConLista>();
    // An empty answer still prints the child's report header, but no name rows.
    server.answers[r.sentencia] = platform::db::Answer{{QStringLiteral("Nombre")}, {}};
    const auto filas = movimientos({{QStringLiteral("A"), 1, 1.0, QStringLiteral("N")},
                                    {QStringLiteral("B"), 2, 1.0, QStringLiteral("N")}});
    r.Run(filas);
    const Document& d = r.pages();
    EXPECT_TRUE(d.findAll(QStringLiteral("Lista.Nombre")).empty());
    // A's footer at 1820, its list's title at 2120 alone: B starts at 2420.
    const auto cuentas = d.findAll(QStringLiteral("fCuenta"));
    ASSERT_EQ(cuentas.size(), 2u);
    EXPECT_EQ(cuentas[1]->y, 2420);

    r.sentencia = QStringLiteral("Exec juvRota");
    server.failures[r.sentencia] = QStringLiteral("Procedimiento desconocido");
    // When the child's statement fails, the parent's Run throws DbError, and the pages of the
    // previous good run remain.
    EXPECT_THROW(r.Run(filas), platform::db::DbError);
    EXPECT_EQ(r.pages().findAll(QStringLiteral("fCuenta")).size(), 2u) << "the pages of the last good run stay";
    FakeServer::uninstall();
}
