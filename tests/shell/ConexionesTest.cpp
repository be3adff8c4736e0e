/*
 * Tests the editor of company connections kept as numbered sections of an INI file. SetUp writes
 * three sections and opens the list from the login window. The tests then drive the list's toolbar
 * by key letter and the detail form it opens, and check the grid, the message boxes answered in
 * advance through dialogs, and the file's keys or exact bytes. Edits only reach the file when the
 * list closes, by the "S" tool or the close box. A failed or refused write keeps the list open
 * unless the user confirms leaving. The login window stays disabled while the list is open and
 * reloads its connections after it closes.
 */
#include "ShellFixture.h"

#include "shell/fLogin.h"
#include "shell/frmCat_Conexiones.h"
#include "shell/frmCat_ConexionesData.h"
#include "shell/frmLogin.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

using namespace platform::ui;

namespace {

// A file that cannot be opened reads as empty bytes. Callers compare whole contents to show that a
// save rewrote nothing.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Uses ASSERT macros, so it returns void. A failed assertion leaves only this helper, not the
// calling test.
void putFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

class ConnectionsEditor : public ShellTest {
protected:
    // The file is removed and the counter zeroed before adding, so the tests below start from
    // exactly these three sections and a count of 3.
    void SetUp() override
    {
        ShellTest::SetUp();
        QFile::remove(ini);
        connections = 0;
        // Three connections, the second by web service, DATABASE left from an older editor.
        addConnection(QStringLiteral("Empresa Uno"), QStringLiteral("servidor-uno"));
        addConnection(QStringLiteral("Empresa Dos"), QStringLiteral("servidor-dos"), QStringLiteral("1"));
        // "x" is a web-service value other than "1". LoadsTheSectionsIntoTheGrid relies on it to
        // show that such a value loads unchecked.
        addConnection(QStringLiteral("Empresa Tres"), QStringLiteral("servidor-tres"), QStringLiteral("x"));
        // An older DATABASE value in section 1. The modify test expects every saved section's
        // DATABASE to be rewritten, so this value does not survive a save.
        ASSERT_TRUE(EscribirINI(ini, QStringLiteral("CONEXION1"), QStringLiteral("DATABASE"), QStringLiteral("Vieja")));
        login = &form<fLogin>();
        // The click creates the list form, so the list pointer can only be taken after it.
        login->cEmpresas_Click();
        list = &form<frmCat_Conexiones>();
    }

    QString read(int section, const char* key)
    {
        return LeerINI(ini, QStringLiteral("CONEXION%1").arg(section), QString::fromLatin1(key), QStringLiteral("<none>"));
    }

    // Opens the detail form for a new connection, fills it and saves.
    void add(const QString& name, const QString& server)
    {
        list->Toolbar1->click(QStringLiteral("N"));
        frmCat_ConexionesData& data = form<frmCat_ConexionesData>();
        data.Descripcion->setText(name);
        data.Servidor->setText(server);
        // Validates and, if accepted, puts the connection into the list's grid and closes the
        // detail form. When refused it leaves the detail form open (see the length test).
        data.btActualizar_Click();
    }

