// The journal book on a fresh demo company: the option of the menu, the
// checks of "Imprimir", the export without them, the statement, and a small worked
// example whose entries and sums are computed by hand below, read from the
// preview's pages and from the exported workbook.
#include "LibrosFixture.h"

#include "reports/arDiario.h"
#include "reports/frmRep_Diario.h"

#include "platform/locale/Locale.h"
#include "platform/reportkit/Format.h"
#include "platform/reportkit/Preview.h"
#include "support/Xlsx.h"

#include <QDir>

using namespace platform::ui;
using platform::reportkit::Document;
using platform::reportkit::PageItem;
using testing_support::cellOf;

namespace {

// Type "DIA" before, on and inside the range of 1 July to 31 August 2040, a
// draft in it, an entry of type "ING" in it and one after it. Posting gives
// each type its numbers in the year in the order posted: 301 is "DIA" 1, 302
// is 2, ..., 307 is 5, 308 is 6; 306 is "ING" 1.
const QList<testing_support::AsientoPrueba> kAsientos = {
    {301, "2040-06-28", "Antes", {{"910101001", "900.00", "0"}, {"930101001", "0", "900.00"}}},
    {302, "2040-07-01", "Aporte inicial", {{"910101001", "1000.00", "0"}, {"930101001", "0", "1000.00"}}},
    {303, "2040-07-20", "Compra de papeleria", {{"920101002", "250.50", "0"}, {"910101001", "0", "250.50"}}},
    {304, "2040-08-10", "Ventas de agosto",
     {{"910101001", "400.00", "0"}, {"910101002", "100.00", "0"}, {"920101001", "0", "500.00"}}},
    {305, "2040-08-15", "Borrador", {{"910101001", "5000.00", "0"}, {"920101001", "0", "5000.00"}}, false},
    {306, "2040-08-20", "Cobro", {{"910101002", "75.25", "0"}, {"920101001", "0", "75.25"}}, true, "ING"},
    {307, "2040-08-31", "Ajuste de caja", {{"920101002", "0.75", "0"}, {"910101001", "0", "0.75"}}},
    {308, "2040-09-01", "Despues", {{"910101001", "8.00", "0"}, {"920101001", "0", "8.00"}}},
};

// The book of type "DIA" from 1 July to 31 August 2040, by hand: entries 302,
// 303, 304 and 307, their lines in the order entered; each entry balances and
// the book sums 1,000.00 + 250.50 + 500.00 + 0.75 = 1,751.25 on both sides.
struct LineaLibro {
    // One printed line of the book: the account code as laid into the company's mask (stored
    // "910101001" prints "9-1-01-01-001"), the account's name, and the debit and credit as the
    // preview shows them, with the empty side as "0.00".
    const char* codigo;
    const char* cuenta;
    const char* debe;
    const char* haber;
};
// One entry as printed. The number is the one within its type and year, so entry 302 prints as "2"
// and 307 as "5". Its sum is expected once under SumaDebe and once under SumaHaber.
struct Partida {
    const char* numero;
    const char* fecha;     // as printed, "dd-mmm-yyyy"
    const char* fechaIso;  // as exported
    const char* detalle;
    QList<LineaLibro> lineas;
    const char* suma;      // debits = credits
};
// The entries in print order. Entries 301 and 308 fall outside the range, 305 is not posted and
// 306 is of type "ING", so none of them appears. The four that remain give 2 + 2 + 3 + 2 = 9
// lines.
const QList<Partida> kLibro = {
    {"2", "01-jul-2040", "2040-07-01", "Aporte inicial",
     {{"9-1-01-01-001", "Caja", "1,000.00", "0.00"}, {"9-3-01-01-001", "Capital pagado", "0.00", "1,000.00"}},
     "1,000.00"},
    {"3", "20-jul-2040", "2040-07-20", "Compra de papeleria",
     {{"9-2-01-01-002", "Gastos", "250.50", "0.00"}, {"9-1-01-01-001", "Caja", "0.00", "250.50"}}, "250.50"},
    {"4", "10-ago-2040", "2040-08-10", "Ventas de agosto",
     {{"9-1-01-01-001", "Caja", "400.00", "0.00"},
      {"9-1-01-01-002", "Banco", "100.00", "0.00"},
      {"9-2-01-01-001", "Ventas", "0.00", "500.00"}},
     "500.00"},
    {"5", "31-ago-2040", "2040-08-31", "Ajuste de caja",
     {{"9-2-01-01-002", "Gastos", "0.75", "0.00"}, {"9-1-01-01-001", "Caja", "0.00", "0.75"}}, "0.75"},
};
// The whole book's total is expected once under TotalDebe and once under TotalHaber, because the
// book balances.
const char* const kTotal = "1,751.25";

// Reads a number as the preview prints it, with its thousands separators. A text that cannot be
// read gives -999999.0 rather than zero, so a sum built on it misses the expected value by far and
// fails instead of passing quietly.
double monto(const QString& text) { return platform::shownNumber(text).value_or(-999999.0); }

} // namespace

