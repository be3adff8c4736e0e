/*
 * Drives the menu window after a real login to the demo company and checks what it shows, the
 * statements it sends and its visibility. The Menu fixture adds to ShellTest a list of option
 * codes that it registers in the program-wide table of forms. TearDown removes each of them before
 * the base teardown runs. loginAs goes through the login window and returns the loaded menu. Each
 * test chooses groups and clicks option rows through the fixture helpers, then reads the statement
 * log, the scripted dialogs and the menu's state. The last test needs no fixture and compares the
 * built-in logos directly.
 */
#include "ShellFixture.h"

#include "shell/fLogin.h"
#include "shell/frmMenu.h"
#include "shell/frmSys_Password.h"
#include "shell/zCommon.h"

#include "support/ReceivedStatements.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

using namespace platform::ui;

class Menu : public ShellTest {
protected:
    // The codes are removed before ShellTest::TearDown deletes the forms and resets the session,
    // so no function tied to this test's frame stays callable. The EXPECT checks that each removal
    // took effect.
    void TearDown() override
    {
        // The table of forms outlives the test, and its functions capture the test's locals.
        for (const QString& code : registered) {
            QuitarOpcionMenu(code);
            EXPECT_FALSE(OpcionMenuRegistrada(code));
        }
        ShellTest::TearDown();
    }

    // The code is recorded before it is registered, so TearDown removes every option a test added,
    // even when the test stops early.
    void registerOption(const QString& code, std::function<void()> open)
    {
        registered << code;
        RegistrarOpcionMenu(code, std::move(open));
    }

    // Logs in through the login window and returns the menu.
    frmMenu& loginAs(const QString& user, const QString& password)
    {
        logIn(user, password);
        // This is an EXPECT and not an ASSERT, because ASSERT returns void and cannot be used in a
        // helper that returns a reference.
        EXPECT_TRUE(isLoaded<frmMenu>());
        return form<frmMenu>();
    }

    // Collects one column of the top-level rows in display order, and gives an empty list for an
    // empty tree. As the tests use them, lvMenu holds the group code in column 0 and the name in
    // column 1, and lvOpciones holds the key, the code and the description in columns 0 to 2.
    static QStringList column(QTreeWidget* list, int col)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(col);
        return out;
    }


    QStringList registered;
};

TEST_F(Menu, GroupsOptionsAndTheAddedPasswordOption)
{
    frmMenu& menu = loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    const QStringList groups = column(menu.lvMenu, 0);
    // At least one server group plus the Favoritos group the menu appends last.
    ASSERT_GE(groups.size(), 2);
    EXPECT_TRUE(groups.contains(QStringLiteral("ZA")));
    EXPECT_EQ(groups.last(), QStringLiteral("FV"));
    EXPECT_EQ(menu.lvMenu->topLevelItem(groups.size() - 1)->text(1), QStringLiteral("Favoritos"));
    // No group is chosen yet, so no options are listed.
    EXPECT_EQ(menu.lvOpciones->topLevelItemCount(), 0);

    // The password option ZZZ is appended only to ZA: it comes last, with key "0" and its own
    // description.
    chooseGroup(menu, QStringLiteral("ZA"));
    const QStringList za = column(menu.lvOpciones, 1);
    ASSERT_FALSE(za.isEmpty());
    EXPECT_EQ(za.last(), QStringLiteral("ZZZ"));
    EXPECT_EQ(menu.lvOpciones->topLevelItem(za.size() - 1)->text(2), QStringLiteral("Cambiar Clave de Acceso"));
    EXPECT_EQ(menu.lvOpciones->topLevelItem(za.size() - 1)->text(0), QStringLiteral("0"));
    // A group is listed with option 'B', the user and the module, and the statement is sent
    // exactly once per choice.
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetMenu @Opcion = 'B', @IdPadre = 'ZA', @IdUsuario='admin', @IdModulo = 'QJ'")), 1);

    chooseGroup(menu, QStringLiteral("ZC"));
    const QStringList zc = column(menu.lvOpciones, 1);
    EXPECT_TRUE(zc.contains(QStringLiteral("ZC00")));
    EXPECT_FALSE(zc.contains(QStringLiteral("ZZZ")));
}

