// The financial statements' and the annual report's forms and layouts on a
// fresh demo company: the options of the menu, the level coercions and the
// statements sent, the layout's rules on the page model, the shared layout's
// state, and the worked example of support/EstadosPrueba.h read from the
// preview's pages and from the "Excel" tool's workbooks.
#include "../shell/ShellFixture.h"

#include "reports/arAnualIngresosGastos.h"
#include "reports/arBalanceGeneral.h"
#include "reports/frmRep_BalanceAnual.h"
#include "reports/frmRep_BalanceGeneral.h"
#include "reports/frmRep_EstadoResultados.h"

#include "platform/locale/Locale.h"
#include "platform/reportkit/Preview.h"
#include "platform/reportkit/Xls.h"
#include "support/Captions.h"
#include "support/EstadosPrueba.h"

#include <QJsonArray>
#include <QTest>

using namespace platform::ui;
using platform::reportkit::Document;
using platform::reportkit::PageItem;

namespace {

// Parses an amount as the page shows it through platform::shownNumber; text that cannot be read
// yields -999999.0, far from any expected amount, so an EXPECT_NEAR on an unreadable or missing
// amount fails instead of passing as zero.
double monto(const QString& text) { return platform::shownNumber(text).value_or(-999999.0); }

// The items a control printed, row by row (one per detail line).
std::vector<const PageItem*> impresos(const Document& d, const char* control) { return d.findAll(QLatin1String(control)); }

} // namespace

// Fixture for the financial reports: each test starts with the three report forms registered and
// the session globals (user, company, connection string, account format) set. TearDown unloads
// every report before the shell fixture goes away.
class Financieros : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The forms are registered here, before any test reaches them through form<>() or a menu
        // option.
        RegistrarBalanceGeneral();
        RegistrarEstadoResultados();
        RegistrarBalanceAnual();
        IdUsuario = QStringLiteral("admin");
        NombreEmpresa = QStringLiteral("Distribuidora La Ceiba, S.A.");
        CadenaConexion = ArmarCadenaConexion(company);
        // The mask holds nine '#' (1+1+2+2+3), matching ContaLargoCuentas, so a nine-digit code
        // such as "110101001" prints as "1-1-01-01-001".
        ContaFormatoCuentas = QStringLiteral("#-#-##-##-###");
        ContaLargoCuentas = 9;
    }

    void TearDown() override
    {
        // Unloading queues the report windows for deferred deletion; flushing DeferredDelete
        // destroys them before the shell fixture tears down.
        platform::reportkit::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }

    // Loads the worked example: the period's SQL first, then the journal entries posted one
    // statement at a time through direct().
    void crearEjemplo()
    {
        ShellTest::sql(testing_support::periodoEstadosSql().toUtf8().constData());
        // registrarAsientos answers an empty string when every entry went in, otherwise the
        // problem's text, which the assertion then prints. Being in a helper, a failure here
        // returns only from crearEjemplo.
        ASSERT_EQ(testing_support::registrarAsientos(testing_support::kAsientosEstados,
                                                     [this](const QString& s) { return direct(s); }),
                  QString());
    }

    // The shared balance-sheet layout that both statement forms fill. A missing load is recorded
    // as a failure, but the shared instance is still returned.
    static arBalanceGeneral& estado()
    {
        EXPECT_TRUE(platform::reportkit::isLoaded<arBalanceGeneral>());
        return platform::reportkit::shared<arBalanceGeneral>();
    }

    static arAnualIngresosGastos& anual()
    {
        EXPECT_TRUE(platform::reportkit::isLoaded<arAnualIngresosGastos>());
        return platform::reportkit::shared<arAnualIngresosGastos>();
    }

    // Same two steps as TearDown, used between the cases of a loop so each case loads its report
    // afresh.
    void cerrarReportes()
    {
        platform::reportkit::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Each option of the menu opens its form with its captions; "Salida" closes it
// and shows the menu again.
TEST_F(Financieros, MenuOptionsOpenTheFormsAndClosingShowsTheMenu)
{
    // One menu option: its code, a probe that returns the form only while it is loaded, and the
    // captions expected on it, prefixed by widget kind.
    struct Caso {
        const char* opcion;
        std::function<Form*()> abierta;
        QStringList textos;
    };
    const Caso casos[] = {
        {"ZR04",
         [] { return isLoaded<frmRep_BalanceGeneral>() ? &form<frmRep_BalanceGeneral>() : nullptr; },
         {"button:Imprimir", "button:Salida", "button:Solo saldos del periodo actual", "label:Fecha:",
          "label:Niveles (1,2,3-5):", "title:Balance General"}},
        {"ZR05",
         [] { return isLoaded<frmRep_EstadoResultados>() ? &form<frmRep_EstadoResultados>() : nullptr; },
         {"button:Imprimir", "button:Salida", "label:Fecha Final:", "label:Fecha Inicial:", "label:Niveles (1..3):",
          "title:Estado de Resultados"}},
        {"ZR07",
         [] { return isLoaded<frmRep_BalanceAnual>() ? &form<frmRep_BalanceAnual>() : nullptr; },
         {"button:Consolidado", "button:Detallado Centro Costo", "button:Imprimir", "button:Salida", "header:Codigo",
          "header:Tipo", "label:Periodo:", "label:Tipo de Cuenta:", "label:Tipo de Reporte:",
          "title:Reporte Anual Contable"}},
    };
    logIn(QStringLiteral("admin"), QStringLiteral("admin"));
    frmMenu& menu = form<frmMenu>();
    // Each option is opened from the "ZR" group. The captions are compared after sorting both
    // lists, so the order in which shownTexts walks the widgets does not matter.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opcion);
        chooseGroup(menu, QStringLiteral("ZR"));
        clickOption(menu, QLatin1String(c.opcion));
        Form* f = c.abierta();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(menu.isVisible());
        QStringList shown = testing_support::shownTexts(*f);
        shown.sort();
        QStringList esperado = c.textos;
        esperado.sort();
        EXPECT_EQ(shown, esperado);
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        // Finds "Salida" by its caption and clicks it. The probe must then find the form unloaded
        // and the menu visible again.
        for (QPushButton* b : f->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Salida")) {
                b->click();
                break;
            }
        EXPECT_EQ(c.abierta(), nullptr);
        EXPECT_TRUE(menu.isVisible());
    }
}