// Fixture for the journal book. Each test gets the base LibrosTest set-up followed by
// RegistrarLibroDiario, plus helpers that fill the form the way a user would and list the
// workbooks in the test folder.
class Diario : public LibrosTest {
protected:
    void SetUp() override
    {
        LibrosTest::SetUp();
        RegistrarLibroDiario();
    }

    // Chooses the entry type with that code in the drop-down, as the user does.
    static void elegirTipo(frmRep_Diario& f, const QString& codigo)
    {
        // Column 1 holds the code and column 0 the shown name. The first row whose code matches is
        // chosen, and choosing it is what sets the drop-down's Tag.
        for (int r = 0; r < f.IdTipoPartida->rowCount(); ++r)
            if (f.IdTipoPartida->text(r, 1) == codigo) {
                f.IdTipoPartida->setRow(r);
                return;
            }
        // A failure that does not stop the test. The test goes on with no type chosen, so the
        // later checks see an empty Tag and report that as well.
        ADD_FAILURE() << "no entry type " << codigo.toStdString();
    }

    // The form with the worked example's range and a type chosen.
    frmRep_Diario& formConRango(const QString& tipo = QStringLiteral("DIA"))
    {
        // Shown before the fields are set, so the dates and the type are entered on a visible
        // form, as a user would enter them.
        frmRep_Diario& f = form<frmRep_Diario>();
        f.Show();
        // 1 July to 31 August 2040 is the range that kLibro was computed for.
        f.Inicial->setDate(QDate(2040, 7, 1));
        f.Final->setDate(QDate(2040, 8, 31));
        // "DIA" by default, the type of the worked example.
        elegirTipo(f, tipo);
        return f;
    }

    QStringList xlsxEnCarpeta() const
    {
        // The trailing wildcard also matches names that go on past ".xlsx", so a file left under a
        // longer name still shows up in the list.
        return QDir(dir.path()).entryList({QStringLiteral("*.xlsx*")}, QDir::Files);
    }
};

