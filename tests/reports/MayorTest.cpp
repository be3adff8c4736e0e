// The general ledger's form and layout on a fresh demo company: the option of
// the menu, the account lookup, the checks, the statements sent, and worked
// examples whose figures are computed by hand below, read from the preview's
// pages and from the workbook.
#include "LibrosFixture.h"

#include "reports/arMayor.h"
#include "reports/frmRep_Mayor.h"

#include "lookups/Consultas.h"
#include "lookups/zCuentasConta.h"
#include "platform/db/Recordset.h"
#include "platform/reportkit/Format.h"
#include "platform/reportkit/Preview.h"
#include "support/PartidasPrueba.h"
#include "support/Xlsx.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace platform::ui;
using platform::reportkit::Document;
using platform::reportkit::PageItem;
using testing_support::AsientoPrueba;
using testing_support::cellOf;
using testing_support::montoPrueba;

namespace {

// Account codes as the database stores them, digits only. The mask #-#-##-##-### prints kCaja as
// 9-1-01-01-001.
const QString kCaja = QStringLiteral("910101001");
const QString kBanco = QStringLiteral("910101002");
const QString kVentas = QStringLiteral("920101001");
const QString kGastos = QStringLiteral("920101002");
const QString kCapital = QStringLiteral("930101001");

// Capital in December 2039 (the fiscal year before), then July and August, a
// draft and September.
const QList<AsientoPrueba> kAsientos = {
    {301, QStringLiteral("2039-12-10"), QStringLiteral("Aporte inicial"),
     {{kCaja, QStringLiteral("1000.00"), QStringLiteral("0")}, {kCapital, QStringLiteral("0"), QStringLiteral("1000.00")}}},
    {302, QStringLiteral("2040-07-05"), QStringLiteral("Compra de papeleria"),
     {{kGastos, QStringLiteral("250.50"), QStringLiteral("0")}, {kCaja, QStringLiteral("0"), QStringLiteral("250.50")}}},
    {303, QStringLiteral("2040-07-20"), QStringLiteral("Venta"),
     {{kCaja, QStringLiteral("400.00"), QStringLiteral("0")},
      {kBanco, QStringLiteral("100.00"), QStringLiteral("0")},
      {kVentas, QStringLiteral("0"), QStringLiteral("500.00")}}},
    {304, QStringLiteral("2040-08-03"), QStringLiteral("Deposito"),
     {{kBanco, QStringLiteral("75.25"), QStringLiteral("0")}, {kCaja, QStringLiteral("0"), QStringLiteral("75.25")}}},
    {305, QStringLiteral("2040-08-25"), QStringLiteral("Borrador"),
     {{kCaja, QStringLiteral("5000.00"), QStringLiteral("0")}, {kVentas, QStringLiteral("0"), QStringLiteral("5000.00")}},
     false},
    {306, QStringLiteral("2040-09-02"), QStringLiteral("Despues del rango"),
     {{kCaja, QStringLiteral("7.00"), QStringLiteral("0")}, {kVentas, QStringLiteral("0"), QStringLiteral("7.00")}}},
};

// One printed line of the ledger as worked out by hand.
struct LineaMayor {
    // Each field is the text expected in one print column: interno in IdDiario, fecha in Fecha,
    // detalle in Detalle, cargos in fDebe, abonos in fHaber and saldo in lSaldo.
    const char* interno;
    const char* fecha;
    const char* detalle;
    const char* cargos;
    // Credits are printed negative, as in "-250.50".
    const char* abonos;
    // The running balance after this line is the previous balance plus cargos plus abonos, with
    // abonos already negative. For example, 1,000.00 + 0.00 - 250.50 = 749.50.
    const char* saldo;
};

struct MayorEsperado {
    // Digits only, as typed into the account field.
    const char* cuenta;
    // An ISO date, read with iso().
    const char* inicial;
    const char* final;
    // The chkSaldos box. When it is set, the opening balance counts only the current fiscal year's
    // months, so cash in August opens at 149.50 rather than 1,149.50.
    bool soloPeriodo;
    // The account as the header prints it, through the mask.
    const char* codigo;
    const char* nombre;
    // The header's opening balance; for an account without lines it is also the closing balance.
    const char* apertura;
    QList<LineaMayor> lineas;
};

// Cash from 1 July to 31 August: 1,000.00 brought from 2039, -250.50,
// +400.00, -75.25; the draft and September do not count. The bank starts from
// nothing. With only this period's balances, August opens with July's
// movements alone: 400.00 - 250.50 = 149.50, the capital of December 2039
// belonging to the fiscal year before.
const MayorEsperado kMayores[] = {
    {"910101001", "2040-07-01", "2040-08-31", false, "9-1-01-01-001", "Caja", "1,000.00",
     {{"302", "05-jul-2040", "Compra de papeleria", "0.00", "-250.50", "749.50"},
      {"303", "20-jul-2040", "Venta", "400.00", "0.00", "1,149.50"},
      {"304", "03-ago-2040", "Deposito", "0.00", "-75.25", "1,074.25"}}},
    {"910101002", "2040-07-01", "2040-08-31", false, "9-1-01-01-002", "Banco", "0.00",
     {{"303", "20-jul-2040", "Venta", "100.00", "0.00", "100.00"},
      {"304", "03-ago-2040", "Deposito", "75.25", "0.00", "175.25"}}},
    {"910101001", "2040-08-01", "2040-08-31", false, "9-1-01-01-001", "Caja", "1,149.50",
     {{"304", "03-ago-2040", "Deposito", "0.00", "-75.25", "1,074.25"}}},
    {"910101001", "2040-08-01", "2040-08-31", true, "9-1-01-01-001", "Caja", "149.50",
     {{"304", "03-ago-2040", "Deposito", "0.00", "-75.25", "74.25"}}},
    // No movement in the range: the account's header with its opening balance,
    // which is also its closing balance, and no line.
    {"930101001", "2040-07-20", "2040-07-20", false, "9-3-01-01-001", "Capital pagado", "-1,000.00", {}},
    {"910101001", "2040-07-06", "2040-07-19", false, "9-1-01-01-001", "Caja", "749.50", {}},
};

// Parses yyyy-MM-dd; any other text gives a null QDate.
QDate iso(const char* text) { return QDate::fromString(QLatin1String(text), Qt::ISODate); }

} // namespace

