// The trial balance's form and layouts on a fresh demo company: the option of
// the menu, the checks, the statement sent, and a small worked example whose
// figures are computed by hand below, read from the preview's pages and from
// the "Excel" tool's workbook.
#include "LibrosFixture.h"

#include "reports/arBalance.h"
#include "reports/arBalanceComprobacion.h"
#include "reports/frmRep_BalanceComprobacion.h"

#include "lookups/zCuentasConta.h"
#include "platform/locale/Locale.h"
#include "platform/reportkit/Preview.h"
#include "platform/reportkit/Xls.h"

#include <QJsonArray>
#include <QTest>

using namespace platform::ui;
using platform::reportkit::Document;
using platform::reportkit::PageItem;

namespace {

// Before the range, in it, a draft in it, and after it.
const QList<testing_support::AsientoPrueba> kAsientos = {
    {201, "2040-06-10", "Prueba", {{"910101001", "1000.00", "0"}, {"930101001", "0", "1000.00"}}},
    {202, "2040-07-05", "Prueba", {{"920101002", "250.50", "0"}, {"910101001", "0", "250.50"}}},
    {203, "2040-08-20", "Prueba",
     {{"910101001", "400.00", "0"}, {"910101002", "100.00", "0"}, {"920101001", "0", "500.00"}}},
    {204, "2040-08-25", "Prueba", {{"910101001", "5000.00", "0"}, {"920101001", "0", "5000.00"}}, false},
    {205, "2040-09-02", "Prueba", {{"910101001", "7.00", "0"}, {"920101001", "0", "7.00"}}},
};

// The trial balance from 1 July to 31 August 2040, by hand: cash opens with
// the 1,000.00 of June, takes 400.00 and gives 250.50; the bank takes 100.00;
// sales 500.00; expenses 250.50; capital opens at -1,000.00. Neither the draft
// nor September counts. Summary accounts add what is under them; the range
// total 9-9-00-00-000 adds cash and bank.
struct Fila {
    // Each field holds the text printed in its column. suma marks a summary row, which is printed
    // bold and left out of the posting totals.
    const char* codigo;
    const char* cuenta;
    const char* inicial;
    const char* cargos;
    const char* abonos;
    const char* saldo;
    bool suma;
};
// Rows are in code order. Cash: 1,000.00 + 400.00 - 250.50 = 1,149.50; the bank: 0.00 + 100.00 =
// 100.00. Their parents add up to 1,000.00, 500.00, 250.50 and 1,249.50. Sales of -500.00 and
// expenses of 250.50 give results of -249.50. Account 9 opens at 1,000.00 - 1,000.00 = 0.00, with
// 750.50 each way: debits of 500.00 + 250.50 and credits of 250.50 + 500.00.
const Fila kEsperado[] = {
    {"9-0-00-00-000", "Prueba", "0.00", "750.50", "750.50", "0.00", true},
    {"9-1-00-00-000", "Activo de prueba", "1,000.00", "500.00", "250.50", "1,249.50", true},
    {"9-1-01-00-000", "Disponible", "1,000.00", "500.00", "250.50", "1,249.50", true},
    {"9-1-01-01-000", "Caja y bancos", "1,000.00", "500.00", "250.50", "1,249.50", true},
    {"9-1-01-01-001", "Caja", "1,000.00", "400.00", "250.50", "1,149.50", false},
    {"9-1-01-01-002", "Banco", "0.00", "100.00", "0.00", "100.00", false},
    {"9-2-00-00-000", "Resultados", "0.00", "250.50", "500.00", "-249.50", true},
    {"9-2-01-00-000", "Resultados de operacion", "0.00", "250.50", "500.00", "-249.50", true},
    {"9-2-01-01-000", "Operaciones", "0.00", "250.50", "500.00", "-249.50", true},
    {"9-2-01-01-001", "Ventas", "0.00", "0.00", "500.00", "-500.00", false},
    {"9-2-01-01-002", "Gastos", "0.00", "250.50", "0.00", "250.50", false},
    {"9-3-00-00-000", "Capital", "-1,000.00", "0.00", "0.00", "-1,000.00", true},
    {"9-3-01-00-000", "Capital social", "-1,000.00", "0.00", "0.00", "-1,000.00", true},
    {"9-3-01-01-000", "Aportes", "-1,000.00", "0.00", "0.00", "-1,000.00", true},
    {"9-3-01-01-001", "Capital pagado", "-1,000.00", "0.00", "0.00", "-1,000.00", false},
    {"9-9-00-00-000", "Total disponible", "1,000.00", "500.00", "250.50", "1,249.50", true},
};

// kAmountFields runs opening, debits, credits, closing, the order in which v[0] to v[3] are read.
// kAllFields adds the code and name in front, matching Fila's fields.
const char* const kAmountFields[] = {"Inicial", "Cargos", "Abonos", "Saldo"};
const char* const kAllFields[] = {"IdCuenta", "Cuenta", "Inicial", "Cargos", "Abonos", "Saldo"};

// Reads a printed amount such as "1,249.50" as a number. Text that cannot be read becomes
// -999999.0, which fails every comparison made with it.
double monto(const QString& text) { return platform::shownNumber(text).value_or(-999999.0); }

} // namespace

