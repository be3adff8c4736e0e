/*
 * The start menu. lvMenu shows the groups returned by juvGetMenu plus Favoritos, lvOpciones shows
 * the options of the chosen group or of a search, and the last two status panels show the date and
 * time. A left click on an option checks the user's permission, hides the menu and runs the
 * function registered for the option code in the dispatch table; forms come back through
 * VolverAlMenu. A right click offers adding or removing favourites through juvSetMenu, and closing
 * the menu ends the program.
 */
#include "frmMenu.h"

#include "FuncionesDB.h"
#include "General.h"
#include "frmSys_Password.h"
#include "zCommon.h"

#include "platform/ui/Dialogs.h"
#include "platform/locale/Locale.h"
#include "platform/ui/Keys.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <map>

using namespace platform::ui;
using platform::db::DbError;
using platform::db::textValue;

namespace {

// As a function-local static, the table exists the first time any file registers an option,
// whatever the order of start-up.
std::map<QString, std::function<void()>>& dispatch()
{
    static std::map<QString, std::function<void()>> table;
    return table;
}

// Screen pixels of a distance in twips at the usual 15 twips a pixel.
int twips(int value) { return value / 15; }

} // namespace

// Registering a code again replaces its earlier function.
void RegistrarOpcionMenu(const QString& code, std::function<void()> open) { dispatch()[code] = std::move(open); }

bool OpcionMenuRegistrada(const QString& code) { return dispatch().count(code) > 0; }

// Erasing a code that is not registered does nothing.
void QuitarOpcionMenu(const QString& code) { dispatch().erase(code); }

void VolverAlMenu()
{
    // Does nothing when the menu is not loaded.
    if (isLoaded<frmMenu>())
        returnTo(&form<frmMenu>());
}

frmMenu::frmMenu()
{
    setWindowTitle(QStringLiteral("Orvanta Contabilidad ®"));
    resize(820, 560);
    setMainForm(this); // the forms of its options open over it
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    pLogo = new QLabel(this);
    pLogo->setFixedSize(96, 96);
    lEmpresa = new QLabel(this);
    QFont big = lEmpresa->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lEmpresa->setFont(big);
    top->addWidget(pLogo);
    top->addWidget(lEmpresa, 1);
    layout->addLayout(top);

    Consulta = new QLineEdit(this);
    Consulta->setToolTip(QStringLiteral("Ingrese su consulta y presione Enter"));
    Consulta->setPlaceholderText(QStringLiteral("Ingrese su consulta y presione Enter"));
    layout->addWidget(Consulta);

    auto* lists = new QHBoxLayout;
    lvMenu = new QTreeWidget(this);
    lvMenu->setColumnCount(2);
    lvMenu->setHeaderLabels({QString(), QStringLiteral("MENU")});
    lvMenu->setColumnHidden(0, true);
    lvMenu->setRootIsDecorated(false);
    lvOpciones = new QTreeWidget(this);
    lvOpciones->setColumnCount(3);
    lvOpciones->setHeaderLabels({QString(), QStringLiteral("Código"), QStringLiteral("OPCIONES")});
    lvOpciones->setColumnHidden(0, true);
    lvOpciones->setRootIsDecorated(false);
    lists->addWidget(lvMenu, 1);
    lists->addWidget(lvOpciones, 2);
    layout->addLayout(lists, 1);

    SBMain = new QStatusBar(this);
    SBMain->setSizeGripEnabled(false);
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel(this);
        // Panels 1 to 3 stretch to share the width; panels 4 and 5, the date and time, take only
        // the space they need.
        SBMain->addPermanentWidget(panels_[i], i < 3 ? 1 : 0);
    }
    layout->addWidget(SBMain);

    mnMain = new QMenu(QStringLiteral("Opciones"), this);
    mnFav[0] = mnMain->addAction(QStringLiteral("Agregar a Favoritos"));
    mnFav[1] = mnMain->addAction(QStringLiteral("Eliminar de Favoritos"));
    connect(mnFav[0], &QAction::triggered, this, [this] { mnFav_Click(0); });
    connect(mnFav[1], &QAction::triggered, this, [this] { mnFav_Click(1); });

    installSelectOnFocus(Consulta);
    installKeyFilter(Consulta, [this](QWidget*, int& k) { Consulta_KeyPress(k); });
    keepEnter(Consulta);
    connect(lvMenu, &QTreeWidget::itemClicked, this, [this] { lvMenu_Click(); });
    lvOpciones->viewport()->installEventFilter(this);

    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &frmMenu::actualizarReloj);
    // Updates every second, and once right away so the panels are not empty before the first tick.
    clock->start(1000);
    actualizarReloj();
}

