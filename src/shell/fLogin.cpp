/*
 * Logs a user into one of the workstation's connections and hands control to the start menu.
 * Form_Load fills the company combo from the workstation file. Form_Activate can fill the fields
 * from the start-up parameters and press login itself. cLogIn_Click checks the fields and takes
 * either the web-service path or the direct path, where Ingresar opens the database, validates the
 * user, checks for an update and shows the menu. Two flags tie these together: ingresando_ keeps
 * an activation from starting a second login, and ingresado_ tells Form_Unload whether closing
 * ends the program.
 */
#include "fLogin.h"

#include "FuncionesDB.h"
#include "General.h"
#include "frmCat_Conexiones.h"

#include "platform/profile/Profile.h"
#include "platform/ui/Keys.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::textValue;

fLogin::fLogin()
{
    auto* layout = new QVBoxLayout(this);
    Modulo = new QLabel(this);
    QFont title = Modulo->font();
    title.setPointSize(title.pointSize() + 6);
    title.setBold(true);
    Modulo->setFont(title);
    Modulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(Modulo);

    auto* fields = new QFormLayout;
    tUsuario = new QLineEdit(this);
    tUsuario->setMaxLength(20);
    tClave = new QLineEdit(this);
    tClave->setMaxLength(20);
    passwordBox(tClave);
    IdConexion = new MultiCombo(this);
    fields->addRow(QStringLiteral("Usuario:"), tUsuario);
    fields->addRow(QStringLiteral("Contraseña:"), tClave);
    fields->addRow(QStringLiteral("Empresa:"), IdConexion);
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cLogIn = new QPushButton(QStringLiteral("Ingresar"), this));
    buttons->addWidget(cSalir = new QPushButton(QStringLiteral("Salir"), this));
    buttons->addWidget(cEmpresas = new QPushButton(QStringLiteral("Administrar Empresas"), this));
    layout->addLayout(buttons);
    tUsuario->setMinimumWidth(260);

    installKeyPreview(this);
    for (QLineEdit* box : {tUsuario, tClave}) {
        // Every key typed in the user and password boxes passes through Minusculas before it lands
        // in the box.
        installKeyFilter(box, [](QWidget*, int& k) { Minusculas(k); });
        installSelectOnFocus(box);
    }
    connect(cLogIn, &QPushButton::clicked, this, &fLogin::cLogIn_Click);
    connect(cSalir, &QPushButton::clicked, this, &fLogin::cSalir_Click);
    connect(cEmpresas, &QPushButton::clicked, this, &fLogin::cEmpresas_Click);
}

void fLogin::Form_Load()
{
    CargarConexiones();
    // frmMenu::Form_Activate reads this flag to force a password change; each load of this window
    // starts it false.
    CambiarClave = false;
}

void fLogin::CargarConexiones()
{
    IdConexion->reset();
    // Only column 0, the NOMBRE key, stays visible. Columns 1 to 5 hold SERVER, DATABASE, WS1, WS2
    // and WEBSERVICE, which cLogIn_Click and Ingresar read by index.
    for (int c = 1; c <= 5; ++c)
        IdConexion->setColumnHidden(c, true);
    ArchivoINI = platform::profile::workstationFile(CarpetaPrograma);
    const int n = NumeroConexiones(ArchivoINI);
    // A problem with the list is shown but does not stop the load; the n sections are still read
    // and offered.
    if (const QString problema = ProblemaListaConexiones(ArchivoINI); !problema.isEmpty())
        MsgError(problema);
    for (int i = 1; i <= n; ++i) {
        const QString s = QStringLiteral("CONEXION") + QString::number(i);
        QStringList row;
        for (const char* key : {"NOMBRE", "SERVER", "DATABASE", "WS1", "WS2", "WEBSERVICE"})
            row << LeerINI(ArchivoINI, s, QString::fromLatin1(key), QString());
        // Columns kept apart: a ";" in a name must not shift the server.
        IdConexion->addRow(row);
    }
    // Selects the first connection, so a user with one company never has to pick.
    IdConexion->setRow(0);
}

void fLogin::Form_Activate()
{
    // Runs only for automatic login, and not while Ingresar is still running, so a reactivation
    // during a login does not start a second one.
    if (IngresoAutomatico != 1 || ingresando_)
        return;
    tUsuario->setText(ParamUsuario);
    tClave->setText(ParamClave);
    bool ok = false;
    const int row = ParamConexion.toInt(&ok);
    // A ParamConexion that is not a number, such as "x", leaves no row selected, and Ingresar then
    // reports that no company is selected; "2" selects the third connection.
    IdConexion->setRow(ok ? row : -1);
    cLogIn_Click();
}

void fLogin::cLogIn_Click()
{
    if (tUsuario->text().isEmpty()) {
        MsgError(QStringLiteral("Ingrese codigo de usuario"));
        tUsuario->setFocus();
        return;
    }
    if (tClave->text().isEmpty()) {
        MsgError(QStringLiteral("Ingrese su contraseña"));
        tUsuario->setFocus();
        return;
    }
    // Column 5 is the WEBSERVICE key: a nonzero value takes the web-service path, and 0 goes to
    // the direct database login.
    if (ValorNumerico(IdConexion->columnText(5)) != 0)
        IngresarWebService();
    else
        Ingresar();
}

void fLogin::IngresarWebService() { MsgError(QStringLiteral("No implementado")); }

void fLogin::Ingresar()
{
    if (IdConexion->row() < 0) {
        MsgError(QStringLiteral("No hay una empresa seleccionada. Agregue una con \"Administrar Empresas\"."));
        return;
    }
    ingresando_ = true;
    // Its destructor clears ingresando_ on every return below, the early ones included, so a
    // failed login leaves later automatic logins free to run.
    const struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{ingresando_};

    // Column 1 is the SERVER key of the selected connection.
    CadenaConexion = ArmarCadenaConexion(IdConexion->columnText(1));
    AbrirConexion(QStringLiteral("S"), 10);
    if (!Conexion || !Conexion->isOpen())
        return; // AbrirConexion showed why
    if (!ValidarIngreso(tUsuario->text(), tClave->text(), IdModulo, IdConexion->columnText(0),
                        IdConexion->columnText(1)))
        return;
    // The row index of the connection is passed along with the credentials.
    if (!VerificarActualizacion(tUsuario->text(), tClave->text(), IdConexion->row())) {
        DescartarIngreso();
        return; // the program is ending, or the check could not be made
    }
    MostrarMenuInicial(IdConexion->columnText(0));
    // Set before Unload so that Form_Unload sees a successful login and does not end the program.
    ingresado_ = true;
    Unload();
}

void fLogin::Form_Unload(bool& /*Cancel*/)
{
    // Closed without logging in (its close box): no window is left, so the
    // program ends.
    if (!ingresado_)
        TerminarPrograma();
}

void fLogin::cSalir_Click() { TerminarPrograma(); }

void fLogin::cEmpresas_Click() { openChild(*this, form<frmCat_Conexiones>()); }
