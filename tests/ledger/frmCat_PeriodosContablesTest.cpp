// Fiscal periods: choosing a period, opening and closing its months, the month
// log, and creating periods.
#include "CatalogosFixture.h"

#include "ledger/frmCat_PeriodosContables.h"
#include "ledger/frmCat_PeriodosData.h"
#include "ledger/frmCat_PeriodosLog.h"
#include "support/Typing.h"

#include <QTest>

using namespace platform::ui;

namespace {

// Collects the text of column col for every row from 1 on, skipping header row 0; a grid holding
// only its header gives an empty list.
QStringList gridColumn(const Grid* g, int col)
{
    QStringList out;
    for (int r = 1; r < g->rows(); ++r)
        out << g->textMatrix(r, col);
    return out;
}

class Periodos : public CatalogosTest {
protected:
    // Marks after Show, so a caller's sentSinceMark() leaves out the statements the form sent
    // while loading.
    frmCat_PeriodosContables& open()
    {
        frmCat_PeriodosContables& f = form<frmCat_PeriodosContables>();
        f.Show();
        mark();
        return f;
    }
    // Chooses the period of that list row as the user does.
    static void choose(frmCat_PeriodosContables& f, int row) { f.IdPeriodo->setRow(row); }
};

TEST_F(Periodos, ChoosingAPeriodShowsItsMonths)
{
    frmCat_PeriodosContables& f = form<frmCat_PeriodosContables>();
    // No mark has been taken in this test yet, so the only statement counted is the period list
    // query sent when form<> loaded the form.
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvGetContaPeriodos @Opcion='01'")});
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Periodos Contables"));
    ASSERT_EQ(f.IdPeriodo->rowCount(), 2);
    EXPECT_EQ(f.IdPeriodo->text(0, 0), QStringLiteral("Ejercicio Fiscal %1").arg(thisYear() - 1));
    EXPECT_EQ(f.IdPeriodo->row(), -1) << "no period chosen";
    EXPECT_EQ(f.vsData->rows(), 1);
    const QStringList headers = {QStringLiteral("Id"),     QStringLiteral("Mes"),
                                 QStringLiteral("Año"),    QStringLiteral("Estado"),
                                 QStringLiteral("Modificada Por"), QStringLiteral("Fecha Modificacion")};
    // Headers sit in columns 1 to 6, read from the headers list at c - 1, e.g. column 4 is
    // "Estado"; column 0 is hidden.
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(f.vsData->textMatrix(0, c), headers[c - 1]);
    EXPECT_TRUE(f.vsData->isColumnHidden(0)) << "column 1 holds the month row's key";

    mark();
    // Row 0 is the first period, whose Tag becomes its Id "1"; that Id goes out as @IdPeriodo and
    // loads twelve months, so the grid has 13 rows with the header.
    choose(f, 0);
    EXPECT_EQ(f.IdPeriodo->Tag, QStringLiteral("1"));
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvGetContaPeriodos @Opcion='02', @IdPeriodo=1")});
    EXPECT_EQ(f.vsData->rows(), 13);
    EXPECT_EQ(f.vsData->textMatrix(1, 1), QStringLiteral("1"));
    EXPECT_EQ(f.vsData->textMatrix(1, 2), QStringLiteral("Enero"));
    EXPECT_EQ(f.vsData->textMatrix(1, 3), QString::number(thisYear() - 1));
    EXPECT_EQ(gridColumn(f.vsData, 4), QStringList(12, QStringLiteral("Cerrado")));
    EXPECT_EQ(f.vsData->textMatrix(1, 5), QStringLiteral("contador"));
    // The expected modification date uses a no-break space (U+00A0) inside "P. M.", so a plain
    // space fails the comparison.
    EXPECT_EQ(f.vsData->textMatrix(1, 6), QStringLiteral("05-feb-%1 05:30:00 P.\u00A0M.").arg(thisYear() - 1));

    choose(f, 1);
    EXPECT_EQ(gridColumn(f.vsData, 4), QStringList(12, QStringLiteral("Abierto")));
    EXPECT_EQ(f.vsData->textMatrix(12, 2), QStringLiteral("Diciembre"));
    EXPECT_EQ(f.vsData->textMatrix(12, 5), QString()) << "Null shows as empty text";
}

TEST_F(Periodos, ClosingAndOpeningAMonthSendsNoQuestionAndShowsTheNewState)
{
    frmCat_PeriodosContables& f = open();
    choose(f, 1);
    // The month's Id from column 1 is what the close and open statements send as @IdTabla, and
    // what later becomes the log form's Tag.
    const QString id = f.vsData->textMatrix(3, 1);
    f.vsData->setRow(3);
    mark();
    f.Toolbar1->click(QStringLiteral("C"));
    // A close sends the set statement and then reloads the same period's months (@IdPeriodo=2), so
    // the grid shows the server's new state and user.
    EXPECT_EQ(sentSinceMark(),
              (QStringList{QStringLiteral("Exec juvSetContaPeriodos @Opcion='02', @IdTabla=%1,@IdUsuario='admin', "
                                          "@Accion='C'")
                               .arg(id),
                           QStringLiteral("Exec juvGetContaPeriodos @Opcion='02', @IdPeriodo=2")}));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(f.vsData->textMatrix(3, 4), QStringLiteral("Cerrado"));
    EXPECT_EQ(f.vsData->textMatrix(3, 5), QStringLiteral("admin"));
    EXPECT_EQ(f.vsData->textMatrix(2, 4), QStringLiteral("Abierto"));
    // The current row survives the reload, so the following C, A and H clicks all act on the same
    // month.
    EXPECT_EQ(f.vsData->row(), 3) << "the same month stays current";

    // Closing it again: the server's refusal is shown.
    f.Toolbar1->click(QStringLiteral("C"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Marzo de %1 ya está cerrado.").arg(thisYear())});

    // The user name in the statement is read from IdUsuario when the button is clicked, so
    // changing it here changes the next statement and the log's second entry.
    IdUsuario = QStringLiteral("contador");
    mark();
    f.Toolbar1->click(QStringLiteral("A"));
    EXPECT_EQ(sentSinceMark().value(0),
              QStringLiteral("Exec juvSetContaPeriodos @Opcion='02', @IdTabla=%1,@IdUsuario='contador', @Accion='A'")
                  .arg(id));
    EXPECT_EQ(f.vsData->textMatrix(3, 4), QStringLiteral("Abierto"));

    // The log of that month: both changes, in order.
    f.Toolbar1->click(QStringLiteral("H"));
    ASSERT_TRUE(isLoaded<frmCat_PeriodosLog>());
    frmCat_PeriodosLog& log = form<frmCat_PeriodosLog>();
    EXPECT_FALSE(f.isEnabled());
    EXPECT_EQ(log.windowTitle(), QStringLiteral("Historico de Cierre y Apertura de Periodo"));
    EXPECT_EQ(log.Periodo->text(), QStringLiteral("Marzo - %1").arg(thisYear()));
    EXPECT_EQ(log.Tag, id);
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaPeriodos @Opcion='03', @IdPeriodo=%1").arg(id)), 1);
    EXPECT_EQ(gridColumn(log.vsData, 2), (QStringList{"Cerrado", "Abierto"}));
    EXPECT_EQ(gridColumn(log.vsData, 3), (QStringList{"admin", "contador"}));
    EXPECT_TRUE(log.vsData->textMatrix(1, 1).contains(QString::number(thisYear())));
    EXPECT_EQ(log.vsData->textMatrix(0, 2), QStringLiteral("Acción"));
    log.close();
    // close() only schedules deletion; flushing the DeferredDelete events lets isLoaded see the
    // log gone and the period form enabled again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<frmCat_PeriodosLog>());
    EXPECT_TRUE(f.isEnabled());
}

// With no period chosen the list row is -1, so A, C and H send nothing, show nothing and open no
// log, while S still unloads the form.
TEST_F(Periodos, WithoutAChosenPeriodTheMonthActionsDoNothing)
{
    frmCat_PeriodosContables& f = open();
    for (const char* key : {"A", "C", "H"})
        f.Toolbar1->click(QString::fromLatin1(key));
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(isLoaded<frmCat_PeriodosLog>());
    f.Toolbar1->click(QStringLiteral("S"));
    EXPECT_FALSE(isLoaded<frmCat_PeriodosContables>());
}

struct NewPeriod {
    // Months run 1 to 12 and are chosen in the lists at row month - 1; year offsets are added to a
    // base ten years ahead.
    int firstMonth, firstYearOffset, lastMonth, lastYearOffset; // months 0 = not chosen
    const char* firstYear; // typed text; null: the year of the offset
    const char* description;
    // Only the first character is tested, so an empty message means the period must be accepted.
    const char* message; // "" = accepted
    const char* lastYear = nullptr; // typed text; null: the year of the offset
};

void PrintTo(const NewPeriod& c, std::ostream* os) { *os << c.description << " -> " << c.message; }

class PeriodosNuevos : public Periodos, public ::testing::WithParamInterface<NewPeriod> {};

// Periods far ahead, so they never meet the demo's.
TEST_P(PeriodosNuevos, TheNewPeriodFormChecksInItsOrder)
{
    const NewPeriod& c = GetParam();
    frmCat_PeriodosContables& f = open();
    f.Toolbar1->click(QStringLiteral("N"));
    ASSERT_TRUE(isLoaded<frmCat_PeriodosData>());
    frmCat_PeriodosData& data = form<frmCat_PeriodosData>();
    EXPECT_FALSE(f.isEnabled());
    EXPECT_EQ(data.windowTitle(), QStringLiteral("Nuevo Periodo Contable"));
    ASSERT_EQ(data.MesInicia->rowCount(), 12);
    EXPECT_EQ(data.MesInicia->text(8, 0), QStringLiteral("Septiembre"));
    const int base = thisYear() + 10;
    if (c.firstMonth > 0)
        data.MesInicia->setRow(c.firstMonth - 1);
    if (c.lastMonth > 0)
        data.MesFinaliza->setRow(c.lastMonth - 1);
    // A typed year text, when given, replaces the offset year; the refused short and zero years
    // use this.
    data.AnoInicia->setText(c.firstYear ? QString::fromLatin1(c.firstYear) : QString::number(base + c.firstYearOffset));
    data.AnoFinaliza->setText(c.lastYear ? QString::fromLatin1(c.lastYear) : QString::number(base + c.lastYearOffset));
    data.Descripcion->setText(QString::fromUtf8(c.description));
    mark();
    data.btActualizar->click();
    // A refused case must show exactly that one message, send nothing, and keep the form open with
    // the typed description.
    if (*c.message) {
        EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(sentSinceMark().isEmpty());
        EXPECT_TRUE(isLoaded<frmCat_PeriodosData>());
        EXPECT_EQ(data.Descripcion->text(), QString::fromUtf8(c.description));
        return;
    }
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // Single quotes in the description are doubled in the statement, e.g. "Un mes d'prueba" is
    // sent as 'Un mes d''prueba'.
    EXPECT_EQ(sentSinceMark().value(0),
              QStringLiteral("Exec juvSetContaPeriodos @Opcion = '01',@Descripcion='%1',@MesInicia=%2,@MesFinaliza=%3,"
                             "@AnoInicia=%4,@AnoFinaliza=%5,@IdUsuario='admin'")
                  .arg(QString::fromUtf8(c.description).replace(QLatin1String("'"), QLatin1String("''")))
                  .arg(c.firstMonth)
                  .arg(c.lastMonth)
                  .arg(base + c.firstYearOffset)
                  .arg(base + c.lastYearOffset));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<frmCat_PeriodosData>());
    EXPECT_TRUE(f.isEnabled());
    // The list has the new period, and the grid shows its months.
    ASSERT_EQ(f.IdPeriodo->rowCount(), 3);
    EXPECT_EQ(f.IdPeriodo->currentText(), QString::fromUtf8(c.description));
    // Month count is 12 × (year difference) + lastMonth - firstMonth + 1: March to February of the
    // next year gives 12 + 2 - 3 + 1 = 12, and May to May gives 1; the grid has one more row for
    // its header.
    const int months = 12 * (c.lastYearOffset - c.firstYearOffset) + c.lastMonth - c.firstMonth + 1;
    EXPECT_EQ(f.vsData->rows(), months + 1);
    EXPECT_EQ(f.vsData->textMatrix(1, 3), QString::number(base + c.firstYearOffset));
    EXPECT_EQ(f.vsData->textMatrix(months, 3), QString::number(base + c.lastYearOffset));
}

// Refusals by span: March to March of the next year is 13 months, January to January two years on
// is 25, and December to January two years on is 14. "203" and "0000" fail as years, a start year
// after the end year fails, June to May of the same year fails, and the three-letter "Cor" fails
// as a description.
INSTANTIATE_TEST_SUITE_P(
    Table, PeriodosNuevos,
    ::testing::Values(
        NewPeriod{3, 0, 2, 1, nullptr, "Fiscal marzo-febrero", ""},          // twelve months
        NewPeriod{5, 0, 5, 0, nullptr, "Un mes d'prueba", ""},               // one month
        NewPeriod{3, 0, 3, 1, nullptr, "Trece meses", "El periodo contable debe ser de 1 a 12 meses maximo"},
        NewPeriod{1, 0, 1, 2, nullptr, "Dos años", "El periodo contable debe ser de 1 a 12 meses maximo"},
        NewPeriod{12, 0, 1, 2, nullptr, "Dos años", "El periodo contable debe ser de 1 a 12 meses maximo"},
        NewPeriod{0, 0, 5, 0, nullptr, "Sin inicio", "Debe seleccionar un mes inicial"},
        NewPeriod{1, 0, 0, 0, nullptr, "Sin final", "Debe seleccionar un mes final"},
        NewPeriod{1, 0, 5, 0, "203", "Año corto", "Debe ingresar un año inicial"},
        NewPeriod{1, 0, 5, 0, "0000", "Año cero", "Debe ingresar un año inicial"},
        NewPeriod{1, 0, 5, 0, nullptr, "Año final corto", "Debe ingresar un año final", "203"},
        NewPeriod{1, 0, 5, 0, nullptr, "Año final cero", "Debe ingresar un año final", "0000"},
        NewPeriod{1, 1, 5, 0, nullptr, "Al revés", "El año final debe ser mayor o igual al inicial"},
        NewPeriod{6, 0, 5, 0, nullptr, "Meses al revés", "El mes final debe ser mayor o igual al mes inicial"},
        NewPeriod{1, 0, 5, 0, nullptr, "Cor", "La descripcion es obligatoria"}));

// July of this year to June of next year overlaps an existing fiscal period, so the server refuses
// it; the message is shown while the data form stays open and the list and grid keep their
// contents.
TEST_F(Periodos, TheServersRefusalKeepsTheNewPeriodFormOpen)
{
    frmCat_PeriodosContables& f = open();
    choose(f, 1);
    f.Toolbar1_ButtonClick(QStringLiteral("N"));
    frmCat_PeriodosData& data = form<frmCat_PeriodosData>();
    // Rows 6 and 5 are July and June, since row = month - 1.
    data.MesInicia->setRow(6);
    data.MesFinaliza->setRow(5);
    // Typed as the user types: digits only, four at most.
    data.AnoInicia->setFocus();
    // Typing "2a0-2", the last digit of this year and "9" drops the letter and the minus and stops
    // the fifth digit, leaving "202" and that last digit.
    testing_support::type(data.AnoInicia, QStringLiteral("2a0-2") + QString::number(thisYear()).right(1) + QStringLiteral("9"));
    EXPECT_EQ(data.AnoInicia->text(), QStringLiteral("202") + QString::number(thisYear()).right(1));
    data.AnoInicia->setText(QString::number(thisYear()));
    data.AnoFinaliza->setText(QString::number(thisYear() + 1));
    data.Descripcion->setText(QStringLiteral("Traslapado"));
    // Calls the click handlers directly, which runs the same checks and send as
    // btActualizar->click().
    data.btActualizar_Click();
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts()[0].startsWith(QStringLiteral("El período se traslapa con el período 'Ejercicio Fiscal")))
        << messageTexts()[0].toStdString();
    EXPECT_TRUE(isLoaded<frmCat_PeriodosData>());
    EXPECT_EQ(f.IdPeriodo->rowCount(), 2);
    EXPECT_EQ(f.vsData->rows(), 13) << "the months shown stay";
    // Going back closes the data form and enables the period form again.
    data.btRegresar_Click();
    EXPECT_TRUE(f.isEnabled());
}

} // namespace