    fLogin* login = nullptr;
    // Set in SetUp. Tests that reopen the editor take list again, because closing unloads the
    // form.
    frmCat_Conexiones* list = nullptr;
};

TEST_F(ConnectionsEditor, LoadsTheSectionsIntoTheGrid)
{
    EXPECT_FALSE(login->isEnabled());
    // Four rows: a header row plus one per section.
    ASSERT_EQ(list->vsData->rows(), 4);
    // Tag reads "N" before any edit. After an accepted add it reads "S" (length test), and clicks
    // that change nothing leave it "N".
    EXPECT_EQ(list->Tag, QStringLiteral("N"));
    // Row 0 is the header. In grid coordinates column 1 holds the number, 2 the name, 3 the server
    // and 6 the web-service check.
    EXPECT_EQ(list->vsData->textMatrix(0, 2), QStringLiteral("Empresa"));
    EXPECT_EQ(list->vsData->textMatrix(2, 1), QStringLiteral("2"));
    EXPECT_EQ(list->vsData->textMatrix(2, 3), QStringLiteral("servidor-dos"));
    EXPECT_FALSE(list->vsData->cellChecked(1, 6));
    EXPECT_TRUE(list->vsData->cellChecked(2, 6));
    EXPECT_FALSE(list->vsData->cellChecked(3, 6)) << "any value but 1 is unchecked";
}

TEST_F(ConnectionsEditor, HandEditedCountThatIsNoSmallWholeNumberGivesAnEmptyList)
{
    struct Case {
        const char* count;
        int rows;
    };
    // Only "2" and "3" give rows: 2 lists the first two of the three sections and 3 all of them.
    // Overlong, past int range, 10001, negative, letters and trailing letters all give an empty
    // list.
    const Case cases[] = {
        {"2", 2},
        {"1" "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000",
         0},
        {"2147483648", 0},
        {"10001", 0},
        {"-1", 0},
        {"abc", 0},
        {"2abc", 0},
        {"3", 3},
    };
    frmLogin& old = form<frmLogin>();
    for (const Case& c : cases) {
        // The count is rewritten for each case. All three readers (the list, the login window and
        // the older frmLogin) then reload and must agree.
        ASSERT_TRUE(EscribirINI(ini, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QString::fromLatin1(c.count)));
        list->LeerConexiones();
        login->CargarConexiones();
        old.CargarConexiones();
        // The grid keeps its header row, so one is subtracted before comparing.
        EXPECT_EQ(list->vsData->rows() - 1, c.rows) << c.count;
        EXPECT_EQ(login->IdConexion->rowCount(), c.rows) << c.count;
        EXPECT_EQ(old.tConexion->count(), c.rows) << c.count;
    }
}

TEST_F(ConnectionsEditor, ClosingUnchangedLeavesTheFileByteIdenticalAndReloadsTheLogin)
{
    // Closing after moves that cannot happen must leave the same bytes, whether or not the close
    // writes the file.
    const QByteArray before = readAll(ini);
    list->vsData->setRow(1);
    list->Toolbar1->click(QStringLiteral("U")); // row 1 cannot move up
    list->vsData->setRow(3);
    list->Toolbar1->click(QStringLiteral("B")); // the last row cannot move down
    list->Toolbar1->click(QStringLiteral("S"));
    EXPECT_FALSE(isLoaded<frmCat_Conexiones>());
    EXPECT_EQ(readAll(ini), before);
    EXPECT_TRUE(login->isEnabled());
    // The login reloaded on close and still shows the three connections.
    EXPECT_EQ(login->IdConexion->rowCount(), 3);
}

TEST_F(ConnectionsEditor, NewModifyDeleteAndMovesAreWrittenOnClose)
{
    // Modify the second row: its number and place stay.
    list->vsData->setRow(2);
    list->Toolbar1->click(QStringLiteral("M"));
    frmCat_ConexionesData& data = form<frmCat_ConexionesData>();
    // Modify keeps the row's number, and the check box reflects WEBSERVICE=1 from SetUp.
    EXPECT_EQ(data.Correlativo->text(), QStringLiteral("2"));
    EXPECT_TRUE(data.WebService->isChecked());
    // The list stays disabled while its detail form is open and comes back when the form saves.
    EXPECT_FALSE(list->isEnabled());
    data.Descripcion->setText(QStringLiteral("Empresa Dos Modificada"));
    data.WebService->setChecked(false);
    data.btActualizar_Click();
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->vsData->textMatrix(2, 1), QStringLiteral("2"));
    EXPECT_EQ(list->vsData->textMatrix(2, 2), QStringLiteral("Empresa Dos Modificada"));

    add(QStringLiteral("Empresa Cuatro"), QStringLiteral("servidor-cuatro"));
    ASSERT_EQ(list->vsData->rows(), 5);
    EXPECT_EQ(list->vsData->textMatrix(4, 1), QStringLiteral("4"));

