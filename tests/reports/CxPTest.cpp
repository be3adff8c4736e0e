// The accounts payable report's form and layouts on a fresh demo company: the
// option of the menu, the statement sent, the checks, the worked example read
// from the preview's pages and from the workbook of "Excel", the demo's open
// balances, and the supplier lookup.
#include "../shell/ShellFixture.h"

#include "reports/arRep_CxPDetallado.h"
#include "reports/arRep_CxPResumido.h"
#include "reports/frmRep_CxP.h"

#include "lookups/Consultas.h"
#include "lookups/zConsultas.h"
#include "platform/locale/Locale.h"
#include "platform/reportkit/Preview.h"
#include "support/Captions.h"
#include "support/CxPPrueba.h"
#include "support/Xlsx.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QTest>

using namespace platform::ui;
using platform::reportkit::Document;
using platform::reportkit::PageItem;

namespace {

// Parses a figure as the report prints it; text that does not parse becomes -999999.0, so a bad
// figure fails every comparison instead of passing as zero.
double monto(const QString& text) { return platform::shownNumber(text).value_or(-999999.0); }

// The printed figures of a control, over the whole report.
QList<double> montos(const Document& d, const char* control)
{
    // One value for each printed text of the control, in the order the document lists them; a
    // control the report never printed gives an empty list.
    QList<double> out;
    for (const QString& t : d.texts(QLatin1String(control)))
        out << monto(t);
    return out;
}

// An empty list sums to 0.
double suma(const QList<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return s;
}

} // namespace

// Each test gets the shell's setup, the report's registration, the session globals the form reads,
// and the worked example's payments from kPagosPrueba, so every test sees the same 2040 documents
// next to the demo's own.
class CxP : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        RegistrarCxP();
        IdUsuario = QStringLiteral("admin");
        NombreEmpresa = QStringLiteral("Distribuidora La Ceiba, S.A.");
        // Built from the fixture's company database; the statement that loads the worked example
        // runs after it.
        CadenaConexion = ArmarCadenaConexion(company);
        sql(testing_support::kPagosPrueba);
    }

    void TearDown() override
    {
        // Reports are kept as shared instances, so they are all unloaded and their deferred
        // deletes flushed before the shell's teardown, keeping one test's report and preview out
        // of the next.
        platform::reportkit::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }

    // Picks the row whose first column matches exactly; a text that matches no row records a
    // failure without stopping the test, and the combo keeps its previous row.
    static void elegir(MultiCombo& combo, const QString& texto)
    {
        for (int r = 0; r < combo.rowCount(); ++r)
            if (combo.text(r, 0) == texto) {
                combo.setRow(r);
                return;
            }
        ADD_FAILURE() << "no row " << texto.toStdString();
    }

    // The form with the worked example's choices: euros, the given kind of
    // account, report and detail, at the date typed.
    frmRep_CxP& formulario(const char* cuenta, const char* reporte, const char* detalle,
                           const char* fecha = "15042040", const char* proveedor = "")
    {
        // The form is shown first and then filled: the supplier, the four lists by their shown
        // text, and the date last as bare digits for the mask, so 15042040 shows as 15-04-2040.
        frmRep_CxP& f = form<frmRep_CxP>();
        f.Show();
        f.IdProveedor->setText(QString::fromUtf8(proveedor));
        elegir(*f.IdMoneda, QStringLiteral("Euros"));
        elegir(*f.Tipo, QString::fromUtf8(cuenta));
        elegir(*f.Reporte, QString::fromUtf8(reporte));
        elegir(*f.Detalle, QString::fromUtf8(detalle));
        f.Fecha->setMaskedText(QString::fromLatin1(fecha));
        return f;
    }

    template <typename T>
    static T& reporte()
    {
        // Checks that the last click loaded the report before handing back the shared instance its
        // pages are read from.
        EXPECT_TRUE(platform::reportkit::isLoaded<T>());
        return platform::reportkit::shared<T>();
    }

    // The workbook "Excel" opened, read back, then removed.
    QJsonArray libroAbierto()
    {
        // One workbook per export; the last path opened is read back and then deleted from disk.
        EXPECT_EQ(dialogs.opened().size(), 1);
        if (dialogs.opened().isEmpty())
            return {};
        const QString path = dialogs.opened().last();
        const QJsonArray rows = testing_support::readXlsx(path);
        QFile::remove(path);
        return rows;
    }
};

