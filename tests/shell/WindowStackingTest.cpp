// Stacking as a real window manager keeps it: a form stays above the form that
// opened it, and a message box above the window it speaks for.
#include "ShellFixture.h"

#include "shell/frmSys_Password.h"
#include "support/VirtualDisplay.h"
#include "support/Wait.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace testing_support {
extern VirtualDisplay* theDisplay;
}

namespace {

using platform::ui::Form;
using testing_support::theDisplay;

class ListaForm : public Form {
public:
    ListaForm()
    {
        setWindowTitle(QStringLiteral("Lista"));
        resize(600, 450);
    }
};

class EdicionForm : public Form {
public:
    EdicionForm()
    {
        setWindowTitle(QStringLiteral("Edicion"));
        resize(200, 120);
    }
};

unsigned long id(const QWidget& w) { return static_cast<unsigned long>(w.winId()); }

// Whether the window manager stacks `upper` above `lower` (both mapped).
bool above(const QWidget& upper, const QWidget& lower)
{
    const QList<unsigned long> stack = theDisplay->stacking();
    const qsizetype u = stack.indexOf(id(upper));
    const qsizetype l = stack.indexOf(id(lower));
    return u >= 0 && l >= 0 && u > l;
}

bool managed(const QWidget& w) { return theDisplay->stacking().contains(id(w)); }

// A left click of the real mouse at a point of a window, through the server.
void clickAt(const QWidget& w, QPoint local)
{
    const QPoint p = w.mapToGlobal(local);
    theDisplay->tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()),
                                                 QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1")});
    // The window manager focuses and raises the clicked window in one go:
    // once it is active, the stacking is final.
    testing_support::waitUntil(
        [&] {
            return theDisplay->tool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed()
                == QString::number(id(w));
        },
        1000);
}

class WindowStacking : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NE(theDisplay, nullptr);
    }
    void TearDown() override
    {
        if (isLoaded<ListaForm>())
            delete &form<ListaForm>();
        if (isLoaded<EdicionForm>())
            delete &form<EdicionForm>();
        ShellTest::TearDown();
    }
    template <class T>
    static bool isLoaded()
    {
        return platform::ui::isLoaded<T>();
    }
    template <class T>
    static T& form()
    {
        return platform::ui::form<T>();
    }
};

} // namespace

TEST_F(WindowStacking, ClickOnADisabledOpenerKeepsItsFormAbove)
{
    ListaForm& list = form<ListaForm>();
    list.Show();
    EdicionForm& edit = form<EdicionForm>();
    platform::ui::openChild(list, edit);
    ASSERT_TRUE(testing_support::waitUntil([&] { return managed(list) && managed(edit); }, 5000));
    ASSERT_TRUE(above(edit, list));
    EXPECT_EQ(theDisplay->transientFor(id(edit)), id(list));

    // A corner of the list, outside the centred edit form.
    clickAt(list, QPoint(15, 15));
    EXPECT_TRUE(above(edit, list)) << "the opener came above the form it waits for";
    EXPECT_FALSE(list.isEnabled());
}

TEST_F(WindowStacking, ForcedPasswordMessageStaysAboveTheLoginAndTheMenu)
{
    platform::ui::setDialogs(nullptr); // the real message boxes
    Main({});
    fLogin& login = platform::ui::form<fLogin>();
    ASSERT_TRUE(testing_support::waitUntil([&] { return managed(login); }, 5000));
    // The user works in the login window: it is the active one when the menu comes.
    theDisplay->tool(QStringLiteral("xdotool"),
                     {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(id(login))});
    ASSERT_TRUE(testing_support::waitUntil([&] { return QApplication::activeWindow() == &login; }, 5000));

    // While the message is up, whatever the window manager does next (the
    // menu's own activation comes after it), it stays on top.
    int samples = 0;
    bool boxAboveLogin = true;
    bool boxAboveMenu = true;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !managed(*box))
            return;
        if (samples++ == 0) {
            EXPECT_EQ(box->text(),
                      QStringLiteral("El administrador ha indicado que debe cambiar su contraseña para continuar."));
            // It belongs to the menu it speaks for, whichever window was active.
            EXPECT_EQ(theDisplay->transientFor(id(*box)), id(platform::ui::form<frmMenu>()));
        }
        boxAboveLogin = boxAboveLogin && platform::ui::isLoaded<fLogin>()
            && above(*box, platform::ui::form<fLogin>());
        boxAboveMenu = boxAboveMenu && above(*box, platform::ui::form<frmMenu>());
        if (samples == 10)
            box->button(QMessageBox::Ok)->click();
    });
    watch.start(50);
    login.tUsuario->setText(QStringLiteral("auxiliar"));
    login.tClave->setText(QStringLiteral("cambiame"));
    login.cLogIn_Click();
    watch.stop();
    const bool seen = samples >= 10;
    ASSERT_TRUE(seen) << "no message demanded the change";
    EXPECT_TRUE(boxAboveLogin) << "the message went behind the login window";
    EXPECT_TRUE(boxAboveMenu);

    // The password form then stays above the disabled menu, even when the
    // menu is clicked.
    frmMenu& menu = platform::ui::form<frmMenu>();
    ASSERT_TRUE(platform::ui::isLoaded<frmSys_Password>());
    frmSys_Password& password = platform::ui::form<frmSys_Password>();
    ASSERT_TRUE(testing_support::waitUntil([&] { return managed(menu) && managed(password); }, 5000));
    EXPECT_TRUE(above(password, menu));
    clickAt(menu, QPoint(10, menu.height() - 10));
    EXPECT_TRUE(above(password, menu));
    EXPECT_FALSE(ended.has_value());
}