class BalanceComprobacion : public LibrosTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the trial balance is registered.
        LibrosTest::SetUp();
        RegistrarBalanceComprobacion();
    }

    void crearEmpresaPequena() { LibrosTest::crearEmpresaPequena(kAsientos); }

    // The form with the worked example's range typed in.
    frmRep_BalanceComprobacion& formConRango()
    {
        // Codes 900000000 to 999999999 take in every demo account under 9, and the dates cover
        // July and August 2040 only.
        frmRep_BalanceComprobacion& f = form<frmRep_BalanceComprobacion>();
        f.Show();
        f.Inicial->setDate(QDate(2040, 7, 1));
        f.Final->setDate(QDate(2040, 8, 31));
        f.IdCuentaInicial->setMaskedText(QStringLiteral("900000000"));
        f.IdCuentaFinal->setMaskedText(QStringLiteral("999999999"));
        return f;
    }

    static arBalanceComprobacion& reporte()
    {
        // EXPECT rather than ASSERT, since a function returning a reference cannot return early.
        EXPECT_TRUE(platform::reportkit::isLoaded<arBalanceComprobacion>());
        return platform::reportkit::shared<arBalanceComprobacion>();
    }
};

TEST_F(BalanceComprobacion, MenuOptionOpensTheFormWithTheChartsRangeAndClosingShowsTheMenu)
{
    frmRep_BalanceComprobacion* abierto = abrirDesdeMenu<frmRep_BalanceComprobacion>(QStringLiteral("ZR03"));
    ASSERT_NE(abierto, nullptr);
    frmRep_BalanceComprobacion& f = *abierto;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Balance de Comprobacion"));
    // The range fields are filled from the lowest and highest account codes, read once when the
    // form opens.
    EXPECT_EQ(sent(QStringLiteral(
                  "Select IsNull(Min(IdCuenta),'') As Ini, IsNull(Max(IdCuenta),'') As Fin From ContaCuentas")),
              1);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The same extremes, read straight from the database and laid into the mask, must match the
    // fields.
    const companydb::Result r = direct(QStringLiteral("Select Min(IdCuenta) As Ini, Max(IdCuenta) As Fin From ContaCuentas"));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(f.IdCuentaInicial->maskedText(), FormatoCuenta(r.rows[0][0].toString()));
    EXPECT_EQ(f.IdCuentaFinal->maskedText(), FormatoCuenta(r.rows[0][1].toString()));
    EXPECT_EQ(f.Inicial->date(), QDate::currentDate());
    EXPECT_EQ(f.Final->date(), QDate::currentDate());
    EXPECT_EQ(f.Inicial->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
    EXPECT_FALSE(f.chkSaldos->isChecked());
    EXPECT_EQ(textosOrdenados(f), (QStringList{QStringLiteral("button:Imprimir"), QStringLiteral("button:Salida"),
                                           QStringLiteral("button:Solo saldos del periodo actual"),
                                           QStringLiteral("label:Cuenta Final:"), QStringLiteral("label:Cuenta Inicial:"),
                                           QStringLiteral("label:Fecha Final:"), QStringLiteral("label:Fecha Inical:"),
                                           QStringLiteral("title:Balance de Comprobacion")}));
    salirAlMenu(f);
}

TEST_F(BalanceComprobacion, ChartWithoutAccountsLeavesBothFieldsEmptyAndSendsEmptyCodes)
{
    // Foreign keys are turned off so that the chart's ranges and accounts can be deleted. With no
    // accounts, both fields are empty and Imprimir still runs, sending empty codes.
    sql(QByteArrayLiteral("PRAGMA foreign_keys = OFF; DELETE FROM ContaCuentasRangos; DELETE FROM ContaCuentas;"));
    frmRep_BalanceComprobacion& f = form<frmRep_BalanceComprobacion>();
    EXPECT_EQ(CodigoPlano(f.IdCuentaInicial->maskedText()), QString());
    EXPECT_EQ(CodigoPlano(f.IdCuentaFinal->maskedText()), QString());
    f.cImprimir_Click();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sent(QStringLiteral("@IdCuentaInicial='', @IdCuentaFinal=''")), 1);
}

