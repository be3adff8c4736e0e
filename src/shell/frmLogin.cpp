/*
 * Login window that keeps each connection's SERVER and DATABASE in lists parallel to the company
 * combo, and logs in against the chosen row's own catalog. Form_Load sets the module code and the
 * version labels and loads the lists. Form_Activate can fill the fields from the start-up
 * parameters and log in at once. cIngresar_Click builds the connection string, validates the user,
 * checks for an update, shows the menu and closes.
 */
#include "frmLogin.h"

#include "FuncionesDB.h"
#include "General.h"
#include "frmCat_Conexiones.h"

#include "platform/db/ConnectionString.h"
#include "platform/profile/Profile.h"
#include "platform/ui/Keys.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {
// 101 rows, which are indices 0 to 100.
constexpr int MaxFilas = 101;
}

frmLogin::frmLogin()
{
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    tUsuario = new QLineEdit(this);
    tUsuario->setMaxLength(20);
    tClave = new QLineEdit(this);
    tClave->setMaxLength(20);
    passwordBox(tClave);
    tConexion = new QComboBox(this);
    fields->addRow(QStringLiteral("Usuario:"), tUsuario);
    fields->addRow(QStringLiteral("Contraseña:"), tClave);
    fields->addRow(QStringLiteral("Empresa:"), tConexion);
    layout->addLayout(fields);
    layout->addWidget(tVersion = new QLabel(this));
    layout->addWidget(tFecha = new QLabel(this));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cIngresar = new QPushButton(QStringLiteral("Ingresar"), this));
    buttons->addWidget(cConexiones = new QPushButton(QStringLiteral("Administrar Empresas"), this));
    layout->addLayout(buttons);
    installKeyPreview(this);
    for (QLineEdit* box : {tUsuario, tClave}) {
        installKeyFilter(box, [](QWidget*, int& k) { Minusculas(k); });
        installSelectOnFocus(box);
    }
    connect(cIngresar, &QPushButton::clicked, this, &frmLogin::cIngresar_Click);
    connect(cConexiones, &QPushButton::clicked, this, &frmLogin::cConexiones_Click);
}

void frmLogin::Form_Load()
{
    // Sets the module code that frmMenu::BuscarOpciones sends with each search.
    IdModulo = QStringLiteral("QJ");
    tVersion->setText(QStringLiteral("Version: ") + VersionModulo);
    tFecha->setText(QStringLiteral("De fecha: ") + FechaVersion);
    CargarConexiones();
    CambiarClave = false;
}

void frmLogin::CargarConexiones()
{
    tConexion->clear();
    // Cleared together with the combo, so index i in the combo, Servidores and Catalogos always
    // refers to the same connection.
    Servidores.clear();
    Catalogos.clear();
    ArchivoINI = platform::profile::workstationFile(CarpetaPrograma);
    const int n = NumeroConexiones(ArchivoINI);
    // The two lists hold rows 0 to 100: later connections are not offered.
    for (int i = 1; i <= n && i <= MaxFilas; ++i) {
        const QString s = QStringLiteral("CONEXION") + QString::number(i);
        tConexion->addItem(LeerINI(ArchivoINI, s, QStringLiteral("NOMBRE"), QString()));
        Servidores << LeerINI(ArchivoINI, s, QStringLiteral("SERVER"), QString());
        Catalogos << LeerINI(ArchivoINI, s, QStringLiteral("DATABASE"), QString());
    }
    // Selects the first company, or none when the file lists no connections.
    tConexion->setCurrentIndex(tConexion->count() ? 0 : -1);
}

void frmLogin::Form_Activate()
{
    if (IngresoAutomatico != 1)
        return;
    tUsuario->setText(ParamUsuario);
    tClave->setText(ParamClave);
    bool ok = false;
    const int row = ParamConexion.toInt(&ok);
    // A non-number, or an index outside the combo, leaves no row selected, and cIngresar_Click
    // then reports that no company is selected.
    tConexion->setCurrentIndex(ok && row >= 0 && row < tConexion->count() ? row : -1);
    cIngresar_Click();
}

void frmLogin::cIngresar_Click()
{
    const int row = tConexion->currentIndex();
    // Also catches a combo index that has no matching entry in the lists.
    if (row < 0 || row >= Servidores.size()) {
        MsgError(QStringLiteral("No hay una empresa seleccionada. Agregue una con \"Administrar Empresas\"."));
        return;
    }
    // This window names the catalog of its connection row.
    CadenaConexion = ArmarCadenaConexion(Servidores[row]);
    // Where the built string holds the fixed catalog segment, it is replaced by the row's DATABASE
    // after connectionStringValue; a string without that exact segment is left as built.
    CadenaConexion.replace(QStringLiteral(";Initial Catalog=OrvantaOne;"),
                           QStringLiteral(";Initial Catalog=") + platform::db::connectionStringValue(Catalogos[row])
                               + QStringLiteral(";"));
    AbrirConexion(QString(), 0);
    if (!Conexion || !Conexion->isOpen())
        return;
    if (!ValidarIngreso(tUsuario->text(), tClave->text(), QStringLiteral("Principal"), tConexion->currentText(),
                        Servidores[row]))
        return;
    // On a refused or failed update check the login goes no further: DescartarIngreso runs and
    // this window stays open.
    if (!VerificarActualizacion(tUsuario->text(), tClave->text(), row)) {
        DescartarIngreso();
        return;
    }
    MostrarMenuInicial(tConexion->currentText());
    // This window has no Form_Unload, so closing it after a login simply leaves the menu showing.
    Unload();
}

void frmLogin::cConexiones_Click() { openChild(*this, form<frmCat_Conexiones>()); }