    // Delete the second of the four, after a first "No".
    list->vsData->setRow(2);
    // Answers are queued for the next message boxes. "No" on the first confirmation must leave all
    // five rows.
    dialogs.answer(Answer::No);
    list->Toolbar1->click(QStringLiteral("E"));
    EXPECT_EQ(list->vsData->rows(), 5);
    EXPECT_EQ(dialogs.messages().back().text, QStringLiteral("Desea eliminar la conexion [Empresa Dos Modificada]?"));
    EXPECT_EQ(dialogs.messages().back().title, QStringLiteral("Eliminar?"));
    EXPECT_EQ(dialogs.messages().back().icon, Icon::Question);
    dialogs.answer(Answer::Yes);
    list->Toolbar1->click(QStringLiteral("E"));
    ASSERT_EQ(list->vsData->rows(), 4);

    // Move the last ("Empresa Cuatro") up: it becomes 2, "Empresa Tres" 3.
    list->vsData->setRow(3);
    list->Toolbar1->click(QStringLiteral("U"));
    EXPECT_EQ(list->vsData->row(), 2);
    // Down then up from row 1 cancels out: the order stays Uno, Cuatro, Tres and the cursor ends
    // back on row 1.
    list->vsData->setRow(1);
    list->Toolbar1->click(QStringLiteral("B"));
    list->Toolbar1->click(QStringLiteral("U"));
    EXPECT_EQ(list->vsData->row(), 1);

    list->close(); // the window's close button saves like "Regresar"
    EXPECT_FALSE(isLoaded<frmCat_Conexiones>());
    const char* names[] = {"Empresa Uno", "Empresa Cuatro", "Empresa Tres"};
    // Every written section gets the same DATABASE value and WEBSERVICE 0, the modified row
    // included since its check was cleared.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(read(i, "NOMBRE"), QString::fromUtf8(names[i - 1]));
        EXPECT_EQ(read(i, "DATABASE"), QStringLiteral("OrvantaOne"));
        EXPECT_EQ(read(i, "WEBSERVICE"), QStringLiteral("0"));
    }
    EXPECT_EQ(read(2, "SERVER"), QStringLiteral("servidor-cuatro"));
    EXPECT_EQ(LeerINI(ini, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QString()), QStringLiteral("3"));
    // No section 4 is written, though four rows existed before the delete.
    EXPECT_EQ(read(4, "NOMBRE"), QStringLiteral("<none>"));
    // Nothing removes a section: the file had three and still does.
    EXPECT_EQ(login->IdConexion->rowCount(), 3);
    // Row index 1 is the second connection, so the login shows the moved "Empresa Cuatro" there.
    EXPECT_EQ(login->IdConexion->text(1, 0), QStringLiteral("Empresa Cuatro"));
}

TEST_F(ConnectionsEditor, DeletedThirdSectionStaysInTheFile)
{
    // Deleting the second of three leaves Uno and Tres, saved as sections 1 and 2 with a count of
    // 2.
    list->vsData->setRow(2);
    dialogs.answer(Answer::Yes);
    list->Toolbar1->click(QStringLiteral("E"));
    list->Toolbar1->click(QStringLiteral("S"));
    EXPECT_EQ(read(1, "NOMBRE"), QStringLiteral("Empresa Uno"));
    EXPECT_EQ(read(2, "NOMBRE"), QStringLiteral("Empresa Tres"));
    EXPECT_EQ(read(3, "NOMBRE"), QStringLiteral("Empresa Tres")) << "the old section 3 is left as it was";
    EXPECT_EQ(LeerINI(ini, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QString()), QStringLiteral("2"));
}

TEST_F(ConnectionsEditor, NamesAndServersNeedMoreThanFiveCharacters)
{
    struct Case {
        const char* name;
        const char* server;
        // Checked by its first character.
        const char* message; // empty: accepted
    };
    const Case cases[] = {
        {"12345", "servidor", "La descripcion debe ser mayor a 5 caracteres"},
        {"1234 ", "servidor", "La descripcion debe ser mayor a 5 caracteres"},
        {"123456", "12345", "El servidor debe contener mas de 5 caracteres"},
        {"123456", "123456", ""},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        const int rows = list->vsData->rows();
        add(QString::fromUtf8(c.name), QString::fromUtf8(c.server));
        if (*c.message) {
            ASSERT_EQ(dialogs.messages().size(), 1u) << c.name;
            EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(list->vsData->rows(), rows);
            EXPECT_TRUE(isLoaded<frmCat_ConexionesData>()) << "the detail form stays open";
            // Leaves the refused detail form without saving, so the next case starts again from
            // the list.
            form<frmCat_ConexionesData>().btRegresar_Click();
        } else {
            EXPECT_TRUE(dialogs.messages().empty());
            EXPECT_EQ(list->vsData->rows(), rows + 1);
            EXPECT_FALSE(isLoaded<frmCat_ConexionesData>());
        }
    }
    // The accepted last case is the only change, and it sets Tag to "S".
    EXPECT_EQ(list->Tag, QStringLiteral("S"));
}

