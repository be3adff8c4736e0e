// The books' cell export on a fresh demo company: the save dialog, the
// progress shown while rows are written, the sheet's row limit, the empty
// answer, the failures and the workbook read back.
#include "../shell/ShellFixture.h"

#include "reports/ExportacionCeldas.h"

#include "support/Xlsx.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

using namespace platform::ui;
using platform::spreadsheet::CellWorkbook;
using testing_support::cellOf;

namespace {

// The entry types in code order. SetUp runs it directly to learn the rows that an export of it
// should write.
const QString kTipos =
    QStringLiteral("Select IdTipoPartida, TipoPartida From ContaTiposPartidas Order By IdTipoPartida");

// A form with the two progress controls, as the books have them.
class Exportador : public Form {
public:
    // The widgets are owned by the form. The label's starting text is the one checked after a
    // cancel, where no row was written.
    Exportador()
    {
        auto* layout = new QVBoxLayout(this);
        pbExp = new QProgressBar(this);
        lblExport = new QLabel(QStringLiteral("x de xxxxx"), this);
        boton = new QPushButton(QStringLiteral("Excel"), this);
        layout->addWidget(pbExp);
        layout->addWidget(lblExport);
        layout->addWidget(boton);
    }
    // Handed to the export as its bar and counter, which it moves while rows are written.
    QProgressBar* pbExp;
    QLabel* lblExport;
    QPushButton* boton;
};

// What the per-record callback saw.
struct Visto {
    // The row number the callback was asked to write.
    int fila;
    // The counter's text when the callback ran, before that row was written.
    QString etiqueta;
    // The bar's value at the same moment.
    int barra;
    // Whether the form was enabled while the row was written.
    bool habilitado;
};

} // namespace

// Fixture with a shown Exportador form. It keeps the types read directly and a record of each
// callback's view of the form.
class ExportacionCeldasTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The connection string is set before any export sends a statement.
        CadenaConexion = ArmarCadenaConexion(company);
        f = &form<Exportador>();
        f->Show();
        // Focus starts on the button, so a test can check it comes back after the export.
        f->boton->setFocus();
        const companydb::Result r = direct(kTipos);
        for (const QVariantList& row : r.rows)
            tipos.append({row[0].toString(), row[1].toString()});
        // At least three types, so the row-limit cases and the counter checks see several rows.
        ASSERT_GE(tipos.size(), 3);
    }

    // An export of the entry types: headings in row 1, one type a row.
    ExportacionCeldas exportacion(const QString& sentencia = kTipos)
    {
        // The export's settings. The rows start at 2, under the headings that Preparar writes in
        // row 1.
        ExportacionCeldas e;
        e.Formulario = f;
        e.pbExp = f->pbExp;
        e.lblExport = f->lblExport;
        e.NombrePropuesto = QStringLiteral("Tipos ");
        e.Sentencia = sentencia;
        e.PrimeraFila = 2;
        // Writes the two headings in bold and fits the columns before any record is read.
        e.Preparar = [](CellWorkbook& libro) {
            libro.setText(1, 1, QStringLiteral("Codigo"));
            libro.setText(1, 2, QStringLiteral("Tipo"));
            libro.setBold(1, 1, 1, 2);
            libro.autofit(1, 2);
        };
        // Records the form's state before writing, so each Visto shows the counter as it stood
        // when that record came up.
        e.EscribirFila = [this](CellWorkbook& libro, int fila, const platform::db::Recordset& rs) {
            vistos.push_back({fila, f->lblExport->text(), f->pbExp->value(), f->isEnabled()});
            libro.setText(fila, 1, TextoCampo(rs, QStringLiteral("IdTipoPartida")));
            libro.setText(fila, 2, TextoCampo(rs, QStringLiteral("TipoPartida")));
        };
        return e;
    }

    QStringList xlsxEnCarpeta() const
    {
        return QDir(dir.path()).entryList({QStringLiteral("*.xlsx*")}, QDir::Files);
    }

    // Set in SetUp and owned by the test's form list.
    Exportador* f = nullptr;
    // Code and name of each type, in the order of kTipos.
    QList<std::pair<QString, QString>> tipos;
    // One entry for each time EscribirFila ran, in order.
    std::vector<Visto> vistos;
};