// The ledger tests run on LibrosTest's company, mask and user, with the Mayor form registered on
// top.
class Mayor : public LibrosTest {
protected:
    void SetUp() override
    {
        LibrosTest::SetUp();
        RegistrarMayor();
    }

    // The small chart, the fiscal year 2040 open from June to November and
    // December 2039 in the year before.
    void crearCuentasYPeriodos()
    {
        // Sets up the accounts and the 2040 year without entries. The entries come later through
        // registrar.
        crearEmpresaPequena({});
        // Adds year 900 for 2039, holding only December, where entry 301 falls. It also opens
        // October and November in year 901 for the long-account entries. Inicio and Fin follow
        // crearPeriodo2040, year times twelve plus 0 and 11, which gives 24468 and 24479 here.
        sql(QStringLiteral("INSERT INTO ContaPeriodos (IdPeriodo, Descripcion, Inicio, Fin, IdUsuarioCrea, FechaCrea)"
                           " VALUES (900, 'Prueba 2039', %1, %2, 'admin', '2039-01-01');"
                           " INSERT INTO ContaPeriodosMeses (IdPeriodo, Ano, Mes) VALUES (900, 2039, 12),"
                           " (901, 2040, 10), (901, 2040, 11);")
                .arg(2039 * 12)
                .arg(2039 * 12 + 11)
                .toUtf8());
    }

    // Enters the entries and posts those that are not drafts, on one handle.
    void registrar(const QList<AsientoPrueba>& asientos)
    {
        // One database handle serves all the entries. registrarAsientos returns an empty string
        // when every statement goes through.
        auto db = companydb::Database::open(company, testing_support::fastCompanyOptions());
        ASSERT_EQ(testing_support::registrarAsientos(asientos, [&db](const QString& s) { return db->execute(s); }),
                  QString());
    }

    void crearEjemplo()
    {
        crearCuentasYPeriodos();
        registrar(kAsientos);
    }

    // Loads and shows the form, fills the fields that the checks and statements read, and returns
    // it. The final account field and the mask are left as they are.
    frmRep_Mayor& formCon(const QString& cuenta, const QDate& inicial, const QDate& final, bool soloPeriodo = false)
    {
        frmRep_Mayor& f = form<frmRep_Mayor>();
        f.Show();
        f.Inicial->setDate(inicial);
        f.Final->setDate(final);
        // The text goes through the mask, so both bare digits and codes with separators fill it.
        f.IdCuentaInicial->setMaskedText(cuenta);
        f.chkSaldos->setChecked(soloPeriodo);
        return f;
    }
};