TEST_F(ConnectionsEditor, NewOnAnEmptyListProposesOne)
{
    list->vsData->setRow(1);
    // The cursor is put back on row 1 after each delete, so every pass removes the new first row
    // until only the header is left.
    for (int i = 0; i < 3; ++i) {
        dialogs.answer(Answer::Yes);
        list->Toolbar1->click(QStringLiteral("E"));
        list->vsData->setRow(1);
    }
    ASSERT_EQ(list->vsData->rows(), 1);
    // With no data rows, modify opens no detail form.
    list->Toolbar1->click(QStringLiteral("M")); // nothing to modify: nothing opens
    EXPECT_FALSE(isLoaded<frmCat_ConexionesData>());
    list->Toolbar1->click(QStringLiteral("N"));
    // On an empty list a new connection is numbered 1.
    EXPECT_EQ(form<frmCat_ConexionesData>().Correlativo->text(), QStringLiteral("1"));
}

TEST_F(ConnectionsEditor, FailedWriteIsShownOnceThenTheUserStaysToRetry)
{
    add(QStringLiteral("Empresa Nueva"), QStringLiteral("servidor-nuevo"));
    // The file turns into a folder: nothing can be written there.
    ASSERT_TRUE(QFile::remove(ini));
    // A folder under the file's name makes every write fail until it is removed.
    ASSERT_TRUE(QDir().mkdir(ini));
    const auto closeBy = [this](bool closeBox) {
        if (closeBox)
            list->close();
        else
            list->Toolbar1->click(QStringLiteral("S"));
    };
    // Both ways of closing must behave alike: one error box, then the question. Answering "No"
    // keeps the list with its five rows and the login still disabled.
    for (const bool closeBox : {false, true}) {
        dialogs.clear();
        // Answers are used in the order the boxes appear: Ok for the error, then the answer to the
        // question.
        dialogs.answer(Answer::Ok); // the failure
        dialogs.answer(Answer::No); // stay
        closeBy(closeBox);
        const auto shown = dialogs.messages();
        ASSERT_EQ(shown.size(), 2u) << "the failure once, then the question";
        EXPECT_EQ(shown[0].title, QStringLiteral("Error"));
        EXPECT_TRUE(shown[0].text.contains(ini)) << shown[0].text.toStdString();
        EXPECT_EQ(shown[1].text, QStringLiteral("Los cambios no se guardaron. Desea salir y perder los cambios?"));
        EXPECT_EQ(shown[1].title, QStringLiteral("Salir?"));
        EXPECT_EQ(shown[1].icon, Icon::Question);
        EXPECT_EQ(shown[1].buttons, Buttons::YesNo);
        ASSERT_TRUE(isLoaded<frmCat_Conexiones>()) << "stays: " << closeBox;
        EXPECT_EQ(list->vsData->rows(), 5) << "the edits are kept";
        EXPECT_FALSE(login->isEnabled());
    }

    // The folder goes away again: the next close writes the edits and leaves.
    ASSERT_TRUE(QDir().rmdir(ini));
    dialogs.clear();
    list->Toolbar1->click(QStringLiteral("S"));
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(isLoaded<frmCat_Conexiones>());
    EXPECT_EQ(read(4, "NOMBRE"), QStringLiteral("Empresa Nueva"));
    EXPECT_TRUE(login->isEnabled());
    EXPECT_EQ(login->IdConexion->rowCount(), 4);
}