TEST_F(Diario, MenuOptionOpensTheFormAndClosingShowsTheMenu)
{
    // ZR00 is the menu option. A null pointer means the form did not open, and the assert then
    // stops before the dereference below.
    frmRep_Diario* abierto = abrirDesdeMenu<frmRep_Diario>(QStringLiteral("ZR00"));
    ASSERT_NE(abierto, nullptr);
    frmRep_Diario& f = *abierto;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Diario de Partidas"));
    // The statement that fills the drop-down is sent exactly once when the form opens.
    EXPECT_EQ(sent(QStringLiteral("Select IdTipoPartida, TipoPartida From ContaTiposPartidas Order By IdTipoPartida")),
              1);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // Every type, shown by name with its code hidden; none chosen yet.
    const companydb::Result tipos = direct(
        QStringLiteral("Select IdTipoPartida, TipoPartida From ContaTiposPartidas Order By IdTipoPartida"));
    // One row for each type, in the same order as the direct query, so r indexes both the
    // drop-down and the result.
    ASSERT_EQ(f.IdTipoPartida->rowCount(), tipos.rows.size());
    for (int r = 0; r < f.IdTipoPartida->rowCount(); ++r) {
        EXPECT_EQ(f.IdTipoPartida->text(r, 0), tipos.rows[r][1].toString());
        EXPECT_EQ(f.IdTipoPartida->text(r, 1), tipos.rows[r][0].toString());
    }
    EXPECT_TRUE(f.IdTipoPartida->isColumnHidden(1));
    // Row -1 and an empty Tag: nothing is chosen until the user picks.
    EXPECT_EQ(f.IdTipoPartida->row(), -1);
    EXPECT_TRUE(f.IdTipoPartida->Tag.isEmpty());
    elegirTipo(f, QStringLiteral("ING"));
    EXPECT_EQ(f.IdTipoPartida->Tag, QStringLiteral("ING"));

    // Both dates start on today, so a fresh form already passes the range check, because equal
    // dates are allowed.
    EXPECT_EQ(f.Inicial->date(), QDate::currentDate());
    EXPECT_EQ(f.Final->date(), QDate::currentDate());
    EXPECT_EQ(f.Inicial->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
    EXPECT_EQ(f.Final->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
    EXPECT_EQ(textosOrdenados(f),
              (QStringList{QStringLiteral("button:Excel"), QStringLiteral("button:Imprimir"),
                           QStringLiteral("button:Salida"), QStringLiteral("label:Avance Export."),
                           QStringLiteral("label:Fecha Final:"), QStringLiteral("label:Fecha Inical:"),
                           QStringLiteral("label:Tipo de Partida:"), QStringLiteral("label:x de xxxxx"),
                           QStringLiteral("title:Diario de Partidas")}));
    // Closes the form and checks that the menu is shown again.
    salirAlMenu(f);
}

// "Imprimir" checks, in order; a refusal sends nothing and keeps the values;
// equal dates pass. "Excel" checks nothing: it asks for the file whatever the
// fields hold.
TEST_F(Diario, ChecksOfPrintRefuseWithTheirMessagesAndTheExportRunsWithout)
{
    // One click's inputs and the message it should give.
    struct Case {
        const char* tipo; // empty: none chosen
        QDate inicial, final;
        const char* mensaje; // nullptr: it runs
    };
    const QDate d1(2040, 7, 1), d2(2040, 8, 31);
    // The type is checked before the dates: with no type, even a reversed range gives the type
    // message. A Final one day before Inicial is refused, while equal dates run.
    const Case cases[] = {
        {"", d1, d2, "Seleccione un tipo de partida"},
        {"", d2, d1, "Seleccione un tipo de partida"},
        {"DIA", d2, d1, "Seleccione un rango de fechas valido"},
        {"DIA", d2, d2.addDays(-1), "Seleccione un rango de fechas valido"},
        {"DIA", d1, d1, nullptr},
    };
    // The same cases are clicked with "Imprimir" and then with "Excel". For Excel, every case
    // reaches the save dialog, whatever the fields hold.
    for (const bool excel : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(excel ? "Excel " : "Imprimir ") + c.tipo + " "
                         + c.inicial.toString(Qt::ISODate).toStdString());
            // Cleared for each case, so shown() holds only the dialogs of this click.
            dialogs.clear();
            frmRep_Diario& f = form<frmRep_Diario>();
            f.Inicial->setDate(c.inicial);
            f.Final->setDate(c.final);
            // An empty tipo leaves the drop-down untouched, with no type chosen.
            if (*c.tipo)
                elegirTipo(f, QString::fromLatin1(c.tipo));
            // Cancelling the save dialog stops the export before any statement is sent, so each
            // Excel case ends right after the dialog.
            if (excel)
                dialogs.answerSave(std::nullopt);
            // Sets the point from which sentSinceMark counts, so only this click's statements are
            // compared.
            mark();
            (excel ? f.cGenerar : f.cImprimir)->click();
            if (excel) {
                ASSERT_EQ(dialogs.shown().size(), 1u);
                EXPECT_EQ(dialogs.shown()[0].kind, Shown::Kind::Save) << "no check stops the export";
                EXPECT_TRUE(sentSinceMark().isEmpty()) << "cancelled at the save dialog";
            } else if (c.mensaje) {
                ASSERT_EQ(dialogs.shown().size(), 1u);
                EXPECT_EQ(dialogs.shown()[0].kind, Shown::Kind::Message);
                EXPECT_EQ(dialogs.shown()[0].text, QString::fromLatin1(c.mensaje));
                EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Error"));
                EXPECT_EQ(dialogs.shown()[0].icon, Icon::Information);
                EXPECT_TRUE(sentSinceMark().isEmpty());
                // A refused print loads no report.
                EXPECT_TRUE(cargados<arDiario>().isEmpty());
                EXPECT_EQ(f.Inicial->date(), c.inicial);
                EXPECT_EQ(f.Final->date(), c.final);
                EXPECT_EQ(f.IdTipoPartida->Tag, QLatin1String(c.tipo));
            } else {
                EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].text.toStdString();
                // Both dates are sent in ISO form, and the type as its code.
                EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral(
                                               "Exec juvGetContaDiario @Opcion='04', @Inicial='2040-07-01', "
                                               "@Final='2040-07-01', @IdTipoPartida='DIA'")});
                EXPECT_EQ(cargados<arDiario>().size(), 1);
            }
            // Unloads the form and every report, then runs the deferred deletes, so the next case
            // starts with no loaded arDiario and the count of 1 above holds again.
            f.Unload();
            platform::reportkit::unloadAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// An export with no type chosen sends an empty @IdTipoPartida and writes what