TEST_F(Financieros, FormsStartOnTodayAndTheFirstOfTheMonth)
{
    const QDate hoy = QDate::currentDate();
    frmRep_EstadoResultados& er = form<frmRep_EstadoResultados>();
    // The income statement opens on the first day of the current month through today, with dates
    // shown as dd-MMM-yyyy.
    EXPECT_EQ(er.fInicial->date(), QDate(hoy.year(), hoy.month(), 1));
    EXPECT_EQ(er.fFinal->date(), hoy);
    EXPECT_EQ(er.fInicial->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
    frmRep_BalanceGeneral& bg = form<frmRep_BalanceGeneral>();
    EXPECT_EQ(bg.fFinal->date(), hoy);
    EXPECT_FALSE(bg.chkSaldos->isChecked());
    // Digits and Backspace only in the level.
    bg.Show();
    bg.Niveles->setFocus();
    // Typed keys go through the box's key filter, so of "a-2.x3" only the digits "23" remain.
    QTest::keyClicks(bg.Niveles, QStringLiteral("a-2.x3"));
    EXPECT_EQ(bg.Niveles->text(), QStringLiteral("23"));
}

// The level coercions of both forms and the statement each sends: the level
// goes out as a bare whole number; the box and the header show it.
TEST_F(Financieros, LevelCoercionsAndStatementsSent)
{
    // Only the period is created, with no entries, since these cases check the statement sent and
    // the header, not the amounts.
    ShellTest::sql(testing_support::periodoEstadosSql().toUtf8().constData());
    struct Caso {
        bool balance;
        const char* tecleado;
        const char* nivel;
        bool saldos;
    };
    // Each case gives the form, the text typed, the level expected in the box and the statement,
    // and the state of the balances-only box. The balance sheet turns empty or 0 into 1, 4 into 5,
    // and anything above 5 into 5. The income statement turns empty or 0 into 1 and caps at 3 ("9"
    // and "12" give 3). "02" gives 2. Set with setText, which skips the key filter, "-3" reaches
    // the coercion and gives 1.
    const Caso casos[] = {
        {true, "", "1", false},  {true, "0", "1", true},   {true, "2", "2", false},  {true, "3", "3", false},
        {true, "4", "5", false}, {true, "12", "5", true},  {true, "5", "5", false},  {false, "", "1", false},
        {false, "0", "1", false}, {false, "2", "2", false}, {false, "9", "3", false}, {false, "12", "3", false},
        {true, "02", "2", false}, {true, "-3", "1", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.balance ? "BG " : "ER ") + c.tecleado);
        // Clearing the dialogs and marking limit messageTexts and sentSinceMark to this case
        // alone.
        dialogs.clear();
        mark();
        QString esperado;
        if (c.balance) {
            frmRep_BalanceGeneral& f = form<frmRep_BalanceGeneral>();
            f.Niveles->setText(QLatin1String(c.tecleado));
            f.fFinal->setDate(QDate(2040, 6, 30));
            f.chkSaldos->setChecked(c.saldos);
            f.cImprimir_Click();
            EXPECT_EQ(f.Niveles->text(), QLatin1String(c.nivel));
            // The balance sheet's statement carries no space before @PSaldos. The level goes out
            // unquoted and the checkbox as 'S' or 'N'.
            esperado = QStringLiteral("Exec juvRepContaFinancieros @Opcion='01', @fFinal='2040-06-30', @Nivel=%1,"
                                      "@PSaldos='%2'")
                           .arg(QLatin1String(c.nivel), QLatin1String(c.saldos ? "S" : "N"));
        } else {
            frmRep_EstadoResultados& f = form<frmRep_EstadoResultados>();
            f.Niveles->setText(QLatin1String(c.tecleado));
            f.fInicial->setDate(QDate(2040, 1, 1));
            f.fFinal->setDate(QDate(2040, 6, 30));
            f.cImprimir_Click();
            EXPECT_EQ(f.Niveles->text(), QLatin1String(c.nivel));
            // The income statement's statement has no space after @Opcion='02', or after the first
            // date's comma, exactly as built.
            esperado = QStringLiteral("Exec juvRepContaFinancieros @Opcion='02',@fInicial='2040-01-01',"
                                      "@fFinal='2040-06-30', @Nivel=%1")
                           .arg(QLatin1String(c.nivel));
        }
        EXPECT_EQ(sentSinceMark(), QStringList{esperado});
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        // Both forms end in the same layout, so its level label and header are read from estado()
        // in either case.
        arBalanceGeneral& r = estado();
        EXPECT_EQ(r.lNivel->Caption, QLatin1String(c.nivel));
        // value(0) gives an empty string when lRango2 did not print, which fails the comparison
        // instead of indexing out of range.
        EXPECT_EQ(r.pages().texts(QStringLiteral("lRango2")).value(0),
                  QStringLiteral("NIVEL DE DETALLE: ") + QLatin1String(c.nivel));
        cerrarReportes();
    }
}

