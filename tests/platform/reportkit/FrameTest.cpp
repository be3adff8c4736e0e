/*
 * Drives a trial-balance layout through the shared report frame, using a fake database server and
 * scripted dialogs. A print fills a preview with the company header, logo, date stamp, page
 * footer, bold summary rows and alternating bands. A failing statement shows one error and opens
 * no preview. A shared layout reprints into its open preview, while created ones each get their
 * own. The Excel tool asks for a name, writes only the detail rows to that name plus ".xls" and
 * closes the preview. The fixture sets the frame's globals for connection, company, user and logo,
 * and clears them after each test.
 */
#include "Xls.h"

#include "reports/ReportFrame.h"

#include "shell/FuncionesDB.h"
#include "shell/Globales.h"
#include "shell/zCommon.h"

#include "platform/db/FakeDriver.h"
#include "platform/reportkit/Preview.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::reportkit;
using reportkit_test::readXls;
using platform::ui::Shown;

namespace {

// The one statement the fake server has an answer for; every print runs this exact text, and
// server.received is compared against it.
const QString kSql = QStringLiteral("Exec juvRepContaBalanceComprobacion @fInicial='2026-01-01'");

// A trial-balance-like layout in the frame: header, summary rows, banded
// detail, the frame's footer and the "Excel" tool.
class arBalanceFrame : public Report {
public:
    // Excel is built as a member initialiser with the page section types, a flag and the name the
    // save dialog offers; the Excel test expects "Balance de Comprobacion" as that dialog's
    // default text and finds no page header or footer rows in the file.
    arBalanceFrame()
        : Excel(*this, {SectionType::PageHeader, SectionType::PageFooter}, true,
                QStringLiteral("Balance de Comprobacion"))
    {
        PageHeader = addPageHeader(QStringLiteral("PageHeader"), 1400);
        LogCorp = PageHeader->addImage(QStringLiteral("LogCorp"), {0, 0, 1080, 900});
        NomCorp = PageHeader->addLabel(QStringLiteral("NomCorp"), QString(), {1440, 0, 7920, 360});
        lReporte = PageHeader->addLabel(QStringLiteral("lReporte"), QStringLiteral("BALANCE"), {1440, 420, 7920, 300});
        // Hidden flag label starting at "0"; the header test checks it never reaches the pages,
        // and the Excel test checks a later print still reads "0".
        Exported = PageHeader->addLabel(QStringLiteral("Exported"), QStringLiteral("0"), {9900, 0, 300, 240});
        Exported->Visible = false;
        PageHeader->addLabel(QStringLiteral("hCodigo"), QStringLiteral("Codigo"), {0, 1100, 1440, 240});
        Detail = addDetail(QStringLiteral("Detail"), 260);
        IdCuenta = Detail->addField(QStringLiteral("IdCuenta"), QStringLiteral("IdCuenta"), {0, 0, 1440, 240});
        Cuenta = Detail->addField(QStringLiteral("Cuenta"), QStringLiteral("Cuenta"), {1530, 0, 5000, 240});
        Saldo = Detail->addField(QStringLiteral("Saldo"), QStringLiteral("Saldo"), {8100, 0, 1500, 240});
        Saldo->OutputFormat = QStringLiteral("#,##0.00");
        Saldo->Alignment = Alignment::Right;
        // Holds each row's "S"/"N" column; it stays hidden and is read only by AplicarSuma in
        // Detail_Format, after which rows marked "S" print bold.
        Suma = Detail->addField(QStringLiteral("Suma"), QStringLiteral("Suma"), {0, 0, 100, 240});
        Suma->Visible = false;
        PageFooter = addPageFooter(QStringLiteral("PageFooter"), 600);
        // With width 10800 and the 700 left margin set in ReportStart, the header test expects the
        // page-count field to end at 11500.
        AgregarPieDePagina(*PageFooter, 10800);
        dcRepo = addDataControl(QStringLiteral("dcRepo"));
    }
    // Each event forwards to the Excel helper, so the frame's toolbar, page and end handling run
    // on this layout.
    void ActiveReport_ReportStart() override
    {
        PageSettings.LeftMargin = PageSettings.RightMargin = 700;
        PageSettings.TopMargin = PageSettings.BottomMargin = 720;
        Excel.ReportStart();
    }
    void ActiveReport_ToolbarClick(const Tool& tool) override { Excel.ToolbarClick(tool); }
    void ActiveReport_PageStart() override { Excel.PageStart(); }
    void ActiveReport_ReportEnd() override { Excel.ReportEnd(); }
    // Runs once per detail row: bolds IdCuenta, Cuenta and Saldo when Suma marks a summary row,
    // then alternates the band fill, white on the first row and silver on the second.
    void Detail_Format() override
    {
        AplicarSuma(*Suma, {IdCuenta, Cuenta, Saldo});
        AlternarFondo(*Detail);
    }