TEST_F(ExportacionCeldasTest, CancelInTheSaveDialogSendsNothingWritesNothingAndSaysNothing)
{
    dialogs.answerSave(std::nullopt);
    mark();
    // Cancelled at the save dialog: no statement, no callback, no file, and the form stays as it
    // was.
    EXPECT_EQ(ExportarCeldas(exportacion()), ResultadoExportacion::Cancelada);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const Shown& s = dialogs.shown()[0];
    EXPECT_EQ(s.kind, Shown::Kind::Save);
    // The proposed name comes from NombrePropuesto.
    EXPECT_EQ(s.defaultText, QStringLiteral("Tipos "));
    EXPECT_EQ(s.filter, QStringLiteral("Excel 2007 Workbook (*.xlsx)"));
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_TRUE(vistos.empty());
    EXPECT_TRUE(xlsxEnCarpeta().isEmpty());
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(f->lblExport->text(), QStringLiteral("x de xxxxx"));
}

// Each record is written with the counter of the records before it shown, the
// form disabled and events still handled; at the end the counter is full, the
// form usable again, the workbook holds every row and "Archivo Generado" is told.
TEST_F(ExportacionCeldasTest, RowsAreWrittenWithTheCounterMovingAndTheWorkbookReadsBack)
{
    const QString typed = dir.filePath(QStringLiteral("tipos"));
    dialogs.answerSave(typed);
    bool eventoAtendido = false;
    // A zero timer runs only when the event loop runs. It turning true before a later row is
    // written shows that events are handled between rows.
    QTimer::singleShot(0, f, [&] { eventoAtendido = true; });
    bool atendidoAlEscribir = false;
    ExportacionCeldas e = exportacion();
    // Keeps the fixture's writer and wraps it, so the rows and vistos are still written as usual.
    const auto escribir = e.EscribirFila;
    e.EscribirFila = [&](CellWorkbook& libro, int fila, const platform::db::Recordset& rs) {
        // Once seen, it stays true.
        atendidoAlEscribir = atendidoAlEscribir || eventoAtendido;
        escribir(libro, fila, rs);
    };
    mark();
    EXPECT_EQ(ExportarCeldas(e), ResultadoExportacion::Generada);
    EXPECT_EQ(sentSinceMark(), QStringList{kTipos});
    EXPECT_TRUE(atendidoAlEscribir) << "the window repaints while rows are written";

    const int n = int(tipos.size());
    ASSERT_EQ(int(vistos.size()), n);
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        // With 3 types the rows are 2, 3 and 4, and the counters read "0 de 3", "1 de 3" and "2 de
        // 3".
        EXPECT_EQ(vistos[size_t(k)].fila, 2 + k);
        EXPECT_EQ(vistos[size_t(k)].etiqueta, QStringLiteral("%1 de %2").arg(k).arg(n));
        EXPECT_EQ(vistos[size_t(k)].barra, k);
        EXPECT_FALSE(vistos[size_t(k)].habilitado);
    }
    EXPECT_EQ(f->pbExp->maximum(), n);
    EXPECT_EQ(f->pbExp->value(), n);
    EXPECT_EQ(f->lblExport->text(), QStringLiteral("%1 de %1").arg(n));
    EXPECT_TRUE(f->isEnabled());
    // The export puts the focus back on the widget that had it before it started.
    EXPECT_EQ(QApplication::focusWidget(), f->boton) << "the focus comes back where it was";

    const std::vector<Shown> m = dialogs.messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, QStringLiteral("Archivo Generado"));
    EXPECT_EQ(m[0].title, QStringLiteral("Info"));
    EXPECT_EQ(m[0].icon, Icon::Information);

    EXPECT_EQ(xlsxEnCarpeta(), QStringList{QStringLiteral("tipos.xlsx")});
    const QJsonObject book = testing_support::readXlsxCells(typed + QStringLiteral(".xlsx"));
    const QJsonArray rows = book[QStringLiteral("rows")].toArray();
    // The heading row plus one row per type.
    ASSERT_EQ(rows.size(), n + 1);
    EXPECT_EQ(cellOf(book, 1, 1)[1].toString(), QStringLiteral("Codigo"));
    // Flag 3 is on for the bold heading and off for the data rows.
    EXPECT_TRUE(cellOf(book, 1, 2)[3].toBool());
    for (int k = 0; k < n; ++k) {
        EXPECT_EQ(cellOf(book, k + 2, 1)[1].toString(), tipos[k].first);
        EXPECT_EQ(cellOf(book, k + 2, 2)[1].toString(), tipos[k].second);
        EXPECT_FALSE(cellOf(book, k + 2, 2)[3].toBool());
    }
}