TEST_F(Mayor, MenuOptionOpensTheFormAndClosingShowsTheMenu)
{
    // ZR01 opens the ledger. abrirDesdeMenu marks before the click, so the statements below count
    // from it.
    frmRep_Mayor* f = abrirDesdeMenu<frmRep_Mayor>(QStringLiteral("ZR01"));
    ASSERT_NE(f, nullptr);
    // Both dates default to today.
    EXPECT_EQ(f->Inicial->date(), QDate::currentDate());
    EXPECT_EQ(f->Final->date(), QDate::currentDate());
    EXPECT_EQ(f->Inicial->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
    EXPECT_EQ(f->Final->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
    // The company's mask, read at login: both fields empty and masked.
    EXPECT_EQ(f->IdCuentaInicial->maskedText(), QStringLiteral("_-_-__-__-___"));
    // Both fields use the same mask, with nothing typed yet.
    EXPECT_EQ(f->IdCuentaFinal->maskedText(), QStringLiteral("_-_-__-__-___"));
    EXPECT_FALSE(f->chkSaldos->isChecked());
    EXPECT_EQ(textosOrdenados(*f),
              (QStringList{QStringLiteral("button:Excel"), QStringLiteral("button:Imprimir"),
                           QStringLiteral("button:Salida"), QStringLiteral("button:Solo saldos del periodo actual"),
                           QStringLiteral("label:Avance Export."), QStringLiteral("label:Cuenta Final:"),
                           QStringLiteral("label:Cuenta:"), QStringLiteral("label:Fecha Final:"),
                           QStringLiteral("label:Fecha Inical:"), QStringLiteral("label:x de xxxxx"),
                           QStringLiteral("title:Mayor")}));
    // Only ledger procedure statements are looked for: nothing runs until a button is clicked.
    EXPECT_TRUE(sentSinceMark().filter(QStringLiteral("juvGetContaMayor")).isEmpty()) << "nothing runs on opening";
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    salirAlMenu(*f);
}

// F1 and the double-click open the account lookup (query type 1) on both
// account fields; the form stays usable and the pick comes back into the field.
TEST_F(Mayor, AccountFieldsOpenTheAccountLookupWithoutDisablingTheForm)
{
    frmRep_Mayor& f = form<frmRep_Mayor>();
    f.Show();
    // Both account fields, each opened with F1 and with a double-click, giving four openings of
    // the lookup.
    for (MaskedEdit* field : {f.IdCuentaInicial, f.IdCuentaFinal}) {
        for (const bool f1 : {true, false}) {
            SCOPED_TRACE(f1 ? "F1" : "double-click");
            mark();
            if (f1)
                QTest::keyClick(field, Qt::Key_F1);
            else
                QTest::mouseDClick(field, Qt::LeftButton);
            ASSERT_TRUE(isLoaded<zCuentasConta>());
            // The lookup lists accounts with @Opcion='03' and an empty account, even on the second
            // pass, when the field already holds the code picked before.
            EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvGetContaCuentas @Opcion='03', @Cuenta=''")});
            EXPECT_EQ(TipoRetorno, QStringLiteral("MED"));
            // The calling form stays enabled while the lookup is open.
            EXPECT_TRUE(f.isEnabled());
            zCuentasConta& l = form<zCuentasConta>();
            // Row 0 holds the headings, so at least one account row is needed to pick from.
            ASSERT_GT(l.vsData->rows(), 1);
            const QString code = l.vsData->textMatrix(1, 1);
            l.vsData->setRow(1);
            // Selecting row 1 closes the lookup and writes its code into the field that opened it.
            l.Seleccionar();
            EXPECT_FALSE(isLoaded<zCuentasConta>());
            EXPECT_EQ(field->maskedText(), code);
            EXPECT_TRUE(f.isEnabled());
        }
    }
}

// What "Imprimir" sends: dates as the workstation's date text, the account's
// digits whatever separators the mask has.
TEST_F(Mayor, StatementSentForTypedValues)
{
    struct Case {
        const char* mascara;
        const char* cuenta;
        bool soloPeriodo;
        const char* sql;
        const char* sql02;
    };
    // The cases cover digits typed bare, digits typed with the mask's dashes, and digits under a
    // dotted mask. In every case @IdCuenta carries the nine digits, and @PSaldos is 'S' only when
    // the box is checked.
    const Case cases[] = {
        {"#-#-##-##-###", "110101001", false,
         "Exec juvGetContaMayor @Opcion='01', @Inicial='01/07/2040', @Final='31/08/2040', @IdCuenta='110101001', "
         "@PSaldos='N'",
         "Exec juvGetContaMayor @Opcion='02', @Inicial='01/07/2040', @Final='31/08/2040', @IdCuenta='110101001'"},
        {"#-#-##-##-###", "1-1-01-01-002", true,
         "Exec juvGetContaMayor @Opcion='01', @Inicial='01/07/2040', @Final='31/08/2040', @IdCuenta='110101002', "
         "@PSaldos='S'",
         "Exec juvGetContaMayor @Opcion='02', @Inicial='01/07/2040', @Final='31/08/2040', @IdCuenta='110101002'"},
        {"#.#.##.##.###", "1.1.01.01.001", false,
         "Exec juvGetContaMayor @Opcion='01', @Inicial='01/07/2040', @Final='31/08/2040', @IdCuenta='110101001', "
         "@PSaldos='N'",
         "Exec juvGetContaMayor @Opcion='02', @Inicial='01/07/2040', @Final='31/08/2040', @IdCuenta='110101001'"},
    };
    crearCuentasYPeriodos();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        dialogs.clear();
        // Set before formCon, and each case ends with Unload, so every case's form is loaded under
        // its own mask.
        ContaFormatoCuentas = QString::fromLatin1(c.mascara);
        frmRep_Mayor& f = formCon(QString::fromLatin1(c.cuenta), QDate(2040, 7, 1), QDate(2040, 8, 31), c.soloPeriodo);
        mark();
        // Imprimir sends only the @Opcion='01' statement. The '02' statement belongs to the export
        // and is read through Sentencia02 without running it.
        f.cImprimir->click();
        EXPECT_EQ(sentSinceMark(), QStringList{QString::fromLatin1(c.sql)});
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f.Sentencia02(), QString::fromLatin1(c.sql02));
        f.Unload();
        // Closes the preview's layout so the next case starts with none loaded.
        platform::reportkit::unloadAll();
    }
}

// The checks of "Imprimir", in order; a refusal sends nothing, opens no
// preview, and keeps the values. The export checks nothing: it asks for the
// file whatever the fields hold.
TEST_F(Mayor, ChecksOfPrintRefuseWithTheirMessagesAndTheExportRunsWithout)
{
    struct Case {
        const char* mascara;
        const char* cuenta;
        QDate inicial, final;
        const char* mensaje; // nullptr: it runs
    };
    const QDate d1(2040, 7, 1), d2(2040, 8, 31);
    // The account check comes first: with 9101 and reversed dates the message is still Cuenta
    // inválida. Fewer than nine digits fail, an equal start and end pass, and the dotted mask
    // accepts the same nine digits.
    const Case cases[] = {
        {kMascara, "", d1, d2, "Cuenta inválida"},
        {kMascara, "9101", d1, d2, "Cuenta inválida"},
        {kMascara, "91010100", d1, d2, "Cuenta inválida"},
        {kMascara, "9101", d2, d1, "Cuenta inválida"},
        {kMascara, "910101001", d2, d1, "Seleccione un rango de fechas valido"},
        {kMascara, "910101001", d1, d2, nullptr},
        {kMascara, "910101001", d1, d1, nullptr},
        {"#.#.##.##.###", "910101001", d1, d2, nullptr},
        {"#.#.##.##.###", "9101", d1, d2, "Cuenta inválida"},
    };
    crearCuentasYPeriodos();
    // The same cases go through Excel, where the cancelled save dialog is the only thing shown.
    for (const bool exportar : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(exportar ? "Excel " : "Imprimir ") + c.mascara + " " + c.cuenta);
            dialogs.clear();
            ContaFormatoCuentas = QString::fromLatin1(c.mascara);
            frmRep_Mayor& f = formCon(QString::fromLatin1(c.cuenta), c.inicial, c.final);
            // Kept to show that a refusal leaves the field as typed.
            const QString typed = f.IdCuentaInicial->maskedText();
            if (exportar)
                dialogs.answerSave(std::nullopt);
            mark();
            (exportar ? f.cGenerar : f.cImprimir)->click();
            if (exportar) {
                ASSERT_EQ(dialogs.shown().size(), 1u);
                EXPECT_EQ(dialogs.shown()[0].kind, Shown::Kind::Save) << "no check stops the export";
                EXPECT_TRUE(sentSinceMark().isEmpty()) << "cancelled at the save dialog";
            } else if (c.mensaje) {
                ASSERT_EQ(dialogs.shown().size(), 1u);
                ASSERT_EQ(dialogs.messages().size(), 1u);
                EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(c.mensaje));
                EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
                // The icon is Information even though the title is Error.
                EXPECT_EQ(dialogs.messages()[0].icon, Icon::Information);
                EXPECT_TRUE(sentSinceMark().isEmpty());
                // No layout is built, so no preview opens.
                EXPECT_TRUE(cargados<arMayor>().isEmpty());
                EXPECT_EQ(f.IdCuentaInicial->maskedText(), typed);
                EXPECT_EQ(f.Inicial->date(), c.inicial);
                EXPECT_EQ(f.Final->date(), c.final);
            } else {
                // The streamed text is built only when the expectation fails, which is when the
                // list holds a message.
                EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].text.toStdString();
                EXPECT_EQ(sentSinceMark().size(), 1);
                // One statement and one layout for each accepted case.
                EXPECT_EQ(cargados<arMayor>().size(), 1);
            }
            f.Unload();
            platform::reportkit::unloadAll();
            // Flushes deferred deletions so the unloaded layout is gone before the next case
            // counts layouts.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// The worked examples printed: header texts, each line, and the running
