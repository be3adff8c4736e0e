// The journal forms one behaviour at a time: the list's commands, the entry
// form's keys and header saves, the line dialog's checks, amounts and
// drop-downs, and what the database refuses as the forms show it.
#include "PartidasFixture.h"

#include "support/Typing.h"

#include "companydb/Values.h"
#include "platform/ui/AmountInput.h"

#include <QDate>

#include <functional>

using namespace platform::ui;

namespace {

// The refusal the permission check for menu ZO01 shows, compared whole against the message texts,
// so any change to its wording must be made here as well.
const QString kPostingRight =
    QStringLiteral("NO POSEE ACCESO A ESTA OPCION [ZO01], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA");

// ---- The list -----------------------------------------------------------------------------

TEST_F(PartidasTest, AUserWithoutThePostingRightSendsNoPosting)
{
    // Set before the list opens, so that every right check below runs as "contador", whom this
    // test expects to lack the ZO01 right; other tests run as the fixture's default user.
    IdUsuario = QStringLiteral("contador");
    frmMov_PartidasCon& list = openList();
    list.vsData->setRow(rowOf(list, 8));
    mark();
    // "A" posts the selected row; for this user it must stop at the right check and show the
    // refusal, without a posting statement.
    list.Toolbar1->click(QStringLiteral("A"));
    EXPECT_EQ(messageTexts(), QStringList{kPostingRight});

    frmMov_PartidasData& data = openEntry(list, 8);
    data.Form_Activate();
    // Drops the list's refusal so that the check below sees only what the entry form's button
    // shows, one message and not two.
    dialogs.clear();
    QTest::mouseClick(data.btActualizar, Qt::LeftButton);
    EXPECT_EQ(messageTexts(), QStringList{kPostingRight});
    EXPECT_TRUE(isLoaded<frmMov_PartidasData>());
    // sent() matches statements by substring; '07' is the posting option, as the refusal test
    // spells out in full, so zero proves that neither path posted.
    EXPECT_EQ(sent(QStringLiteral("@Opcion = '07'")), 0);
    EXPECT_TRUE(printed().isEmpty());
}

TEST_F(PartidasTest, APostingRefusedByTheDatabaseIsShownAndChangesNothing)
{
    // Entry 7 one cent off balance, posted from the list and from its form:
    // one posting sent, its refusal the only message, nothing printed, the
    // entry still pending.
    sql("UPDATE ContaDiarioLineas SET Debe = Debe + 100 WHERE IdDiario = 7 AND Debe > 0");
    // The +100 above is one cent, since the amounts are kept in ten-thousandths: entry 7's debits
    // go from 412.30 to 412.31 against credits of 412.30, the figures the expected refusal reads
    // back.
    frmMov_PartidasCon& list = openList();
    // Shared by both paths below. An ASSERT inside a lambda only returns from the lambda, so a
    // missing message skips the rest of this check but lets the other path still run.
    const auto expectRefusal = [&] {
        ASSERT_EQ(dialogs.messages().size(), 1u);
        const Shown shown = dialogs.messages()[0];
        EXPECT_EQ(shown.text, QStringLiteral("La partida 7 no cuadra: el debe suma 412.31 y el haber 412.30."));
        EXPECT_EQ(shown.title, QStringLiteral("Error"));
        EXPECT_EQ(shown.icon, Icon::Information);
        // Exactly one posting of entry 7 by admin since the mark: the refusal must not make the
        // form send it again.
        EXPECT_EQ(sentSinceMark().filter(QStringLiteral("Exec juvSetContaDiario @Opcion = '07', @IdDiario=7,"
                                                        "@IdUsuario='admin'"))
                      .size(),
                  1);
        EXPECT_TRUE(printed().isEmpty());
        // Column 6 is the entry's state; a refused posting leaves "Pendiente" where a posted one
        // shows "Contabilizada".
        EXPECT_EQ(list.vsData->textMatrix(rowOf(list, 7), 6), QStringLiteral("Pendiente"));
    };

    {
        SCOPED_TRACE("from the list");
        list.vsData->setRow(rowOf(list, 7));
        mark();
        list.Toolbar1->click(QStringLiteral("A"));
        expectRefusal();
        // Option '01' is the list read; the refusal must not trigger a reload.
        EXPECT_TRUE(sentSinceMark().filter(QStringLiteral("juvGetContaDiario @Opcion='01'")).isEmpty())
            << "the list is not reloaded";
    }
    {
        SCOPED_TRACE("from the entry form");
        dialogs.clear();
        frmMov_PartidasData& data = openEntry(list, 7);
        data.Form_Activate();
        // A snapshot of columns 1 to 12 of every row, header and totals included, so any repaint
        // after the refusal that changes a cell shows up in the comparison.
        const auto cells = [&data] {
            QList<QStringList> out;
            for (int r = 0; r < data.vsData->rows(); ++r) {
                QStringList row;
                for (int c = 1; c <= 12; ++c)
                    row << data.vsData->textMatrix(r, c);
                out << row;
            }
            return out;
        };
        const QList<QStringList> before = cells();
        // Five rows for entry 7: the header, its two lines, the blank row and the totals, by the
        // count the posted entry's test gives for three lines.
        ASSERT_EQ(before.size(), 5);
        mark();
        QTest::mouseClick(data.btActualizar, Qt::LeftButton);
        expectRefusal();
        ASSERT_TRUE(isLoaded<frmMov_PartidasData>());
        // The list stays disabled while the entry form is open; a refusal must not hand control
        // back to it.
        EXPECT_FALSE(list.isEnabled()) << "the entry form is still the one in use";
        EXPECT_EQ(cells(), before);
        // Option '03' is the entry's detail read; the refusal must not reload the lines.
        EXPECT_TRUE(sentSinceMark().filter(QStringLiteral("juvGetContaDiario @Opcion='03'")).isEmpty());
    }
}

// Posting from the list prints the entry, and printing it again must build a second report object
// rather than reuse the first.
TEST_F(PartidasTest, PostingFromTheListPrintsEachTimeInANewPreview)
{
    frmMov_PartidasCon& list = openList();
    list.vsData->setRow(rowOf(list, 7));
    list.Toolbar1->click(QStringLiteral("A"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(list.vsData->textMatrix(rowOf(list, 7), 6), QStringLiteral("Contabilizada"));
    list.ImprimirPartida(7);
    // printed() lists the loaded reports oldest first, so [1] is the one ImprimirPartida just
    // built.
    ASSERT_EQ(printed().size(), 2);
    EXPECT_NE(printed()[0], printed()[1]);
    // Posting numbers the entry within its type and year, so the first posted AJU entry carries
    // number 1.
    EXPECT_EQ(printed()[1]->pages().texts(QStringLiteral("Numero")), QStringList{"1"}) << "the first AJU of the year";
}

TEST_F(PartidasTest, DeletingAsksFirstAndAPostedEntryStays)
{
    frmMov_PartidasCon& list = openList();
    list.vsData->setRow(rowOf(list, 7));
    mark();
    // The queued answer goes to the question the delete asks; with No, nothing may reach the
    // database, as the empty log below requires.
    dialogs.answer(Answer::No);
    list.Toolbar1->click(QStringLiteral("E"));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Desea eliminar la partida seleccionada"));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Eliminar?"));
    EXPECT_EQ(dialogs.messages()[0].icon, Icon::Question);
    EXPECT_EQ(dialogs.messages()[0].buttons, Buttons::YesNo);
    EXPECT_TRUE(sentSinceMark().isEmpty());

    dialogs.answer(Answer::Yes);
    list.Toolbar1->click(QStringLiteral("E"));
    // Option '06' deletes; after it the row is gone from the list without a reload being checked
    // for.
    EXPECT_EQ(sent(QStringLiteral("Exec juvSetContaDiario @Opcion='06',@IdDiario=7")), 1);
    EXPECT_EQ(rowOf(list, 7), 0);

    dialogs.clear();
    // Entry 3 is posted: the question is still asked and answered Yes, and only then is the
    // refusal shown, hence value(1) below.
    list.vsData->setRow(rowOf(list, 3));
    dialogs.answer(Answer::Yes);
    list.Toolbar1->click(QStringLiteral("E"));
    // value() gives an empty string when there are fewer messages, so a missing refusal fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(messageTexts().value(1), QStringLiteral("La partida 3 está contabilizada; no se puede eliminar."));
    EXPECT_GT(rowOf(list, 3), 0);
    // linesOf asks the database directly, so the entry's three lines are proven still stored, not
    // merely still shown.
    EXPECT_EQ(linesOf(3), 3);
}

TEST_F(PartidasTest, WithoutEntriesTheCommandsDoNothingButTheRightCheck)
{
    // A new administrator with no entries of their own, so the list holds only its header row.
    sql("INSERT INTO Usuarios (IdUsuarioKey, IdUsuario, Nombre, NombreKey, Administrador)"
        " VALUES ('nuevo', 'nuevo', 'Usuario Nuevo', 'usuario nuevo', 1)");
    IdUsuario = QStringLiteral("nuevo");
    frmMov_PartidasCon& list = openList();
    EXPECT_EQ(list.vsData->rows(), 1);
    mark();
    // With no entry selected, "M" and "E" must do nothing at all, and only the right check leaves
    // for the database, as the log below requires.
    for (const char* key : {"M", "E", "A"})
        list.Toolbar1->click(QString::fromLatin1(key));
    EXPECT_FALSE(isLoaded<frmMov_PartidasData>());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(sentSinceMark(), QStringList{"Exec juvPermisos @USUARIO='nuevo', @IDMENU='ZO01', @Especial=''"});
}

TEST_F(PartidasTest, AFailedStatementIsShownAndTheFormsStayAsTheyWere)
{
    frmMov_PartidasCon& list = openList();
    frmMov_PartidasData& data = openEntry(list, 7);
    data.Form_Activate();
    const int rows = list.vsData->rows();
    const int lines = data.vsData->rows();
    // A path inside a folder that does not exist, so every statement sent after the connection
    // string switches fails with the same message.
    const QString missing = dir.filePath(QStringLiteral("ya-no-existe/empresa.sqlite"));
    CadenaConexion = ArmarCadenaConexion(missing);
    const QString failure = QStringLiteral("No se encuentra el archivo de la empresa \"%1\".").arg(missing);
    // Each failed statement is shown once, as an error.
    const auto shownFailures = [&](int count) {
        QStringList failures;
        // Only messages with a lone Ok button are counted as failures, so the questions asked at
        // the close are left out of the tally.
        for (const Shown& m : dialogs.messages())
            if (m.buttons == Buttons::Ok) {
                failures << m.text;
                EXPECT_EQ(m.title, QStringLiteral("Error"));
                EXPECT_EQ(m.icon, Icon::Information);
            }
        // QStringList(count, failure) is count copies of the same text: each failed statement must
        // be shown once, no more.
        EXPECT_EQ(failures, QStringList(count, failure)) << messageTexts().join(QLatin1Char('|')).toStdString();
    };
    data.GetDiarioDet();
    shownFailures(1);
    EXPECT_EQ(data.vsData->rows(), lines);
    QTest::mouseClick(data.btActualizar, Qt::LeftButton);
    shownFailures(2); // the right check fails; nothing more is sent
    EXPECT_TRUE(isLoaded<frmMov_PartidasData>());
    EXPECT_EQ(data.vsData->rows(), lines);
    // Closing saves the header: it failed, and the entry stays open with what
    // it holds unless the user chooses to leave it unsaved.
    dialogs.answer(Answer::Ok);
    dialogs.answer(Answer::No);
    // With the answers queued above, the close fails its header save, the user declines to leave
    // unsaved, and the form stays loaded.
    data.btRegresar_Click();
    shownFailures(3);
    EXPECT_TRUE(isLoaded<frmMov_PartidasData>());
    dialogs.answer(Answer::Ok);
    dialogs.answer(Answer::Yes);
    // Now the user agrees to leave unsaved: the header save fails again, the form closes, and the
    // list's reload fails too.
    data.btRegresar_Click();
    shownFailures(5); // the header again, then the list's reload
    EXPECT_FALSE(isLoaded<frmMov_PartidasData>());
    // The posting from the list fails at its first statement; the row count and the empty print
    // list show that nothing moved.
    list.Toolbar1->click(QStringLiteral("A"));
    shownFailures(6);
    EXPECT_EQ(list.vsData->rows(), rows);
    // ended stays empty: no failure here ends the run.
    EXPECT_FALSE(ended.has_value());
    EXPECT_TRUE(printed().isEmpty());
}

// ---- The entry form -------------------------------------------------------------------------

// The list shows a September date in three letters like every other month,
// and "M" reads it back into the entry's date field.
TEST_F(PartidasTest, SeptemberShowsInThreeLettersAndReadsBack)
{
    // A September date, the month whose three-letter name the list must show like any other.
    sql("UPDATE ContaDiario SET Fecha = '2026-09-29' WHERE IdDiario = 7");
    frmMov_PartidasCon& list = openList();
    EXPECT_EQ(list.vsData->textMatrix(rowOf(list, 7), 4), QStringLiteral("29-sep-2026"));
    frmMov_PartidasData& data = openEntry(list, 7);
    // The list's "29-sep-2026" comes back into the date field as "29-09-2026", proving the month
    // name is read back to its number.
    EXPECT_EQ(data.Fecha->maskedText(), QStringLiteral("29-09-2026"));
}


TEST_F(PartidasTest, InsertNeedsATypeAndADateAndSavesTheHeaderOnce)
{
    frmMov_PartidasCon& list = openList();
    list.Toolbar1->click(QStringLiteral("N"));
    frmMov_PartidasData& data = form<frmMov_PartidasData>();
    mark();
    // No type chosen yet: Insert refuses before checking anything else and sends nothing.
    QTest::keyClick(data.Detalle, Qt::Key_Insert);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Debe seleccionar un tipo de partida"));
    EXPECT_EQ(dialogs.messages()[0].icon, Icon::None);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Orvanta Conta"));

    choose(data.IdTipoPartida, QStringLiteral("AJU"));
    // The 31st of February of the current year must be refused as a date, not rolled over into
    // March.
    data.Fecha->setMaskedText(QStringLiteral("31-02-%1").arg(thisYear()));
    QTest::keyClick(data.vsData, Qt::Key_Insert);
    EXPECT_EQ(messageTexts().value(1), QStringLiteral("Fecha Invalida"));
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_FALSE(isLoaded<frmMov_PartidasDet>());

    data.Fecha->setMaskedText(QStringLiteral("28-02-%1").arg(thisYear()));
    // A valid date opens the line dialog; only then is the header saved.
    QTest::keyClick(data.vsData, Qt::Key_Insert);
    ASSERT_TRUE(isLoaded<frmMov_PartidasDet>());
    form<frmMov_PartidasDet>().btRegresar_Click();
    EXPECT_TRUE(data.isEnabled());
    // Insert from another field of the same form opens the dialog again, but the header already
    // saved must not be inserted twice.
    QTest::keyClick(data.IdDiario, Qt::Key_Insert);
    form<frmMov_PartidasDet>().btRegresar_Click();
    // Option '01' inserts the header with number 11 and the date written year first; the second
    // Insert sends '02' for the same number, each exactly once.
    EXPECT_EQ(sent(QStringLiteral("Exec juvSetContaDiario @Opcion = '01',@IdDiario = 11,@Fecha = '%1-02-28'")
                       .arg(thisYear())),
              1);
    EXPECT_EQ(sent(QStringLiteral("Exec juvSetContaDiario @Opcion = '02',@IdDiario = 11")), 1);
    // The two messages are the missing type and the invalid date; the valid steps add none.
    EXPECT_EQ(messageTexts().size(), 2);
}

TEST_F(PartidasTest, ClosingANewEntryAtOnceSavesItsDraftQuietlyWithTheReservedNumber)
{
    frmMov_PartidasCon& list = openList();
    list.Toolbar1->click(QStringLiteral("N"));
    mark();
    // Closing a new entry that was never touched must still save it, silently, under the number it
    // took.
    form<frmMov_PartidasData>().close();
    EXPECT_EQ(sentSinceMark().filter(QStringLiteral("juvSetContaDiario")),
              QStringList{QStringLiteral("Exec juvSetContaDiario @Opcion = '01',@IdDiario = 11,@Fecha = '',"
                                         "@IdUsuario = 'admin',@Detalle = '',@IdTipoPartida = ''")})
        << "an untouched date is no date";
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(isLoaded<frmMov_PartidasData>());
    EXPECT_TRUE(list.isEnabled());
    // The draft row has an empty date (column 4) and is pending (column 6).
    ASSERT_GT(rowOf(list, 11), 0) << "the draft keeps the number it reserved";
    EXPECT_EQ(list.vsData->textMatrix(rowOf(list, 11), 4), QString());
    EXPECT_EQ(list.vsData->textMatrix(rowOf(list, 11), 6), QStringLiteral("Pendiente"));

    // The same with "Salir"; the draft then opens and is completed.
    list.Toolbar1->click(QStringLiteral("N"));
    frmMov_PartidasData& data = form<frmMov_PartidasData>();
    // The next new entry gets 12: the draft keeps 11, and a number once reserved is not handed out
    // again.
    EXPECT_EQ(data.IdDiario->text(), QStringLiteral("12")) << "the number taken stays taken";
    data.btRegresar_Click();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_GT(rowOf(list, 12), 0);
    // Reopening draft 11 and giving it a date and a type: closing saves these, and the list shows
    // the type's name in column 3.
    frmMov_PartidasData& again = openEntry(list, 11);
    again.Fecha->setMaskedText(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    again.MostrarTipo(QStringLiteral("DIA"), QStringLiteral("Diario"));
    again.btRegresar_Click();
    EXPECT_EQ(list.vsData->textMatrix(rowOf(list, 11), 3), QStringLiteral("Diario"));
    EXPECT_FALSE(list.vsData->textMatrix(rowOf(list, 11), 4).isEmpty());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(PartidasTest, ANewEntryThatGetsNoNumberIsNotOpened)
{
    frmMov_PartidasCon& list = openList();
    QApplication::setActiveWindow(&list);
    const QString missing = dir.filePath(QStringLiteral("ya-no-existe/empresa.sqlite"));
    const QString noFile = QStringLiteral("No se encuentra el archivo de la empresa \"%1\".").arg(missing);
    struct Case {
        const char* name;
        std::function<void()> breakSeries, mend;
        QStringList messages;
    };
    const Case cases[] = {
        {"the database refuses the number",
         [&] {
             // The trigger makes any update of the series table fail with its own message, which
             // the form must show as the database words it.
             sql("CREATE TRIGGER SerieBloqueada BEFORE UPDATE ON Correlativos"
                 " BEGIN SELECT RAISE(ABORT, 'La serie está bloqueada.'); END");
         },
         [&] { sql("DROP TRIGGER SerieBloqueada"); },
         {QStringLiteral("La serie está bloqueada.")}},
        {"the company file is gone",
         [&] { CadenaConexion = ArmarCadenaConexion(missing); },
         [&] { CadenaConexion = ArmarCadenaConexion(company); },
         {noFile, noFile}}, // the entry types, then the number
    };
    // Each case ends by creating an entry, so the expected number moves on by one each time.
    int next = 11; // the demo series' next number
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        c.breakSeries();
        mark();
        list.Toolbar1->click(QStringLiteral("N"));
        // Forms handed to deleteLater by the failed command are really gone before isLoaded is
        // asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(messageTexts(), c.messages) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(isLoaded<frmMov_PartidasData>());
        EXPECT_TRUE(sentSinceMark().filter(QStringLiteral("juvSetContaDiario")).isEmpty());
        EXPECT_TRUE(list.isEnabled());
        EXPECT_TRUE(list.isVisible());
        // The focus must be back in the list's window, not left on a form that was never shown.
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr, &list);

        c.mend();
        dialogs.clear();
        list.Toolbar1->click(QStringLiteral("N"));
        ASSERT_TRUE(isLoaded<frmMov_PartidasData>());
        frmMov_PartidasData& data = form<frmMov_PartidasData>();
        // The number after a failure is the one the failure would have had: a failed allocation
        // consumes nothing.
        EXPECT_EQ(data.IdDiario->text(), QString::number(next)) << "the failure took no number";
        EXPECT_FALSE(list.isEnabled());
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        data.Fecha->setMaskedText(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
        data.btRegresar_Click();
        // The list's read turns the event loop, so the entry form had become
        // the active window; the activation handed back to the list as the
        // form went comes through the loop, as it does in the program.
        QCoreApplication::processEvents();
        // Post-increment: the first case checks 11, the second 12.
        EXPECT_GT(rowOf(list, next++), 0);
    }
}

TEST_F(PartidasTest, TotalsPastTheLargestLineAreShownWhole)
{
    // Each line holds 600 trillion, within what one line may hold; the two of a
    // side add up past the range of ten-thousandths in 64 bits.
    sql("DELETE FROM ContaDiarioLineas WHERE IdDiario = 7");
    // The amounts are in ten-thousandths: 6000000000000000000 is 600,000,000,000,000.00, and two
    // of them make 12000000000000000000, past 9223372036854775807, the largest 64-bit integer.
    sql("INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber) VALUES"
        " (7, '510102002', 6000000000000000000, 0), (7, '510102002', 6000000000000000000, 0),"
        " (7, '110101001', 0, 6000000000000000000), (7, '110101001', 0, 6000000000000000000)");
    frmMov_PartidasCon& list = openList();
    frmMov_PartidasData& data = openEntry(list, 7);
    data.Form_Activate();
    // Row 1 is the first line, row 6 the totals; column 9 holds the label, 11 the debit, 12 the
    // credit.
    ASSERT_EQ(data.vsData->rows(), 7) << "four lines, the blank row and the totals";
    EXPECT_EQ(data.vsData->textMatrix(1, 11), QStringLiteral("600,000,000,000,000.00"));
    EXPECT_EQ(data.vsData->textMatrix(6, 9), QStringLiteral("Sumas..: "));
    EXPECT_EQ(data.vsData->textMatrix(6, 11), QStringLiteral("1,200,000,000,000,000.00"));
    EXPECT_EQ(data.vsData->textMatrix(6, 12), QStringLiteral("1,200,000,000,000,000.00"));
    // 1.2e15 is exactly representable as a double, so the exact comparison is sound.
    EXPECT_EQ(data.TotalDebe, 1.2e15);
    EXPECT_EQ(data.TotalHaber, 1.2e15);

    // A damaged file may hold a value no amount can be: it is added as it is.
    sql("UPDATE ContaDiarioLineas SET Debe = 1e300 WHERE IdTabla ="
        " (SELECT min(IdTabla) FROM ContaDiarioLineas WHERE IdDiario = 7)");
    // The reload after the damage: 1e300 plus 600 trillion rounds to 1e300, so the debit total
    // shows the same text as that line while the credit total is unchanged.
    data.GetDiarioDet();
    ASSERT_EQ(data.vsData->rows(), 7);
    EXPECT_EQ(data.TotalDebe, 1e300);
    EXPECT_EQ(data.vsData->textMatrix(6, 11), data.vsData->textMatrix(1, 11));
    EXPECT_EQ(data.vsData->textMatrix(6, 12), QStringLiteral("1,200,000,000,000,000.00"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(PartidasTest, APostedEntryOpensClosesUnchangedAndRefusesChanges)
{
    frmMov_PartidasCon& list = openList();
    frmMov_PartidasData& data = openEntry(list, 3);
    // The type drop-down keeps the code in Tag and shows the name.
    EXPECT_EQ(data.IdTipoPartida->Tag, QStringLiteral("DIA"));
    EXPECT_EQ(data.IdTipoPartida->currentText(), QStringLiteral("Diario"));
    EXPECT_EQ(data.vsData->rows(), 6) << "three lines, the blank row and the totals";
    data.btRegresar_Click();
    // Closing with the header as it was read sends no change, so a posted entry shows no refusal.
    EXPECT_TRUE(messageTexts().isEmpty()) << "the same header is no change";

    frmMov_PartidasData& again = openEntry(list, 3);
    again.Detalle->setText(QStringLiteral("Otro detalle"));
    // A changed detail on a posted entry: Insert refuses with the posted-entry message and opens
    // no line.
    QTest::keyClick(again.vsData, Qt::Key_Insert);
    EXPECT_EQ(messageTexts(), QStringList{"La partida 3 está contabilizada; no se puede modificar."});
    EXPECT_FALSE(isLoaded<frmMov_PartidasDet>());
    // The changed detail is refused at the close too: the entry stays open
    // until the user leaves it unsaved.
    again.btRegresar_Click();
    EXPECT_TRUE(isLoaded<frmMov_PartidasData>());
    EXPECT_EQ(again.Detalle->text(), QStringLiteral("Otro detalle"));
    // Ok to the refusal, Yes to leaving unsaved: the form closes and the list still shows the
    // stored detail.
    dialogs.answer(Answer::Ok);
    dialogs.answer(Answer::Yes);
    again.btRegresar_Click();
    EXPECT_FALSE(isLoaded<frmMov_PartidasData>());
    EXPECT_EQ(list.vsData->textMatrix(rowOf(list, 3), 5),
              QStringLiteral("Ventas al contado de la semana, sala de ventas"));
}

TEST_F(PartidasTest, EnterOpensALineAndDeleteRemovesOneWithoutAQuestion)
{
    frmMov_PartidasCon& list = openList();
    frmMov_PartidasData& data = openEntry(list, 7);
    // Two lines, so rows 3 and 4 are the blank and totals rows.
    ASSERT_EQ(data.vsData->rows(), 5);
    mark();
    // Return and Delete on those rows must neither open a dialog nor send a statement.
    for (const int r : {3, 4}) {
        data.vsData->setRow(r);
        QTest::keyClick(data.vsData, Qt::Key_Return);
        QTest::keyClick(data.vsData, Qt::Key_Delete);
    }
    EXPECT_FALSE(isLoaded<frmMov_PartidasDet>()) << "the blank and totals rows open nothing";
    EXPECT_TRUE(sentSinceMark().isEmpty());

    data.vsData->setRow(1);
    QTest::keyClick(data.vsData, Qt::Key_Return);
    ASSERT_TRUE(isLoaded<frmMov_PartidasDet>());
    frmMov_PartidasDet& det = form<frmMov_PartidasDet>();
    EXPECT_FALSE(EsNuevaLinea);
    // The dialog's Tag holds the line's key from column 1, which the update statement sends as
    // @IdTabla.
    EXPECT_EQ(det.Tag, data.vsData->textMatrix(1, 1));
    // The stored account 510102002 is shown through the company's mask #-#-##-##-###, as
    // 5-1-01-02-002.
    EXPECT_EQ(det.IdCuenta->maskedText(), QStringLiteral("5-1-01-02-002"));
    EXPECT_EQ(det.Cuenta->text(), QStringLiteral("Mermas y Averías"));
    EXPECT_EQ(det.IdSucursal->Tag, QStringLiteral("SUR"));
    EXPECT_EQ(det.IdSucursal->currentText(), QStringLiteral("Sucursal Sur"));
    EXPECT_EQ(det.Debe->text(), QStringLiteral("412.30"));
    det.Debe->setText(QStringLiteral("500"));
    QTest::mouseClick(det.btActualizar, Qt::LeftButton);
    // Option '04' updates the line in place, sending the account unmasked and empty codes for
    // dimensions not chosen.
    EXPECT_EQ(sent(QStringLiteral("Exec juvSetContaDiario @Opcion='04',@IdTabla=%1,@IdDiario=7,@IdCuenta='510102002',"
                                  "@IdSucursal='SUR',@IdCentroCosto='',@IdSeccion='',@Debe=500,@Haber=0")
                       .arg(det.Tag)),
              1);
    EXPECT_FALSE(isLoaded<frmMov_PartidasDet>());
    // The totals row is row 4: the new debit of 500.00 against the untouched credit of 412.30.
    EXPECT_EQ(data.vsData->textMatrix(4, 11), QStringLiteral("500.00"));
    EXPECT_EQ(data.vsData->textMatrix(4, 12), QStringLiteral("412.30"));

    const QString second = data.vsData->textMatrix(2, 1);
    data.vsData->setRow(2);
    // Delete on a line removes it with no question, using option '05' and the key read from column
    // 1 just before.
    QTest::keyClick(data.vsData, Qt::Key_Delete);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(sent(QStringLiteral("Exec juvSetContaDiario @Opcion = '05', @IdTabla = ") + second), 1);
    // One line left: the header, the line, the blank row and the totals, with the credit total now
    // 0.00.
    ASSERT_EQ(data.vsData->rows(), 4);
    EXPECT_EQ(data.vsData->textMatrix(3, 11), QStringLiteral("500.00"));
    EXPECT_EQ(data.vsData->textMatrix(3, 12), QStringLiteral("0.00"));
    EXPECT_EQ(linesOf(7), 1);
}

// ---- The line dialog ---------------------------------------------------------------------------

class PartidasLinea : public PartidasTest {
protected:
    // A new line of admin's draft 7, as Insert opens it.
    frmMov_PartidasDet& newLine()
    {
        // Each call opens the list and entry 7 afresh, so every case starts from unchanged forms.
        frmMov_PartidasCon& list = openList();
        frmMov_PartidasData& data = openEntry(list, 7);
        QTest::keyClick(data.vsData, Qt::Key_Insert);
        EXPECT_TRUE(isLoaded<frmMov_PartidasDet>());
        // Clearing and marking here limits each case's checks to what happens inside the dialog.
        dialogs.clear();
        mark();
        return form<frmMov_PartidasDet>();
    }
};

TEST_F(PartidasLinea, WhatIsMissingIsSaidAndNothingIsSent)
{
    struct Case {
        const char* account;
        QStringList dims;
        const char* debit;
        const char* message;
    };
    // The account decides which of branch, cost centre and section are required; each case leaves
    // out the first one it needs. The message texts are compared exactly as the forms show them.
    const Case cases[] = {
        {"", {}, "10", "Cuenta Invalida"},
        {"110101000", {}, "10", "Cuenta Invalida"},
        {"410101001", {}, "10", "La sucursal es obligatoria en esta cuenta"},
        {"620202001", {"CEN"}, "10", "El centdo de costo es obligatorio en esta cuenta"},
        {"610101001", {"CEN", "VEN"}, "10", "La seccion es obligatoria en esta cuenta"},
        {"110101001", {}, "0", "Debe Ingresar un valor en el debe o el haber"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        frmMov_PartidasDet& det = newLine();
        det.IdCuenta->setMaskedText(QString::fromLatin1(c.account));
        if (c.dims.size() > 0)
            choose(det.IdSucursal, c.dims[0]);
        if (c.dims.size() > 1)
            choose(det.IdCentroCosto, c.dims[1]);
        det.Debe->setText(QString::fromLatin1(c.debit));
        det.btActualizar_Click();
        // Exactly one message per case: the first missing item stops the save.
        EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(sentSinceMark().filter(QStringLiteral("juvSetContaDiario")).isEmpty());
        EXPECT_TRUE(isLoaded<frmMov_PartidasDet>());
        det.btRegresar_Click();
        form<frmMov_PartidasData>().btRegresar_Click();
        // Empties the statement log so that later cases count only their own statements.
        platform::db::clearStatementLog();
    }
}

TEST_F(PartidasLinea, AmountsAreFormattedTakeOnlyANumberAndExcludeEachOther)
{
    frmMov_PartidasDet& det = newLine();
    QApplication::setActiveWindow(&det);
    det.IdCuenta->setFocus();
    QTest::keyClicks(det.IdCuenta, QStringLiteral("110101001"));
    // Tabbing out of the account checks it and fills in its name.
    det.Debe->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(det.Cuenta->text(), QStringLiteral("Caja General")) << "the account checked on leaving it";
    QTest::keyClicks(det.Debe, QStringLiteral("1234.5"));
    leave(det.Debe, det.Haber);
    // Leaving the box formats its figure: 1234.5 becomes 1,234.50.
    EXPECT_EQ(det.Debe->text(), QStringLiteral("1,234.50"));
    EXPECT_EQ(det.Haber->text(), QStringLiteral("0.00"));
    // The other box shows 0.00 and selects all of it on focus, so typing replaces it.
    EXPECT_EQ(det.Haber->selectedText(), det.Haber->text()) << "the whole text selected on focus";
    QTest::keyClicks(det.Haber, QStringLiteral("10"));
    leave(det.Haber, det.Debe);
    // An amount in one box zeroes the other: a line is a debit or a credit, not both.
    EXPECT_EQ(det.Debe->text(), QStringLiteral("0.00"));
    EXPECT_EQ(det.Haber->text(), QStringLiteral("10.00"));
    det.Debe->clear();
    QTest::keyClicks(det.Debe, QStringLiteral("12a.5.3-"));
    // Only one number is taken: from 12a.5.3-, the letter, the second point and the minus are
    // dropped, leaving 12.53.
    EXPECT_EQ(det.Debe->text(), QStringLiteral("12.53"));
}

// An amount box takes what one line may hold, to the cent: a third decimal,
// a thirteenth whole digit or a pasted figure past the limit is not taken,
// and what it shows is what the database keeps.
TEST_F(PartidasLinea, AnAmountTakesOnlyWhatALineCanHoldToTheCent)
{
    // The form limits an amount in cents, the database in ten-thousandths, so the two limits must
    // differ by a factor of 100.
    static_assert(platform::ui::kMaxLineAmountCents * 100 == companydb::kMaxLineAmount,
                  "the form and the database keep one line limit");
    struct Case {
        const char* typed;
        const char* pasted; // after typing, as Ctrl+V inserts it, or null
        const char* shown;  // after leaving the box
        const char* sent;
    };
    // A third decimal is dropped, not rounded, so 2.675 gives 2.67. Typing stops at twelve whole
    // digits, so the long run of zeros becomes 100,000,000,000. A pasted figure past the limit is
    // refused whole: nothing is left in the empty box, and the 5 typed before stays. A pasted
    // figure within the limit, commas and all, is taken.
    const Case cases[] = {
        {"2.675", nullptr, "2.67", "2.67"},
        {"10000000000000000000000", nullptr, "100,000,000,000.00", "100000000000"},
        {"999999999999.999", nullptr, "999,999,999,999.99", "999999999999.99"},
        {"", "1,234,567,890,123", "", nullptr},
        {"5", "9999999999999", "5.00", "5"},
        {"", "999,999,999,999.99", "999,999,999,999.99", "999999999999.99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + std::string(" + ") + (c.pasted ? c.pasted : ""));
        frmMov_PartidasDet& det = newLine();
        det.IdCuenta->setMaskedText(QStringLiteral("110101001"));
        QApplication::setActiveWindow(&det);
        det.Debe->setFocus();
        QTest::keyClicks(det.Debe, QString::fromLatin1(c.typed));
        if (c.pasted)
            det.Debe->insert(QString::fromLatin1(c.pasted));
        leave(det.Debe, det.Haber);
        EXPECT_EQ(det.Debe->text(), QString::fromLatin1(c.shown));
        // The box must be wide enough for its text plus 8 pixels, so the largest amount is not cut
        // off.
        EXPECT_GE(det.Debe->width(), det.Debe->fontMetrics().horizontalAdvance(det.Debe->text()) + 8)
            << "the amount shows whole";
        det.btActualizar_Click();
        // A null sent marks a case whose box ends empty: saving must refuse it with the
        // missing-amount message.
        if (!c.sent) {
            EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Debe Ingresar un valor en el debe o el haber")});
            det.btRegresar_Click();
        } else {
            EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
            // The figure sent equals the one shown, without separators or trailing zeros.
            EXPECT_EQ(sent(QStringLiteral("Exec juvSetContaDiario @Opcion='03',@IdDiario=7,@IdCuenta='110101001',"
                                          "@IdSucursal='',@IdCentroCosto='',@IdSeccion='',@Debe=%1,@Haber=0")
                               .arg(QLatin1String(c.sent))),
                      1);
            EXPECT_FALSE(isLoaded<frmMov_PartidasDet>()) << "saved: the database took the figure shown";
        }
        // Closing the entry form lets the next case's newLine open it again.
        form<frmMov_PartidasData>().btRegresar_Click();
        platform::db::clearStatementLog();
    }
}

TEST_F(PartidasLinea, ABranchOrCostCentreChangeEmptiesWhatHangsFromIt)
{
    frmMov_PartidasDet& det = newLine();
    choose(det.IdSucursal, QStringLiteral("CEN"));
    // Choosing a branch reads that branch's cost centres, three for CEN.
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaCentroCosto @Opcion='03', @IdSucursal='CEN'")), 1);
    EXPECT_EQ(det.IdCentroCosto->rowCount(), 3);
    choose(det.IdCentroCosto, QStringLiteral("VEN"));
    // Choosing a cost centre reads the sections of that branch and cost centre.
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaSecciones @Opcion = '03', @IdSucursal='CEN', @IdCentroCosto='VEN'")), 1);
    choose(det.IdSeccion, QStringLiteral("RUT"));
    EXPECT_EQ(det.IdSeccion->Tag, QStringLiteral("RUT"));

    // Another cost centre empties the section: no code, no row selected, and the list reloaded for
    // LOG.
    choose(det.IdCentroCosto, QStringLiteral("LOG"));
    EXPECT_EQ(det.IdSeccion->Tag, QString());
    EXPECT_EQ(det.IdSeccion->row(), -1);
    EXPECT_EQ(det.IdSeccion->rowCount(), 2) << "BOD and REP";
    choose(det.IdSeccion, QStringLiteral("REP"));

    // Another branch empties both the cost centre and the section; with no cost centre chosen, the
    // section list has no rows.
    choose(det.IdSucursal, QStringLiteral("NOR"));
    EXPECT_EQ(det.IdCentroCosto->Tag, QString());
    EXPECT_EQ(det.IdCentroCosto->rowCount(), 2);
    EXPECT_EQ(det.IdSeccion->Tag, QString()) << "a section of the branch chosen before";
    EXPECT_EQ(det.IdSeccion->rowCount(), 0);
}

TEST_F(PartidasLinea, AnExistingLineOpensWithItsChoicesAndTheirLists)
{
    // As "contador", entry 8's first line, whose three dimensions are all set.
    IdUsuario = QStringLiteral("contador");
    frmMov_PartidasCon& list = openList();
    frmMov_PartidasData& data = openEntry(list, 8);
    data.vsData->setRow(1);
    QTest::keyClick(data.vsData, Qt::Key_Return);
    frmMov_PartidasDet& det = form<frmMov_PartidasDet>();
    EXPECT_EQ(det.IdSucursal->Tag, QStringLiteral("CEN"));
    EXPECT_EQ(det.IdCentroCosto->Tag, QStringLiteral("VEN"));
    EXPECT_EQ(det.IdCentroCosto->currentText(), QStringLiteral("Ventas"));
    // The lists behind the choices are loaded too, so they can be changed without choosing the
    // branch again.
    EXPECT_EQ(det.IdCentroCosto->rowCount(), 3) << "the cost centres of CEN";
    EXPECT_EQ(det.IdSeccion->Tag, QStringLiteral("RUT"));
    EXPECT_EQ(det.IdSeccion->currentText(), QStringLiteral("Ventas en Ruta"));
    EXPECT_EQ(det.IdSeccion->rowCount(), 2) << "the sections of CEN and VEN";
    mark();
    // Saving unchanged must send the same values back as an update ('04'), not insert a new line.
    det.btActualizar_Click();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sent(QStringLiteral(",@IdDiario=8,@IdCuenta='610201001',@IdSucursal='CEN',@IdCentroCosto='VEN',"
                                  "@IdSeccion='RUT',@Debe=560,@Haber=0")),
              1);
    EXPECT_EQ(sent(QStringLiteral("Exec juvSetContaDiario @Opcion='04',@IdTabla=")), 1);
}

} // namespace
