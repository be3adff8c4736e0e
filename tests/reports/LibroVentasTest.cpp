// The sales book's form on a fresh demo company: the option of the menu, the
// statement in the workstation's date text, the grid as the database
// answers, the workbook of "Excel" and the failures.
#include "../shell/ShellFixture.h"

#include "reports/frmCon_LibroVentas.h"

#include "platform/db/Driver.h"
#include "support/Captions.h"
#include "support/CxPPrueba.h"
#include "support/Xlsx.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QStyledItemDelegate>

using namespace platform::ui;

namespace {

// The sixteen headings the grid must carry in row 0, columns 1 to 16, in this order. Column 0 is
// the grid's fixed column. The Excel test checks the same list, tab-joined after one empty cell.
const QStringList kColumnas = {"Fecha", "Documento", "Serie", "Numero", "NIT", "Cliente", "Estado",
                               "BienesGravados", "ServiciosGravados", "BienesExentos", "ServiciosExentos",
                               "ExportacionBienes", "ExportacionServicios", "Subtotal", "IVA", "Total"};

// What the grid shows in a cell, as its delegate renders it.
QString mostrado(const Grid& grid, int row, int col)
{
    // The tests count rows and columns as textMatrix does, with row 0 for the headings and column
    // 0 for the fixed column. The model starts after both, so mostrado(g, 4, 8) reads model cell
    // (3, 7).
    const QModelIndex index = grid.model()->index(row - 1, col - 1);
    auto* delegate = qobject_cast<QStyledItemDelegate*>(grid.itemDelegateForIndex(index));
    // A styled delegate formats the raw value with the grid's locale, so amount columns come back
    // as the grid draws them, for example 1000 as "1,000.00". Without such a delegate the raw
    // value's string is returned unformatted.
    return delegate ? delegate->displayText(index.data(), grid.locale()) : index.data().toString();
}

// A database that answers every statement with three columns.
class TresColumnas final : public platform::db::Driver {
public:
    // Whatever the statement, the answer is columns A, B and C with the single row 1, 2, 3. That
    // is three columns where the book needs at least sixteen, which drives the narrow-answer
    // failure.
    platform::db::Answer execute(const QString&) override { return {{"A", "B", "C"}, {{1, 2, 3}}}; }
};

} // namespace

// Each test starts on a fresh demo company holding the sales of kVentasPrueba, with IdUsuario and
// the connection string set and nobody logged in. The menu test logs in itself.
class LibroVentas : public ShellTest {
protected:
    void SetUp() override
    {
        // Runs first, because the company that the connection string is built from comes from the
        // base fixture.
        ShellTest::SetUp();
        RegistrarLibroVentas();
        IdUsuario = QStringLiteral("admin");
        CadenaConexion = ArmarCadenaConexion(company);
        // Loads the demo sales that the worked examples read, such as FB 9900 of 2 May 2040.
        sql(testing_support::kVentasPrueba);
    }

    void TearDown() override
    {
        // Clears any driver factory a test installed, such as the one that returns TresColumnas,
        // before the base teardown, so it cannot reach later tests.
        platform::db::setDriverFactory({});
        ShellTest::TearDown();
    }

    // Shows the form and sets both pickers, then returns the instance that form() gives. The
    // failures test unloads before calling it again so that it gets a new form.
    frmCon_LibroVentas& conFechas(QDate inicial, QDate final)
    {
        frmCon_LibroVentas& f = form<frmCon_LibroVentas>();
        f.Show();
        f.fInicial->setDate(inicial);
        f.fFinal->setDate(final);
        return f;
    }
};

TEST_F(LibroVentas, MenuOptionOpensTheFormWhichKeepsTheConnectionUntilItCloses)
{
    logIn(QStringLiteral("admin"), QStringLiteral("admin"));
    frmMenu& menu = form<frmMenu>();
    chooseGroup(menu, QStringLiteral("ZO"));
    clickOption(menu, QStringLiteral("ZO00"));
    ASSERT_TRUE(isLoaded<frmCon_LibroVentas>());
    frmCon_LibroVentas& f = form<frmCon_LibroVentas>();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(menu.isVisible());
    // The connection is open from the form's loading until its unloading, through a run and back
    // to the menu.
    EXPECT_TRUE(bool(Conexion)) << "open while the form is shown";
    EXPECT_EQ(f.fInicial->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
    EXPECT_EQ(f.fFinal->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
    // Sorted so the comparison does not depend on the order in which the widgets are found.
    QStringList shown = testing_support::shownTexts(f);
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"button:Excel", "button:Generar", "button:Salir", "label:Fecha Final:",
                                  "label:Fecha Inicial:", "tip:Exportar a Excel", "title:Libro de Ventas GUATEMALA"}));
    f.fInicial->setDate(QDate(2040, 5, 1));
    f.fFinal->setDate(QDate(2040, 5, 3));
    f.btGenerar->click();
    EXPECT_TRUE(bool(Conexion)) << "still open after a run";
    // btRegresar is the button captioned "Salir". Clicking it unloads the form, drops the
    // connection and brings the menu back.
    f.btRegresar->click();
    EXPECT_FALSE(isLoaded<frmCon_LibroVentas>());
    EXPECT_FALSE(bool(Conexion));
    EXPECT_TRUE(menu.isVisible());
}