// balance from each account's own opening balance.
TEST_F(Mayor, PreviewPrintsTheWorkedExamplesAsComputedByHand)
{
    crearEjemplo();
    for (const MayorEsperado& e : kMayores) {
        SCOPED_TRACE(std::string(e.cuenta) + " " + e.inicial + (e.soloPeriodo ? " S" : " N"));
        dialogs.clear();
        frmRep_Mayor& f = formCon(QString::fromLatin1(e.cuenta), iso(e.inicial), iso(e.final), e.soloPeriodo);
        f.cImprimir->click();
        ASSERT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        const QList<arMayor*> loaded = cargados<arMayor>();
        ASSERT_EQ(loaded.size(), 1);
        arMayor& r = *loaded[0];
        ASSERT_NE(r.preview(), nullptr);
        EXPECT_TRUE(r.preview()->isVisible());
        EXPECT_TRUE(f.isEnabled()) << "the form stays usable";
        // Printed in landscape.
        EXPECT_TRUE(r.pages().landscape);
        const Document& d = r.pages();
        // Every worked example fits on one page.
        ASSERT_EQ(d.pageCount(), 1);
        EXPECT_EQ(d.texts(QStringLiteral("NomCorp")), QStringList{NombreEmpresa});
        EXPECT_EQ(d.texts(QStringLiteral("lReporte")), QStringList{QStringLiteral("MAYOR GENERAL")});
        // The range prints as dd/MM/yyyy, with three spaces before Hasta, whatever the picker
        // shows.
        EXPECT_EQ(d.texts(QStringLiteral("lRango")),
                  QStringList{QStringLiteral("Desde: ") + iso(e.inicial).toString(QStringLiteral("dd/MM/yyyy"))
                              + QStringLiteral("   Hasta: ") + iso(e.final).toString(QStringLiteral("dd/MM/yyyy"))});
        // The line about current period balances appears only when the box is checked.
        EXPECT_EQ(d.texts(QStringLiteral("lOtros")),
                  e.soloPeriodo ? QStringList{QStringLiteral("SALDOS DEL PERIODO ACTUAL UNICAMENTE")} : QStringList());
        EXPECT_EQ(d.texts(QStringLiteral("lUsuario")), QStringList{QStringLiteral("admin")});
        EXPECT_EQ(d.texts(QStringLiteral("fCuenta")), QStringList{QLatin1String(e.codigo)});
        EXPECT_EQ(d.texts(QStringLiteral("Cuenta")), QStringList{QLatin1String(e.nombre)});
        EXPECT_EQ(d.texts(QStringLiteral("lbxSaldo")), QStringList{QStringLiteral("Saldo Inicial...:")});
        EXPECT_EQ(d.texts(QStringLiteral("fSaldo")), QStringList{QLatin1String(e.apertura)});
        // Gathers each print column from the expected lines, in order, so each field is compared
        // as a whole list. An example without lines yields empty lists.
        QStringList interno, fecha, detalle, cargos, abonos, saldo;
        for (const LineaMayor& l : e.lineas) {
            interno << QLatin1String(l.interno);
            fecha << QLatin1String(l.fecha);
            detalle << QLatin1String(l.detalle);
            cargos << QLatin1String(l.cargos);
            abonos << QLatin1String(l.abonos);
            saldo << QLatin1String(l.saldo);
        }
        EXPECT_EQ(d.texts(QStringLiteral("IdDiario")), interno);
        EXPECT_EQ(d.texts(QStringLiteral("Fecha")), fecha);
        EXPECT_EQ(d.texts(QStringLiteral("Detalle")), detalle);
        EXPECT_EQ(d.texts(QStringLiteral("fDebe")), cargos);
        EXPECT_EQ(d.texts(QStringLiteral("fHaber")), abonos);
        EXPECT_EQ(d.texts(QStringLiteral("lSaldo")), saldo);
        // One entry-type text per printed line.
        EXPECT_EQ(d.texts(QStringLiteral("TipoPartida")).size(), interno.size());
        // Every account closes with one rule, even an account without lines.
        EXPECT_EQ(d.findAll(QStringLiteral("lnCuenta")).size(), 1u) << "the account's closing rule";
        f.Unload();
        platform::reportkit::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

// Eighty lines on the bank from 1 October 2040, one entry each, two a day:
// entry i (1 to 80) takes i * 100 + 37 cents into the bank when i is odd and
// i * 50 + 3 cents out of it when i is even.
long long centavosLargo(int i) { return i % 2 ? i * 100 + 37 : -(i * 50 + 3); }

// Builds entries 401 to 480, two per date: i = 1 and 2 fall on 1 October, and i = 79 and 80 on 9
// November.
QList<AsientoPrueba> asientosLargos()
{
    QList<AsientoPrueba> out;
    for (int i = 1; i <= 80; ++i) {
        const QString fecha = QDate(2040, 10, 1).addDays((i - 1) / 2).toString(Qt::ISODate);
        // The amount is the size of the movement, and its sign picks which pair of accounts is
        // debited and credited. For i = 1, 137 cents go from sales into the bank; for i = 2, 103
        // cents leave the bank for expenses.
        const QString monto = montoPrueba(std::abs(centavosLargo(i)));
        const QString cero = QStringLiteral("0");
        if (centavosLargo(i) > 0)
            out.append({400 + i, fecha, QStringLiteral("Cobro %1").arg(i), {{kBanco, monto, cero}, {kVentas, cero, monto}}});
        else
            out.append({400 + i, fecha, QStringLiteral("Pago %1").arg(i), {{kGastos, monto, cero}, {kBanco, cero, monto}}});
    }
    return out;
}

// The bank before October: 100.00 + 75.25 of July and August. After the eighty
// lines: the odd i add 100 * (1 + 3 + ... + 79) + 40 * 37 = 161,480 cents, the
// even i take 50 * (2 + 4 + ... + 80) + 40 * 3 = 82,120 cents:
// 17,525 + 161,480 - 82,120 = 96,885 cents.
constexpr long long kBancoAntesDeOctubre = 17525;
// 96885 cents print as 968.85.
constexpr long long kBancoDespues = 96885;

// Formats cents as the layout does: 96885 gives "968.85" and 17525 gives "175.25".
QString pesos(long long cents) { return platform::reportkit::formatValue(double(cents) / 100.0, QStringLiteral("#,##0.00")); }

} // namespace

// An account over three pages: every page opens with the account's header,
// the first with "Saldo Inicial...:", the others with "VIENEN...:" and the
// balance after the last line of the page before.
TEST_F(Mayor, AccountOverThreePagesCarriesItsBalanceToEachPage)
{
    // Registers the example first, so the bank holds its 175.25 from July and August, then the
    // eighty October and November lines.
    crearEjemplo();
    registrar(asientosLargos());
    // The October and November months were opened by crearCuentasYPeriodos.
    frmRep_Mayor& f = formCon(kBanco, QDate(2040, 10, 1), QDate(2040, 11, 30));
    f.cImprimir->click();
    ASSERT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(cargados<arMayor>().size(), 1);
    const Document& d = cargados<arMayor>()[0]->pages();
    ASSERT_EQ(d.pageCount(), 3);

    // The running balance in cents, starting from the bank's opening for the range. It carries
    // across pages, so each page's fSaldo must equal the balance after the previous page's last
    // line.
    long long saldo = kBancoAntesDeOctubre;
    int linea = 0;
    for (int p = 0; p < d.pageCount(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const auto encabezado = d.find(p, QStringLiteral("lbxSaldo"));
        ASSERT_EQ(encabezado.size(), 1u);
        // Only the first page reads Saldo Inicial; later pages repeat the account header with
        // VIENEN.
        EXPECT_EQ(encabezado[0]->text, p == 0 ? QStringLiteral("Saldo Inicial...:") : QStringLiteral("VIENEN...:"));
        ASSERT_EQ(d.find(p, QStringLiteral("fSaldo")).size(), 1u);
        // On the first page this is 175.25; on later pages it is the balance reached by the last
        // line counted.
        EXPECT_EQ(d.find(p, QStringLiteral("fSaldo"))[0]->text, pesos(saldo));
        EXPECT_EQ(d.find(p, QStringLiteral("fCuenta"))[0]->text, QStringLiteral("9-1-01-01-002"));
        const auto saldos = d.find(p, QStringLiteral("lSaldo"));
        // At least five lines on each page, so no page holds only a header.
        EXPECT_GE(saldos.size(), 5u);
        // The header prints above the page's first line.
        EXPECT_LT(encabezado[0]->y, saldos.front()->y);
        // linea runs over all pages, so the i passed to centavosLargo follows the entries' order.
        for (const PageItem* item : saldos) {
            ++linea;
            saldo += centavosLargo(linea);
            EXPECT_EQ(item->text, pesos(saldo)) << "line " << linea;
        }
    }
    EXPECT_EQ(linea, 80);
    // 175.25 + 1,614.80 - 821.20 = 968.85.
    EXPECT_EQ(saldo, kBancoDespues);
    EXPECT_EQ(d.texts(QStringLiteral("lSaldo")).last(), QStringLiteral("968.85"));
    // Only the balance header repeats per page; the report header does not.
    EXPECT_EQ(d.texts(QStringLiteral("lReporte")).size(), 1) << "the report header prints once";
}

// Rows of two accounts: each account's first header reads "Saldo Inicial...:"
// with its own opening balance, also after an account that ran over a page,
// and its balance runs from there.
TEST_F(Mayor, EachAccountStartsFromItsOwnOpeningBalance)
{
    crearEjemplo();
    registrar(asientosLargos());
    // Fetches the procedure's answers directly and joins them, so the layout receives two accounts
    // in one recordset, bank first, without going through the form.
    companydb::Result banco = direct(QStringLiteral("Exec juvGetContaMayor @Opcion='01', @Inicial='01/10/2040', "
                                                    "@Final='30/11/2040', @IdCuenta='910101002', @PSaldos='N'"));
    const companydb::Result caja = direct(QStringLiteral("Exec juvGetContaMayor @Opcion='01', @Inicial='01/07/2040', "
                                                         "@Final='31/08/2040', @IdCuenta='910101001', @PSaldos='N'"));
    // Appending rows only makes sense when both answers have the same columns.
    ASSERT_EQ(banco.columns, caja.columns);
    ASSERT_EQ(banco.rows.size(), 80);
    // The bank's 80 rows, then the cash account's 3 rows for July and August.
    banco.rows.append(caja.rows);
    arMayor& r = platform::reportkit::create<arMayor>();
    r.Run(platform::db::Recordset(banco.columns, banco.rows));
    const Document& d = r.pages();
    ASSERT_GE(d.pageCount(), 3);

    // The last page: the bank's header carried over, then the cash account's own.
    const int ultima = d.pageCount() - 1;
    // The last page.
    const auto titulos = d.find(ultima, QStringLiteral("lbxSaldo"));
    // The bank's header carried over with VIENEN, then the cash account's own header with Saldo
    // Inicial.
    ASSERT_EQ(titulos.size(), 2u);
    EXPECT_EQ(titulos[0]->text, QStringLiteral("VIENEN...:"));
    EXPECT_EQ(titulos[1]->text, QStringLiteral("Saldo Inicial...:"));
    const auto cuentas = d.find(ultima, QStringLiteral("fCuenta"));
    EXPECT_EQ(cuentas[0]->text, QStringLiteral("9-1-01-01-002"));
    EXPECT_EQ(cuentas[1]->text, QStringLiteral("9-1-01-01-001"));
    const auto aperturas = d.find(ultima, QStringLiteral("fSaldo"));
    // The cash account opens at its own 1,000.00 of December 2039, not at the bank's 968.85.
    EXPECT_EQ(aperturas[1]->text, QStringLiteral("1,000.00"));

    const QStringList saldos = d.texts(QStringLiteral("lSaldo"));
    // 80 bank lines and 3 cash lines.
    ASSERT_EQ(saldos.size(), 83);
    EXPECT_EQ(saldos[79], QStringLiteral("968.85"));
    // Cash runs from 1,000.00 through 749.50, 1,149.50 and 1,074.25.
    EXPECT_EQ(saldos.mid(80), (QStringList{QStringLiteral("749.50"), QStringLiteral("1,149.50"), QStringLiteral("1,074.25")}));
    // One closing rule per account.
    EXPECT_EQ(d.findAll(QStringLiteral("lnCuenta")).size(), 2u);
}

// An account without lines between others prints its header alone: its
// opening balance, its closing rule, no line; the next account starts from
// its own opening balance.
TEST_F(Mayor, AnAccountWithoutLinesPrintsItsHeaderAlone)
{
    crearEjemplo();
    // For an account without movement in the range, the procedure still answers one row. The
    // layout prints that row as a header with no line.
    companydb::Result capital = direct(QStringLiteral("Exec juvGetContaMayor @Opcion='01', @Inicial='01/07/2040', "
                                                      "@Final='31/08/2040', @IdCuenta='930101001', @PSaldos='N'"));
    const companydb::Result caja = direct(QStringLiteral("Exec juvGetContaMayor @Opcion='01', @Inicial='01/07/2040', "
                                                         "@Final='31/08/2040', @IdCuenta='910101001', @PSaldos='N'"));
    ASSERT_EQ(capital.rows.size(), 1);
    capital.rows.append(caja.rows);
    arMayor& r = platform::reportkit::create<arMayor>();
    r.Run(platform::db::Recordset(capital.columns, capital.rows));
    const Document& d = r.pages();
    EXPECT_EQ(d.texts(QStringLiteral("fCuenta")),
              (QStringList{QStringLiteral("9-3-01-01-001"), QStringLiteral("9-1-01-01-001")}));
    EXPECT_EQ(d.texts(QStringLiteral("lbxSaldo")),
              (QStringList{QStringLiteral("Saldo Inicial...:"), QStringLiteral("Saldo Inicial...:")}));
    // The capital's credit makes its opening negative.
    EXPECT_EQ(d.texts(QStringLiteral("fSaldo")), (QStringList{QStringLiteral("-1,000.00"), QStringLiteral("1,000.00")}));
    // Only the cash account's entries print lines.
    EXPECT_EQ(d.texts(QStringLiteral("IdDiario")), (QStringList{"302", "303", "304"}));
    EXPECT_EQ(d.texts(QStringLiteral("lSaldo")),
              (QStringList{QStringLiteral("749.50"), QStringLiteral("1,149.50"), QStringLiteral("1,074.25")}));
    EXPECT_EQ(d.findAll(QStringLiteral("lnCuenta")).size(), 2u);
    // The capital's header comes before its rule, the cash account's after it.
    EXPECT_LT(d.findAll(QStringLiteral("lnCuenta"))[0]->y, d.findAll(QStringLiteral("fCuenta"))[1]->y);
}

namespace {

// The format string expected at element 2 of amount cells.
const QString kFormatoMonto = QStringLiteral("#,##0.00_);(#,##0.00)");
// The format string expected at element 2 of date cells.
const QString kFormatoFecha = QStringLiteral("[$-409]d/mmm/yy;@");

// A cell's value as openpyxl read it, with its type: ["n", 749.5].
QJsonArray numero(double v) { return {QStringLiteral("n"), v}; }
QJsonArray texto(const QString& t) { return {QStringLiteral("s"), t}; }

// The type and value of a cell, without its format and weight.
QJsonArray celda(const QJsonObject& book, int row, int column)
{
    // cellOf gives [type, value, format, bold] for a written cell. An array with fewer than two
    // elements has nothing to compare, so the result is an empty array.
    const QJsonArray c = cellOf(book, row, column);
    return c.size() < 2 ? QJsonArray() : QJsonArray{c[0], c[1]};
}

} // namespace

// The export asks where to save, writes the account's lines with the running
// balance in column H and says "Archivo Generado"; the worked example's
// figures as computed by hand.
TEST_F(Mayor, ExcelWritesTheWorkedExampleWithItsRunningBalance)
{
    crearEjemplo();
    frmRep_Mayor& f = formCon(kCaja, QDate(2040, 7, 1), QDate(2040, 8, 31));
    // A path without an extension; the export adds .xlsx.
    const QString typed = dir.filePath(QStringLiteral("mayor caja"));
    dialogs.answerSave(typed);
    mark();
    f.cGenerar->click();
    ASSERT_EQ(messageTexts(), QStringList{QStringLiteral("Archivo Generado")});
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Info"));
    // The export sends the @Opcion='02' statement.
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvGetContaMayor @Opcion='02', @Inicial='01/07/2040', "
                                                          "@Final='31/08/2040', @IdCuenta='910101001'")});
    ASSERT_EQ(dialogs.shown()[0].kind, Shown::Kind::Save);
    // The dialog proposes "Mayor " as the name; the answer given above replaces it.
    EXPECT_EQ(dialogs.shown()[0].defaultText, QStringLiteral("Mayor "));
    EXPECT_EQ(dialogs.shown()[0].filter, QStringLiteral("Excel 2007 Workbook (*.xlsx)"));
    // The progress label and bar end at the number of lines exported, which is three.
    EXPECT_EQ(f.lblExport->text(), QStringLiteral("3 de 3"));
    EXPECT_EQ(f.pbExp->value(), 3);
    EXPECT_TRUE(f.isEnabled());

    const QJsonObject book = testing_support::readXlsxCells(typed + QStringLiteral(".xlsx"));
    ASSERT_FALSE(book.isEmpty());
    // The title spans columns A to O, one column per heading.
    EXPECT_EQ(book[QStringLiteral("merged")].toArray(), QJsonArray{QStringLiteral("A1:O1")});
    const QJsonArray titulo = cellOf(book, 1, 1);
    ASSERT_EQ(titulo.size(), 4);
    EXPECT_EQ(titulo[1].toString(), QStringLiteral("Diario Mayor de la Cuenta: 9-1-01-01-001 Caja"));
    // Element 3 is the bold flag.
    EXPECT_TRUE(titulo[3].toBool());
    const QStringList titulos = {"Interno", "Numero Partida", "Fecha", "Centro de Costo", "Detalle",
                                 "Cargos",  "Abonos",         "Saldo", "Usuario",         "Auxiliar",
                                 "Documento", "Serie",        "Numero", "Codigo",         "Nombre"};
    for (int c = 1; c <= 15; ++c) {
        const QJsonArray h = cellOf(book, 2, c);
        ASSERT_EQ(h.size(), 4) << c;
        EXPECT_EQ(h[1].toString(), titulos[c - 1]);
        EXPECT_TRUE(h[3].toBool()) << "headings bold: " << c;
    }
    // Row 3 holds the opening balance: the text in column E and the amount in H.
    EXPECT_EQ(celda(book, 3, 5), texto(QStringLiteral("Saldo Inicial")));
    EXPECT_EQ(celda(book, 3, 8), numero(1000.00));
    EXPECT_EQ(cellOf(book, 3, 8)[2].toString(), kFormatoMonto);

    // The credits come positive and are taken off: 1,000.00 - 250.50 + 400.00 - 75.25.
    struct Fila {
        int interno;
        const char* fecha;
        const char* detalle;
        double cargos, abonos, saldo;
    };
    const Fila filas[] = {
        {302, "2040-07-05T00:00:00", "Compra de papeleria", 0, 250.50, 749.50},
        {303, "2040-07-20T00:00:00", "Venta", 400.00, 0, 1149.50},
        {304, "2040-08-03T00:00:00", "Deposito", 0, 75.25, 1074.25},
    };
    for (int i = 0; i < 3; ++i) {
        const Fila& e = filas[i];
        // Data starts in row 4, after the title, the headings and the opening balance.
        const int row = 4 + i;
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(celda(book, row, 1), numero(e.interno));
        // Column B's value is not compared, only its number type.
        EXPECT_EQ(cellOf(book, row, 2)[0].toString(), QStringLiteral("n"));
        // Dates are date cells, read back as ISO date-times at midnight.
        EXPECT_EQ(celda(book, row, 3), (QJsonArray{QStringLiteral("d"), QLatin1String(e.fecha)}));
        EXPECT_EQ(cellOf(book, row, 3)[2].toString(), kFormatoFecha);
        EXPECT_EQ(celda(book, row, 5), texto(QLatin1String(e.detalle)));
        EXPECT_EQ(celda(book, row, 6), numero(e.cargos));
        EXPECT_EQ(celda(book, row, 7), numero(e.abonos));
        EXPECT_EQ(celda(book, row, 8), numero(e.saldo));
        for (int c = 6; c <= 8; ++c)
            EXPECT_EQ(cellOf(book, row, c)[2].toString(), kFormatoMonto) << c;
        EXPECT_EQ(celda(book, row, 9), texto(QStringLiteral("admin")));
        // Data rows are not bold.
        EXPECT_FALSE(cellOf(book, row, 1)[3].toBool()) << "data rows regular";
    }
    // Six rows: title, headings, opening balance and the three lines.
    EXPECT_EQ(book[QStringLiteral("rows")].toArray().size(), 6);
}