// the database answers: every type's lines in the range, 1,751.25 of "DIA"
// and 75.25 of "ING" on each side.
TEST_F(Diario, ExportWithoutATypeWritesWhatTheDatabaseAnswersForEveryType)
{
    // Posts the eight entries of kAsientos on the company, which gives each type its numbers as
    // described above them.
    crearEmpresaPequena(kAsientos);
    frmRep_Diario& f = form<frmRep_Diario>();
    f.Show();
    f.Inicial->setDate(QDate(2040, 7, 1));
    f.Final->setDate(QDate(2040, 8, 31));
    // No type is chosen on this form.
    ASSERT_TRUE(f.IdTipoPartida->Tag.isEmpty());
    // The name is typed without an extension, and the workbook is then read at typed + ".xlsx".
    const QString typed = dir.filePath(QStringLiteral("todos"));
    dialogs.answerSave(typed);
    mark();
    f.cGenerar->click();
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvGetContaDiario @Opcion='04', "
                                                          "@Inicial='2040-07-01', @Final='2040-08-31', "
                                                          "@IdTipoPartida=''")});
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Archivo Generado")});
    const QJsonObject book = testing_support::readXlsxCells(typed + QStringLiteral(".xlsx"));
    const QJsonArray rows = book[QStringLiteral("rows")].toArray();
    // One heading row, the 9 "DIA" lines (entries 302, 303, 304 and 307), and the 2 lines of "ING"
    // entry 306. The unposted 305 and the out-of-range 301 and 308 are absent.
    ASSERT_EQ(rows.size(), 1 + 9 + 2);
    double debe = 0, haber = 0;
    QStringList tipos;
    // Data rows are 2 to 12. Column 1 holds the type's name, and columns 6 and 7 the debit and
    // credit.
    for (int fila = 2; fila <= 12; ++fila) {
        tipos << cellOf(book, fila, 1)[1].toString();
        debe += cellOf(book, fila, 6)[1].toDouble();
        haber += cellOf(book, fila, 7)[1].toDouble();
    }
    EXPECT_EQ(tipos.count(QStringLiteral("Diario")), 9);
    EXPECT_EQ(tipos.count(QStringLiteral("Ingresos")), 2);
    // 1,751.25 of "DIA" plus 75.25 of "ING" gives 1,826.50 on each side.
    EXPECT_NEAR(debe, 1751.25 + 75.25, 0.001);
    EXPECT_NEAR(haber, debe, 0.001);
}