// A first date after the last is sent as it stands, with the level set as
// ever; the procedure answers a range in which nothing moved: the section
// headings and the totals, every amount zero (so none prints).
TEST_F(Financieros, IncomeStatementSendsAReversedRangeAndPrintsNothingMoved)
{
    crearEjemplo();
    frmRep_EstadoResultados& f = form<frmRep_EstadoResultados>();
    // "9" is coerced to 3 before the statement is built, as the sent text and the box show.
    f.Niveles->setText(QStringLiteral("9"));
    f.fInicial->setDate(QDate(2040, 7, 1));
    f.fFinal->setDate(QDate(2040, 6, 30));
    mark();
    f.cImprimir_Click();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The reversed dates are sent unchanged. No check rejects a first date after the last.
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvRepContaFinancieros @Opcion='02',"
                                                          "@fInicial='2040-07-01',@fFinal='2040-06-30', @Nivel=3")});
    EXPECT_EQ(f.Niveles->text(), QStringLiteral("3"));
    const Document& d = estado().pages();
    // The range header shows both dates in the order entered, even though they are reversed.
    EXPECT_EQ(d.texts(QStringLiteral("lRango")).value(0), QStringLiteral("DEL: 01-jul-2040 AL: 30-jun-2040"));
    EXPECT_EQ(d.texts(QStringLiteral("GRUPO")),
              (QStringList{QStringLiteral("INGRESOS"), QStringLiteral("COSTOS"), QStringLiteral("GASTOS")}));
    EXPECT_EQ(d.texts(QStringLiteral("fCuenta")),
              (QStringList{QStringLiteral("TOTAL INGRESOS"), QStringLiteral("TOTAL COSTOS"),
                           QStringLiteral("UTILIDAD BRUTA"), QStringLiteral("TOTAL GASTOS"),
                           QStringLiteral("UTILIDAD (PERDIDA) NETA")}));
    // Every amount in the answer is zero, and zero amounts print no item, so no total column
    // prints at all.
    for (const char* campo : {"fTotal1", "fTotal3", "fTotal4", "fTotal5"})
        EXPECT_TRUE(impresos(d, campo).empty()) << campo;
}