// What "Imprimir" sends for the values typed: dates as "yyyy-MM-dd", codes as
// plain codes whatever the mask's separators and untyped positions.
TEST_F(BalanceComprobacion, StatementSentForTypedValues)
{
    struct Case {
        const char* mascara;
        const char* desde;
        const char* hasta;
        bool saldos;
        const char* sql;
    };
    // The separators of either mask are dropped, and codes typed in part are sent as typed. Dates
    // go as yyyy-MM-dd, and the check box goes as 'S' or 'N'.
    const Case cases[] = {
        {"#-#-##-##-###", "110101001", "999999999", false,
         "Exec juvRepContaBalanceComprobacion @fInicial='2040-07-01', @fFInal='2040-08-31', "
         "@IdCuentaInicial='110101001', @IdCuentaFinal='999999999', @PSaldos='N'"},
        {"#-#-##-##-###", "1", "11", true,
         "Exec juvRepContaBalanceComprobacion @fInicial='2040-07-01', @fFInal='2040-08-31', "
         "@IdCuentaInicial='1', @IdCuentaFinal='11', @PSaldos='S'"},
        {"#.#.##.##.###", "1101", "5", false,
         "Exec juvRepContaBalanceComprobacion @fInicial='2040-07-01', @fFInal='2040-08-31', "
         "@IdCuentaInicial='1101', @IdCuentaFinal='5', @PSaldos='N'"},
        {"#.#.##.##.###", "", "", true,
         "Exec juvRepContaBalanceComprobacion @fInicial='2040-07-01', @fFInal='2040-08-31', "
         "@IdCuentaInicial='', @IdCuentaFinal='', @PSaldos='S'"},
    };
    crearPeriodo2040();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        dialogs.clear();
        // The mask is set before the form is made, so each case's form lays codes into its own
        // mask.
        ContaFormatoCuentas = QString::fromLatin1(c.mascara);
        frmRep_BalanceComprobacion& f = form<frmRep_BalanceComprobacion>();
        f.Inicial->setDate(QDate(2040, 7, 1));
        f.Final->setDate(QDate(2040, 8, 31));
        f.IdCuentaInicial->setMaskedText(QString::fromLatin1(c.desde));
        f.IdCuentaFinal->setMaskedText(QString::fromLatin1(c.hasta));
        f.chkSaldos->setChecked(c.saldos);
        mark();
        f.cImprimir_Click();
        EXPECT_EQ(sentSinceMark(), QStringList{QString::fromLatin1(c.sql)});
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        // The form and the report are unloaded between cases so that each case starts fresh.
        f.Unload();
        platform::reportkit::unloadAll();
    }
}