TEST_F(Diario, WorkedExamplePrintsEachEntryWithItsLinesAndSumsAsComputedByHand)
{
    crearEmpresaPequena(kAsientos);
    // The worked example's range with type "DIA".
    frmRep_Diario& f = formConRango();
    mark();
    f.cImprimir->click();
    // Any message here would mean a check refused the print, so the test stops.
    ASSERT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvGetContaDiario @Opcion='04', "
                                                          "@Inicial='2040-07-01', @Final='2040-08-31', "
                                                          "@IdTipoPartida='DIA'")});
    // Exactly one report, loaded by this click.
    ASSERT_EQ(cargados<arDiario>().size(), 1);
    arDiario& r = *cargados<arDiario>().first();
    ASSERT_NE(r.preview(), nullptr);
    EXPECT_TRUE(r.preview()->isVisible());
    EXPECT_TRUE(f.isEnabled()) << "the form stays usable";
    EXPECT_EQ(r.PageSettings.Orientation, platform::reportkit::Orientation::Portrait);
    EXPECT_EQ(r.PageSettings.LeftMargin, 720);
    EXPECT_EQ(r.PageSettings.TopMargin, 720);

    const Document& d = r.pages();
    // The four entries and their nine lines fit on one page.
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.texts(QStringLiteral("NomCorp")), QStringList{NombreEmpresa});
    EXPECT_EQ(d.texts(QStringLiteral("lReporte")), QStringList{QStringLiteral("DIARIO DE PARTIDAS")});
    // The range prints as dd/MM/yyyy, unlike the dd-MMM-yyyy of the date fields.
    EXPECT_EQ(d.texts(QStringLiteral("lRango")), QStringList{QStringLiteral("Desde: 01/07/2040   Hasta: 31/08/2040")});
    EXPECT_EQ(d.texts(QStringLiteral("lTipo")), QStringList{QStringLiteral("Diario")});
    EXPECT_EQ(d.texts(QStringLiteral("lUsuario")), QStringList{QStringLiteral("admin")});
    EXPECT_EQ(d.texts(QStringLiteral("lPagina")), QStringList{QStringLiteral("PAGINA:")});
    EXPECT_EQ(d.texts(QStringLiteral("fPaginas")), QStringList{QStringLiteral("1")});
    QStringList impresos;
    // Gathers every text on the page, so the block headings can be counted below.
    for (const PageItem& item : d.pages[0].items)
        if (item.kind == PageItem::Kind::Text)
            impresos << item.text;
    // Each heading is printed once per entry, 4 times in all, because every entry repeats its
    // block of headings.
    for (const char* heading : {"Numero", "Fecha Documento", "Usuario Genera", "Fecha Genera", "Usuario Actualiza",
                                "Fecha Actualiza", "Cuenta", "Descripcion", "Centro de Costo", "Debe", "Haber",
                                "Detalle:"})
        EXPECT_EQ(impresos.count(QLatin1String(heading)), 4) << heading;

    // Each entry: its header, its lines below it, then its sums; the next
    // entry below those.
    const QStringList numeros = d.texts(QStringLiteral("Numero"));
    // As many entry headers as kLibro has entries, so index i below is safe for each list taken
    // from the page.
    ASSERT_EQ(numeros.size(), kLibro.size()) << numeros.join(QLatin1Char(' ')).toStdString();
    // Each list holds the page's items of that name in print order, so item i belongs to
    // kLibro[i], and linea indexes the nine lines across all entries.
    const auto encabezados = d.findAll(QStringLiteral("Numero"));
    const auto fechas = d.findAll(QStringLiteral("Fecha"));
    const auto sumasDebe = d.findAll(QStringLiteral("SumaDebe"));
    const auto sumasHaber = d.findAll(QStringLiteral("SumaHaber"));
    const auto detalles = d.findAll(QStringLiteral("Detalle"));
    const auto codigos = d.findAll(QStringLiteral("IdCuenta"));
    const auto cuentas = d.findAll(QStringLiteral("Cuenta"));
    const auto debes = d.findAll(QStringLiteral("Debe"));
    const auto haberes = d.findAll(QStringLiteral("Haber"));
    // Nine lines in all: 2 + 2 + 3 + 2.
    ASSERT_EQ(codigos.size(), 9u);
    // The same statement is run directly, because the creation and update times depend on when the
    // entries were posted. The expected texts are therefore built from those values instead of
    // being fixed.
    const companydb::Result creados = direct(QStringLiteral(
        "Exec juvGetContaDiario @Opcion='04', @Inicial='2040-07-01', @Final='2040-08-31', @IdTipoPartida='DIA'"));
    const qsizetype cCrea = creados.columns.indexOf(QStringLiteral("FechaCrea"));
    const qsizetype cActualiza = creados.columns.indexOf(QStringLiteral("FechaActualiza"));
    // Runs over the lines of every entry. At each entry's header it points at that entry's first
    // line, which is also its first row in creados. For entry "3", linea is 2, after the two lines
    // of entry "2".
    std::size_t linea = 0;
    double debeLibro = 0, haberLibro = 0;
    for (qsizetype i = 0; i < kLibro.size(); ++i) {
        const Partida& p = kLibro[i];
        SCOPED_TRACE(p.numero);
        EXPECT_EQ(encabezados[size_t(i)]->text, QLatin1String(p.numero));
        EXPECT_EQ(fechas[size_t(i)]->text, QLatin1String(p.fecha));
        EXPECT_EQ(d.texts(QStringLiteral("IdUsuarioCrea"))[i], QStringLiteral("admin"));
        EXPECT_EQ(d.texts(QStringLiteral("IdUsuarioActualiza"))[i], QStringLiteral("admin"));
        // The creation time is formatted with the report's own "dd-MMM-yyyy h:mm AM/PM", so only
        // the layout is compared and not the clock.
        EXPECT_EQ(d.texts(QStringLiteral("FechaCrea"))[i],
                  platform::reportkit::formatValue(creados.rows[linea][cCrea],
                                                   QStringLiteral("dd-MMM-yyyy h:mm AM/PM")));
        EXPECT_EQ(d.texts(QStringLiteral("FechaActualiza"))[i],
                  platform::reportkit::formatValue(creados.rows[linea][cActualiza],
                                                   QStringLiteral("dd-MMM-yyyy h:mm AM/PM")));
        EXPECT_EQ(detalles[size_t(i)]->text, QLatin1String(p.detalle));
        EXPECT_EQ(sumasDebe[size_t(i)]->text, QLatin1String(p.suma));
        EXPECT_EQ(sumasHaber[size_t(i)]->text, QLatin1String(p.suma));
        double debe = 0, haber = 0;
        for (const LineaLibro& l : p.lineas) {
            SCOPED_TRACE(l.codigo);
            // Stops before indexing past the page's lines if it printed fewer than kLibro lists.
            ASSERT_LT(linea, codigos.size());
            EXPECT_EQ(codigos[linea]->text, QLatin1String(l.codigo));
            EXPECT_EQ(cuentas[linea]->text, QLatin1String(l.cuenta));
            EXPECT_EQ(debes[linea]->text, QLatin1String(l.debe));
            EXPECT_EQ(haberes[linea]->text, QLatin1String(l.haber));
            // Each line lies below its entry's header and above its entry's sums.
            EXPECT_GT(codigos[linea]->y, encabezados[size_t(i)]->y);
            EXPECT_LT(codigos[linea]->y, sumasDebe[size_t(i)]->y);
            debe += monto(debes[linea]->text);
            haber += monto(haberes[linea]->text);
            ++linea;
        }
        // Recomputes the sum from the printed lines. For entry "4", 400.00 + 100.00 = 500.00 debit
        // against 500.00 credit.
        EXPECT_NEAR(debe, monto(sumasDebe[size_t(i)]->text), 0.001);
        EXPECT_NEAR(haber, monto(sumasHaber[size_t(i)]->text), 0.001);
        // Each entry's sums lie above the next entry's header. The last entry has no next header
        // and is checked against the total further down.
        if (i + 1 < kLibro.size()) {
            EXPECT_LT(sumasDebe[size_t(i)]->y, encabezados[size_t(i + 1)]->y);
        }
        debeLibro += debe;
        haberLibro += haber;
    }
    // The book's total printed once per side: 1,751.25.
    EXPECT_EQ(d.texts(QStringLiteral("TotalDebe")), QStringList{QLatin1String(kTotal)});
    EXPECT_EQ(d.texts(QStringLiteral("TotalHaber")), QStringList{QLatin1String(kTotal)});
    EXPECT_NEAR(debeLibro, 1751.25, 0.001);
    EXPECT_NEAR(haberLibro, debeLibro, 0.001);
    // The total lies below the last entry's sums.
    EXPECT_GT(d.findAll(QStringLiteral("TotalDebe"))[0]->y, sumasDebe.back()->y);

    // A new layout for each run: a second preview beside the first.
    f.cImprimir->click();
    // The second click loads a second arDiario without closing the first.
    EXPECT_EQ(cargados<arDiario>().size(), 2);
}