TEST_F(ConnectionsEditor, LeavingAfterAFailedWriteDropsTheEditsAndFreesTheLogin)
{
    add(QStringLiteral("Empresa Nueva"), QStringLiteral("servidor-nuevo"));
    ASSERT_TRUE(QFile::remove(ini));
    ASSERT_TRUE(QDir().mkdir(ini)); // nothing can be written there

    dialogs.answer(Answer::Ok);  // the failure
    dialogs.answer(Answer::Yes); // leave without the edits
    list->close();
    const auto shown = dialogs.messages();
    // The third box comes from the login window reloading from a path that is now a folder, and it
    // names that path.
    ASSERT_EQ(shown.size(), 3u) << "the failure, the question, then the login window's reload";
    EXPECT_TRUE(shown[2].text.contains(ini)) << "the file it cannot read, named: " << shown[2].text.toStdString();
    EXPECT_FALSE(isLoaded<frmCat_Conexiones>());
    EXPECT_TRUE(QFileInfo(ini).isDir()) << "nothing written";
    ASSERT_TRUE(login->isEnabled()) << "the login window is usable again";
    // The login shows what the unreadable file gives, no connections, rather than the dropped
    // edits.
    EXPECT_EQ(login->IdConexion->rowCount(), 0) << "the list as the file gives it: none";
    QTest::mouseClick(login->cSalir, Qt::LeftButton);
    EXPECT_EQ(ended, 0) << "\"Salir\" ends the program";
}

TEST_F(ConnectionsEditor, ASaveCutShortLeavesTheFileByteIdentical)
{
    // Every section changes (two rows swapped, one added), and the count.
    list->vsData->setRow(2);
    list->Toolbar1->click(QStringLiteral("U"));
    add(QStringLiteral("Empresa Nueva"), QStringLiteral("servidor-nuevo"));
    const QByteArray before = readAll(ini);
    // The size of the whole save, measured once and the file put back.
    ASSERT_TRUE(list->GuardarConexiones());
    const qint64 whole = QFileInfo(ini).size();
    ASSERT_GT(whole, before.size());
    putFile(ini, before);

    // The disk fills up one byte before the save ends.
    dialogs.clear();
    dialogs.answer(Answer::Ok); // the failure
    dialogs.answer(Answer::No); // stay
    {
        // The limit sits one byte below the full save's size and is scoped to this block, so the
        // retry after it has room again.
        const testing_support::FileSizeLimit limit(rlim_t(whole - 1));
        list->Toolbar1->click(QStringLiteral("S"));
    }
    EXPECT_EQ(readAll(ini), before) << "no section rewritten under the old count";
    const auto shown = dialogs.messages();
    ASSERT_EQ(shown.size(), 2u) << "the failure once, then the question";
    EXPECT_EQ(shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(shown[1].title, QStringLiteral("Salir?"));
    ASSERT_TRUE(isLoaded<frmCat_Conexiones>());

    // With room again the same close writes it all.
    dialogs.clear();
    list->Toolbar1->click(QStringLiteral("S"));
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(isLoaded<frmCat_Conexiones>());
    EXPECT_EQ(NumeroConexiones(ini), 4);
    EXPECT_EQ(read(1, "NOMBRE"), QStringLiteral("Empresa Dos"));
    EXPECT_EQ(read(2, "NOMBRE"), QStringLiteral("Empresa Uno"));
    EXPECT_EQ(read(4, "NOMBRE"), QStringLiteral("Empresa Nueva"));
}

TEST_F(ConnectionsEditor, AListItCannotReadIsToldAndNeverOverwritten)
{
    struct Case {
        const char* name;
        QByteArray general; // the [GENERAL] part of the file
        const char* value;  // named in the message
    };
    // The two sections stay the same in every case. Only the [GENERAL] part varies, so each case
    // tests one way the count can be unreadable.
    const QByteArray sections = "[CONEXION1]\nNOMBRE=Empresa Uno\nSERVER=servidor-uno\n"
                                "[CONEXION2]\nNOMBRE=Empresa Dos\nSERVER=servidor-dos\n";
    const Case cases[] = {
        {"no [GENERAL]", "", "[GENERAL]"},
        {"no count", "[GENERAL]\nOTRA=1\n", "CONEXIONES"},
        {"letters", "[GENERAL]\nCONEXIONES=dos\n", "\"dos\""},
        {"too many", "[GENERAL]\nCONEXIONES=10001\n", "\"10001\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the first case finds the list from SetUp loaded. Later cases end with the list
        // closed.
        if (isLoaded<frmCat_Conexiones>()) {
            ASSERT_TRUE(list->Unload());
        }
        const QByteArray bytes = c.general + sections;
        putFile(ini, bytes);

        // Opened from the login window: told as the login window tells it.
        dialogs.clear();
        // Reopening from the login rereads the rebuilt file and raises exactly one box, naming the
        // file and the offending value.
        login->cEmpresas_Click();
        list = &form<frmCat_Conexiones>();
        QStringList shown = messageTexts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(ini)) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QString::fromUtf8(c.value))) << shown[0].toStdString();
        const QString problem = shown[0];
        EXPECT_EQ(list->vsData->rows(), 1) << "nothing shown that could be edited";

        // A connection added there is not saved over the sections the user cannot see.
        add(QStringLiteral("Empresa Nueva"), QStringLiteral("servidor-nuevo"));
        dialogs.clear();
        dialogs.answer(Answer::Ok); // refused
        dialogs.answer(Answer::No); // stay
        // Saving is refused, so the file keeps the sections the grid never showed. The refusal
        // repeats the earlier problem text as its prefix.
        list->Toolbar1->click(QStringLiteral("S"));
        EXPECT_EQ(readAll(ini), bytes);
        shown = messageTexts();
        ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(shown[0].startsWith(problem)) << shown[0].toStdString();
        EXPECT_EQ(shown[1], QStringLiteral("Los cambios no se guardaron. Desea salir y perder los cambios?"));
        ASSERT_TRUE(isLoaded<frmCat_Conexiones>());

        // Leaving drops the edits; the file keeps its sections.
        dialogs.clear();
        dialogs.answer(Answer::Ok);
        dialogs.answer(Answer::Yes);
        // Ok to the refusal and Yes to leave drop the added row. The file stays byte-identical and
        // the login is freed.
        list->close();
        EXPECT_FALSE(isLoaded<frmCat_Conexiones>());
        EXPECT_EQ(readAll(ini), bytes);
        EXPECT_TRUE(login->isEnabled());
    }
}