// The checks of "Imprimir", in order; a refusal sends nothing and keeps the values.
TEST_F(BalanceComprobacion, ChecksRefuseWithTheirMessages)
{
    struct Case {
        QDate inicial, final;
        const char* desde;
        const char* hasta;
        const char* mensaje; // nullptr: it runs
    };
    const QDate d1(2040, 7, 1), d2(2040, 8, 31);
    // Dates are checked first: the second case has both ranges reversed and still gets the date
    // message. Equal dates with equal codes run, and so does an empty final code.
    const Case cases[] = {
        {d2, d1, "110101001", "110101002", "Error en rango de fechas"},
        {d2, d1, "210000000", "110000000", "Error en rango de fechas"},
        {d1, d2, "210000000", "110000000", "Error en rango de cuentas"},
        {d1, d2, "110101002", "110101001", "Error en rango de cuentas"},
        {d1, d1, "110101001", "110101001", nullptr},
        {d1, d2, "110101001", "", nullptr},
        // A final code typed in part covers the accounts that start with it.
        {d1, d2, "110101001", "11", nullptr},
        // An initial code typed in part: its untyped positions do not sort after
        // the final code's digits.
        {d1, d2, "1", "110101001", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desde) + " " + c.hasta);
        dialogs.clear();
        frmRep_BalanceComprobacion& f = form<frmRep_BalanceComprobacion>();
        f.Inicial->setDate(c.inicial);
        f.Final->setDate(c.final);
        f.IdCuentaInicial->setMaskedText(QString::fromLatin1(c.desde));
        f.IdCuentaFinal->setMaskedText(QString::fromLatin1(c.hasta));
        // The initial code as shown is kept, to check that a refusal leaves the field unchanged.
        const QString desde = f.IdCuentaInicial->maskedText();
        mark();
        f.cImprimir_Click();
        if (c.mensaje) {
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_EQ(dialogs.messages()[0].text, QString::fromLatin1(c.mensaje));
            EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
            EXPECT_TRUE(sentSinceMark().isEmpty());
            EXPECT_FALSE(platform::reportkit::isLoaded<arBalanceComprobacion>());
            EXPECT_EQ(f.IdCuentaInicial->maskedText(), desde);
            EXPECT_EQ(f.Inicial->date(), c.inicial);
        } else {
            EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].text.toStdString();
            EXPECT_EQ(sentSinceMark().size(), 1);
            EXPECT_TRUE(platform::reportkit::isLoaded<arBalanceComprobacion>());
        }
        f.Unload();
        platform::reportkit::unloadAll();
        // Deferred deletes are delivered so the unloaded report is gone before the next case loads
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(BalanceComprobacion, WorkedExamplePrintsEachRowAsComputedByHand)
{
    crearEmpresaPequena();
    frmRep_BalanceComprobacion& f = formConRango();
    f.cImprimir_Click();
    ASSERT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    arBalanceComprobacion& r = reporte();
    ASSERT_NE(r.preview(), nullptr);
    EXPECT_TRUE(r.preview()->isVisible());
    EXPECT_TRUE(f.isEnabled()) << "the form stays usable";
    const Document& d = r.pages();
    // All sixteen rows fit on a single page.
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.texts(QStringLiteral("NomCorp")), QStringList{NombreEmpresa});
    EXPECT_EQ(d.texts(QStringLiteral("lReporte")),
              QStringList{QStringLiteral("BALANCE DE COMPROBACION (EXPRESADO EN MONEDA LOCAL)")});
    EXPECT_EQ(d.texts(QStringLiteral("lRango")), QStringList{QStringLiteral("DEL: 01-jul-2040 AL: 31-ago-2040")});
    EXPECT_EQ(d.texts(QStringLiteral("lRango2")),
              QStringList{QStringLiteral("CUENTA DESDE: 9-0-00-00-000  HASTA: 9-9-99-99-999")});
    // Each column heading must appear as a text item on page 1.
    for (const char* heading : {"Codigo", "Cuenta", "Saldo Inicial", "Cargos", "Abonos", "Saldo Final"}) {
        bool found = false;
        for (const PageItem& item : d.pages[0].items)
            found = found || (item.kind == PageItem::Kind::Text && item.text == QLatin1String(heading));
        EXPECT_TRUE(found) << heading;
    }

    // Each row as computed by hand; summary rows bold in all six columns.
    const std::size_t n = std::size(kEsperado);
    const QStringList codigos = d.texts(QStringLiteral("IdCuenta"));
    // There is one code per row of kEsperado, in the same order.
    ASSERT_EQ(codigos.size(), qsizetype(n)) << codigos.join(QLatin1Char(' ')).toStdString();
    for (std::size_t i = 0; i < n; ++i) {
        const Fila& e = kEsperado[i];
        SCOPED_TRACE(e.codigo);
        const QStringList esperado = {QLatin1String(e.codigo), QLatin1String(e.cuenta), QLatin1String(e.inicial),
                                      QLatin1String(e.cargos), QLatin1String(e.abonos), QLatin1String(e.saldo)};
        for (std::size_t k = 0; k < std::size(kAllFields); ++k) {
            // The i-th item that findAll returns for each field is taken as row i, so every column
            // must list its items in the same row order.
            const PageItem* item = d.findAll(QLatin1String(kAllFields[k]))[i];
            EXPECT_EQ(item->text, esperado[qsizetype(k)]) << kAllFields[k];
            EXPECT_EQ(d.font(*item).bold, e.suma) << kAllFields[k];
        }
    }

    // What an accountant checks: the posting accounts' debits equal their
    // credits, and every row closes as opening + debits - credits.
    double cargos = 0, abonos = 0;
    // Every row must close as opening + debits - credits; for example, Caja gives 1,000.00 +
    // 400.00 - 250.50 = 1,149.50.
    for (std::size_t i = 0; i < n; ++i) {
        double v[4];
        for (int k = 0; k < 4; ++k)
            v[k] = monto(d.findAll(QLatin1String(kAmountFields[k]))[i]->text);
        EXPECT_NEAR(v[0] + v[1] - v[2], v[3], 0.001) << kEsperado[i].codigo;
        // Only posting rows are summed, because summary rows repeat amounts already counted under
        // them. Debits are 400.00 + 100.00 + 250.50 = 750.50, and credits are 250.50 + 500.00 =
        // 750.50.
        if (!kEsperado[i].suma) {
            cargos += v[1];
            abonos += v[2];
        }
    }
    EXPECT_NEAR(cargos, 750.50, 0.001);
    EXPECT_NEAR(abonos, cargos, 0.001);
}