// An answer that runs past the sheet's last row is refused before anything is
// written; one that ends on it is written whole. The first row is added in 64
// bits, so a first row near the largest int is refused too.
TEST_F(ExportacionCeldasTest, AnAnswerPastTheSheetsLastRowIsRefusedBeforeWriting)
{
    const int n = int(tipos.size());
    struct Case {
        int primeraFila;
        bool cabe;
    };
    // If kMaxRows is 1,048,576 and there are 3 types, the first case writes rows 1,048,574 to
    // 1,048,576 and ends on the last one. The second would need row 1,048,577. INT_MAX - 1 plus
    // the rows would pass an int's range.
    const Case cases[] = {
        {CellWorkbook::kMaxRows - n + 1, true},
        {CellWorkbook::kMaxRows - n + 2, false},
        {INT_MAX - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.primeraFila);
        // Each case counts only its own message and rows.
        dialogs.clear();
        vistos.clear();
        const QString typed = dir.filePath(QStringLiteral("limite%1").arg(c.primeraFila));
        dialogs.answerSave(typed);
        ExportacionCeldas e = exportacion();
        e.PrimeraFila = c.primeraFila;
        const ResultadoExportacion r = ExportarCeldas(e);
        const std::vector<Shown> m = dialogs.messages();
        // One message either way: "Archivo Generado" or the refusal.
        ASSERT_EQ(m.size(), 1u);
        EXPECT_TRUE(f->isEnabled());
        if (c.cabe) {
            EXPECT_EQ(r, ResultadoExportacion::Generada);
            ASSERT_EQ(int(vistos.size()), n);
            EXPECT_EQ(vistos.back().fila, CellWorkbook::kMaxRows);
            EXPECT_TRUE(QFile::exists(typed + QStringLiteral(".xlsx")));
        } else {
            EXPECT_EQ(r, ResultadoExportacion::Rechazada);
            EXPECT_EQ(m[0].title, QStringLiteral("Error"));
            EXPECT_TRUE(m[0].text.contains(QStringLiteral("1,048,576"))) << m[0].text.toStdString();
            EXPECT_TRUE(vistos.empty());
            EXPECT_FALSE(QFile::exists(typed + QStringLiteral(".xlsx")));
            // The first case ran in full, so a refused case leaves that case's "n de n" in place.
            EXPECT_EQ(f->lblExport->text(), QStringLiteral("%1 de %1").arg(n)) << "the last export's counter stays";
        }
    }
}

// An empty answer: refused with its message and no file, or, where the
// caller asks for it, a workbook with the headings only.
TEST_F(ExportacionCeldasTest, EmptyAnswerIsRefusedOrGivesTheHeadingsOnly)
{
    // A type code that no row has, so the answer is empty.
    const QString vacia =
        QStringLiteral("Select IdTipoPartida, TipoPartida From ContaTiposPartidas Where IdTipoPartida = 'ZZZ'");
    for (const bool rechazar : {true, false}) {
        SCOPED_TRACE(rechazar);
        dialogs.clear();
        const QString typed = dir.filePath(rechazar ? QStringLiteral("vacia1") : QStringLiteral("vacia2"));
        dialogs.answerSave(typed);
        ExportacionCeldas e = exportacion(vacia);
        // Chooses between refusing an empty answer and writing the headings only.
        e.RechazarVacio = rechazar;
        const ResultadoExportacion r = ExportarCeldas(e);
        const std::vector<Shown> m = dialogs.messages();
        ASSERT_EQ(m.size(), 1u);
        if (rechazar) {
            EXPECT_EQ(r, ResultadoExportacion::Vacia);
            EXPECT_EQ(m[0].text, QStringLiteral("No hay registros para exportar"));
            EXPECT_EQ(m[0].title, QStringLiteral("Error"));
            EXPECT_FALSE(QFile::exists(typed + QStringLiteral(".xlsx")));
        } else {
            EXPECT_EQ(r, ResultadoExportacion::Generada);
            EXPECT_EQ(m[0].text, QStringLiteral("Archivo Generado"));
            const QJsonObject book = testing_support::readXlsxCells(typed + QStringLiteral(".xlsx"));
            // Only the heading row that Preparar wrote.
            EXPECT_EQ(book[QStringLiteral("rows")].toArray().size(), 1);
            EXPECT_EQ(cellOf(book, 1, 2)[1].toString(), QStringLiteral("Tipo"));
            EXPECT_EQ(f->lblExport->text(), QStringLiteral("0 de 0"));
            EXPECT_EQ(f->pbExp->value(), 0);
            // A maximum above the minimum keeps the bar empty at 0 instead of showing a busy bar,
            // which is what a 0 to 0 range would show.
            EXPECT_GT(f->pbExp->maximum(), f->pbExp->minimum()) << "an empty bar, not a busy one";
        }
        EXPECT_TRUE(vistos.empty());
        EXPECT_TRUE(f->isEnabled());
    }
}