TEST_F(ConnectionsEditor, AClickDoesNotToggleTheWebServiceCheck)
{
    const QByteArray before = readAll(ini);
    Grid* grid = list->vsData;
    ASSERT_TRUE(list->isVisible());
    // Columns are sized before measuring, so the rects below are those of the cells as shown.
    grid->autoSize();
    for (int r = 1; r <= 3; ++r) {
        const bool checked = grid->cellChecked(r, 6);
        // The model index is zero-based and leaves out the header row, so grid row r, column 6 is
        // model row r-1, column 5.
        const QModelIndex cell = grid->model()->index(r - 1, 5);
        ASSERT_TRUE(cell.isValid());
        grid->scrollTo(cell);
        // Where the delegate draws the check box, as its own click test finds it.
        QStyleOptionViewItem option;
        option.initFrom(grid->viewport());
        option.rect = grid->visualRect(cell);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.checkState = checked ? Qt::Checked : Qt::Unchecked;
        const QRect box = grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid);
        ASSERT_TRUE(box.isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
        EXPECT_EQ(grid->cellChecked(r, 6), checked) << "click, row " << r;
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, box.center());
        EXPECT_EQ(grid->cellChecked(r, 6), checked) << "double-click, row " << r;
        // setCurrentCell uses the same zero-based model coordinates as the index above.
        grid->setCurrentCell(r - 1, 5);
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_EQ(grid->cellChecked(r, 6), checked) << "space, row " << r;
    }
    // None of the clicks or key presses counted as an edit, so closing must write nothing
    // different.
    EXPECT_EQ(list->Tag, QStringLiteral("N"));
    list->Toolbar1->click(QStringLiteral("S"));
    EXPECT_FALSE(isLoaded<frmCat_Conexiones>());
    EXPECT_EQ(readAll(ini), before) << "nothing was saved unasked";
}