// The detail's rules on crafted lines: the code by kind of line, bold totals,
// the level-5 rule for summary lines, and zero amounts hidden.
TEST_F(Financieros, DetailRulesOnThePageModel)
{
    // One crafted detail line: the level label set before the run, the line's kind, its four
    // amounts, and the expected code visibility and boldness.
    struct Caso {
        const char* nivel; // lNivel
        const char* tipo;
        double t1, t3, t4, t5;
        bool codigo;      // the code prints
        bool negrita;     // fCuenta bold
        bool codigoNegro; // the code bold (when it prints)
    };
    // From the table: a "T" line with Total1 zero prints its name bold, but Total1 non-zero makes
    // it regular. At level "5", a "D" line with only Total4 set is bold, code included. A line
    // with Total1 set, or with all amounts zero, stays regular. A level that is not a number, or
    // an empty one, never triggers the level-5 rule.
    const Caso casos[] = {
        {"3", "D", 10.5, 0, 0, 0, true, false, false},
        {"3", "T", 0, 0, 0, 99, false, true, false},
        {"3", "C", 0, 7, 0, 0, false, false, false},
        {"5", "D", 0, 0, 1234.5, 0, true, true, true},   // a summary line at level 5
        {"5", "D", 8, 0, 0, 0, true, false, false},      // a posting line at level 5
        {"5", "T", 3, 0, 0, 3, false, false, false},     // Total1 non-zero: regular even for a total
        {"5", "D", 0, 0, 0, 0, true, false, false},      // all zero: code and name only, regular
        {"x", "D", 0, 0, 5, 0, true, false, false},      // a level that is no number does not hold 5
        {"", "D", 0, 5, 0, 0, true, false, false},
        {"5", "C", 0, 0, 0, -2, false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nivel) + c.tipo + " " + std::to_string(c.t1) + " " + std::to_string(c.t4));
        arBalanceGeneral& r = platform::reportkit::shared<arBalanceGeneral>();
        r.lNivel->Caption = QLatin1String(c.nivel);
        // A one-row recordset under the ACTIVO group. The code column is left empty for the cases
        // that expect no code, so the code prints only when one is given.
        r.Run(platform::db::Recordset(
            {"Grupo", "GRUPO", "IdCuenta", "Cuenta", "Total1", "Total3", "Total4", "Total5", "Tipo"},
            {{"1", "ACTIVO", c.codigo ? "110101001" : "", "Linea", c.t1, c.t3, c.t4, c.t5, QLatin1String(c.tipo)}}));
        const Document& d = r.pages();
        EXPECT_EQ(d.texts(QStringLiteral("GRUPO")), QStringList{QStringLiteral("ACTIVO")});
        const auto codigo = impresos(d, "fIdCuenta");
        ASSERT_EQ(codigo.size(), c.codigo ? 1u : 0u);
        if (c.codigo) {
            // The code is printed through the account mask set in SetUp.
            EXPECT_EQ(codigo[0]->text, QStringLiteral("1-1-01-01-001"));
            EXPECT_EQ(d.font(*codigo[0]).bold, c.codigoNegro);
        }
        const auto cuenta = impresos(d, "fCuenta");
        ASSERT_EQ(cuenta.size(), 1u);
        EXPECT_EQ(d.font(*cuenta[0]).bold, c.negrita);
        const double montos[] = {c.t1, c.t3, c.t4, c.t5};
        const char* campos[] = {"fTotal1", "fTotal3", "fTotal4", "fTotal5"};
        for (int k = 0; k < 4; ++k) {
            const auto item = impresos(d, campos[k]);
            // A zero amount prints no item, so each column has exactly one item when its amount is
            // non-zero and none otherwise.
            ASSERT_EQ(item.size(), montos[k] != 0 ? 1u : 0u) << campos[k];
            if (!item.empty()) {
                EXPECT_NEAR(monto(item[0]->text), montos[k], 0.001) << campos[k];
                // Total1 is never bold. The other three columns follow the line's boldness.
                EXPECT_EQ(d.font(*item[0]).bold, k > 0 && c.negrita) << campos[k];
            }
        }
        // The kind of line is never printed.
        EXPECT_TRUE(impresos(d, "fTipo").empty());
        cerrarReportes();
    }
}

// A plain test without the fixture: LeeComoCero needs no session or company.
TEST(LeeComoCero, ReadsTheNumberAtTheStartOfTheText)
{
    const struct {
        const char* texto;
        bool cero;
    } casos[] = {{"0.00", true}, {"", true}, {"-0.00", true}, {"0", true},      {"0.01", false},
                 {"1,234.00", false}, {"0,5", true}, {"abc", true}, {" 12", false}, {"-3.50", false}};
    for (const auto& c : casos)
        EXPECT_EQ(LeeComoCero(QLatin1String(c.texto)), c.cero) << c.texto;
}

// Both forms fill the one layout. The income statement writes its own level,
// so it never inherits the balance sheet's rule for summary lines while the
// preview stays open; the preview is the same window, run again.
TEST_F(Financieros, IncomeStatementAfterTheBalanceSheetKeepsItsOwnLevel)
{
    // The balance sheet runs first at level 5 with the example loaded, then the income statement
    // at level 2 into the same layout.
    crearEjemplo();
    frmRep_BalanceGeneral& bg = form<frmRep_BalanceGeneral>();
    bg.Niveles->setText(QStringLiteral("5"));
    bg.fFinal->setDate(QDate(2040, 6, 30));
    bg.chkSaldos->setChecked(true);
    bg.cImprimir_Click();
    arBalanceGeneral& r = estado();
    ASSERT_NE(r.preview(), nullptr);
    // The preview window is kept so the second run can be shown to reuse it rather than open
    // another.
    const auto* ventana = r.preview();
    // At level 5 the summary lines print bold: ACTIVO itself among them.
    const auto cuentas = impresos(r.pages(), "fCuenta");
    ASSERT_FALSE(cuentas.empty());
    // At level 5 the section's own summary line, ACTIVO, is the first name printed, and it is
    // bold.
    EXPECT_EQ(cuentas[0]->text, QStringLiteral("ACTIVO"));
    EXPECT_TRUE(r.pages().font(*cuentas[0]).bold);

    frmRep_EstadoResultados& er = form<frmRep_EstadoResultados>();
    er.Niveles->setText(QStringLiteral("2"));
    er.fInicial->setDate(QDate(2040, 1, 1));
    er.fFinal->setDate(QDate(2040, 6, 30));
    er.cImprimir_Click();
    // The same layout object and the same preview window, now holding the income statement's own
    // level, "2", not the balance sheet's "5".
    EXPECT_EQ(&estado(), &r);
    EXPECT_EQ(r.preview(), ventana);
    EXPECT_EQ(r.lNivel->Caption, QStringLiteral("2"));
    const Document& d = r.pages();
    const QStringList nombres = d.texts(QStringLiteral("fCuenta"));
    // At level 2 the worked example prints twelve names, the first being the INGRESOS summary
    // line.
    ASSERT_EQ(nombres.size(), 12) << nombres.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(nombres[0], QStringLiteral("INGRESOS"));
    // Only total and profit lines are bold. A summary line printed bold here would mean the
    // level-5 rule survived from the balance sheet.
    for (const PageItem* item : impresos(d, "fCuenta"))
        EXPECT_EQ(d.font(*item).bold, item->text.startsWith(QLatin1String("TOTAL"))
                                          || item->text.startsWith(QLatin1String("UTILIDAD")))
            << item->text.toStdString();
    // No code is bold, unlike the level-5 summary lines of the balance sheet.
    for (const PageItem* item : impresos(d, "fIdCuenta"))
        EXPECT_FALSE(d.font(*item).bold) << item->text.toStdString();
}