TEST_F(Menu, SearchFindsOptionsOfEveryGroupWithoutTheUser)
{
    frmMenu& menu = loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    // The search is started with the Return key, as a user would do it.
    menu.Consulta->setText(QStringLiteral("BALANCE"));
    menu.Consulta->setFocus();
    QTest::keyClick(menu.Consulta, Qt::Key_Return);
    // The search uses option 'C' and carries no @IdUsuario, so it finds ZR03 and ZR04 whatever
    // group they belong to.
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetMenu @Opcion = 'C', @Consulta = 'BALANCE', @IdModulo = 'QJ'")), 1);
    const QStringList found = column(menu.lvOpciones, 1);
    EXPECT_TRUE(found.contains(QStringLiteral("ZR03")));
    EXPECT_TRUE(found.contains(QStringLiteral("ZR04")));

    // A single quote inside the search text must reach the server without ending the string
    // literal. Success shows as no message and no rows.
    menu.Consulta->setText(QStringLiteral("o'brien"));
    menu.BuscarOpciones();
    EXPECT_TRUE(dialogs.messages().empty()) << "a quote cannot break the search";
    EXPECT_EQ(menu.lvOpciones->topLevelItemCount(), 0);
}

TEST_F(Menu, FavouritesAddedAndRemoved)
{
    frmMenu& menu = loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    chooseGroup(menu, QStringLiteral("ZR"));
    // A right-click on an option of a server group enables only the add entry, mnFav[0]. In FV
    // only the remove entry is enabled.
    clickOption(menu, QStringLiteral("ZR01"), 2);
    EXPECT_TRUE(menu.mnFav[0]->isEnabled());
    EXPECT_FALSE(menu.mnFav[1]->isEnabled());
    const int before = menu.lvOpciones->topLevelItemCount();
    // The key of the chosen row, as the server listed it.
    const auto key = [&menu] {
        const QTreeWidgetItem* row = menu.lvOpciones->currentItem();
        return row ? row->text(0) : QStringLiteral("<no row>");
    };
    const QString option = key();
    ASSERT_FALSE(option.isEmpty());
    // From here on the log must hold exactly the one favourite statement, whose key goes unquoted
    // after @IdTabla=.
    mark();
    menu.mnFav[0]->trigger();
    EXPECT_EQ(sentSinceMark(),
              QStringList{QStringLiteral("Exec juvSetMenu @Opcion='A', @IdUsuario='admin', @IdTabla=") + option});
    EXPECT_EQ(menu.lvOpciones->topLevelItemCount(), before) << "adding leaves the visible list";
    EXPECT_TRUE(dialogs.messages().empty());

    chooseGroup(menu, QStringLiteral("FV"));
    ASSERT_EQ(column(menu.lvOpciones, 1), QStringList{QStringLiteral("ZR01")});
    clickOption(menu, QStringLiteral("ZR01"), 2);
    EXPECT_FALSE(menu.mnFav[0]->isEnabled());
    EXPECT_TRUE(menu.mnFav[1]->isEnabled());
    const QString favourite = key();
    // The FV row carries the favourite's own key, and removal sends that key with option 'B' and
    // no user.
    ASSERT_NE(favourite, option) << "a favourite has a key of its own";
    mark();
    menu.mnFav[1]->trigger();
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvSetMenu @Opcion='B', @IdTabla=") + favourite});
    // The row is dropped locally at once. Listing FV again confirms that the database lost it too.
    EXPECT_EQ(menu.lvOpciones->topLevelItemCount(), 0) << "the row goes at once";
    chooseGroup(menu, QStringLiteral("FV"));
    EXPECT_EQ(menu.lvOpciones->topLevelItemCount(), 0);
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(Menu, AFavouriteTheDatabaseDidNotRemoveStaysListed)
{
    frmMenu& menu = loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    chooseGroup(menu, QStringLiteral("ZR"));
    clickOption(menu, QStringLiteral("ZR01"), 2);
    menu.mnFav[0]->trigger();
    chooseGroup(menu, QStringLiteral("FV"));
    ASSERT_EQ(column(menu.lvOpciones, 1), QStringList{QStringLiteral("ZR01")});

    // The company file taken away while the menu is open.
    const QString away = company + QStringLiteral(".fuera");
    // With the company file renamed, the removal statement fails. The test expects one Error
    // dialog naming the file, with the row still listed.
    ASSERT_TRUE(QFile::rename(company, away));
    clickOption(menu, QStringLiteral("ZR01"), 2);
    menu.mnFav[1]->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.messages()[0].text.contains(company)) << dialogs.messages()[0].text.toStdString();
    EXPECT_EQ(column(menu.lvOpciones, 1), QStringList{QStringLiteral("ZR01")}) << "the row stays";

    // Back in place: the favourite is still there, and now it goes.
    ASSERT_TRUE(QFile::rename(away, company));
    // Clears the earlier error so that the next empty check covers only the retried removal.
    dialogs.clear();
    chooseGroup(menu, QStringLiteral("FV"));
    ASSERT_EQ(column(menu.lvOpciones, 1), QStringList{QStringLiteral("ZR01")});
    clickOption(menu, QStringLiteral("ZR01"), 2);
    menu.mnFav[1]->trigger();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(menu.lvOpciones->topLevelItemCount(), 0);
    chooseGroup(menu, QStringLiteral("FV"));
    EXPECT_EQ(menu.lvOpciones->topLevelItemCount(), 0);
}

