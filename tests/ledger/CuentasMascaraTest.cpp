// The account-mask parameters form: what the mask box accepts and the sample
// laid out through the mask typed.
#include "CuentasFixture.h"

#include "shell/frmAdm_ParametrosGenerales.h"
#include "support/Typing.h"

#include <QTest>

using namespace platform::ui;

namespace {

// Adds nothing of its own; the login, the forms and the recording of sent statements all come from
// CuentasTest.
class CuentasMascara : public CuentasTest {};

TEST_F(CuentasMascara, TheMaskBoxTakesHashesAndSingleSeparatorsOnly)
{
    frmAdm_ParametrosGenerales& f = form<frmAdm_ParametrosGenerales>();
    f.Show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Parametros Generales Contabilidad"));
    // Each case pairs the keys typed into the mask box with the text that must stay. In "#--" the
    // second separator straight after the first is dropped, and so is the '.' in "#-.#". In "#.#a1
    // #.##" the letter, the digit and the space are refused. "-#" shows that a separator is
    // accepted as the first character.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"#--", "#-"},
        {"#-.#", "#-#"},
        {"#.#a1 #.##", "#.##.##"},
        {"-#", "-#"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        // Each case starts from an empty box so the keys of the previous case cannot run into this
        // one.
        f.Formato->clear();
        f.Formato->setFocus();
        testing_support::type(f.Formato, QString::fromLatin1(k.typed));
        EXPECT_EQ(f.Formato->text(), QString::fromLatin1(k.kept));
    }
    // The separator rule acts on keys typed; this mask is set directly, and Backspace at the end
    // must still remove its trailing separator.
    f.Formato->setText(QStringLiteral("#-#-"));
    f.Formato->setFocus();
    f.Formato->end(false);
    QTest::keyClick(f.Formato, Qt::Key_Backspace);
    EXPECT_EQ(f.Formato->text(), QStringLiteral("#-#")) << "Backspace passes";
}

TEST_F(CuentasMascara, LeavingEitherBoxShowsTheSample)
{
    frmAdm_ParametrosGenerales& f = form<frmAdm_ParametrosGenerales>();
    f.Show();
    // Each case gives the mask, the account code and the sample expected. With "#.#.##", "1101"
    // gives "1.1.01" and "11" stops cleanly at a group's end as "1.1", but "110" ends inside a
    // group and gives "Error". An empty mask gives an empty sample, the trailing '.' of "#.##." is
    // not shown, and letters are placed like digits.
    const struct {
        const char* mask;
        const char* code;
        const char* sample;
    } cases[] = {
        {"#.#.##", "1101", "1.1.01"}, {"#.#.##", "110", "Error"},      {"#.#.##", "11", "1.1"},
        {"", "1101", ""},             {"##-##-####", "12345678", "12-34-5678"}, {"#.##.", "123", "1.23"},
        {"#.#.##", "AB01", "A.B.01"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.mask) + " " + k.code);
        f.Formato->setText(QString::fromLatin1(k.mask));
        f.IdCuenta->setText(QString::fromLatin1(k.code));
        // The sample is reset to "?" before each validation, so an equal result proves the
        // validation wrote it and did not just leave the earlier one.
        f.Ejemplo->setText(QStringLiteral("?"));
        f.IdCuenta_Validate();
        EXPECT_EQ(f.Ejemplo->text(), QString::fromLatin1(k.sample));
        f.Ejemplo->setText(QStringLiteral("?"));
        // Leaving the mask box must give the same sample as leaving the code box.
        f.Formato_Validate();
        EXPECT_EQ(f.Ejemplo->text(), QString::fromLatin1(k.sample));
    }
    // After every case has run through both validations, NivelesC is still expected to be empty.
    EXPECT_EQ(f.NivelesC->text(), QString());
}

TEST_F(CuentasMascara, GrabarKeepsNothingAndSalirShowsTheMenu)
{
    // The login goes through the real form so that a menu exists for Salir to return to.
    Main({});
    fLogin& login = form<fLogin>();
    login.tUsuario->setText(QStringLiteral("admin"));
    login.tClave->setText(QStringLiteral("admin"));
    login.cLogIn_Click();
    ASSERT_TRUE(isLoaded<frmMenu>());
    frmMenu& menu = form<frmMenu>();
    // The menu is hidden here so the last check can prove that closing this form shows it again.
    menu.hide();
    frmAdm_ParametrosGenerales& f = form<frmAdm_ParametrosGenerales>();
    f.Show();
    f.Formato->setText(QStringLiteral("#.#.##"));
    // Only statements sent after this mark count, so the check below covers the Grabar click
    // alone.
    mark();
    f.btActualizar->click();
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(f.isVisible());
    // The mask typed was "#.#.##", yet the session keeps the mask it was loaded with.
    EXPECT_EQ(ContaFormatoCuentas, QStringLiteral("#-#-##-##-###")) << "the session's mask is untouched";
    f.btRegresar->click();
    EXPECT_FALSE(isLoaded<frmAdm_ParametrosGenerales>());
    EXPECT_TRUE(menu.isVisible());
}

} // namespace