// Another type in the same range: only its entries, with its own numbers.
TEST_F(Diario, TheChosenTypeAloneIsPrinted)
{
    // Posts the same entries, so "ING" has only entry 306.
    crearEmpresaPequena(kAsientos);
    struct Case {
        const char* tipo;
        const char* nombre;
        QStringList numeros;
        const char* total;
    };
    // "ING" prints its entry 306 as "1" with 75.25. "DIA" prints its four entries with the worked
    // total.
    const Case cases[] = {
        {"ING", "Ingresos", {QStringLiteral("1")}, "75.25"},
        {"DIA", "Diario", {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}, kTotal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo);
        // Unloads the previous case's report, so the single report found below is this case's.
        platform::reportkit::unloadAll();
        // Same range, another type: only the statement's type changes.
        formConRango(QString::fromLatin1(c.tipo)).cImprimir->click();
        ASSERT_EQ(cargados<arDiario>().size(), 1);
        const Document& d = cargados<arDiario>().first()->pages();
        EXPECT_EQ(d.texts(QStringLiteral("lTipo")), QStringList{QString::fromLatin1(c.nombre)});
        EXPECT_EQ(d.texts(QStringLiteral("Numero")), c.numeros);
        EXPECT_EQ(d.texts(QStringLiteral("TotalDebe")), QStringList{QLatin1String(c.total)});
        EXPECT_EQ(d.texts(QStringLiteral("TotalHaber")), QStringList{QLatin1String(c.total)});
    }
}