TEST_F(Menu, OptionsCheckTheRightAndOpenOrComeBack)
{
    // This user lacks the right to ZO01, and the server leaves it out of group ZA.
    frmMenu& menu = loginAs(QStringLiteral("contador"), QStringLiteral("debe-haber"));
    ASSERT_TRUE(dialogs.messages().empty());
    chooseGroup(menu, QStringLiteral("ZA"));
    EXPECT_FALSE(column(menu.lvOpciones, 1).contains(QStringLiteral("ZO01"))) << "the server hides it from the group";
    // The search lists every option, whatever the user may use.
    menu.Consulta->setText(QStringLiteral("SAP"));
    menu.BuscarOpciones();
    // The click checks the right first. Refused, it shows an ERROR dialog with the code in
    // brackets, and the menu stays visible.
    clickOption(menu, QStringLiteral("ZO01"));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text,
              QStringLiteral("NO POSEE ACCESO A ESTA OPCION [ZO01], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("ERROR"));
    EXPECT_TRUE(menu.isVisible());

    // A code without a form shows the menu again; case counts in the dispatch.
    ASSERT_FALSE(OpcionMenuRegistrada(QStringLiteral("ZR02")));
    chooseGroup(menu, QStringLiteral("ZR"));
    clickOption(menu, QStringLiteral("ZR02"));
    EXPECT_TRUE(menu.isVisible());
    // The whole statement log is printed if this count is wrong.
    EXPECT_EQ(sent(QStringLiteral("Exec juvPermisos @USUARIO='contador', @IDMENU='ZR02', @Especial=''")), 1)
        << platform::db::statementLog().join(QLatin1Char('\n')).toStdString();

    // A registered form opens with the menu hidden, and brings it back.
    bool opened = false;
    // The registered function runs on the click and the menu is hidden. VolverAlMenu shows it
    // again.
    registerOption(QStringLiteral("ZR01"), [&] { opened = true; });
    clickOption(menu, QStringLiteral("ZR01"));
    EXPECT_TRUE(opened);
    EXPECT_FALSE(menu.isVisible());
    VolverAlMenu();
    EXPECT_TRUE(menu.isVisible());
}

namespace {
// Kept at namespace scope, so the function registered for ZC00 captures nothing from the test's
// frame.
int catalogosAbiertos = 0;
}

TEST_F(Menu, OptionCodesCompareExactly)
{
    // The server knows the catalog option by a small-letter code; its rights
    // ignore case, the program's table of forms does not.
    sql("UPDATE MenuOpciones SET IdMenu = 'zc00' WHERE IdMenu = 'ZC00'");
    // Reset at the start because the counter outlives each test.
    catalogosAbiertos = 0;
    registerOption(QStringLiteral("ZC00"), [] { ++catalogosAbiertos; });
    frmMenu& menu = loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    chooseGroup(menu, QStringLiteral("ZC"));
    ASSERT_TRUE(column(menu.lvOpciones, 1).contains(QStringLiteral("zc00")));
    // The right check sends the code as listed, 'zc00', and is granted. The table of forms holds
    // ZC00 only, so nothing opens and the menu stays shown.
    clickOption(menu, QStringLiteral("zc00"));
    EXPECT_EQ(sent(QStringLiteral("Exec juvPermisos @USUARIO='admin', @IDMENU='zc00', @Especial=''")), 1);
    EXPECT_TRUE(dialogs.messages().empty()) << "the right was granted";
    EXPECT_EQ(catalogosAbiertos, 0) << "zc00 is not ZC00";
    EXPECT_TRUE(menu.isVisible());

    // With the code restored to capitals, the same click opens the form once and hides the menu.
    sql("UPDATE MenuOpciones SET IdMenu = 'ZC00' WHERE IdMenu = 'zc00'");
    chooseGroup(menu, QStringLiteral("ZC"));
    clickOption(menu, QStringLiteral("ZC00"));
    EXPECT_EQ(catalogosAbiertos, 1);
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(Menu, OptionalPasswordChangeReturnsToTheMenu)
{
    frmMenu& menu = loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    chooseGroup(menu, QStringLiteral("ZA"));
    clickOption(menu, QStringLiteral("ZZZ"));
    // The optional password change loads its form with the menu hidden and FormOrigen pointing to
    // the menu.
    ASSERT_TRUE(isLoaded<frmSys_Password>());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(FormOrigen.data(), &menu);
    form<frmSys_Password>().btRegresar_Click();
    // Going back from an optional change does not end the program, unlike the forced change.
    EXPECT_FALSE(ended.has_value());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(menu.isEnabled());
}

TEST_F(Menu, PasswordChangeSendsTheCurrentPasswordAsTypedAndTheNewOneTrimmed)
{
    frmMenu& menu = loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    chooseGroup(menu, QStringLiteral("ZA"));
    clickOption(menu, QStringLiteral("ZZZ"));
    ASSERT_TRUE(isLoaded<frmSys_Password>());
    frmSys_Password& pw = form<frmSys_Password>();
    struct Case {
        const char* current;
        const char* fresh;
        const char* again;
        const char* statement;
        bool accepted;
    };
    // The refused case must come first, because the accepted one unloads the form that pw refers
    // to.
    const Case cases[] = {
        {"otra ", " Nueva-1 ", "Nueva-1",
         "Exec juvSetUsuarios @IDUSUARIO='admin', @CLAVE='otra ', @NUEVA='Nueva-1', @OPCION='02'", false},
        // The database, as SQL Server does, does not count trailing blanks.
        {"admin ", "Nueva-1", "Nueva-1 ",
         "Exec juvSetUsuarios @IDUSUARIO='admin', @CLAVE='admin ', @NUEVA='Nueva-1', @OPCION='02'", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        dialogs.clear();
        mark();
        // Built inside the loop, so it holds only this case's statement, with the passwords in
        // clear. The log itself masks both as '***'.
        testing_support::ReceivedStatements received;
        pw.cAnterior->setText(QString::fromUtf8(c.current));
        pw.cActual->setText(QString::fromUtf8(c.fresh));
        pw.cActual2->setText(QString::fromUtf8(c.again));
        pw.btActualizar_Click();
        // The current password is sent as typed, trailing blank included, and the new one trimmed:
        // " Nueva-1 " becomes 'Nueva-1'.
        EXPECT_EQ(received.texts(), QStringList{QString::fromUtf8(c.statement)});
        EXPECT_EQ(sentSinceMark(),
                  QStringList{QStringLiteral(
                      "Exec juvSetUsuarios @IDUSUARIO='admin', @CLAVE='***', @NUEVA='***', @OPCION='02'")});
        // An accepted change unloads the form, while a refusal keeps it and shows CLAVE ACTUAL
        // INVALIDA.
        EXPECT_EQ(isLoaded<frmSys_Password>(), !c.accepted);
        EXPECT_EQ(messageTexts(), c.accepted ? QStringList() : QStringList{QStringLiteral("CLAVE ACTUAL INVALIDA")});
    }
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(Menu, ClosingTheMenuEndsTheProgram)
{
    frmMenu& menu = loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    menu.close();
    // The fixture's end-of-program handler records code 0 instead of exiting.
    EXPECT_EQ(ended, 0);
}

TEST_F(Menu, CompanyLogoFromSysdataReplacesTheBuiltInOne)
{
    // An 8×8 red image is encoded to PNG in memory and written into SYSDATA.LOGO as an SQLite x'…'
    // blob literal.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    sql(("UPDATE SYSDATA SET LOGO = x'" + png.toHex() + "'").constData());
    frmMenu& menu = loginAs(QStringLiteral("admin"), QStringLiteral("admin"));
    // The company logo takes index 27, one past the 26 built-in logos, under the icon key OX.
    EXPECT_EQ(IndiceLogo, 27);
    EXPECT_EQ(form<zCommon>().ListaDeIconos.key(27), QStringLiteral("OX"));
    // The centre pixel (4,4) shows that the stored image is the one displayed.
    EXPECT_EQ(menu.pLogo->pixmap().toImage().pixelColor(4, 4), QColor(Qt::red));
}

TEST(Logos, TheBuiltInLogosAreAllDifferent)
{
    QSet<QByteArray> seen;
    // Indices 1 to 26 are the built-in logos. Their raw pixel bytes are compared, so any two
    // identical images collide in the set.
    for (int i = 1; i <= 26; ++i) {
        const QImage logo = zCommon::LogoIncorporado(i).toImage();
        ASSERT_FALSE(logo.isNull());
        const QByteArray bytes(reinterpret_cast<const char*>(logo.constBits()), logo.sizeInBytes());
        EXPECT_FALSE(seen.contains(bytes)) << "logo " << i;
        seen.insert(bytes);
    }
}
