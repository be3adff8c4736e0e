// Every report of the demo company, run from its form as a user runs it: each
// text printed fits its box at the fonts of this machine and keeps clear of
// the text beside it, so nothing is cut or runs into its neighbour on the
// screen, on paper or in a PDF.
#include "../shell/ShellFixture.h"

#include "inventory/frmMov_ContaInventario.h"
#include "inventory/frmRep_InventarioCosteado.h"
#include "inventory/frmRep_Kardex.h"
#include "inventory/frmRep_MovInvCon.h"
#include "ledger/Registro.h"
#include "support/Informes.h"
#include "ledger/arPartida.h"
#include "ledger/frmMov_PartidasCon.h"
#include "ledger/frmCat_Cuentas.h"
#include "reports/frmRep_BalanceAnual.h"
#include "reports/frmRep_CxP.h"
#include "reports/frmRep_BalanceComprobacion.h"
#include "reports/frmRep_BalanceGeneral.h"
#include "reports/frmRep_Diario.h"
#include "reports/frmRep_EstadoResultados.h"
#include "reports/frmRep_Mayor.h"

#include "platform/reportkit/Output.h"
#include "platform/reportkit/Report.h"
#include "platform/ui/MultiCombo.h"
#include "platform/ui/Toolbar.h"

#include <QCoreApplication>
#include <QFontMetricsF>

#include <cmath>
#include <functional>

namespace {

using platform::reportkit::Document;
using platform::reportkit::PageItem;

// Where a text item's ink runs, in twips: its box, or less as its alignment
// places a shorter text.
struct Ink {
    // Both edges are measured from the page's left, in twips, so two texts on a line compare
    // directly.
    double left, right;
};

// The ink is derived from the box and the measured width. For x=1000, w=2000 and width=500, Right
// gives 2500 to 3000, Center gives 1750 to 2250, and Left gives 1000 to 1500.
Ink inkOf(const PageItem& item, double width)
{
    switch (item.align) {
    case PageItem::Align::Right: return {item.x + item.w - width, double(item.x + item.w)};
    case PageItem::Align::Center: return {item.x + (item.w - width) / 2, item.x + (item.w + width) / 2};
    // Left, and any alignment not listed, falls through to the ink starting at the box's left
    // edge.
    case PageItem::Align::Left: break;
    }
    return {double(item.x), item.x + width};
}

// The texts of a built report cut by their box or running into a neighbour on
// the same line, as "page n: control 'text'".
QStringList cutOrTouching(const Document& d)
{
    // Two inks whose facing edges come closer than this count as touching, even if they do not
    // overlap.
    constexpr double kGap = 60; // three points of white between two texts
    QStringList faults;
    for (int p = 0; p < d.pageCount(); ++p) {
        struct Placed {
            const PageItem* item;
            Ink ink;
        };
        std::vector<Placed> texts;
        for (const PageItem& item : d.pages[size_t(p)].items) {
            if (item.kind != PageItem::Kind::Text || item.text.trimmed().isEmpty())
                continue;
            QFont font = platform::reportkit::qtFont(d.font(item));
            // Setting the pixel size to the point size times 20 makes the metrics report widths in
            // twips. For example, 9 points becomes 180. The floor of 1 keeps a zero or tiny size
            // valid.
            font.setPixelSize(std::max(1, int(std::lround(d.font(item).size * 20)))); // as painted: twips
            const double width = QFontMetricsF(font).horizontalAdvance(item.text);
            // One twip of slack absorbs rounding. A width of 1000.6 in a 1000-twip box passes, but
            // 1001.5 is reported as cut.
            if (width > item.w + 1)
                faults << QStringLiteral("page %1: %2 '%3' needs %4 of %5 twips")
                              .arg(p + 1)
                              .arg(d.controlName(item), item.text)
                              .arg(std::lround(width))
                              .arg(item.w);
            // The ink is clipped to the box so that a text already reported as cut is not also
            // reported as touching the text beside it.
            texts.push_back({&item, inkOf(item, std::min<double>(width, item.w))});
        }
        // Each unordered pair on the page is compared once, and texts on different pages are never
        // compared.
        for (size_t a = 0; a < texts.size(); ++a)
            for (size_t b = a + 1; b < texts.size(); ++b) {
                const PageItem& x = *texts[a].item;
                const PageItem& y = *texts[b].item;
                // Boxes share a line only if their vertical spans overlap strictly. A box at y=0
                // with h=200 and one at y=200 do not share a line.
                const bool sameLine = x.y < y.y + y.h && y.y < x.y + x.h;
                if (!sameLine)
                    continue;
                const Ink& i = texts[a].ink;
                const Ink& j = texts[b].ink;
                // This is an interval overlap widened by kGap. If one ink ends at 1500 and the
                // next starts at 1550, then 1550 < 1560, so they touch.
                if (i.left < j.right + kGap && j.left < i.right + kGap)
                    faults << QStringLiteral("page %1: %2 '%3' touches %4 '%5'")
                                  .arg(p + 1)
                                  .arg(d.controlName(x), x.text, d.controlName(y), y.text);
            }
    }
    return faults;
}

// Each test logs in to a fresh shell, runs one report and then inspects every page the report
// built.
class Textos : public ShellTest {
public:
    // The accounting and inventory forms are registered once per suite, before any test opens them
    // from the menu.
    static void SetUpTestSuite()
    {
        RegistrarFormulariosContabilidad();
        RegistrarInventario();
    }

protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // open() depends on the menu form, so the test stops here if the login did not show it.
        logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        ASSERT_TRUE(platform::ui::isLoaded<frmMenu>());
    }

