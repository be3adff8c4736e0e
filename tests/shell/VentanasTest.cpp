// The program's windows as a user meets them under a real window manager: the
// keys typed go where the user sees the active form, Enter moves on, a refused
// edit keeps its form, and forms and previews open where they can be used.
#include "ShellFixture.h"

#include "inventory/frmMov_ContaInventario.h"
#include "inventory/frmRep_InventarioCosteado.h"
#include "ledger/Registro.h"
#include "ledger/frmMov_PartidasCon.h"
#include "ledger/frmMov_PartidasData.h"
#include "ledger/frmMov_PartidasDet.h"
#include "reports/frmRep_BalanceGeneral.h"
#include "reports/frmRep_EstadoResultados.h"
#include "reports/frmRep_Mayor.h"
#include "sap/frmMov_AjustesSAP.h"
#include "shell/frmCat_Conexiones.h"
#include "shell/frmCat_ConexionesData.h"
#include "shell/frmSys_Password.h"

#include "platform/reportkit/Preview.h"
#include "platform/reportkit/Report.h"
#include "platform/ui/Toolbar.h"
#include "support/VirtualDisplay.h"
#include "support/Wait.h"

#include <QApplication>
#include <QProcess>
#include <QDateEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>

#include <functional>

namespace testing_support {
extern VirtualDisplay* theDisplay;
}

namespace {

using platform::ui::Form;
using testing_support::theDisplay;
using testing_support::waitUntil;

unsigned long id(const QWidget& w) { return static_cast<unsigned long>(w.winId()); }

// Runs xdotool on the display while the program goes on answering events, as
// it does while a user clicks and types: a double-click's first click is
// handled before its second one arrives.
QString xdotool(const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(theDisplay->environment());
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForStarted(5000))
        return {};
    waitUntil([&] { return p.state() == QProcess::NotRunning; }, 10000);
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool managed(const QWidget& w) { return theDisplay->stacking().contains(id(w)); }

// The window the window manager holds active now, 0 for none.
unsigned long activeWindow() { return xdotool({QStringLiteral("getactivewindow")}).trimmed().toULong(); }

// Real clicks of the mouse at a point of a widget, through the server.
void clickAt(const QWidget& w, QPoint local, int clicks = 1)
{
    const QPoint p = w.mapToGlobal(local);
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
             QStringLiteral("--repeat"), QString::number(clicks), QStringLiteral("--delay"), QStringLiteral("120"),
             QStringLiteral("1")});
}

void clickOn(const QWidget& w) { clickAt(w, w.rect().center()); }

// Keys typed on the keyboard: they go to whatever window is active.
void typeKeys(const QString& text)
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

void pressKey(const QString& key) { xdotool({QStringLiteral("key"), key}); }

// Waits until the toolkit knows the frame the window manager put around the
// window, so that a point of it maps to the screen where the mouse will click.
void settle(const QWidget& w)
{
    waitUntil([&] { return w.frameGeometry().topLeft() != w.geometry().topLeft(); }, 3000);
    QTest::qWait(100);
}

// A point of the opener, on the screen, that its child does not cover; the
// child is moved aside when it covers all of the opener that shows.
QPoint uncovered(QWidget& opener, QWidget& child)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QRect shown = opener.geometry() & opener.screen()->availableGeometry();
        const QRect inside = shown.adjusted(10, 10, -10, -10);
        for (const QPoint global : {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()})
            if (!child.frameGeometry().contains(global))
                return opener.mapFromGlobal(global);
        child.move(shown.right() - child.width() / 3, child.y());
        waitUntil([&] { return !child.frameGeometry().contains(inside.topLeft()); }, 2000);
        settle(child);
    }
    return QPoint(10, 10);
}

class Ventanas : public ShellTest {
public:
    static void SetUpTestSuite()
    {
        RegistrarFormulariosContabilidad();
        RegistrarInventario();
        RegistrarSAP();
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NE(theDisplay, nullptr);
    }

    // Logs in as the user does and waits for the menu on the screen.
    frmMenu& enterMenu(const QString& user = QStringLiteral("admin"), const QString& password = QStringLiteral("admin"))
    {
        logIn(user, password);
        frmMenu& menu = platform::ui::form<frmMenu>();
        EXPECT_TRUE(waitUntil([&] { return managed(menu); }, 5000));
        settle(menu);
        return menu;
    }