TEST_F(CxP, MenuOptionOpensTheFormWithItsDefaultsAndClosingShowsTheMenu)
{
    logIn(QStringLiteral("admin"), QStringLiteral("admin"));
    frmMenu& menu = form<frmMenu>();
    chooseGroup(menu, QStringLiteral("ZR"));
    // Marks the point that sentSinceMark and the refusal checks count from.
    mark();
    clickOption(menu, QStringLiteral("ZR10"));
    ASSERT_TRUE(isLoaded<frmRep_CxP>());
    frmRep_CxP& f = form<frmRep_CxP>();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(menu.isVisible());
    // Opening the form sends the currency query exactly once.
    EXPECT_EQ(sent(QStringLiteral("Select IdMoneda, Descripcion From Monedas")), 1);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // Currencies without a default; the three fixed lists with theirs.
    EXPECT_EQ(f.IdMoneda->rowCount(), 3);
    // No row chosen and an empty Tag; with no currency, the checks ask for one (see the refusals
    // test).
    EXPECT_EQ(f.IdMoneda->row(), -1);
    EXPECT_EQ(f.IdMoneda->Tag, QString());
    EXPECT_TRUE(f.IdMoneda->isColumnHidden(1));
    // Each fixed list is compared as "shown;code" rows, with the default's text shown, its code
    // held in Tag and the code column hidden.
    struct Lista {
        MultiCombo* combo;
        QStringList filas;
        const char *texto, *tag;
    };
    for (const Lista& l : {Lista{f.Tipo, {"Local;L", "Exterior;E"}, "Local", "L"},
                           Lista{f.Reporte, {"Pagos Anticipados no Aplicados;A", "Cuenta por Pagar;C"}, "Cuenta por Pagar", "C"},
                           Lista{f.Detalle, {"Detallado;D", "Resumido;R"}, "Detallado", "D"}}) {
        QStringList filas;
        for (int r = 0; r < l.combo->rowCount(); ++r)
            filas << l.combo->text(r, 0) + QLatin1Char(';') + l.combo->text(r, 1);
        EXPECT_EQ(filas, l.filas);
        EXPECT_EQ(l.combo->currentText(), QLatin1String(l.texto));
        EXPECT_EQ(l.combo->Tag, QLatin1String(l.tag));
        EXPECT_TRUE(l.combo->isColumnHidden(1));
    }
    // The server's date, day-month-year.
    EXPECT_EQ(f.Fecha->maskedText(), FechaServidor().toString(QStringLiteral("dd-MM-yyyy")));
    // A supplier code is limited to five characters.
    EXPECT_EQ(f.IdProveedor->maxLength(), 5);
    // Captions are collected with their kind as a prefix and sorted, so the order of controls on
    // the form does not matter.
    QStringList shown = testing_support::shownTexts(f);
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"button:Excel", "button:Imprimir", "button:Salida",
                                  "label:** Dejar en Blanco para mostrar todos.", "label:Cuenta:", "label:Detalle:",
                                  "label:Fecha:", "label:Moneda:", "label:Proveedor:", "label:Reporte:",
                                  "tip:Exportar a Excel", "title:Reporte de Cuenta por Pagar"}));

    // "Salida" unloads the form and brings the menu back.
    f.cSalida->click();
    EXPECT_FALSE(isLoaded<frmRep_CxP>());
    EXPECT_TRUE(menu.isVisible());
}

