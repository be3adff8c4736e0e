// A small form put together from the shared pieces, as the program's forms are.
#include "shell/Funciones.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "support/Typing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace platform::ui;
using testing_support::type;

namespace {

class frmPrueba : public Form {
public:
    frmPrueba()
    {
        // Three boxes and a button in one column, in the order that Enter and Escape step through.
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(tCodigo = new QLineEdit(this));
        layout->addWidget(tClave = new QLineEdit(this));
        layout->addWidget(tMonto = new QLineEdit(this));
        layout->addWidget(cAceptar = new QPushButton(QStringLiteral("Aceptar"), this));
        // Lets the form see keys before its boxes do; this is how Enter and Escape move the focus
        // instead of reaching the box.
        installKeyPreview(this);
        installKeyFilter(tCodigo, [](QWidget*, int& k) { Mayusculas(k); });
        installKeyFilter(tClave, [](QWidget*, int& k) { Minusculas(k); });
        // Captures the form so the filter can see the amount's current text and refuse a second
        // point.
        installKeyFilter(tMonto, [this](QWidget*, int& k) {
            SoloNumeros(k);
            UnSoloPunto(tMonto->text(), k);
        });
        for (QLineEdit* box : {tCodigo, tClave, tMonto})
            installSelectOnFocus(box);
        // The button shows an error message when clicked; tests use it to tell a real click from a
        // key that only moved the focus.
        connect(cAceptar, &QPushButton::clicked, this, [] { MsgError(QStringLiteral("Ingrese su contraseña")); });
    }
    QLineEdit* tCodigo;
    QLineEdit* tClave;
    QLineEdit* tMonto;
    QPushButton* cAceptar;
};

class FormPieces : public ::testing::Test {
protected:
    void SetUp() override
    {
        // form<> gives the one loaded instance of the form type, creating it if none is loaded.
        f = &form<frmPrueba>();
        f->Show();
        // Focus and key events only behave once the window is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        f->tCodigo->setFocus();
    }
    void TearDown() override
    {
        // Deleting every loaded form makes the next test's form<> build a fresh one instead of
        // reusing this one.
        for (Form* each : loadedForms())
            delete each;
    }
    frmPrueba* f = nullptr;
};

} // namespace

TEST_F(FormPieces, EnterAndEscapeMoveTheFocusAndAreSwallowed)
{
    QTest::keyClicks(f->tCodigo, QStringLiteral("ab"));
    QTest::keyClick(f->tCodigo, Qt::Key_Return);
    EXPECT_TRUE(f->tClave->hasFocus());
    // The keypad's Enter carries its own modifier and must move the focus just like Return.
    QTest::keyClick(f->tClave, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(f->tMonto->hasFocus());
    // Escape steps back to the previous box.
    QTest::keyClick(f->tMonto, Qt::Key_Escape);
    EXPECT_TRUE(f->tClave->hasFocus());
    QTest::keyClick(f->tClave, Qt::Key_Escape);
    EXPECT_TRUE(f->tCodigo->hasFocus());
    EXPECT_EQ(f->tCodigo->text(), QStringLiteral("AB")) << "Enter and Escape typed nothing";

    // Enter on the button moves on too instead of clicking it.
    ScriptedDialogs dialogs;
    f->cAceptar->setFocus();
    QTest::keyClick(f->cAceptar, Qt::Key_Return);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(f->cAceptar->hasFocus());
}

TEST_F(FormPieces, FilteredBoxesChangeTheTypedLetters)
{
    type(f->tCodigo, QStringLiteral("añb1"));
    EXPECT_EQ(f->tCodigo->text(), QStringLiteral("AÑB1"));
    // Checks the stored character by its code point, so the capital is compared by value and not
    // by how it looks.
    EXPECT_EQ(f->tCodigo->text().at(1).unicode(), 209);

    f->tClave->setFocus();
    type(f->tClave, QStringLiteral("SeCrEtÑ"));
    EXPECT_EQ(f->tClave->text(), QStringLiteral("secretñ"));

    f->tMonto->setFocus();
    // The comma, the letter and the minus are dropped, and of the three points only the first is
    // kept.
    QTest::keyClicks(f->tMonto, QStringLiteral("1,2a3.4.5-"));
    EXPECT_EQ(f->tMonto->text(), QStringLiteral("123.45"));
}

TEST_F(FormPieces, FocusSelectsTheWholeText)
{
    f->tClave->setText(QStringLiteral("clave"));
    // Return moves the focus on, and gaining the focus selects the box's whole text.
    QTest::keyClick(f->tCodigo, Qt::Key_Return);
    ASSERT_TRUE(f->tClave->hasFocus());
    EXPECT_EQ(f->tClave->selectedText(), QStringLiteral("clave"));
    QTest::keyClicks(f->tClave, QStringLiteral("x"));
    EXPECT_EQ(f->tClave->text(), QStringLiteral("x")) << "typing replaces the selected text";
}

TEST_F(FormPieces, ScriptedMessageBoxRecordsWhatWasShown)
{
    ScriptedDialogs dialogs;
    QTest::mouseClick(f->cAceptar, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
    // The title says Error, yet the message is shown with the information icon.
    EXPECT_EQ(dialogs.messages()[0].icon, Icon::Information);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Ingrese su contraseña"));
}

TEST_F(FormPieces, UnloadedFormComesBackFresh)
{
    QTest::keyClicks(f->tCodigo, QStringLiteral("abc"));
    // Unload must succeed here even with text typed, and form<> then builds a new instance with
    // empty boxes.
    ASSERT_TRUE(f->Unload());
    frmPrueba& again = form<frmPrueba>();
    EXPECT_NE(&again, f);
    EXPECT_TRUE(again.tCodigo->text().isEmpty());
}