// The preview's running balance and the workbook's column H agree row by row,
// over an account of three pages.
TEST_F(Mayor, PreviewAndWorkbookShowTheSameRunningBalance)
{
    crearEjemplo();
    registrar(asientosLargos());
    frmRep_Mayor& f = formCon(kBanco, QDate(2040, 10, 1), QDate(2040, 11, 30));
    f.cImprimir->click();
    ASSERT_EQ(cargados<arMayor>().size(), 1);
    // The preview's eighty balances, read before exporting from the same form.
    const QStringList vista = cargados<arMayor>()[0]->pages().texts(QStringLiteral("lSaldo"));
    ASSERT_EQ(vista.size(), 80);
    const QString typed = dir.filePath(QStringLiteral("banco"));
    dialogs.answerSave(typed);
    f.cGenerar->click();
    ASSERT_EQ(messageTexts(), QStringList{QStringLiteral("Archivo Generado")});
    // Progress ends at 80 of 80.
    EXPECT_EQ(f.lblExport->text(), QStringLiteral("80 de 80"));

    const QJsonObject book = testing_support::readXlsxCells(typed + QStringLiteral(".xlsx"));
    // Title, headings and opening row, then one row per line.
    ASSERT_EQ(book[QStringLiteral("rows")].toArray().size(), 3 + 80);
    // The opening balance row carries 175.25.
    EXPECT_EQ(celda(book, 3, 8), numero(175.25));
    long long saldo = kBancoAntesDeOctubre;
    for (int i = 0; i < 80; ++i) {
        SCOPED_TRACE("row " + std::to_string(4 + i));
        saldo += centavosLargo(i + 1);
        const QJsonArray h = cellOf(book, 4 + i, 8);
        ASSERT_EQ(h[0].toString(), QStringLiteral("n"));
        // Once formatted, column H matches the preview's line.
        EXPECT_EQ(platform::reportkit::formatValue(h[1].toDouble(), QStringLiteral("#,##0.00")), vista[i]);
        // Exact: the double nearest the hand-computed cents, no drift from
        // adding in binary.
        EXPECT_EQ(h[1].toDouble(), double(saldo) / 100.0);
    }
    // Row 83, that is 3 + 80, is the last line: 968.85.
    EXPECT_EQ(celda(book, 83, 8), numero(968.85));
}