// What "Imprimir" sends: the codes of the choices, the supplier through the
// quoting helper, the date typed as "dd-MMM-yyyy".
TEST_F(CxP, StatementSentForTheChoices)
{
    struct Case {
        const char *proveedor, *cuenta, *reporte, *detalle, *fecha, *sql;
    };
    // Detallado gives @Opcion '09' and Resumido '10'; the Reporte code goes to @TipoTran and the
    // Tipo code to @Tipo; a quote in the supplier is doubled, so X'2 becomes 'X''2' and '; --
    // stays inside the literal; 29022040 becomes '29-FEB-2040'.
    const Case cases[] = {
        {"", "Local", "Cuenta por Pagar", "Detallado", "15042040",
         "Exec juvRepPagosCxP @Opcion = '09', @IdProveedor='', @IdMoneda='EUR', @Tipo='L', @TipoTran='C', "
         "@Fecha='15-APR-2040'"},
        {"X01", "Exterior", "Pagos Anticipados no Aplicados", "Resumido", "01122040",
         "Exec juvRepPagosCxP @Opcion = '10', @IdProveedor='X01', @IdMoneda='EUR', @Tipo='E', @TipoTran='A', "
         "@Fecha='01-DEC-2040'"},
        {"X'2", "Local", "Cuenta por Pagar", "Resumido", "29022040",
         "Exec juvRepPagosCxP @Opcion = '10', @IdProveedor='X''2', @IdMoneda='EUR', @Tipo='L', @TipoTran='C', "
         "@Fecha='29-FEB-2040'"},
        {"'; --", "Local", "Pagos Anticipados no Aplicados", "Detallado", "31012040",
         "Exec juvRepPagosCxP @Opcion = '09', @IdProveedor='''; --', @IdMoneda='EUR', @Tipo='L', @TipoTran='A', "
         "@Fecha='31-JAN-2040'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        frmRep_CxP& f = formulario(c.cuenta, c.reporte, c.detalle, c.fecha, c.proveedor);
        // Sentencia() builds the text without sending it; the click must then send exactly that
        // one statement.
        EXPECT_EQ(f.Sentencia(), QString::fromUtf8(c.sql));
        mark();
        f.cImprimir_Click();
        EXPECT_EQ(sentSinceMark(), QStringList{QString::fromUtf8(c.sql)});
        // Each case ends with the form and any report unloaded and the dialogs cleared, so the
        // next case starts with nothing left over.
        f.Unload();
        platform::reportkit::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialogs.clear();
    }
}

// The two checks, in order, for "Imprimir" and for "Excel": a refusal sends
// nothing, opens nothing and keeps the values.
TEST_F(CxP, ChecksRefuseWithTheirMessagesBeforeAnythingIsSent)
{
    struct Case {
        bool moneda;
        const char* fecha;
        const char* mensaje;
        Icon icono;
        bool tituloError;
    };
    // The currency is checked first, so without one even the impossible 31 February gets the
    // currency message; only with a currency is the date checked, and 1504 is incomplete while
    // 15132040 has month 13. The currency message has no icon and carries the program's title; the
    // date message has the information icon and the title "Error".
    const Case cases[] = {
        {false, "15042040", "Seleccione una Moneda", Icon::None, false},
        {false, "31022040", "Seleccione una Moneda", Icon::None, false},
        {true, "31022040", "Ingrese una fecha valida", Icon::Information, true},
        {true, "1504", "Ingrese una fecha valida", Icon::Information, true},
        {true, "15132040", "Ingrese una fecha valida", Icon::Information, true},
    };
    for (const Case& c : cases)
        for (const bool excel : {false, true}) {
            SCOPED_TRACE(std::string(c.fecha) + (excel ? " Excel" : " Imprimir"));
            dialogs.clear();
            frmRep_CxP& f = formulario("Local", "Cuenta por Pagar", "Detallado", c.fecha);
            if (!c.moneda)
                f.IdMoneda->setRow(-1);
            // Read before the click, to prove that a refusal leaves even an invalid date exactly
            // as typed.
            const QString fecha = f.Fecha->maskedText();
            mark();
            if (excel)
                f.btExcel->click();
            else
                f.cImprimir->click();
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_EQ(dialogs.messages()[0].text, QLatin1String(c.mensaje));
            EXPECT_EQ(dialogs.messages()[0].icon, c.icono);
            EXPECT_EQ(dialogs.messages()[0].title, c.tituloError ? QStringLiteral("Error") : programTitle());
            EXPECT_TRUE(sentSinceMark().isEmpty());
            EXPECT_TRUE(dialogs.opened().isEmpty());
            // A refusal loads no report either.
            EXPECT_FALSE(platform::reportkit::isLoaded<arRep_CxPDetallado>());
            EXPECT_EQ(f.Fecha->maskedText(), fecha);
            f.Unload();
        }
}

// The worked example at 15 April 2040 (figures by hand in the database's
// test): O'Brien's F'4 80.25; X01's F-1 600.00 and F-2 100.50, 700.50;
// together 780.75. The detail and the summary print the same sums.
TEST_F(CxP, DetailedAndSummaryReportsPrintTheWorkedExample)
{
    frmRep_CxP& f = formulario("Local", "Cuenta por Pagar", "Detallado");
    f.cImprimir_Click();
    ASSERT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    arRep_CxPDetallado& d = reporte<arRep_CxPDetallado>();
    ASSERT_NE(d.preview(), nullptr);
    EXPECT_TRUE(d.preview()->isVisible());
    // The preview opens at zoom 135, landscape, with margins of 360 and 720 in the report kit's
    // units.
    EXPECT_EQ(d.Zoom, 135);
    EXPECT_EQ(d.PageSettings.Orientation, platform::reportkit::Orientation::Landscape);
    EXPECT_EQ(d.PageSettings.LeftMargin, 360);
    EXPECT_EQ(d.PageSettings.TopMargin, 720);
    const Document& p = d.pages();
    EXPECT_TRUE(p.landscape);
    // The four heading lines are the title, the currency, the kind of account, and the report's
    // name with the date as dd-MM-yyyy.
    const QStringList encabezado = {QStringLiteral("CUENTA POR PAGAR"), QStringLiteral("Euros"),
                                    QStringLiteral("Local"), QStringLiteral("Cuenta por Pagar Al: 15-04-2040")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.texts(QStringLiteral("lLinea%1").arg(i + 1)), QStringList{encabezado[i]});
    EXPECT_EQ(p.texts(QStringLiteral("NomCorp")), QStringList{NombreEmpresa});
    EXPECT_EQ(p.texts(QStringLiteral("lUsuario")), QStringList{QStringLiteral("admin")});
    EXPECT_EQ(p.texts(QStringLiteral("IdProveedor")), (QStringList{"X'2", "X01"}));
    EXPECT_EQ(p.texts(QStringLiteral("Nombre")), (QStringList{"O'Brien Importaciones", "Ñandú Exportadora"}));
    // One group for each supplier; two copies of lDocumento show that the column titles repeat
    // under each group.
    EXPECT_EQ(p.texts(QStringLiteral("lDocumento")).size(), 2) << "column titles under each supplier";
    EXPECT_EQ(p.texts(QStringLiteral("Factura")), (QStringList{"F'4", "F-1", "F-2"}));
    // Document dates print day-month-year with lowercase Spanish short month names, for example
    // 01-abr-2040.
    EXPECT_EQ(p.texts(QStringLiteral("Fecha")), (QStringList{"01-abr-2040", "01-mar-2040", "15-mar-2040"}));
    EXPECT_EQ(p.texts(QStringLiteral("Vence")), (QStringList{"01-may-2040", "31-mar-2040", "15-abr-2040"}));
    EXPECT_EQ(p.texts(QStringLiteral("Saldo")), (QStringList{"80.25", "600.00", "100.50"}));
    EXPECT_EQ(p.texts(QStringLiteral("Descripcion")), (QStringList{"Con comilla", "Primera", "Segunda"}));
    // Per supplier: 80.25 for X'2, and 600.00 + 100.50 = 700.50 for X01; the grand total is 80.25
    // + 700.50 = 780.75.
    EXPECT_EQ(p.texts(QStringLiteral("SaldoProveedor")), (QStringList{"80.25", "700.50"}));
    EXPECT_EQ(p.texts(QStringLiteral("SaldoTotal")), QStringList{QStringLiteral("780.75")});

    // Rows alternate silver and white across the suppliers, starting silver.
    QList<QRgb> fondos;
    // Only the Fill items of the Detail section are collected, one for each document row across
    // all pages, so three rows give silver, white, silver and the alternation does not restart at
    // X01's group.
    for (const auto& page : p.pages)
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Fill && p.sectionName(item) == QLatin1String("Detail"))
                fondos << item.color;
    const QRgb plata = platform::reportkit::Silver.rgb(), blanco = platform::reportkit::White.rgb();
    EXPECT_EQ(fondos, (QList<QRgb>{plata, blanco, plata}));

    // Run again on the same instance: it starts silver again.
    f.cImprimir_Click();
    fondos.clear();
    // Only the first page is read; its first Detail fill is the colour of the first row.
    for (const PageItem& item : reporte<arRep_CxPDetallado>().pages().pages[0].items)
        if (item.kind == PageItem::Kind::Fill && p.sectionName(item) == QLatin1String("Detail"))
            fondos << item.color;
    EXPECT_EQ(fondos.value(0), plata);

    // Resumido loads the other report type, which prints one line per supplier as "code - name".
    elegir(*f.Detalle, QStringLiteral("Resumido"));
    f.cImprimir_Click();
    arRep_CxPResumido& r = reporte<arRep_CxPResumido>();
    ASSERT_NE(r.preview(), nullptr);
    EXPECT_EQ(r.Zoom, 135);
    const Document& q = r.pages();
    EXPECT_TRUE(q.landscape);
    EXPECT_EQ(q.texts(QStringLiteral("lLinea4")), QStringList{encabezado[3]});
    EXPECT_EQ(q.texts(QStringLiteral("lProveedor")), QStringList{QStringLiteral("Proveedor")});
    EXPECT_EQ(q.texts(QStringLiteral("Proveedor")),
              (QStringList{"X'2 - O'Brien Importaciones", "X01 - Ñandú Exportadora"}));
    EXPECT_EQ(q.texts(QStringLiteral("Saldo")), (QStringList{"80.25", "700.50"}));
    EXPECT_EQ(q.texts(QStringLiteral("SaldoTotal")), QStringList{QStringLiteral("780.75")});
    // The summary's balances, parsed as numbers, equal the detail's per-supplier subtotals in the
    // same order.
    EXPECT_EQ(montos(q, "Saldo"), montos(p, "SaldoProveedor"));
}