// The dates go out in the workstation's date text, day first, whatever the
// pickers show.
TEST_F(LibroVentas, StatementCarriesTheDatesDayFirst)
{
    struct Case {
        QDate inicial, final;
        const char* sql;
    };
    // Days and months under ten keep their leading zero, 29 February 2040 is a leap day, and the
    // third range crosses the year. All go out as dd/MM/yyyy, although the pickers show
    // dd-MMM-yyyy.
    const Case cases[] = {
        {QDate(2040, 5, 1), QDate(2040, 5, 3), "Exec juvContaLibroVentas @fInicial='01/05/2040', @fFinal='03/05/2040'"},
        {QDate(2040, 2, 29), QDate(2040, 12, 31), "Exec juvContaLibroVentas @fInicial='29/02/2040', @fFinal='31/12/2040'"},
        {QDate(2039, 12, 9), QDate(2040, 1, 10), "Exec juvContaLibroVentas @fInicial='09/12/2039', @fFinal='10/01/2040'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        frmCon_LibroVentas& f = conFechas(c.inicial, c.final);
        // Counts statements from here, so only the one that Generar sends is compared.
        mark();
        f.btGenerar->click();
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(sentSinceMark(), QStringList{QLatin1String(c.sql)});
    }
}

// The worked example of the database's test: six sales from 1 to 3 May 2040
// in date, series and number order, the annulled one at zero, the credit
// note negative; amounts shown "##,##0.00".
TEST_F(LibroVentas, GenerarShowsTheAnswerWithAmountColumnsFormatted)
{
    frmCon_LibroVentas& f = conFechas(QDate(2040, 5, 1), QDate(2040, 5, 3));
    mark();
    f.btGenerar->click();
    ASSERT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sentSinceMark(),
              QStringList{QStringLiteral("Exec juvContaLibroVentas @fInicial='01/05/2040', @fFinal='03/05/2040'")});
    const Grid& g = *f.vsData;
    // Seventeen columns: the fixed column plus the sixteen of the answer.
    ASSERT_EQ(g.cols(), 17);
    for (int c = 1; c <= 16; ++c)
        EXPECT_EQ(g.textMatrix(0, c), kColumnas[c - 1]);
    // The heading row plus the six sales.
    ASSERT_EQ(g.rows(), 7);
    QStringList numeros;
    for (int r = 1; r < g.rows(); ++r)
        numeros << g.textMatrix(r, 3) + QLatin1Char(' ') + g.textMatrix(r, 4);
    EXPECT_EQ(numeros, (QStringList{"FA 9903", "FA 9901", "FA 9902", "FB 9900", "CCF2 9960", "NCA 9950"}));
    // Texts as they come; amounts formatted in columns 8 to 16 only.
    struct Celda {
        int row, col;
        const char* shown;
    };
    // Column 7 keeps the text "Anulada", column 4 keeps the number 9950 unformatted, and column 1
    // keeps the date as the database gives it. Amounts get separators. For example, FB 9900 in row
    // 4 has 1,000.00 of goods and 250.00 of services, making the subtotal 1,250.00, and adding
    // 150.00 of IVA gives the total 1,400.00.
    for (const Celda& c : {Celda{1, 7, "Anulada"}, Celda{1, 16, "0.00"}, Celda{4, 8, "1,000.00"}, Celda{4, 14, "1,250.00"},
                           Celda{4, 16, "1,400.00"}, Celda{5, 12, "7,500.00"}, Celda{6, 8, "-100.00"},
                           Celda{6, 15, "-12.00"}, Celda{6, 16, "-112.00"}, Celda{6, 4, "9950"}, Celda{2, 1, "2040-05-02"}})
        EXPECT_EQ(mostrado(g, c.row, c.col), QLatin1String(c.shown)) << c.row << "," << c.col;

    // Another range replaces the rows.
    f.fInicial->setDate(QDate(2040, 5, 3));
    // From 3 May only two sales remain, so the rows drop to 3. The earlier rows are removed, not
    // kept below the new ones.
    f.btGenerar->click();
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.textMatrix(1, 3), QStringLiteral("CCF2"));
    EXPECT_EQ(mostrado(g, 1, 13), QStringLiteral("500.00"));
}