    ExportacionVisor Excel;
    Section *PageHeader, *Detail, *PageFooter;
    Image* LogCorp;
    Label *NomCorp, *lReporte, *Exported;
    Field *IdCuenta, *Cuenta, *Saldo, *Suma;
    DataControl* dcRepo;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.install();
        QList<QVariantList> rows;
        // 120 rows. The id is "1" plus the number padded to four digits (i = 1 gives "10001"), the
        // name is "Cuenta i" and the balance is i * 100.25 (i = 120 gives 12030). Rows with i = 1,
        // 11, …, 111 are marked "S", twelve summary rows in all.
        for (int i = 1; i <= 120; ++i)
            rows.append({QStringLiteral("1%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Cuenta %1").arg(i),
                         i * 100.25, i % 10 == 1 ? QStringLiteral("S") : QStringLiteral("N")});
        server.answers[kSql] = platform::db::Answer{
            {QStringLiteral("IdCuenta"), QStringLiteral("Cuenta"), QStringLiteral("Saldo"), QStringLiteral("Suma")}, rows};
        // Globals the frame reads. The connection string is checked against the one opened, the
        // company name fills NomCorp, the user fills lUsuario, and logo index 3 is checked against
        // LogCorp.
        CadenaConexion = QStringLiteral("Provider=SQLOLEDB.1;Data Source=servidor");
        NombreEmpresa = QStringLiteral("Distribuidora La Ceiba, S.A.");
        IdUsuario = QStringLiteral("contador");
        IndiceLogo = 3;
    }
    void TearDown() override
    {
        // Unloads reports, deletes the forms left and drains deferred deletes before uninstalling
        // the server, then resets every global so the next test starts from empty values.
        unloadAll();
        for (platform::ui::Form* f : platform::ui::loadedForms())
            delete f;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FakeServer::uninstall();
        CadenaConexion.clear();
        NombreEmpresa.clear();
        IdUsuario.clear();
        IndiceLogo = 0;
    }

    // Prints, as the parameter forms do.
    static arBalanceFrame& imprimir()
    {
        // shared returns the same instance while it is loaded, so a second call reprints into the
        // preview already open, as the rerun test shows.
        auto& r = shared<arBalanceFrame>();
        LlenarEncabezado(r);
        EXPECT_TRUE(EjecutarReporte(r, kSql));
        return r;
    }

    // Lets a report closed by the Excel tool be destroyed before the next print builds a fresh
    // one.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    FakeServer server;
    platform::ui::ScriptedDialogs dialogs;
    QTemporaryDir dir;
};

} // namespace