// The worked example's balance sheet at level 3, as printed: headers, lines,
// the staircase, the totals; the assets equal liabilities plus equity.
TEST_F(Financieros, BalanceSheetOfTheWorkedExampleAsPrinted)
{
    // With balances only, at level 3, for 30 June 2040, the example fits on one page.
    crearEjemplo();
    frmRep_BalanceGeneral& f = form<frmRep_BalanceGeneral>();
    f.Niveles->setText(QStringLiteral("3"));
    f.fFinal->setDate(QDate(2040, 6, 30));
    f.chkSaldos->setChecked(true);
    f.cImprimir_Click();
    ASSERT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    arBalanceGeneral& r = estado();
    ASSERT_NE(r.preview(), nullptr);
    // The preview opens at 150 percent.
    EXPECT_EQ(r.Zoom, 150);
    const Document& d = r.pages();
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.texts(QStringLiteral("lReporte")), QStringList{QStringLiteral("BALANCE GENERAL (EXPRESADO EN MONEDA LOCAL)")});
    // The balance sheet has no start date, so its range begins with a space and then "AL:".
    EXPECT_EQ(d.texts(QStringLiteral("lRango")), QStringList{QStringLiteral(" AL: 30-jun-2040")});
    EXPECT_EQ(d.texts(QStringLiteral("GRUPO")),
              (QStringList{QStringLiteral("ACTIVO"), QStringLiteral("PASIVO"), QStringLiteral("CAPITAL")}));
    // Level 3 keeps codes down to the third segment: twelve summary lines across the three
    // sections.
    EXPECT_EQ(d.texts(QStringLiteral("fIdCuenta")),
              (QStringList{"1-0-00-00-000", "1-1-00-00-000", "1-1-01-00-000", "1-1-02-00-000", "1-2-00-00-000",
                           "1-2-01-00-000", "2-0-00-00-000", "2-1-00-00-000", "2-1-01-00-000", "3-0-00-00-000",
                           "3-1-00-00-000", "3-1-01-00-000"}));
    // Each printed amount in its column, by hand; zero columns print nothing.
    EXPECT_EQ(d.texts(QStringLiteral("fTotal1")),
              (QStringList{"50,249.50", "1,000.00", "12,000.00", "12,000.00", "50,000.00"}));
    // Each column lists only its non-zero amounts in print order, so the lists differ in length.
    EXPECT_EQ(d.texts(QStringLiteral("fTotal3")), (QStringList{"51,249.50", "12,000.00", "12,000.00", "50,000.00"}));
    EXPECT_EQ(d.texts(QStringLiteral("fTotal4")), (QStringList{"63,249.50", "12,000.00", "50,000.00", "1,249.50"}));
    EXPECT_EQ(d.texts(QStringLiteral("fTotal5")),
              (QStringList{"63,249.50", "12,000.00", "51,249.50", "63,249.50"}));
    // Every fTotal5 amount is bold. The first, total assets 63,249.50, equals the last,
    // liabilities 12,000.00 plus equity 51,249.50.
    const auto totales = impresos(d, "fTotal5");
    for (const PageItem* t : totales)
        EXPECT_TRUE(d.font(*t).bold);
    EXPECT_EQ(totales.front()->text, totales.back()->text) << "assets equal liabilities plus equity";
}