// Advances not applied: the title stays "CUENTA POR PAGAR"; A-1's 500.00
// less the 150.00 applied to F-2 on 1 April.
TEST_F(CxP, AdvancePaymentsRunListsWhatIsNotApplied)
{
    struct Case {
        const char* fecha;
        const char* linea4;
        QStringList saldos;
    };
    // At 15 April, A-1's 500.00 less the 150.00 applied on 1 April leaves 350.00; at 31 March that
    // application is not yet counted, so 500.00; at 31 January nothing is open and no Saldo line
    // prints.
    const Case cases[] = {
        {"15042040", "Pagos Anticipados no Aplicados Al: 15-04-2040", {"350.00"}},
        {"31032040", "Pagos Anticipados no Aplicados Al: 31-03-2040", {"500.00"}},
        {"31012040", "Pagos Anticipados no Aplicados Al: 31-01-2040", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fecha);
        frmRep_CxP& f = formulario("Local", "Pagos Anticipados no Aplicados", "Detallado", c.fecha);
        f.cImprimir_Click();
        ASSERT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        const Document& p = reporte<arRep_CxPDetallado>().pages();
        EXPECT_EQ(p.texts(QStringLiteral("lLinea1")), QStringList{QStringLiteral("CUENTA POR PAGAR")});
        EXPECT_EQ(p.texts(QStringLiteral("lLinea4")), QStringList{QLatin1String(c.linea4)});
        EXPECT_EQ(p.texts(QStringLiteral("Saldo")), c.saldos);
        // When a row is printed, the single advance A-1 has an empty due date and the total equals
        // its balance.
        if (!c.saldos.isEmpty()) {
            EXPECT_EQ(p.texts(QStringLiteral("Factura")), QStringList{QStringLiteral("A-1")});
            EXPECT_TRUE(p.texts(QStringLiteral("Vence")).join(QString()).isEmpty()) << "no due date";
            EXPECT_EQ(p.texts(QStringLiteral("SaldoTotal")), c.saldos);
        }
    }
}