// "Excel": the whole grid, its heading row and its fixed first column
// included (column A stays empty), numbers as numbers.
TEST_F(LibroVentas, ExcelPastesTheWholeGrid)
{
    frmCon_LibroVentas& f = conFechas(QDate(2040, 5, 2), QDate(2040, 5, 2));
    f.btGenerar->click();
    f.btExcel->click();
    ASSERT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // Rows are separated by carriage returns with none after the last, so the four pieces are the
    // heading and three sales of 2 May.
    const QStringList lineas = QApplication::clipboard()->text().split(QLatin1Char('\r'));
    ASSERT_EQ(lineas.size(), 4);
    // The leading tab stands for the empty fixed column.
    EXPECT_EQ(lineas[0], QLatin1Char('\t') + kColumnas.join(QLatin1Char('\t')));
    // Amounts go out as plain values, such as 1000 rather than 1,000.00, unlike the grid's
    // display.
    EXPECT_EQ(lineas[3], QStringLiteral("\t2040-05-02\tFAC\tFB\t9900\t876543-2\tTienda Doña Tere\tEmitida\t1000\t250\t0\t0"
                                        "\t0\t0\t1250\t150\t1400"));
    // One workbook file is written. It is read back and then removed.
    ASSERT_EQ(dialogs.opened().size(), 1);
    const QJsonArray rows = testing_support::readXlsx(dialogs.opened()[0]);
    QFile::remove(dialogs.opened()[0]);
    ASSERT_EQ(rows.size(), 4);
    const QJsonArray titulos = rows[0].toArray();
    ASSERT_EQ(titulos.size(), 17);
    // Each cell read back is an array whose element 1 is the value. Column A's value is null
    // because the fixed column has no heading.
    EXPECT_TRUE(titulos[0].toArray()[1].isNull()) << "column A: the grid's fixed column";
    for (int c = 1; c <= 16; ++c)
        EXPECT_EQ(titulos[c].toArray()[1].toString(), kColumnas[c - 1]);
    const QJsonArray fb = rows[3].toArray();
    EXPECT_EQ(fb[3].toArray()[1].toString(), QStringLiteral("FB"));
    for (int c = 8; c <= 16; ++c)
        EXPECT_EQ(fb[c].toArray()[0].toString(), QStringLiteral("n")) << c;
    EXPECT_DOUBLE_EQ(fb[16].toArray()[1].toDouble(), 1400.0);
    EXPECT_DOUBLE_EQ(fb[14].toArray()[1].toDouble(), 1250.0);
}

TEST_F(LibroVentas, ExcelBeforeGenerarPastesTheEmptyGrid)
{
    frmCon_LibroVentas& f = conFechas(QDate(2040, 5, 1), QDate(2040, 5, 3));
    mark();
    f.btExcel->click();
    // Excel runs no statement; it exports whatever the grid holds.
    EXPECT_TRUE(sentSinceMark().isEmpty());
    ASSERT_EQ(dialogs.opened().size(), 1);
    // The unfilled grid is one row of empty cells: cols() - 1 tabs between them and no line break.
    EXPECT_EQ(QApplication::clipboard()->text(), QString(f.vsData->cols() - 1, QLatin1Char('\t')));
    QFile::remove(dialogs.opened()[0]);
}

// A refused statement and an answer too narrow for the book are shown; the
// grid keeps what it showed.
TEST_F(LibroVentas, FailuresAreShownAndTheGridStaysAsItWas)
{
    frmCon_LibroVentas& f = conFechas(QDate(2040, 5, 1), QDate(2040, 5, 3));
    // A successful run first, so there are seven rows to keep.
    f.btGenerar->click();
    ASSERT_EQ(f.vsData->rows(), 7);

    // The start is after the end, so the database refuses. Its message shows both dates as
    // dd/MM/yyyy.
    f.fInicial->setDate(QDate(2040, 5, 4));
    f.btGenerar->click();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("La fecha final 03/05/2040 es anterior a la inicial 04/05/2040.")});
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
    // The refused run leaves the seven rows in place.
    EXPECT_EQ(f.vsData->rows(), 7);

    dialogs.clear();
    // Unloads before installing the factory, so the next conFechas builds a form whose connection
    // comes from TresColumnas.
    f.Unload();
    platform::db::setDriverFactory([](const QString&, int) { return std::make_shared<TresColumnas>(); });
    frmCon_LibroVentas& g = conFechas(QDate(2040, 5, 1), QDate(2040, 5, 3));
    // The shape before the run, to show that the narrow answer changes neither the rows nor the
    // columns.
    const int filas = g.vsData->rows(), columnas = g.vsData->cols();
    g.btGenerar->click();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("El libro de ventas devolvió 3 columnas; se esperan al menos 16.")});
    EXPECT_EQ(g.vsData->rows(), filas);
    EXPECT_EQ(g.vsData->cols(), columnas);
    // The failure leaves the form open.
    EXPECT_TRUE(g.isVisible());
}