// The export sends what the fields hold; what the procedure refuses is shown
// as any failed statement is, and no workbook is written.
TEST_F(Mayor, ExportShowsTheProceduresRefusalAndWritesNoFile)
{
    crearEjemplo();
    struct Case {
        const char* cuenta;
        QDate inicial, final;
        const char* enviada;
        const char* mensaje;
    };
    // An unknown account, reversed dates and an empty account all reach the procedure. Its refusal
    // text is shown under the title Error.
    const Case cases[] = {
        {"919999999", QDate(2040, 7, 1), QDate(2040, 8, 31),
         "Exec juvGetContaMayor @Opcion='02', @Inicial='01/07/2040', @Final='31/08/2040', @IdCuenta='919999999'",
         "La cuenta 9-1-99-99-999 no existe."},
        {"910101001", QDate(2040, 8, 31), QDate(2040, 7, 1),
         "Exec juvGetContaMayor @Opcion='02', @Inicial='31/08/2040', @Final='01/07/2040', @IdCuenta='910101001'",
         "La fecha final 2040-07-01 es anterior a la inicial 2040-08-31."},
        {"", QDate(2040, 7, 1), QDate(2040, 8, 31),
         "Exec juvGetContaMayor @Opcion='02', @Inicial='01/07/2040', @Final='31/08/2040', @IdCuenta=''",
         "Indique la cuenta del mayor."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mensaje);
        dialogs.clear();
        frmRep_Mayor& f = formCon(QString::fromLatin1(c.cuenta), c.inicial, c.final);
        // A distinct file per case, so a file left by one case cannot hide another's.
        const QString typed = dir.filePath(QStringLiteral("rechazo%1").arg(++n));
        dialogs.answerSave(typed);
        mark();
        f.cGenerar->click();
        EXPECT_EQ(sentSinceMark(), QStringList{QString::fromLatin1(c.enviada)});
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
        // No workbook is written.
        EXPECT_FALSE(QFileInfo::exists(typed + QStringLiteral(".xlsx")));
        EXPECT_TRUE(f.isEnabled());
        f.Unload();
    }
}