TEST_F(BalanceComprobacion, ExcelToolWritesTheRowsOfTheWorkedExample)
{
    crearEmpresaPequena();
    frmRep_BalanceComprobacion& f = formConRango();
    f.cImprimir_Click();
    arBalanceComprobacion& r = reporte();
    ASSERT_NE(r.preview(), nullptr);
    QTemporaryDir out;
    const QString typed = out.filePath(QStringLiteral("balance"));
    // The save dialog is answered with a name that has no extension, and the file is read back at
    // that name plus ".xls".
    dialogs.answerSave(typed);
    r.preview()->toolAction(QStringLiteral("Excel"))->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // The dialog offers the form's title as the file name.
    EXPECT_EQ(dialogs.shown()[0].defaultText, QStringLiteral("Balance de Comprobacion"));
    // The export unloads the layout it came from.
    EXPECT_TRUE(r.isUnloaded());

    QString problem;
    const QJsonObject book = reportkit_test::readXls(typed + QStringLiteral(".xls"), &problem);
    const QJsonArray rows = book[QStringLiteral("rows")].toArray();
    // The workbook holds only the detail rows, one per row of kEsperado, with no page headers or
    // footers.
    ASSERT_EQ(rows.size(), qsizetype(std::size(kEsperado))) << "detail rows only " << problem.toStdString();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Fila& e = kEsperado[i];
        const QJsonArray row = rows[i].toArray();
        EXPECT_EQ(row[0].toArray()[1].toString(), QLatin1String(e.codigo));
        EXPECT_EQ(row[1].toArray()[1].toString(), QLatin1String(e.cuenta));
        // Position 3 of a cell is bold, which is set on the codes of summary rows.
        EXPECT_EQ(row[0].toArray()[3].toBool(), e.suma) << e.codigo;
        const QJsonArray saldo = row[5].toArray();
        EXPECT_EQ(saldo[0].toString(), QStringLiteral("n")) << e.codigo;
        // The closing balance is stored as a number equal to the printed amount.
        EXPECT_NEAR(saldo[1].toDouble(), monto(QLatin1String(e.saldo)), 0.001) << e.codigo;
    }

    // The next "Imprimir" previews again with its page bands.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A new Imprimir after the export previews again: Exported reads "0", the page band's lPagina
    // is printed once, and every detail row is there.
    f.cImprimir_Click();
    arBalanceComprobacion& again = reporte();
    EXPECT_EQ(again.Exported->Caption, QStringLiteral("0"));
    EXPECT_EQ(again.pages().texts(QStringLiteral("lPagina")).size(), 1);
    EXPECT_EQ(again.pages().texts(QStringLiteral("IdCuenta")).size(), qsizetype(std::size(kEsperado)));
}