// The workbook of the worked example, read back: headings in row 1, one row a
// line, numbers and dates as such with the column formats, codes through the
// mask; the counter shows every line.
TEST_F(Diario, ExportWritesEveryLineOfTheWorkedExample)
{
    // Export of the worked example, type "DIA".
    crearEmpresaPequena(kAsientos);
    frmRep_Diario& f = formConRango();
    // A name with a space, written as typed plus ".xlsx".
    const QString typed = dir.filePath(QStringLiteral("Diario agosto"));
    dialogs.answerSave(typed);
    mark();
    f.cGenerar->click();
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvGetContaDiario @Opcion='04', "
                                                          "@Inicial='2040-07-01', @Final='2040-08-31', "
                                                          "@IdTipoPartida='DIA'")});
    // Two dialogs: the save dialog and then the message.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    // The proposed name ends in a space, ready for the user to add to it.
    EXPECT_EQ(dialogs.shown()[0].defaultText, QStringLiteral("Diario "));
    EXPECT_EQ(dialogs.shown()[0].filter, QStringLiteral("Excel 2007 Workbook (*.xlsx)"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Archivo Generado")});
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Info"));
    // Counter and bar end full, at 9 of the 9 lines.
    EXPECT_EQ(f.lblExport->text(), QStringLiteral("9 de 9"));
    EXPECT_EQ(f.pbExp->maximum(), 9);
    EXPECT_EQ(f.pbExp->value(), 9);
    EXPECT_TRUE(f.isEnabled());
    // The export only writes the workbook. No preview is loaded.
    EXPECT_TRUE(cargados<arDiario>().isEmpty()) << "the export previews nothing";

    const QJsonObject book = testing_support::readXlsxCells(typed + QStringLiteral(".xlsx"));
    const QJsonArray rows = book[QStringLiteral("rows")].toArray();
    // A heading row plus one row for each of the 9 lines.
    ASSERT_EQ(rows.size(), 10);
    const char* const titulos[] = {"Tipo Partida", "Numero", "Fecha", "Codigo de Cuenta",
                                   "Cuenta",       "Debe",   "Haber", "Detalle"};
    // Row 1 holds the eight headings as text, and each of columns A to H has a width set.
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(cellOf(book, 1, c)[0].toString(), QStringLiteral("s"));
        EXPECT_EQ(cellOf(book, 1, c)[1].toString(), QLatin1String(titulos[c - 1]));
        // The column's letter from its number: 1 gives "A", 8 gives "H".
        const QString columna(QChar(u'A' + c - 1));
        EXPECT_GT(book[QStringLiteral("widths")].toObject()[columna].toDouble(), 0.0) << c;
    }
    // The amounts' format: two decimals, thousands grouped, negatives in parentheses.
    const QString importe = QStringLiteral("#,##0.00_);(#,##0.00)");
    int fila = 2;
    double debe = 0, haber = 0;
    for (const Partida& p : kLibro) {
        for (const LineaLibro& l : p.lineas) {
            SCOPED_TRACE(fila);
            // Each cell reads back as kind, value, format and a flag. The type's name is text in
            // General format with the flag off.
            EXPECT_EQ(cellOf(book, fila, 1), (QJsonArray{"s", "Diario", "General", false}));
            EXPECT_EQ(cellOf(book, fila, 2)[0].toString(), QStringLiteral("n"));
            // The entry's number is written as a number, not as text.
            EXPECT_EQ(cellOf(book, fila, 2)[1].toDouble(), QString::fromLatin1(p.numero).toDouble());
            // The date is written as a date at midnight, with its own date format.
            EXPECT_EQ(cellOf(book, fila, 3),
                      (QJsonArray{"d", QLatin1String(p.fechaIso) + QStringLiteral("T00:00:00"), "[$-409]d/mmm/yy;@",
                                  false}));
            // The code through the mask, as printed in the preview.
            EXPECT_EQ(cellOf(book, fila, 4)[1].toString(), QLatin1String(l.codigo));
            EXPECT_EQ(cellOf(book, fila, 5)[1].toString(), QLatin1String(l.cuenta));
            for (int c : {6, 7}) {
                EXPECT_EQ(cellOf(book, fila, c)[0].toString(), QStringLiteral("n"));
                EXPECT_EQ(cellOf(book, fila, c)[2].toString(), importe);
            }
            // The amounts as numbers, equal to the printed texts read with monto, which ignores
            // the grouping commas.
            EXPECT_NEAR(cellOf(book, fila, 6)[1].toDouble(), monto(QLatin1String(l.debe)), 0.001);
            EXPECT_NEAR(cellOf(book, fila, 7)[1].toDouble(), monto(QLatin1String(l.haber)), 0.001);
            EXPECT_EQ(cellOf(book, fila, 8)[1].toString(), QLatin1String(p.detalle));
            debe += cellOf(book, fila, 6)[1].toDouble();
            haber += cellOf(book, fila, 7)[1].toDouble();
            ++fila;
        }
    }
    // The exported lines sum to the same 1,751.25 on each side as the preview.
    EXPECT_NEAR(debe, 1751.25, 0.001);
    EXPECT_NEAR(haber, debe, 0.001);
}