// An account without lines in the range: the workbook has its headings only.
TEST_F(Mayor, EmptyAnswerGivesTheHeadingsOnly)
{
    crearEjemplo();
    // Capital has no movement from July to August.
    frmRep_Mayor& f = formCon(kCapital, QDate(2040, 7, 1), QDate(2040, 8, 31));
    const QString typed = dir.filePath(QStringLiteral("capital"));
    dialogs.answerSave(typed);
    f.cGenerar->click();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Archivo Generado")});
    const QJsonObject book = testing_support::readXlsxCells(typed + QStringLiteral(".xlsx"));
    const QJsonArray rows = book[QStringLiteral("rows")].toArray();
    // Only two rows: row 1 has no title cell and row 2 holds the headings. There is no opening
    // balance row either.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(cellOf(book, 1, 1).isEmpty());
    EXPECT_EQ(celda(book, 2, 1), texto(QStringLiteral("Interno")));
    EXPECT_EQ(celda(book, 2, 15), texto(QStringLiteral("Nombre")));
}

// Cancel in the save dialog: no statement, no file, no message.
TEST_F(Mayor, CancelWritesNothing)
{
    crearEjemplo();
    frmRep_Mayor& f = formCon(kCaja, QDate(2040, 7, 1), QDate(2040, 8, 31));
    // The files in the directory before the click, to show that cancelling adds none.
    const QStringList antes = QDir(dir.path()).entryList(QDir::Files);
    dialogs.answerSave(std::nullopt);
    mark();
    f.cGenerar->click();
    // The save dialog is the only thing shown.
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), antes);
    EXPECT_TRUE(f.isEnabled());
}