// The "Excel" tool of the balance sheet: the lines without the page's bands,
// read back with python3-xlrd; the next "Imprimir" previews again.
TEST_F(Financieros, ExcelToolWritesTheStatementsLines)
{
    crearEjemplo();
    frmRep_BalanceGeneral& f = form<frmRep_BalanceGeneral>();
    // Level 1 keeps the lines of the workbook short: one summary line per section plus its totals.
    f.Niveles->setText(QStringLiteral("1"));
    f.fFinal->setDate(QDate(2040, 6, 30));
    f.chkSaldos->setChecked(true);
    f.cImprimir_Click();
    arBalanceGeneral& r = estado();
    ASSERT_NE(r.preview(), nullptr);
    QTemporaryDir out;
    const QString typed = out.filePath(QStringLiteral("balance.xls"));
    // The save dialog is answered with "balance.xls". The workbook is then read at that name with
    // ".xls" appended, "balance.xls.xls".
    dialogs.answerSave(typed);
    r.preview()->toolAction(QStringLiteral("Excel"))->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].defaultText, QStringLiteral("Balance General"));
    // After exporting, the report is unloaded, and the preview with it.
    EXPECT_TRUE(r.isUnloaded());

    QString problem;
    // readXls gives rows of cells, each cell an array of kind and value, with "n" marking a
    // number. The problem text is printed only if no rows came back.
    const QJsonObject book = reportkit_test::readXls(typed + QStringLiteral(".xls"), &problem);
    const QJsonArray rows = book[QStringLiteral("rows")].toArray();
    // Per section: its caption, then its lines; no page header or footer.
    QStringList textos;
    QList<double> numeros;
    for (const QJsonValue& row : rows)
        for (const QJsonValue& cell : row.toArray()) {
            const QJsonArray c = cell.toArray();
            // Empty cells carry no kind and are skipped.
            if (c.isEmpty())
                continue;
            if (c[0].toString() == QLatin1String("n"))
                numeros << c[1].toDouble();
            else
                textos << c[1].toString();
        }
    ASSERT_FALSE(rows.isEmpty()) << problem.toStdString();
    EXPECT_EQ(textos, (QStringList{"ACTIVO", "1-0-00-00-000", "ACTIVO", "TOTAL ACTIVO", "PASIVO", "2-0-00-00-000",
                                   "PASIVO", "TOTAL PASIVO", "CAPITAL", "3-0-00-00-000", "PATRIMONIO",
                                   "Resultado del ejercicio", "TOTAL CAPITAL", "TOTAL PASIVO Y CAPITAL"}));
    // In sheet order: ACTIVO 63,249.50 and its total; PASIVO 12,000.00 and its total; PATRIMONIO
    // 50,000.00 plus the year's result 1,249.50, giving total capital 51,249.50; and 63,249.50 for
    // liabilities plus capital.
    EXPECT_EQ(numeros, (QList<double>{63249.50, 63249.50, 12000.00, 12000.00, 50000.00, 1249.50, 51249.50, 63249.50}));

    // The unloaded report is destroyed before "Imprimir" loads it again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.cImprimir_Click();
    // The next print is no longer in export mode. The page band is back, with one lPagina on the
    // page.
    EXPECT_EQ(estado().Exported->Caption, QStringLiteral("0"));
    EXPECT_EQ(estado().pages().texts(QStringLiteral("lPagina")).size(), 1);
}

// ---- The annual report ------------------------------------------------------------

// The checks of "Imprimir", in order; a refusal sends nothing.
TEST_F(Financieros, AnnualReportChecksThePeriodThenTheTypes)
{
    frmRep_BalanceAnual& f = form<frmRep_BalanceAnual>();
    // The type list starts unchecked, with "Activo" first, and no period is selected.
    ASSERT_GE(f.lvData->topLevelItemCount(), 6);
    EXPECT_EQ(f.lvData->topLevelItem(0)->text(1), QStringLiteral("Activo"));
    EXPECT_EQ(f.IdPeriodo->row(), -1);
    for (int i = 0; i < f.lvData->topLevelItemCount(); ++i)
        EXPECT_EQ(f.lvData->topLevelItem(i)->checkState(0), Qt::Unchecked);
    mark();
    f.cImprimir_Click();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Debe seleccionar un periodo")});
    // Checking a type without a period still gets the period message, so the period is checked
    // first.
    f.lvData->topLevelItem(3)->setCheckState(0, Qt::Checked);
    dialogs.clear();
    f.cImprimir_Click();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Debe seleccionar un periodo")});
    f.lvData->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
    f.IdPeriodo->setRow(0);
    // Choosing a row copies its second column into the period box's Tag.
    EXPECT_EQ(f.IdPeriodo->Tag, f.IdPeriodo->text(0, 1));
    dialogs.clear();
    f.cImprimir_Click();
    // With a period but no type checked, the second refusal appears, titled "Error".
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Debe seleccionar al menos un tipo de cuenta")});
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
    // Neither refusal sends a statement or loads the annual layout.
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_FALSE(platform::reportkit::isLoaded<arAnualIngresosGastos>());
}