// F1 and the double-click open the account lookup on every account, the form
// waiting for it; the pick comes back into the field.
TEST_F(BalanceComprobacion, AccountFieldsOpenTheAccountLookup)
{
    frmRep_BalanceComprobacion& f = form<frmRep_BalanceComprobacion>();
    f.Show();
    // Each of the two fields is opened once by F1 and once by a double-click.
    for (MaskedEdit* field : {f.IdCuentaInicial, f.IdCuentaFinal}) {
        for (const bool f1 : {true, false}) {
            mark();
            if (f1)
                QTest::keyClick(field, Qt::Key_F1);
            else
                QTest::mouseDClick(field, Qt::LeftButton);
            ASSERT_TRUE(isLoaded<zCuentasConta>());
            // Opening the lookup sends exactly this one statement.
            EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvGetContaCuentas @Opcion='09', @Cuenta=''")});
            // The form stays disabled while the lookup is open and is enabled again after the
            // pick.
            EXPECT_FALSE(f.isEnabled());
            zCuentasConta& l = form<zCuentasConta>();
            int row = 0;
            // Picks the first grid row from 1 onward whose column 1 is not "Error"; row 0 is
            // passed over.
            for (int i = 1; i < l.vsData->rows() && !row; ++i)
                if (l.vsData->textMatrix(i, 1) != QStringLiteral("Error"))
                    row = i;
            ASSERT_GT(row, 0);
            const QString code = l.vsData->textMatrix(row, 1);
            l.vsData->setRow(row);
            // Seleccionar closes the lookup and puts the picked code into the field that opened
            // it.
            l.Seleccionar();
            EXPECT_FALSE(isLoaded<zCuentasConta>());
            EXPECT_EQ(field->maskedText(), code);
            EXPECT_TRUE(f.isEnabled());
        }
    }
}

// The balance of accounts: the answer of '08' printed row by row, codes laid
// into the mask, summary accounts bold.
TEST_F(BalanceComprobacion, BalanceOfAccountsPrintsTheAnswerWithSummaryRowsBold)
{
    mark();
    // ImprimirBalanceSaldos sends option '08' once. Sending the same statement directly gives the
    // rows the printed report must match.
    ASSERT_TRUE(ImprimirBalanceSaldos());
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaCuentas @Opcion='08'")), 1);
    const companydb::Result answer = direct(QStringLiteral("Exec juvGetContaCuentas @Opcion='08'"));
    const qsizetype cId = answer.columns.indexOf(QStringLiteral("IdCuenta"));
    const qsizetype cSaldo = answer.columns.indexOf(QStringLiteral("Saldo"));
    const qsizetype cSuma = answer.columns.indexOf(QStringLiteral("Suma"));
    arBalance* r = nullptr;
    // The last arBalance built is taken as the one this call printed.
    for (arBalance* b : testing_support::builtReports<arBalance>())
        r = b;
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->preview(), nullptr);
    EXPECT_TRUE(r->preview()->isVisible());
    const Document& d = r->pages();
    EXPECT_EQ(d.texts(QStringLiteral("lReporte")).first(), QStringLiteral("BALANCE DE SALDOS"));
    EXPECT_TRUE(d.texts(QStringLiteral("lRango")).first().startsWith(QStringLiteral("AL: ")));
    const auto codigos = d.findAll(QStringLiteral("IdCuenta"));
    const auto saldos = d.findAll(QStringLiteral("Saldo"));
    // There is one printed row per answer row, and more than ten of them.
    ASSERT_EQ(codigos.size(), std::size_t(answer.rows.size()));
    ASSERT_GT(codigos.size(), 10u);
    int negritas = 0;
    for (qsizetype i = 0; i < answer.rows.size(); ++i) {
        const auto& row = answer.rows[i];
        // A row whose Suma is "S" prints its code and balance bold, and FormatoCuenta lays the
        // code into the mask.
        const bool suma = row[cSuma].toString() == QLatin1String("S");
        EXPECT_EQ(codigos[std::size_t(i)]->text, FormatoCuenta(row[cId].toString()));
        EXPECT_EQ(d.font(*codigos[std::size_t(i)]).bold, suma);
        EXPECT_EQ(d.font(*saldos[std::size_t(i)]).bold, suma);
        EXPECT_NEAR(monto(saldos[std::size_t(i)]->text), row[cSaldo].toDouble(), 0.001);
        negritas += suma ? 1 : 0;
    }
    // The answer holds both summary and posting rows, so the bold check covers both cases.
    EXPECT_GT(negritas, 0);
    EXPECT_LT(negritas, int(answer.rows.size()));
}