    void TearDown() override
    {
        // Reports are unloaded first, then objects queued with deleteLater are destroyed, all
        // before the shell fixture tears down what they may still refer to.
        platform::reportkit::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }

    // Opens the option's form from the menu.
    template <class T>
    T& open(const QString& group, const QString& code)
    {
        // The option is reached as a user reaches it: choosing the group first makes the option's
        // code clickable. The form of type T is then looked up after the click has loaded it.
        frmMenu& menu = platform::ui::form<frmMenu>();
        chooseGroup(menu, group);
        clickOption(menu, code);
        return platform::ui::form<T>();
    }

    // The faults of every report built so far; none was built is a fault too.
    QStringList faultsOfReports()
    {
        QStringList faults;
        const QList<platform::reportkit::Report*> reports = testing_support::builtReports();
        // A form that refuses to print usually shows a message instead, so those texts are
        // attached to explain why nothing was built.
        if (reports.isEmpty())
            faults << QStringLiteral("no report was built; shown: ") + messageTexts().join(QStringLiteral(" / "));
        for (platform::reportkit::Report* r : reports) {
            // The report is named by its implementation-defined type name, which is enough to tell
            // the reports in a failure apart.
            if (r->pages().pageCount() == 0)
                faults << QStringLiteral("%1 printed no page").arg(QString::fromLatin1(typeid(*r).name()));
            for (const QString& f : cutOrTouching(r->pages()))
                faults << QString::fromLatin1(typeid(*r).name()) + QStringLiteral(" ") + f;
        }
        return faults;
    }
};

// One report of the demo company, run as its form runs it.
struct Reporte {
    const char* name;
    // This receives the fixture as Textos&, and each entry casts it back to EveryReport to reach
    // opened().
    std::function<void(Textos&)> run;
};

// One test instance is created per Reporte value, and each starts from its own login.
class EveryReport : public Textos, public ::testing::WithParamInterface<Reporte> {
public:
    template <class T>
    T& opened(const char* group, const char* code)
    {
        // Group and option codes are plain ASCII literals, so Latin-1 converts them unchanged.
        return open<T>(QString::fromLatin1(group), QString::fromLatin1(code));
    }
};

// Every row whose text in the column matches is selected in turn, so the last match wins. If no
// row matches, the combo is left as it was.
void chooseText(platform::ui::MultiCombo* combo, const QString& code, int column)
{
    for (int r = 0; r < combo->rowCount(); ++r)
        if (combo->text(r, column) == code)
            combo->setRow(r);
}

} // namespace