    // Opens a menu option as a click on it does, and waits for its form.
    template <class T>
    T& open(frmMenu& menu, const QString& group, const QString& code)
    {
        chooseGroup(menu, group);
        clickOption(menu, code);
        T& f = platform::ui::form<T>();
        EXPECT_TRUE(waitUntil([&] { return managed(f) && activeWindow() == id(f); }, 5000));
        return f;
    }

    // The list of entries with the entry of that number opened by "M".
    frmMov_PartidasData& openEntry(frmMenu& menu, int entry)
    {
        auto& list = open<frmMov_PartidasCon>(menu, QStringLiteral("ZM"), QStringLiteral("ZM00"));
        for (int r = 1; r < list.vsData->rows(); ++r)
            if (list.vsData->textMatrix(r, 1) == QString::number(entry))
                list.vsData->setRow(r);
        list.Toolbar1->click(QStringLiteral("M"));
        auto& data = platform::ui::form<frmMov_PartidasData>();
        EXPECT_TRUE(waitUntil([&] { return managed(data) && activeWindow() == id(data); }, 5000));
        EXPECT_EQ(data.IdDiario->text(), QString::number(entry));
        return data;
    }
};

// A greyed form waiting for another: the click on it activates the other,
// and what is typed next lands there.
struct Espera {
    const char* name;
    // Opens the waiting form and the one it waits for; the field typed into.
    std::function<QWidget*(Ventanas&, Form*& opener, Form*& child)> open;
};

class ClickOnAGreyedOpener : public Ventanas, public ::testing::WithParamInterface<Espera> {};

} // namespace

TEST_P(ClickOnAGreyedOpener, HandsTheKeysToTheFormItWaitsFor)
{
    Form* opener = nullptr;
    Form* child = nullptr;
    QWidget* field = GetParam().open(*this, opener, child);
    ASSERT_TRUE(opener && child && field);
    ASSERT_TRUE(waitUntil([&] { return managed(*opener) && managed(*child); }, 5000));
    ASSERT_FALSE(opener->isEnabled());
    settle(*opener);
    settle(*child);
    clickOn(*field);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == field; }, 3000));

    clickAt(*opener, uncovered(*opener, *child));
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == id(*child); }, 3000))
        << "the greyed form kept the activation";
    typeKeys(QStringLiteral("xyz"));
    auto* edit = qobject_cast<QLineEdit*>(field);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(waitUntil([&] { return edit->text().endsWith(QStringLiteral("xyz")); }, 3000))
        << "typed: " << edit->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Ventanas, ClickOnAGreyedOpener,
    ::testing::Values(
        Espera{"EntradaSobrePartidas",
               [](Ventanas& t, Form*& opener, Form*& child) -> QWidget* {
                   frmMenu& menu = t.enterMenu();
                   auto& lista = t.open<frmMov_PartidasCon>(menu, QStringLiteral("ZM"), QStringLiteral("ZM00"));
                   lista.Toolbar1->click(QStringLiteral("N"));
                   auto& partida = platform::ui::form<frmMov_PartidasData>();
                   opener = &lista;
                   child = &partida;
                   return partida.Detalle;
               }},
        Espera{"DetalleDeConexionSobreEmpresas",
               [](Ventanas&, Form*& opener, Form*& child) -> QWidget* {
                   Main({});
                   fLogin& login = platform::ui::form<fLogin>();
                   login.cEmpresas_Click();
                   auto& lista = platform::ui::form<frmCat_Conexiones>();
                   if (!waitUntil([&] { return managed(lista); }, 5000))
                       return nullptr;
                   lista.Toolbar1->click(QStringLiteral("N"));
                   auto& detalle = platform::ui::form<frmCat_ConexionesData>();
                   opener = &lista;
                   child = &detalle;
                   return detalle.Descripcion;
               }},
        Espera{"CambiarClaveSobreElMenu",
               [](Ventanas& t, Form*& opener, Form*& child) -> QWidget* {
                   frmMenu& menu = t.enterMenu(QStringLiteral("auxiliar"), QStringLiteral("cambiame"));
                   if (!platform::ui::isLoaded<frmSys_Password>())
                       return nullptr;
                   auto& clave = platform::ui::form<frmSys_Password>();
                   opener = &menu;
                   child = &clave;
                   return clave.cAnterior;
               }}),
    [](const ::testing::TestParamInfo<Espera>& info) { return std::string(info.param.name); });