// The checked codes go in the list's order whatever the order of checking;
// each option of the report sends its letter; checking selects the item.
TEST_F(Financieros, AnnualReportSendsTheCheckedTypesInTheListsOrder)
{
    crearEjemplo();
    const struct {
        // The item indexes in the order they get checked, the option chosen, and the codes
        // expected. Item i sends code i+1, always in list order: {5, 3, 4} sends "4,5,6" and {2,
        // 0} sends "1,3".
        QList<int> marcados; // in the order the user checks them
        bool detallado;
        const char* tipos;
    } casos[] = {
        {{5, 3, 4}, false, "4,5,6"},
        {{2, 0}, true, "1,3"},
        {{5}, true, "6"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipos);
        frmRep_BalanceAnual& f = form<frmRep_BalanceAnual>();
        int fila = -1;
        // Picks the row whose second column is the example's period. With duplicates, the last
        // match wins.
        for (int i = 0; i < f.IdPeriodo->rowCount(); ++i)
            if (f.IdPeriodo->text(i, 1) == QString::number(testing_support::kPeriodoEstados))
                fila = i;
        ASSERT_GE(fila, 0);
        f.IdPeriodo->setRow(fila);
        for (int i : c.marcados) {
            f.lvData->topLevelItem(i)->setCheckState(0, Qt::Checked);
            // Checking an item also makes it the list's current item.
            EXPECT_EQ(f.lvData->currentItem(), f.lvData->topLevelItem(i));
        }
        // Option 0 sends 'C' and option 1 sends 'D'.
        f.opReporte[c.detallado ? 1 : 0]->setChecked(true);
        mark();
        f.cImprimir_Click();
        EXPECT_EQ(sentSinceMark(),
                  QStringList{QStringLiteral("Exec juvRepContaDiario @Opcion='01', @IdPeriodo=%1,@TiposCuentas = '%2',"
                                             "@DetRes='%3'")
                                  .arg(testing_support::kPeriodoEstados)
                                  .arg(QLatin1String(c.tipos), QLatin1String(c.detallado ? "D" : "C"))});
        // The form keeps the codes it sent in TiposCuentas.
        EXPECT_EQ(f.TiposCuentas, QLatin1String(c.tipos));
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        // The header names the fiscal year from the chosen period.
        EXPECT_EQ(anual().pages().texts(QStringLiteral("lRango")), QStringList{QStringLiteral("Ejercicio Fiscal 2040")});
        // The form is unloaded so the next case starts with a fresh one, with nothing checked.
        f.Unload();
        cerrarReportes();
    }
}