// The first and last posting account into the two account fields.
TEST_F(Mayor, RangeOfPostingAccountsFillsBothAccountFields)
{
    crearCuentasYPeriodos();
    // Opcion 06 answers one row with the first and last account ids, read by column name.
    const companydb::Result r = direct(QStringLiteral("Exec juvGetContaDiario @Opcion='06'"));
    ASSERT_EQ(r.rows.size(), 1);
    const QString primera = r.rows[0][r.columns.indexOf(QStringLiteral("IdCuentaInicial"))].toString();
    const QString ultima = r.rows[0][r.columns.indexOf(QStringLiteral("IdCuentaFinal"))].toString();
    EXPECT_EQ(ultima, kCapital) << "the small chart's last posting account";
    // Compared as text; the codes all have nine digits.
    ASSERT_LT(primera, ultima);
    frmRep_Mayor& f = form<frmRep_Mayor>();
    mark();
    // Sends the same statement and fills both fields, each through the mask.
    f.CargarRangoCuentas();
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvGetContaDiario @Opcion='06'")});
    EXPECT_EQ(f.IdCuentaInicial->maskedText(), FormatoCuenta(primera));
    EXPECT_EQ(f.IdCuentaFinal->maskedText(), QStringLiteral("9-3-01-01-001"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}