namespace {

// A menu option opened by a double-click, as many users open things.
struct DobleClic {
    const char* code;
    std::function<QWidget*()> firstField; // null until the form is loaded
    const char* typed;
    std::function<bool(QWidget*)> took; // whether the field holds what was typed
};

class DoubleClickOnAMenuOption : public Ventanas, public ::testing::WithParamInterface<DobleClic> {};

} // namespace

TEST_P(DoubleClickOnAMenuOption, LeavesItsFormActiveWithTheFocusInItsFirstField)
{
    frmMenu& menu = enterMenu();
    chooseGroup(menu, QStringLiteral("ZR"));
    QTreeWidgetItem* option = nullptr;
    for (int i = 0; i < menu.lvOpciones->topLevelItemCount(); ++i)
        if (menu.lvOpciones->topLevelItem(i)->text(1) == QLatin1String(GetParam().code))
            option = menu.lvOpciones->topLevelItem(i);
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(waitUntil([&] { return menu.lvOpciones->visualItemRect(option).height() > 0; }, 3000));
    clickAt(*menu.lvOpciones->viewport(), menu.lvOpciones->visualItemRect(option).center(), 2);
    QWidget* field = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            field = GetParam().firstField();
            return field && managed(*field->window());
        },
        5000));
    QTest::qWait(2 * QApplication::doubleClickInterval()); // the second click is over
    EXPECT_EQ(activeWindow(), id(*field->window())) << "no window is active after the double-click";
    typeKeys(QString::fromLatin1(GetParam().typed));
    EXPECT_TRUE(waitUntil([&] { return GetParam().took(field); }, 3000)) << "the keys typed were lost";
    EXPECT_EQ(QApplication::focusWidget(), field);
}

INSTANTIATE_TEST_SUITE_P(
    Ventanas, DoubleClickOnAMenuOption,
    ::testing::Values(DobleClic{"ZR04",
                                []() -> QWidget* {
                                    return platform::ui::isLoaded<frmRep_BalanceGeneral>()
                                        ? platform::ui::form<frmRep_BalanceGeneral>().Niveles
                                        : nullptr;
                                },
                                "3",
                                [](QWidget* w) { return static_cast<QLineEdit*>(w)->text() == QLatin1String("3"); }},
                      DobleClic{"ZR06",
                                []() -> QWidget* {
                                    return platform::ui::isLoaded<frmRep_InventarioCosteado>()
                                        ? platform::ui::form<frmRep_InventarioCosteado>().Fecha
                                        : nullptr;
                                },
                                "15",
                                [](QWidget* w) { return static_cast<QDateEdit*>(w)->date().day() == 15; }}),
    [](const ::testing::TestParamInfo<DobleClic>& info) { return std::string(info.param.code); });

// A date the database refuses, then "Salir": the refusal is shown and the
// entry stays open with what the user typed.
TEST_F(Ventanas, RefusedDateKeepsTheEntryOpenWithWhatWasTyped)
{
    frmMov_PartidasData& partida = openEntry(enterMenu(), 7);
    clickOn(*partida.Fecha);
    ASSERT_TRUE(waitUntil([&] { return partida.Fecha->hasFocus(); }, 3000));
    pressKey(QStringLiteral("ctrl+a"));
    typeKeys(QStringLiteral("31022026"));
    ASSERT_TRUE(waitUntil([&] { return partida.Fecha->maskedText() == QLatin1String("31-02-2026"); }, 3000))
        << partida.Fecha->maskedText().toStdString();
    clickOn(*partida.btRegresar);

    ASSERT_TRUE(waitUntil([&] { return !dialogs.messages().empty(); }, 3000)) << "no refusal was shown";
    EXPECT_EQ(dialogs.messages().front().text, QStringLiteral("La fecha '31-02-2026' de la partida no es válida."));
    QTest::qWait(200);
    ASSERT_TRUE(platform::ui::isLoaded<frmMov_PartidasData>()) << "the entry closed and the edit was dropped";
    EXPECT_TRUE(partida.isVisible());
    EXPECT_EQ(partida.Fecha->maskedText(), QStringLiteral("31-02-2026"));
}