// The demo company today, for each currency and kind of account: the
// detailed and the summary reports' grand totals equal each other and the
// open balances recounted here from the documents and their payments.
TEST_F(CxP, DemoReportsAgreeWithTheOpenBalancesOfTheDocuments)
{
    // The company database is opened read-only and directly, so the balances are recounted without
    // the report's procedure.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(company.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const QString hoyIso = QDate::currentDate().toString(Qt::ISODate);
    const auto abierto = [db, hoyIso](const char* moneda, const char* cuenta, const char* tipo) {
        // Per document up to today: amount less what was applied to it up to
        // today; only what is still owed (the worked example's documents of
        // 2040 are not there yet).
        const QByteArray q = QStringLiteral(
                                 "SELECT d.Monto - IFNULL((SELECT SUM(a.Monto) FROM CxPAplicaciones a WHERE "
                                 "((d.Tipo = 'FAC' AND a.IdFactura = d.IdDocumento) OR (d.Tipo = 'ANT' AND "
                                 "a.IdAnticipo = d.IdDocumento)) AND a.Fecha <= '%4'), 0) FROM CxPDocumentos d JOIN "
                                 "Proveedores p USING (IdProveedorKey) WHERE d.IdMonedaKey = '%1' AND p.TipoCuenta = '%2' "
                                 "AND d.Tipo = '%3' AND d.Fecha <= '%4'")
                                 .arg(QLatin1String(moneda), QLatin1String(cuenta), QLatin1String(tipo), hoyIso)
                                 .toUtf8();
        // If prepare fails, the failure is recorded, s stays null, the loop is skipped and the
        // count is 0.
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, q.constData(), -1, &s, nullptr), SQLITE_OK);
        qlonglong total = 0;
        // Each document's remainder is clamped at zero, so an overpaid document does not lower the
        // total.
        while (s && sqlite3_step(s) == SQLITE_ROW)
            total += std::max<qlonglong>(0, sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
        // The stored integers are divided by 10000, so a sum of 7005000 gives 700.5.
        return double(total) / 10000.0;
    };
    // Today as ddMMyyyy, the digits the date mask takes.
    const QString hoy = QDate::currentDate().toString(QStringLiteral("ddMMyyyy"));
    int conSaldo = 0;
    struct Case {
        const char *moneda, *codigo, *cuenta, *tipo, *reporte, *tran;
    };
    // The lowercase code is compared with IdMonedaKey in the recount; tran is the document's Tipo,
    // FAC for payables and ANT for advances.
    for (const Case& c : {Case{"Quetzales", "gtq", "Local", "L", "Cuenta por Pagar", "FAC"},
                          Case{"Dólares", "usd", "Local", "L", "Cuenta por Pagar", "FAC"},
                          Case{"Dólares", "usd", "Exterior", "E", "Cuenta por Pagar", "FAC"},
                          Case{"Quetzales", "gtq", "Local", "L", "Pagos Anticipados no Aplicados", "ANT"},
                          Case{"Dólares", "usd", "Exterior", "E", "Pagos Anticipados no Aplicados", "ANT"}}) {
        SCOPED_TRACE(std::string(c.moneda) + " " + c.cuenta + " " + c.tran);
        const double esperado = abierto(c.codigo, c.tipo, c.tran);
        // Counts the cases with something still owed; all five cases must have some.
        conSaldo += esperado > 0;
        frmRep_CxP& f = form<frmRep_CxP>();
        f.Show();
        elegir(*f.IdMoneda, QString::fromUtf8(c.moneda));
        elegir(*f.Tipo, QLatin1String(c.cuenta));
        elegir(*f.Reporte, QLatin1String(c.reporte));
        f.Fecha->setMaskedText(hoy);
        // Slot 0 holds the detailed total and slot 1 the summary's; -1 stays if a run never fills
        // its slot.
        double totales[2] = {-1, -1};
        for (int k = 0; k < 2; ++k) {
            elegir(*f.Detalle, k == 0 ? QStringLiteral("Detallado") : QStringLiteral("Resumido"));
            f.cImprimir_Click();
            ASSERT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
            const Document& p = k == 0 ? reporte<arRep_CxPDetallado>().pages() : reporte<arRep_CxPResumido>().pages();
            const QList<double> total = montos(p, "SaldoTotal");
            ASSERT_EQ(total.size(), 1);
            totales[k] = total[0];
            // In each layout, the printed Saldo lines add up to the grand total.
            EXPECT_NEAR(suma(montos(p, "Saldo")), total[0], 0.001);
        }
        EXPECT_NEAR(totales[0], esperado, 0.001);
        EXPECT_NEAR(totales[1], totales[0], 0.001);
    }
    sqlite3_close(db);
    EXPECT_EQ(conSaldo, 5) << "every run of the demo has something open";
}