TEST_P(EveryReport, PrintsEachTextWholeAndClearOfItsNeighbours)
{
    // Only the reports this run built are checked. A run that builds none fails through
    // faultsOfReports.
    GetParam().run(*this);
    const QStringList faults = faultsOfReports();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Each name becomes the test's suffix, so the names must be unique and valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(
    Demo, EveryReport,
    ::testing::Values(
        Reporte{"Partida",
                [](Textos&) {
                    // The demo's posted entry with branch, cost centre and section on its lines.
                    ImprimirPartida(5);
                }},
        Reporte{"LibroDiario",
                [](Textos& t) {
                    // The cast is valid because the test body passes its own EveryReport as the
                    // Textos&.
                    auto& f = static_cast<EveryReport&>(t).opened<frmRep_Diario>("ZR", "ZR00");
                    f.Inicial->setDate(QDate(2025, 1, 1));
                    f.Final->setDate(QDate(2026, 12, 31));
                    // This picks the entry type whose code in column 1 is DIA.
                    chooseText(f.IdTipoPartida, QStringLiteral("DIA"), 1);
                    f.cImprimir_Click();
                }},
        Reporte{"LibroMayor",
                [](Textos& t) {
                    auto& f = static_cast<EveryReport&>(t).opened<frmRep_Mayor>("ZR", "ZR01");
                    f.Inicial->setDate(QDate(2025, 1, 1));
                    f.Final->setDate(QDate(2026, 12, 31));
                    // The account code is typed as bare digits, and the field's mask places the
                    // separators.
                    f.IdCuentaInicial->setMaskedText(QStringLiteral("110101001"));
                    f.cImprimir_Click();
                }},
        Reporte{"BalanceDeComprobacion",
                [](Textos& t) {
                    auto& f = static_cast<EveryReport&>(t).opened<frmRep_BalanceComprobacion>("ZR", "ZR03");
                    f.Inicial->setDate(QDate(2026, 1, 1));
                    f.Final->setDate(QDate(2026, 12, 31));
                    f.cImprimir_Click();
                }},
        Reporte{"BalanceGeneral",
                [](Textos& t) {
                    auto& f = static_cast<EveryReport&>(t).opened<frmRep_BalanceGeneral>("ZR", "ZR04");
                    // The level count is entered as text, the way the field takes it.
                    f.Niveles->setText(QStringLiteral("5"));
                    f.fFinal->setDate(QDate(2026, 12, 31));
                    f.cImprimir_Click();
                }},
        Reporte{"EstadoDeResultados",
                [](Textos& t) {
                    auto& f = static_cast<EveryReport&>(t).opened<frmRep_EstadoResultados>("ZR", "ZR05");
                    f.Niveles->setText(QStringLiteral("3"));
                    f.fInicial->setDate(QDate(2026, 1, 1));
                    f.fFinal->setDate(QDate(2026, 12, 31));
                    f.cImprimir_Click();
                }},
        Reporte{"IngresosYGastosAnuales",
                [](Textos& t) {
                    auto& f = static_cast<EveryReport&>(t).opened<frmRep_BalanceAnual>("ZR", "ZR07");
                    // This selects the combo's last period and then ticks every listed item, so
                    // all of them are printed.
                    f.IdPeriodo->setRow(f.IdPeriodo->rowCount() - 1);
                    for (int i = 0; i < f.lvData->topLevelItemCount(); ++i)
                        f.lvData->topLevelItem(i)->setCheckState(0, Qt::Checked);
                    f.cImprimir_Click();
                }},
        Reporte{"CuentasPorPagar",
                [](Textos& t) {
                    auto& f = static_cast<EveryReport&>(t).opened<frmRep_CxP>("ZR", "ZR10");
                    // The first listed currency is used. The report needs one chosen before it
                    // prints.
                    f.IdMoneda->setRow(0);
                    f.cImprimir_Click();
                }},
        Reporte{"CatalogoDeCuentas",
                [](Textos& t) {
                    auto& f = static_cast<EveryReport&>(t).opened<frmCat_Cuentas>("ZC", "ZC00");
                    // The chart form has no print button of its own, so its report is started from
                    // the toolbar button keyed "I".
                    f.Toolbar1->click(QStringLiteral("I"));
                }},
        Reporte{"InventarioCosteado",
                [](Textos& t) {
                    auto& f = static_cast<EveryReport&>(t).opened<frmRep_InventarioCosteado>("ZR", "ZR06");
                    f.Fecha->setDate(QDate(2026, 12, 31));
                    f.cImprimir_Click();
                }},
        Reporte{"Kardex",
                [](Textos& t) {
                    auto& f = static_cast<EveryReport&>(t).opened<frmRep_Kardex>("ZR", "ZR08");
                    f.IDArticulo->setText(QStringLiteral("ART-001"));
                    // The form's check of the article just typed runs before the dates are set and
                    // the report is printed.
                    f.ChequearArticulo();
                    f.fInicial->setDate(QDate(2026, 1, 1));
                    f.fFinal->setDate(QDate(2026, 12, 31));
                    f.cImprimir_Click();
                }},
        Reporte{"ResumenDeMovimientos",
                [](Textos& t) {
                    auto& f = static_cast<EveryReport&>(t).opened<frmRep_MovInvCon>("ZR", "ZR09");
                    // The dates go in as typed text in day-month-year order, the order the field's
                    // mask takes.
                    f.fInicial->setMaskedText(QStringLiteral("01-01-2026"));
                    f.fFinal->setMaskedText(QStringLiteral("31-12-2026"));
                    f.cImprimir_Click();
                }}),
    [](const ::testing::TestParamInfo<Reporte>& info) { return std::string(info.param.name); });