namespace {

// Enter in a date or text field moves on to the next field, so that what is
// typed next goes there.
struct Avance {
    const char* name;
    // Opens the form; its field typed into first and the field after it.
    std::function<std::pair<QLineEdit*, QWidget*>(Ventanas&, frmMenu&)> open;
    const char* typed;
    const char* shown; // the first field's text after typing
};

class EnterInAField : public Ventanas, public ::testing::WithParamInterface<Avance> {};

} // namespace

TEST_P(EnterInAField, MovesOnToTheNextField)
{
    frmMenu& menu = enterMenu();
    const auto [field, next] = GetParam().open(*this, menu);
    ASSERT_TRUE(field && next);
    clickOn(*field);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == field; }, 3000));
    field->selectAll();
    typeKeys(QString::fromLatin1(GetParam().typed));
    pressKey(QStringLiteral("Return"));
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == next; }, 3000))
        << "the focus stayed in " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                                  : "nothing");
    EXPECT_EQ(field->displayText(), QLatin1String(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Ventanas, EnterInAField,
    ::testing::Values(
        Avance{"FechaInicialDeLaContabilizacionDeInventario",
               [](Ventanas& t, frmMenu& menu) -> std::pair<QLineEdit*, QWidget*> {
                   auto& f = t.open<frmMov_ContaInventario>(menu, QStringLiteral("ZM"), QStringLiteral("ZM01"));
                   return {f.FechaInicial, f.FechaFinal};
               },
               "01012026", "01-01-2026"},
        Avance{"FechaDeLaPartida",
               [](Ventanas& t, frmMenu& menu) -> std::pair<QLineEdit*, QWidget*> {
                   frmMov_PartidasData& partida = t.openEntry(menu, 7);
                   return {partida.Fecha, partida.Detalle};
               },
               "15082026", "15-08-2026"},
        Avance{"NivelesDelEstadoDeResultados",
               [](Ventanas& t, frmMenu& menu) -> std::pair<QLineEdit*, QWidget*> {
                   auto& f = t.open<frmRep_EstadoResultados>(menu, QStringLiteral("ZR"), QStringLiteral("ZR05"));
                   return {f.Niveles, f.fInicial};
               },
               "2", "2"}),
    [](const ::testing::TestParamInfo<Avance>& info) { return std::string(info.param.name); });

// The search box of the menu keeps the focus: Enter there searches.
TEST_F(Ventanas, EnterInTheMenuSearchStaysThere)
{
    frmMenu& menu = enterMenu();
    clickOn(*menu.Consulta);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == menu.Consulta; }, 3000));
    typeKeys(QStringLiteral("balance"));
    pressKey(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return menu.lvOpciones->topLevelItemCount() > 0; }, 3000));
    QTest::qWait(100);
    EXPECT_EQ(QApplication::focusWidget(), menu.Consulta);
}

// A posted entry refuses a new line when it is started, with the words the
// database would have used at its save.
TEST_F(Ventanas, PostedEntryRefusesANewLineAtInsert)
{
    frmMov_PartidasData& partida = openEntry(enterMenu(), 4);
    clickOn(*partida.Detalle);
    ASSERT_TRUE(waitUntil([&] { return partida.Detalle->hasFocus(); }, 3000));
    pressKey(QStringLiteral("Insert"));
    ASSERT_TRUE(waitUntil([&] { return !dialogs.messages().empty(); }, 3000)) << "Insert was not refused";
    QString refusal;
    try {
        direct(QStringLiteral("Exec juvSetContaDiario @Opcion='03',@IdDiario=4,@IdCuenta='110101001',"
                              "@IdSucursal='',@IdCentroCosto='',@IdSeccion='',@Debe=1,@Haber=0"));
    } catch (const companydb::Error& e) {
        refusal = QString::fromStdString(e.what());
    }
    ASSERT_FALSE(refusal.isEmpty());
    EXPECT_EQ(dialogs.messages().back().text, refusal);
    EXPECT_EQ(dialogs.messages().back().title, QStringLiteral("Error"));
    QTest::qWait(200);
    EXPECT_FALSE(platform::ui::isLoaded<frmMov_PartidasDet>()) << "a line was started on a posted entry";

    // A pending entry still starts its line.
    partida.Unload();
    frmMov_PartidasData& pendiente = openEntry(platform::ui::form<frmMenu>(), 7);
    clickOn(*pendiente.Detalle);
    pressKey(QStringLiteral("Insert"));
    EXPECT_TRUE(waitUntil([] { return platform::ui::isLoaded<frmMov_PartidasDet>(); }, 3000));
}