void frmMenu::actualizarReloj()
{
    const QDateTime now = QDateTime::currentDateTime();
    panels_[3]->setText(platform::formatDate(now.date(), QStringLiteral("dd-MMM-yyyy")));
    panels_[4]->setText(QLocale().toString(now.time(), QStringLiteral("hh:mm AP")));
}

void frmMenu::SBMain_Panel(int panel, const QString& text)
{
    // Only the first three panels can be written from outside, since 4 and 5 belong to the clock:
    // SBMain_Panel(2, text) sets panels_[1].
    if (panel >= 1 && panel <= 3)
        panels_[panel - 1]->setText(text);
}

QString frmMenu::SBMain_PanelText(int panel) const
{
    // Reads any of the five panels, counted from 1; any other number gives an empty string.
    return panel >= 1 && panel <= 5 ? panels_[panel - 1]->text() : QString();
}

void frmMenu::Form_Load() { CargarMenu(); }

void frmMenu::CargarMenu()
{
    lvMenu->clear();
    ConSentenciaMostrando(QStringLiteral("Exec juvGetMenu @Opcion = 'A', @IdModulo = 'QJ'"),
                          [this](platform::db::Recordset& rs) {
                              for (; !rs.eof(); rs.moveNext())
                                  new QTreeWidgetItem(lvMenu, {TextoCampo(rs, QStringLiteral("IdMenu")),
                                                               TextoCampo(rs, QStringLiteral("Nombre"))});
                          });
    // Favoritos is added after the database's groups even when the query fails, under the code
    // "FV" that the right-click menu checks.
    new QTreeWidgetItem(lvMenu, {QStringLiteral("FV"), QStringLiteral("Favoritos")});
}

void frmMenu::Form_Activate()
{
    // Logo and company name are refreshed on each activation, so they are current whenever the
    // menu comes back.
    pLogo->setPixmap(form<zCommon>().ListaDeIconos.image(IndiceLogo).scaled(
        pLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    lEmpresa->setText(NombreEmpresa);
    if (!CambiarClave)
        return;
    dialogs().message(QStringLiteral("El administrador ha indicado que debe cambiar su contraseña para continuar."),
                      Icon::Information, Buttons::Ok, programTitle());
    // FormOrigen points to the menu before the password form opens, as it also does for the ZZZ
    // option.
    FormOrigen = this;
    openChild(*this, form<frmSys_Password>());
}

void frmMenu::Form_Unload(bool& /*Cancel*/) { TerminarPrograma(); }

void frmMenu::llenarOpciones(const QString& statement)
{
    lvOpciones->clear();
    // Column 0 holds the hidden IdTabla that mnFav_Click sends; column 1 holds the option code
    // that lvOpciones_Click looks up.
    ConSentenciaMostrando(statement, [this](platform::db::Recordset& rs) {
        for (; !rs.eof(); rs.moveNext())
            new QTreeWidgetItem(lvOpciones, {TextoCampo(rs, QStringLiteral("IdTabla")), TextoCampo(rs, QStringLiteral("IdMenu")),
                                             TextoCampo(rs, QStringLiteral("Nombre"))});
    });
}

void frmMenu::CargarOpciones(const QString& IdPadre)
{
    // Each value goes through textValue before it is placed between quotes.
    llenarOpciones(QStringLiteral("Exec juvGetMenu @Opcion = 'B', @IdPadre = '") + textValue(IdPadre)
                   + QStringLiteral("', @IdUsuario='") + textValue(IdUsuario) + QStringLiteral("', @IdModulo = 'QJ'"));
    // The group "ZA" also gets the password change, under the code ZZZ and IdTabla 0.
    if (IdPadre == QStringLiteral("ZA"))
        new QTreeWidgetItem(lvOpciones, {QStringLiteral("0"), QStringLiteral("ZZZ"),
                                         QStringLiteral("Cambiar Clave de Acceso")});
}

void frmMenu::BuscarOpciones()
{
    llenarOpciones(QStringLiteral("Exec juvGetMenu @Opcion = 'C', @Consulta = '") + textValue(Consulta->text())
                   + QStringLiteral("', @IdModulo = '") + textValue(IdModulo) + QStringLiteral("'"));
}

void frmMenu::lvMenu_Click()
{
    if (lvMenu->topLevelItemCount() == 0 || !lvMenu->currentItem())
        return;
    // Column 0 holds the group's IdMenu.
    CargarOpciones(lvMenu->currentItem()->text(0));
}

void frmMenu::Consulta_KeyPress(int KeyAscii)
{
    if (KeyAscii == KeyEnter)
        BuscarOpciones();
}

bool frmMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvOpciones->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Maps left to 1, right to 2 and any other button to 0; lvOpciones_Click acts on 1 and
            // 2 only.
            const int button = mouse->button() == Qt::LeftButton ? 1 : mouse->button() == Qt::RightButton ? 2 : 0;
            lvOpciones_MouseDown(button, mouse->position().toPoint());
            // The row under the pointer becomes current on any button, so a right click acts on
            // the option clicked.
            if (QTreeWidgetItem* item = lvOpciones->itemAt(mouse->position().toPoint()))
                lvOpciones->setCurrentItem(item);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A release outside every row runs nothing.
            if (lvOpciones->itemAt(mouse->position().toPoint()))
                QTimer::singleShot(0, this, &frmMenu::lvOpciones_Click); // after the view has handled the click
        }
    }
    return Form::eventFilter(watched, event);
}