TEST_F(FrameTest, HeaderFooterAndPreviewFollowTheFrame)
{
    arBalanceFrame& r = imprimir();
    ASSERT_NE(r.preview(), nullptr);
    EXPECT_TRUE(r.preview()->isVisible());
    EXPECT_EQ(server.received, std::vector<QString>{kSql});
    EXPECT_EQ(server.opened.at(0).first, CadenaConexion);
    const Document& d = r.pages();
    // 120 detail rows of height 260 must spill past the first page, so the footer checks below run
    // on at least two pages.
    ASSERT_GE(d.pageCount(), 2);
    EXPECT_EQ(d.texts(QStringLiteral("NomCorp")).first(), NombreEmpresa);
    const auto logo = d.find(0, QStringLiteral("LogCorp"));
    ASSERT_EQ(logo.size(), 1u);
    EXPECT_EQ(d.images[logo[0]->image].toImage(), zCommon::LogoIncorporado(3).toImage());
    EXPECT_TRUE(d.texts(QStringLiteral("Exported")).isEmpty()) << "hidden flag";
    // Two-digit day, a three- or four-letter lowercase month, a four-digit year, three spaces,
    // then the time: the shape formatValue gives "dd-MMM-yyyy   HH:MM:SS".
    static const QRegularExpression stamp(QStringLiteral(R"(^\d{2}-[a-z]{3,4}-\d{4}   \d{2}:\d{2}:\d{2}$)"));
    for (int p = 0; p < d.pageCount(); ++p) {
        const auto date = d.find(p, QStringLiteral("REPORTDATE"));
        ASSERT_EQ(date.size(), 1u);
        EXPECT_TRUE(stamp.match(date[0]->text).hasMatch()) << date[0]->text.toStdString();
        EXPECT_EQ(d.find(p, QStringLiteral("lUsuario"))[0]->text, IdUsuario);
        // "PAGINA:" n "DE:" m on one line, left to right, under the date.
        const PageItem* pagina = d.find(p, QStringLiteral("lPagina"))[0];
        const PageItem* n = d.find(p, QStringLiteral("fPagina"))[0];
        const PageItem* de = d.find(p, QStringLiteral("lDe"))[0];
        const PageItem* m = d.find(p, QStringLiteral("fPaginas"))[0];
        EXPECT_EQ(pagina->text, QStringLiteral("PAGINA:"));
        EXPECT_EQ(de->text, QStringLiteral("DE:"));
        EXPECT_EQ(n->text, QString::number(p + 1));
        EXPECT_EQ(m->text, QString::number(d.pageCount()));
        EXPECT_TRUE(pagina->y == n->y && n->y == de->y && de->y == m->y);
        EXPECT_TRUE(pagina->x < n->x && n->x < de->x && de->x < m->x);
        EXPECT_GT(pagina->y, date[0]->y);
        EXPECT_EQ(m->x + m->w, 700 + 10800) << "at the right side";
    }
    // Summary rows bold in all three fields; bands alternate, first white.
    int checked = 0;
    for (const PageItem* item : d.findAll(QStringLiteral("Cuenta"))) {
        // The text is "Cuenta " followed by the number, so mid(7) recovers i; only i % 10 == 1
        // should be bold.
        const int i = item->text.mid(7).toInt();
        EXPECT_EQ(d.font(*item).bold, i % 10 == 1) << item->text.toStdString();
        ++checked;
    }
    EXPECT_EQ(checked, 120);
    std::vector<QRgb> fills;
    // One filled Detail item per row: index 0 is white, 1 is silver, and 119, being odd, is
    // silver.
    for (const PageItem* f : d.findAll(QStringLiteral("Detail")))
        fills.push_back(f->color);
    ASSERT_EQ(fills.size(), 120u);
    EXPECT_EQ(fills[0], White.rgb());
    EXPECT_EQ(fills[1], Silver.rgb());
    EXPECT_EQ(fills[119], Silver.rgb());
}

TEST_F(FrameTest, FailedStatementIsShownAndNothingIsPreviewed)
{
    // The fake server now fails this statement with the given message, which must reach the user
    // unchanged under the title "Error".
    server.failures[kSql] = QStringLiteral("Cuenta inicial inválida");
    auto& r = shared<arBalanceFrame>();
    EXPECT_FALSE(EjecutarReporte(r, kSql));
    EXPECT_EQ(r.preview(), nullptr);
    const auto shown = dialogs.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Cuenta inicial inválida"));
    EXPECT_EQ(shown[0].title, QStringLiteral("Error"));
}