namespace {

QPoint centreOf(const QWidget& w) { return w.frameGeometry().center(); }

bool near(QPoint a, QPoint b, int tolerance) { return (a - b).manhattanLength() <= tolerance; }

} // namespace

// Forms open centred over the menu, wherever the user put it; previews open
// centred on the screen, a whole page wide as far as the screen allows.
TEST_F(Ventanas, FormsOpenOverTheMenuAndPreviewsCentredOnTheScreen)
{
    frmMenu& menu = enterMenu();
    const QRect area = menu.screen()->availableGeometry();
    menu.move(area.topLeft());
    ASSERT_TRUE(waitUntil([&] { return menu.frameGeometry().topLeft() == area.topLeft(); }, 3000));
    const QPoint overMenu = centreOf(menu);

    auto& mayor = open<frmRep_Mayor>(menu, QStringLiteral("ZR"), QStringLiteral("ZR01"));
    EXPECT_TRUE(near(centreOf(mayor), overMenu, 40))
        << "form centre " << centreOf(mayor).x() << "," << centreOf(mayor).y() << " menu centre " << overMenu.x()
        << "," << overMenu.y();

    mayor.IdCuentaInicial->setMaskedText(QStringLiteral("110101001"));
    mayor.Inicial->setDate(QDate(2026, 1, 1));
    // Each preview centred on the screen and a whole page wide at its zoom, or
    // at the zoom that fits the screen: the ledger's "Saldo" and the balance
    // sheet's totals, at the right edge of the page, in sight.
    const auto wholePage = [&](const char* report, const std::function<void()>& print) {
        SCOPED_TRACE(report);
        print();
        platform::reportkit::PreviewWindow* preview = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* p = qobject_cast<platform::reportkit::PreviewWindow*>(w); p && p->isVisible() && managed(*p))
                        preview = p;
                return preview != nullptr;
            },
            20000));
        QTest::qWait(300);
        EXPECT_TRUE(near(centreOf(*preview), area.center(), 40))
            << "preview centre " << centreOf(*preview).x() << "," << centreOf(*preview).y();
        auto* scroll = preview->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        const int page = scroll->widget()->width();
        const int wanted = std::min(page + 2 * scroll->frameWidth() + scroll->verticalScrollBar()->sizeHint().width(),
                                    area.width() - 12);
        EXPECT_GE(preview->width(), wanted) << "page " << page << ", screen " << area.width();
        EXPECT_TRUE(area.contains(preview->frameGeometry())) << "the preview runs off the screen";
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "zoom " << preview->zoom();
        preview->close();
        ASSERT_TRUE(waitUntil([&] { return !preview->isVisible(); }, 3000));
    };
    wholePage("ledger, at the engine's zoom", [&] { mayor.cImprimir_Click(); });
    mayor.Unload();
    auto& balance = open<frmRep_BalanceGeneral>(menu, QStringLiteral("ZR"), QStringLiteral("ZR04"));
    balance.Niveles->setText(QStringLiteral("1"));
    wholePage("balance sheet, at 150 per cent", [&] { balance.cImprimir_Click(); });
    balance.Unload();

    // A form wider than the screen is made to fit it.
    auto& lista = open<frmMov_PartidasCon>(menu, QStringLiteral("ZM"), QStringLiteral("ZM00"));
    settle(lista);
    EXPECT_TRUE(area.contains(lista.frameGeometry()))
        << lista.frameGeometry().width() << " wide on a screen of " << area.width();
}