// Column D lays the code into the company's mask; a code that does not fit
// it reads "Error".
TEST_F(Diario, ExportedCodesFollowTheMask)
{
    // Only "DIA" lines are exported. Row 2 is the first line of entry "2", stored "910101001".
    crearEmpresaPequena(kAsientos);
    // The code has 9 digits. The first two masks have 9 places (1+1+2+2+3) with different
    // separators. The third has 6 places and the fourth 10, and neither fits.
    const std::pair<const char*, const char*> cases[] = {
        {"#-#-##-##-###", "9-1-01-01-001"},
        {"#.#.##.##.###", "9.1.01.01.001"},
        {"#-#-##-##", "Error"},
        {"#-#-##-##-####", "Error"},
    };
    int n = 0;
    for (const auto& [mascara, codigo] : cases) {
        SCOPED_TRACE(mascara);
        // The mask is set before each export, which reads it when laying out column D.
        ContaFormatoCuentas = QString::fromLatin1(mascara);
        // A new file for each case, so no case reads an earlier case's workbook.
        const QString typed = dir.filePath(QStringLiteral("mascara%1").arg(++n));
        dialogs.answerSave(typed);
        formConRango().cGenerar->click();
        const QJsonObject book = testing_support::readXlsxCells(typed + QStringLiteral(".xlsx"));
        EXPECT_EQ(cellOf(book, 2, 4), (QJsonArray{"s", QLatin1String(codigo), "General", false}));
    }
}

// Cancel writes nothing and sends nothing; an empty book is refused with its
// message and no file.
TEST_F(Diario, CancelOrAnEmptyBookWritesNoFile)
{
    // The worked example's range with type "DIA".
    crearEmpresaPequena(kAsientos);
    frmRep_Diario& f = formConRango();
    // Cancelling the save dialog comes before the statement, so nothing is sent and no message
    // follows.
    dialogs.answerSave(std::nullopt);
    mark();
    f.cGenerar->click();
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_TRUE(dialogs.messages().empty());
    // The counter keeps its starting text, since no row was reached.
    EXPECT_EQ(f.lblExport->text(), QStringLiteral("x de xxxxx"));

    // No entry of type "AJU" in the range.
    elegirTipo(f, QStringLiteral("AJU"));
    dialogs.answerSave(dir.filePath(QStringLiteral("vacio")));
    mark();
    f.cGenerar->click();
    // The empty check comes after the query: the statement is sent once, then the empty answer is
    // refused.
    EXPECT_EQ(sentSinceMark().size(), 1);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("No hay registros para exportar")});
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
    // No workbook under any name in the folder.
    EXPECT_TRUE(xlsxEnCarpeta().isEmpty()) << xlsxEnCarpeta().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(f.isEnabled());
}