// The worked example's annual report by cost centre, as printed: the groups,
// each row's months, the totals per type and the grand total, which add the
// months up to the accumulated column; then the same through the "Excel" tool.
TEST_F(Financieros, AnnualReportOfTheWorkedExampleAsPrintedAndExported)
{
    crearEjemplo();
    frmRep_BalanceAnual& f = form<frmRep_BalanceAnual>();
    for (int i = 0; i < f.IdPeriodo->rowCount(); ++i)
        if (f.IdPeriodo->text(i, 1) == QString::number(testing_support::kPeriodoEstados))
            f.IdPeriodo->setRow(i);
    // Items 3, 4 and 5 send codes 4, 5 and 6, with option 1 for the detailed report by cost
    // centre.
    for (int i : {3, 4, 5})
        f.lvData->topLevelItem(i)->setCheckState(0, Qt::Checked);
    f.opReporte[1]->setChecked(true);
    f.cImprimir_Click();
    ASSERT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    arAnualIngresosGastos& r = anual();
    const Document& d = r.pages();
    // Cost centres print in this order, and lines with no cost centre fall under "SIN CENTRO DE
    // COSTO" last.
    EXPECT_EQ(d.texts(QStringLiteral("CCosto")),
              (QStringList{"Administración", "Ventas", "SIN CENTRO DE COSTO"}));
    EXPECT_EQ(d.texts(QStringLiteral("IdCuenta")),
              (QStringList{"6-2-02-01-001", "6-1-01-01-001", "4-1-01-01-001", "4-1-01-01-002", "5-1-01-01-001"}));
    EXPECT_EQ(d.texts(QStringLiteral("Marzo")), (QStringList{"0.00", "0.00", "8,000.00", "1,000.00", "4,500.00"}));
    EXPECT_EQ(d.texts(QStringLiteral("Abril")), (QStringList{"1,250.50", "2,000.00", "0.00", "0.00", "0.00"}));
    // Each row's accumulated amount is the sum of its months: for 4-1-01-01-001, 8,000.00 in March
    // plus 300.00 in July gives 8,300.00.
    EXPECT_EQ(d.texts(QStringLiteral("Acumulado")), (QStringList{"1,250.50", "2,000.00", "8,300.00", "1,000.00", "4,500.00"}));
    // One footer per type within each cost centre: Gastos, Gastos, Ingresos, Costos.
    EXPECT_EQ(d.texts(QStringLiteral("TipoDescPie")), (QStringList{"Gastos", "Gastos", "Ingresos", "Costos"}));
    // Within "SIN CENTRO DE COSTO", Ingresos adds 8,300.00 and 1,000.00 to give 9,300.00.
    EXPECT_EQ(d.texts(QStringLiteral("SumaTipoAcumulado")), (QStringList{"1,250.50", "2,000.00", "9,300.00", "4,500.00"}));
    EXPECT_EQ(d.texts(QStringLiteral("SumaTipoJulio")), (QStringList{"0.00", "0.00", "300.00", "0.00"}));
    // Grand total: the months add up to the accumulated column.
    double meses = 0;
    // Sums the twelve monthly grand totals. A missing month reads through monto as -999999.0 and
    // fails the check.
    for (const char* mes : {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
                            "Octubre", "Noviembre", "Diciembre"})
        meses += monto(d.texts(QStringLiteral("SumaGeneral") + QLatin1String(mes)).value(0));
    // 1,250.50 + 2,000.00 + 9,300.00 + 4,500.00 = 17,050.50, matching the accumulated grand total.
    EXPECT_NEAR(meses, 17050.50, 0.001);
    EXPECT_EQ(d.texts(QStringLiteral("SumaGeneralAcumulado")), QStringList{QStringLiteral("17,050.50")});

    QTemporaryDir out;
    // Typed without an extension, the workbook is read back as "anual.xls".
    const QString typed = out.filePath(QStringLiteral("anual"));
    dialogs.answerSave(typed);
    r.preview()->toolAction(QStringLiteral("Excel"))->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].defaultText, QStringLiteral("Reporte Anual Contable"));
    QString problem;
    const QJsonArray rows = reportkit_test::readXls(typed + QStringLiteral(".xls"), &problem)[QStringLiteral("rows")].toArray();
    ASSERT_FALSE(rows.isEmpty()) << problem.toStdString();
    // The row of each account: its code, then its twelve months and total as numbers.
    QMap<QString, QList<double>> porCuenta;
    // For each row, the first text cell is taken as its code and every number cell is collected in
    // order.
    for (const QJsonValue& row : rows) {
        const QJsonArray cells = row.toArray();
        QString codigo;
        QList<double> numeros;
        for (const QJsonValue& cell : cells) {
            const QJsonArray c = cell.toArray();
            if (c.isEmpty())
                continue;
            if (c[0].toString() == QLatin1String("n"))
                numeros << c[1].toDouble();
            else if (codigo.isEmpty())
                codigo = c[1].toString();
        }
        // Only account rows have four dashes in their first text. Captions and footers are left
        // out.
        if (codigo.count(QLatin1Char('-')) == 4)
            porCuenta.insert(codigo, numeros);
        // Index 12 is the thirteenth number: the accumulated column after the twelve months.
        if (codigo == QLatin1String("TOTAL GENERAL")) {
            EXPECT_NEAR(numeros.value(12), 17050.50, 0.001);
        }
    }
    // One row per printed account: the five codes seen in the preview.
    ASSERT_EQ(porCuenta.size(), 5);
    const QList<double> ventas = porCuenta.value(QStringLiteral("4-1-01-01-001"));
    ASSERT_EQ(ventas.size(), 13);
    // Twelve months and then the accumulated total: March 8,000 and July 300 add up to 8,300.
    EXPECT_EQ(ventas, (QList<double>{0, 0, 8000.00, 0, 0, 0, 300.00, 0, 0, 0, 0, 0, 8300.00}));
}

// A section that runs onto a second page shows its caption again there; the
// workbook holds each caption once.
TEST_F(Financieros, SectionCaptionRepeatsOnTheNextPageButNotInTheWorkbook)
{
    // No example is loaded, and the date stays at today. Level 5 gives a listing long enough to
    // need at least two pages.
    frmRep_BalanceGeneral& f = form<frmRep_BalanceGeneral>();
    f.Niveles->setText(QStringLiteral("5"));
    f.cImprimir_Click();
    arBalanceGeneral& r = estado();
    const Document& d = r.pages();
    ASSERT_GE(d.pageCount(), 2);
    // The last section caption on the first page belongs to the section that carries over.
    const QString ultima = d.find(0, QStringLiteral("GRUPO")).back()->text;
    ASSERT_FALSE(d.find(1, QStringLiteral("GRUPO")).empty());
    // The second page opens with that same caption.
    EXPECT_EQ(d.find(1, QStringLiteral("GRUPO")).front()->text, ultima);

    QTemporaryDir out;
    // Typed without an extension, the workbook is read back at "balance.xls".
    dialogs.answerSave(out.filePath(QStringLiteral("balance")));
    r.preview()->toolAction(QStringLiteral("Excel"))->trigger();
    const QJsonArray rows =
        reportkit_test::readXls(out.filePath(QStringLiteral("balance.xls")))[QStringLiteral("rows")].toArray();
    int veces = 0;
    for (const QJsonValue& row : rows)
        for (const QJsonValue& cell : row.toArray())
            veces += cell.toArray().size() > 1 && cell.toArray()[1].toString() == ultima ? 1 : 0;
    EXPECT_EQ(veces, 1) << ultima.toStdString();
}