// A failed statement, a record without a column the export reads and a file
// that cannot be written: the reason shown with MsgError, no workbook, no
// "Archivo Generado", the form usable again.
TEST_F(ExportacionCeldasTest, FailuresAreShownAndLeaveNoWorkbook)
{
    struct Case {
        const char* nombre;
        QString sentencia;
        QString carpeta; // where the user saves
        bool columnaFaltante;
        QString enMensaje;
    };
    // A folder that does not exist, so the workbook cannot be saved there.
    const QString noHay = dir.filePath(QStringLiteral("no-existe"));
    // A procedure that does not exist, a field the answer lacks, and a save into the missing
    // folder. Each message must name its cause.
    const Case cases[] = {
        {"statement", QStringLiteral("Exec juvNoExiste @Opcion='01'"), dir.path(), false, QStringLiteral("juvNoExiste")},
        {"column", kTipos, dir.path(), true, QStringLiteral("Inexistente")},
        {"file", kTipos, noHay, false, noHay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        dialogs.clear();
        const QString typed = c.carpeta + QStringLiteral("/falla");
        dialogs.answerSave(typed);
        ExportacionCeldas e = exportacion(c.sentencia);
        // The writer reads a field the answer does not hold.
        if (c.columnaFaltante)
            e.EscribirFila = [](CellWorkbook& libro, int fila, const platform::db::Recordset& rs) {
                libro.setValue(fila, 1, rs.field(QStringLiteral("Inexistente")));
            };
        EXPECT_EQ(ExportarCeldas(e), ResultadoExportacion::Fallida);
        const std::vector<Shown> m = dialogs.messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].title, QStringLiteral("Error"));
        EXPECT_TRUE(m[0].text.contains(c.enMensaje, Qt::CaseInsensitive)) << m[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(typed + QStringLiteral(".xlsx")));
        EXPECT_TRUE(xlsxEnCarpeta().isEmpty()) << xlsxEnCarpeta().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(f->isEnabled());
        EXPECT_FALSE(ended.has_value());
    }
}