void frmMenu::lvOpciones_MouseDown(int button, const QPoint& position)
{
    Boton = button;
    PosicionBoton = position;
}

void frmMenu::lvOpciones_Click()
{
    QTreeWidgetItem* item = lvOpciones->currentItem();
    if (lvOpciones->topLevelItemCount() == 0 || !item)
        return;
    if (Boton == 1) {
        const QString code = item->text(1);
        bool allowed = false;
        try {
            // A database error here closes the connection and shows its message, and no form
            // opens.
            allowed = Permisos(code, IdUsuario, false, QString());
        } catch (const DbError& e) {
            CerrarConexion();
            MsgError(e.message());
            return;
        }
        // ZZZ is let through even when Permisos refuses, so any user can change the password.
        if (!allowed && code != QStringLiteral("ZZZ"))
            return;
        // The menu is hidden before the option's form opens; that form brings it back through
        // VolverAlMenu.
        hide();
        if (code == QStringLiteral("ZZZ")) {
            FormOrigen = this;
            form<frmSys_Password>().Show();
            return;
        }
        const auto entry = dispatch().find(code);
        if (entry == dispatch().end()) {
            Show(); // no form for that code
            return;
        }
        entry->second();
    } else if (Boton == 2) {
        const QTreeWidgetItem* group = lvMenu->currentItem();
        // Adding is offered only from a real group, and removing only inside Favoritos; with no
        // group selected, both are disabled.
        const bool favourites = group && group->text(0) == QStringLiteral("FV");
        mnFav[0]->setEnabled(group && !favourites);
        mnFav[1]->setEnabled(favourites);
        // Places the menu about 66 pixels right (1000/15) and 20 pixels below the press (300/15),
        // in the options list's coordinates.
        const QPoint at(twips(1000), PosicionBoton.y() + twips(300));
        mnMain->popup(lvOpciones->mapToGlobal(at));
    }
}

void frmMenu::mnFav_Click(int Index)
{
    QTreeWidgetItem* item = lvOpciones->currentItem();
    if (!item)
        return;
    QString statement;
    try {
        // Adding sends the user and IdTabla; removing sends only IdTabla. numberValue can throw
        // DbError, caught below, and then no statement runs.
        statement = Index == 0 ? QStringLiteral("Exec juvSetMenu @Opcion='A', @IdUsuario='") + textValue(IdUsuario)
                                     + QStringLiteral("', @IdTabla=") + platform::db::numberValue(item->text(0))
                               : QStringLiteral("Exec juvSetMenu @Opcion='B', @IdTabla=")
                                     + platform::db::numberValue(item->text(0));
    } catch (const DbError& e) {
        MsgError(e.message());
        return;
    }
    // The row goes only once the database has let the favourite go.
    if (ConSentenciaMostrando(statement, [](platform::db::Recordset&) {}) && Index == 1)
        delete item;
}
