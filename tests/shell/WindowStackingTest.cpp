// Stacking as a real window manager keeps it: a form stays above the form that
// opened it, and a message box above the window it speaks for.
#include "ShellFixture.h"

#include "shell/Funciones.h"
#include "shell/frmSys_Password.h"
#include "support/VirtualDisplay.h"
#include "support/Wait.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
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

// Whether the screen, as the root window holds it, shows the window's client
// area in its background colour over most of it: a window the server never
// lets draw, or covers with the window manager's own, stays black there.
bool drawnOnScreen(const QWidget& w)
{
    const QPoint origin = w.mapToGlobal(QPoint(0, 0));
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, origin.x(), origin.y(), w.width(), w.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    if (shot.isNull() || shot.width() < w.width() || shot.height() < w.height())
        return false;
    const QRgb background = w.palette().color(QPalette::Window).rgb() | 0xff000000u;
    qint64 matching = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            matching += (shot.pixel(x, y) | 0xff000000u) == background;
    return matching * 2 > qint64(shot.width()) * shot.height();
}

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

// The way the program goes from the menu to a form: the menu hides, the form
// shows on its own; its error message must then be seen, not a black square.
TEST_F(WindowStacking, MessageForAFormOpenedFromAnotherIsDrawnOnTheScreen)
{
    platform::ui::setDialogs(nullptr); // the real message boxes
    ListaForm& list = form<ListaForm>();
    list.Show();
    ASSERT_TRUE(testing_support::waitUntil([&] { return managed(list) && drawnOnScreen(list); }, 5000));
    EdicionForm& edit = form<EdicionForm>();
    platform::ui::openChildHiding(list, edit);
    ASSERT_TRUE(testing_support::waitUntil([&] { return managed(edit); }, 5000));

    bool seen = false;
    bool drawn = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !managed(*box))
            return;
        seen = true;
        drawn = testing_support::waitUntil([&] { return drawnOnScreen(*box); }, 3000);
        box->button(QMessageBox::Ok)->click();
    });
    watch.start(50);
    MsgError(QStringLiteral("Seleccione un tipo de partida"));
    watch.stop();
    ASSERT_TRUE(seen) << "no message came up";
    EXPECT_TRUE(drawn) << "the message box is not drawn on the screen";
    EXPECT_TRUE(testing_support::waitUntil([&] { return drawnOnScreen(edit); }, 3000))
        << "the form under the message is not drawn again";
}

// A form opened above its opener is drawn on the screen, and so is the opener
// once the form gives the user back to it.
TEST_F(WindowStacking, FormOpenedAboveAnotherIsDrawnOnTheScreen)
{
    ListaForm& list = form<ListaForm>();
    list.Show();
    ASSERT_TRUE(testing_support::waitUntil([&] { return managed(list); }, 5000));
    EdicionForm& edit = form<EdicionForm>();
    platform::ui::openChild(list, edit);
    ASSERT_TRUE(testing_support::waitUntil([&] { return managed(edit); }, 5000));
    EXPECT_TRUE(testing_support::waitUntil([&] { return drawnOnScreen(edit); }, 3000))
        << "the form opened above is not drawn on the screen";

    edit.Unload();
    platform::ui::returnTo(&list);
    EXPECT_TRUE(testing_support::waitUntil([&] { return drawnOnScreen(list); }, 3000))
        << "the opener is not drawn again";
}