// A long answer is kept packed until its rows are written: every record comes
// back in order with its values, Null apart, across the parts it is read in.
TEST_F(ExportacionCeldasTest, ALongAnswerIsWrittenWholeInOrderWithItsValues)
{
    // 2,500 new types, enough to be read in several parts.
    constexpr int n = 2500;
    // Each new type's FechaCrea is its number padded to five digits, so text order is numeric
    // order, and every seventh has a Null IdUsuarioModifica.
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
        "INSERT INTO ContaTiposPartidas (IdTipoPartidaKey, IdTipoPartida, TipoPartida, IdUsuarioCrea, FechaCrea, "
        "IdUsuarioModifica) SELECT 'L' || i, 'L' || i, 'línea ' || i, 'admin', printf('%05d', i), "
        "CASE WHEN i % 7 = 0 THEN NULL ELSE 'u' || i END FROM n;");
    // The padded values start with "0" and sort before "1" ("02500" < "1"), and the same column
    // orders the answer from L1 to L2500.
    const QString largo = QStringLiteral("Select IdTipoPartida, TipoPartida, IdUsuarioModifica "
                                         "From ContaTiposPartidas Where FechaCrea < '1' Order By FechaCrea");
    const QString typed = dir.filePath(QStringLiteral("largo"));
    dialogs.answerSave(typed);
    ExportacionCeldas e = exportacion(largo);
    QStringList ids;
    e.EscribirFila = [&](CellWorkbook& libro, int fila, const platform::db::Recordset& rs) {
        ids.append(TextoCampo(rs, QStringLiteral("IdTipoPartida")));
        EscribirTexto(libro, fila, 1, rs, QStringLiteral("IdTipoPartida"));
        EscribirTexto(libro, fila, 2, rs, QStringLiteral("TipoPartida"));
        EscribirTexto(libro, fila, 3, rs, QStringLiteral("IdUsuarioModifica"));
    };
    ASSERT_EQ(ExportarCeldas(e), ResultadoExportacion::Generada)
        << (dialogs.messages().empty() ? std::string() : dialogs.messages()[0].text.toStdString());
    // Every record reached the writer, in the order of the statement.
    ASSERT_EQ(ids.size(), n);
    for (int k = 0; k < n; ++k)
        ASSERT_EQ(ids[k], QStringLiteral("L%1").arg(k + 1)) << "record " << k;
    // Both counts are grouped by thousands.
    EXPECT_EQ(f->lblExport->text(), QStringLiteral("2,500 de 2,500"));

    const QJsonObject book = testing_support::readXlsxCells(typed + QStringLiteral(".xlsx"));
    ASSERT_EQ(book[QStringLiteral("rows")].toArray().size(), n + 1);
    // Samples the ends, a multiple of 7 (Null), and records on either side of 1,024 and at 2,048.
    // The book row is the record's number plus one, after the headings.
    for (const int i : {1, 7, 1024, 1025, 2048, 2499, 2500}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cellOf(book, i + 1, 1)[1].toString(), QStringLiteral("L%1").arg(i));
        EXPECT_EQ(cellOf(book, i + 1, 2)[1].toString(), QStringLiteral("línea %1").arg(i));
        // A Null is either not written at all or written with no value, and both count as an empty
        // cell.
        if (i % 7 == 0)
            EXPECT_TRUE(cellOf(book, i + 1, 3).isEmpty() || cellOf(book, i + 1, 3)[1].isNull())
                << "Null leaves the cell empty";
        else
            EXPECT_EQ(cellOf(book, i + 1, 3)[1].toString(), QStringLiteral("u%1").arg(i));
    }
}

// "Cancelar" in the export's dialog: the rows stop, no workbook, no message,
// the form usable again.
TEST_F(ExportacionCeldasTest, CancelWhileWritingStopsAndLeavesNoWorkbook)
{
    const QString typed = dir.filePath(QStringLiteral("tipos"));
    dialogs.answerSave(typed);
    ExportacionCeldas e = exportacion();
    const auto escribir = e.EscribirFila;
    int escritas = 0;
    e.EscribirFila = [&](CellWorkbook& libro, int fila, const platform::db::Recordset& rs) {
        escribir(libro, fila, rs);
        // After the second row, cancels any progress dialog that is open, as clicking "Cancelar"
        // would.
        if (++escritas == 2)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QProgressDialog*>(w))
                    d->cancel();
    };
    EXPECT_EQ(ExportarCeldas(e), ResultadoExportacion::Cancelada);
    // No third row is written after the cancel.
    EXPECT_EQ(escritas, 2) << "no record after the cancel";
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(xlsxEnCarpeta().isEmpty());
    EXPECT_TRUE(f->isEnabled());
}

// Counts are qint64, so totals past an int's range are grouped too.
TEST(TextoAvance, GroupsThousandsOnBothCounts)
{
    struct Case {
        qint64 hechos, total;
        const char* texto;
    };
    const Case cases[] = {
        {0, 0, "0 de 0"},
        {1, 5, "1 de 5"},
        {999, 1000, "999 de 1,000"},
        {32768, 1048575, "32,768 de 1,048,575"},
        {3000000000LL, 3000000000LL, "3,000,000,000 de 3,000,000,000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextoAvance(c.hechos, c.total), QString::fromLatin1(c.texto));
}