TEST_F(FrameTest, SharedLayoutRerunsInItsOpenPreviewANewOneOpensAnother)
{
    arBalanceFrame& first = imprimir();
    PreviewWindow* preview = first.preview();
    // The changed caption shows up in the rerun only because the shared instance is reused rather
    // than rebuilt.
    first.lReporte->Caption = QStringLiteral("BALANCE DE COMPROBACION");
    arBalanceFrame& again = imprimir();
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.preview(), preview);
    EXPECT_EQ(again.pages().texts(QStringLiteral("lReporte")).first(), QStringLiteral("BALANCE DE COMPROBACION"));
    EXPECT_EQ(server.received.size(), 2u);

    // create gives separate instances, each opening its own preview, while the shared one stays as
    // it was.
    auto& a = create<arBalanceFrame>();
    auto& b = create<arBalanceFrame>();
    ASSERT_TRUE(EjecutarReporte(a, kSql));
    ASSERT_TRUE(EjecutarReporte(b, kSql));
    EXPECT_NE(a.preview(), b.preview());
    EXPECT_TRUE(a.preview()->isVisible() && b.preview()->isVisible());
}

TEST_F(FrameTest, ExcelToolWritesTheRowsWithoutPageBandsUnderTheNameTypedPlusXls)
{
    arBalanceFrame& r = imprimir();
    const QString typed = dir.filePath(QStringLiteral("balance.xls"));
    // Scripts the reply to the next save dialog; the test then checks that exactly one save dialog
    // was shown.
    dialogs.answerSave(typed);
    r.preview()->toolAction(QStringLiteral("Excel"))->trigger();

    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, Shown::Kind::Save);
    EXPECT_EQ(dialogs.shown()[0].defaultText, QStringLiteral("Balance de Comprobacion"));
    EXPECT_TRUE(r.isUnloaded()) << "the export closes the preview";
    EXPECT_FALSE(isLoaded<arBalanceFrame>());
    // ".xls" is appended even though the typed name already ends in ".xls".
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("balance.xls.xls")});

    QString error;
    const QJsonObject book = readXls(typed + QStringLiteral(".xls"), &error);
    const QJsonArray rows = book[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 120) << "only the detail rows: no page header or footer " << error.toStdString();
    const QJsonArray first = rows[0].toArray();
    // Each row is an array of cells. Index 0 of a cell holds a type tag ("n" for the balance),
    // index 1 the value and index 3 the bold flag, as readXls returns them.
    EXPECT_EQ(first[0].toArray()[1].toString(), QStringLiteral("10001"));
    EXPECT_EQ(first[1].toArray()[1].toString(), QStringLiteral("Cuenta 1"));
    EXPECT_EQ(first[2].toArray()[0].toString(), QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(first[2].toArray()[1].toDouble(), 100.25);
    EXPECT_TRUE(first[0].toArray()[3].toBool()) << "summary row bold";
    // The last row's balance is 120 * 100.25 = 12030.
    EXPECT_DOUBLE_EQ(rows[119].toArray()[2].toArray()[1].toDouble(), 12030.0);

    // The next print starts from the design values: flag "0", every band shown.
    flush();
    arBalanceFrame& next = imprimir();
    EXPECT_EQ(next.Exported->Caption, QStringLiteral("0"));
    // Every page has its lPagina again, so the page footer left out of the export is back on the
    // pages.
    EXPECT_EQ(next.pages().texts(QStringLiteral("lPagina")).size(), next.pages().pageCount());
    EXPECT_FALSE(next.isUnloaded());
}

TEST_F(FrameTest, ExcelToolCancelledOrUnwritableClosesThePreview)
{
    struct Case {
        std::optional<QString> answer;
        int messages;
    };
    // Cancelling shows no message. A path inside a folder that does not exist fails to write and
    // shows one message naming the file with ".xls" added.
    const Case cases[] = {{std::nullopt, 0}, {dir.filePath(QStringLiteral("no/existe")), 1}};
    for (const Case& c : cases) {
        dialogs.clear();
        arBalanceFrame& r = imprimir();
        dialogs.answerSave(c.answer);
        r.preview()->toolAction(QStringLiteral("Excel"))->trigger();
        EXPECT_TRUE(r.isUnloaded());
        // Neither case leaves any file or folder behind.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        const auto messages = dialogs.messages();
        ASSERT_EQ(static_cast<int>(messages.size()), c.messages);
        if (c.messages) {
            EXPECT_TRUE(messages[0].text.contains(QStringLiteral("existe.xls")));
        }
        // Destroys the closed report before the next case prints again.
        flush();
    }
}