// "Excel": the whole answer, every column, the balance included; the
// clipboard holds the tab-separated text, the workbook has numbers as numbers.
TEST_F(CxP, ExcelPastesEveryColumnOfTheAnswer)
{
    struct Case {
        const char* detalle;
        QStringList columnas;
        QStringList lineas;
    };
    // In the export, dates are ISO and balances drop trailing zeros (600, 100.5), unlike the
    // printed 600.00.
    const Case cases[] = {
        {"Detallado",
         {"IdProveedor", "Nombre", "Factura", "Fecha", "Vence", "Saldo", "Descripcion"},
         {"X'2\tO'Brien Importaciones\tF'4\t2040-04-01\t2040-05-01\t80.25\tCon comilla",
          "X01\tÑandú Exportadora\tF-1\t2040-03-01\t2040-03-31\t600\tPrimera",
          "X01\tÑandú Exportadora\tF-2\t2040-03-15\t2040-04-15\t100.5\tSegunda"}},
        {"Resumido",
         {"Proveedor", "Saldo"},
         {"X'2 - O'Brien Importaciones\t80.25", "X01 - Ñandú Exportadora\t700.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detalle);
        dialogs.clear();
        frmRep_CxP& f = formulario("Local", "Cuenta por Pagar", c.detalle);
        mark();
        f.btExcel->click();
        ASSERT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        // The export sends exactly the statement that Sentencia() builds, the same one printing
        // sends.
        EXPECT_EQ(sentSinceMark(), QStringList{f.Sentencia()});
        // The clipboard holds the titles joined by tabs, then the rows, with lines separated by a
        // carriage return only.
        EXPECT_EQ(QApplication::clipboard()->text(),
                  (QStringList{c.columnas.join(QLatin1Char('\t'))} + c.lineas).join(QLatin1Char('\r')));
        const QJsonArray rows = libroAbierto();
        // The workbook has a title row plus one row per line, and each cell is read back as a pair
        // of type and value.
        ASSERT_EQ(rows.size(), c.lineas.size() + 1);
        const QJsonArray titulos = rows[0].toArray();
        ASSERT_EQ(titulos.size(), c.columnas.size());
        for (qsizetype k = 0; k < titulos.size(); ++k)
            EXPECT_EQ(titulos[k].toArray()[1].toString(), c.columnas[k]);
        // Each Saldo cell must be typed "n", with the same value as the clipboard's text for that
        // row.
        const qsizetype saldo = c.columnas.indexOf(QStringLiteral("Saldo"));
        for (qsizetype r = 1; r < rows.size(); ++r) {
            const QJsonArray celda = rows[r].toArray()[saldo].toArray();
            EXPECT_EQ(celda[0].toString(), QStringLiteral("n")) << "row " << r;
            EXPECT_DOUBLE_EQ(celda[1].toDouble(), c.lineas[r - 1].section(QLatin1Char('\t'), saldo, saldo).toDouble());
        }
        // The export opens no preview.
        EXPECT_FALSE(platform::reportkit::isLoaded<arRep_CxPDetallado>()) << "no preview for the export";
    }
}

// An answer without rows gives the column names only; a refused statement is
// shown and leaves the grid and the clipboard as they were.
TEST_F(CxP, ExcelOfNothingGivesTheNamesAndAFailureIsShown)
{
    // Euros, Exterior advances has no rows, so the clipboard gets only the column names and the
    // workbook only its title row.
    frmRep_CxP& f = formulario("Exterior", "Pagos Anticipados no Aplicados", "Resumido");
    f.btExcel->click();
    ASSERT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Proveedor\tSaldo"));
    EXPECT_EQ(libroAbierto().size(), 1);

    dialogs.clear();
    // The currency is added only to the list, so the statement names 'JPY' and is refused; the
    // message shows, no workbook opens, and the clipboard and the grid's single row stay as the
    // empty answer left them.
    f.IdMoneda->addRow({QStringLiteral("Yenes"), QStringLiteral("JPY")});
    elegir(*f.IdMoneda, QStringLiteral("Yenes"));
    f.btExcel->click();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("La moneda 'JPY' no existe.")});
    EXPECT_TRUE(dialogs.opened().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Proveedor\tSaldo"));
    EXPECT_EQ(f.vsData->rows(), 1);
    EXPECT_TRUE(f.isVisible());

    dialogs.clear();
    // Printing meets the same refusal.
    f.cImprimir_Click();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("La moneda 'JPY' no existe.")});
}

// F1 (on release) and the double-click open the supplier lookup, the form
// waiting for it; the pick comes back into the field.
TEST_F(CxP, SupplierFieldOpensTheSupplierLookup)
{
    frmRep_CxP& f = form<frmRep_CxP>();
    f.Show();
    // Via 0 opens the lookup with F1 and via 1 with a double-click; each run starts from an empty
    // field.
    for (const int via : {0, 1}) {
        SCOPED_TRACE(via);
        f.IdProveedor->clear();
        if (via == 0) {
            QTest::keyPress(f.IdProveedor, Qt::Key_F1);
            EXPECT_FALSE(isLoaded<zConsultas>()) << "the lookup waits for the key's release";
            QTest::keyRelease(f.IdProveedor, Qt::Key_F1);
        } else {
            QTest::mouseDClick(f.IdProveedor, Qt::LeftButton);
        }
        ASSERT_TRUE(isLoaded<zConsultas>());
        // The lookup is told what to do through globals (kind 19, return mode NOR, the origin
        // form), and the report form stays disabled while the lookup is open.
        EXPECT_EQ(TipoConsulta, 19);
        EXPECT_EQ(TipoRetorno, QStringLiteral("NOR"));
        EXPECT_EQ(FormOrigen.data(), &f);
        EXPECT_FALSE(f.isEnabled());
        zConsultas& l = form<zConsultas>();
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Consulta de Proveedores"));
        // Searching BRIEN sends the supplier procedure with option '04' and the text, and finds
        // the single match X'2.
        l.Consulta->setText(QStringLiteral("BRIEN"));
        mark();
        l.CargarConsulta();
        EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("EXEC juvGetProveedores @OPCION='04', @Consulta = 'BRIEN'")});
        ASSERT_EQ(l.lvData->topLevelItemCount(), 1);
        l.lvData->setCurrentItem(l.lvData->topLevelItem(0));
        // Double-clicking the pick closes the lookup, writes the code back into the field and
        // enables the form again.
        l.lvData_DblClick();
        EXPECT_FALSE(isLoaded<zConsultas>());
        EXPECT_EQ(f.IdProveedor->text(), QStringLiteral("X'2"));
        EXPECT_TRUE(f.isEnabled());
    }
    // What was picked prints: the code goes quoted.
    elegir(*f.IdMoneda, QStringLiteral("Euros"));
    f.Fecha->setMaskedText(QStringLiteral("15042040"));
    f.cImprimir_Click();
    ASSERT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // With X'2 picked, only F'4 prints, and the total is 80.25.
    EXPECT_EQ(reporte<arRep_CxPDetallado>().pages().texts(QStringLiteral("SaldoTotal")), QStringList{"80.25"});
}
