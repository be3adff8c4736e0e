/*
 * Runs the start and login sequence around the session globals and the shared Conexion. Main reads
 * the command line, registers the progress window shown while a company file is brought up to
 * date, and shows the login window; PrepararPrimerInicio supplies a demo connection on a first
 * start. With Conexion already open, ValidarIngreso checks the user, fills the user globals and
 * calls CargarSysData, which reopens Conexion to load the company row. VerificarActualizacion then
 * either hands over to the updater and ends the program, or goes on to VerificarVersion, whose
 * answer arms zCommon's version timer. TomarInstancia's file lock decides whether an update may
 * start.
 */
#include "General.h"

#include "FuncionesDB.h"
#include "fLogin.h"
#include "frmMenu.h"
#include "zCommon.h"

#include "platform/db/Driver.h"
#include "platform/db/Error.h"
#include "platform/db/MigrationProgress.h"
#include "platform/profile/Profile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using namespace platform::ui;
using platform::db::DbError;
using platform::db::textValue;

namespace {

// Company data may hold any number: one outside the range reads as the nearest
// bound instead of overflowing the conversion.
template <typename T>
T Entero(const QVariant& valor)
{
    // After the checks the value is truncated toward zero, so 3.9 gives 3 and -3.9 gives -3. NaN
    // and infinities give 0, and for int 3e9 gives 2147483647. The comparisons are made in double
    // because casting an out-of-range double to T is undefined.
    const double d = ValorNumerico(valor);
    if (!std::isfinite(d))
        return 0;
    // For qint64 the bounds as doubles are exactly -2^63 and 2^63; the upper one is one past the
    // maximum, so a d equal to it is clamped here rather than cast.
    if (d <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (d >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(d);
}

// Shown while an older company file is brought up to date as it opens. There
// is no stopping half-way, so neither Escape nor the window's close button
// takes it away.
class VentanaActualizacion final : public QProgressDialog {
public:
    // An empty cancel text gives no cancel button, and the range is 0 to 100. With autoReset and
    // autoClose off, reaching the maximum neither resets nor hides the window; the window goes
    // only when it is destroyed.
    VentanaActualizacion() : QProgressDialog(QStringLiteral("Actualizando la empresa..."), QString(), 0, 100)
    {
        setWindowTitle(QStringLiteral("Orvanta Conta ®"));
        setWindowModality(Qt::ApplicationModal);
        setMinimumDuration(0);
        setAutoReset(false);
        setAutoClose(false);
    }
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// A function-local static that holds at most one window. It is created on the first progress
// report and destroyed by a report of 100 or more, or by cerrarVentanaActualizacion.
std::unique_ptr<VentanaActualizacion>& ventanaActualizacion()
{
    static std::unique_ptr<VentanaActualizacion> ventana;
    return ventana;
}

void cerrarVentanaActualizacion() { ventanaActualizacion().reset(); }

// For example, 40 creates the window if needed and shows 40%, -5 shows 0, and 100 or 120 destroys
// the window without creating one first.
void avanceActualizacion(int porcentaje)
{
    std::unique_ptr<VentanaActualizacion>& ventana = ventanaActualizacion();
    if (porcentaje >= 100) {
        ventana.reset();
        return;
    }
    if (!ventana)
        ventana = std::make_unique<VentanaActualizacion>();
    ventana->setValue(std::max(porcentaje, 0));
    if (!ventana->isVisible())
        ventana->show();
    // The opening holds the interface thread: the window paints only here.
    QCoreApplication::processEvents();
}

} // namespace

// All four results are reset first, so a second call keeps nothing from the first. Switches match
// in any letter case, with "-" or "/", while their values keep their case, and a repeated switch
// keeps its last value. For "-U user1 -p x -c 2" all three are set and IngresoAutomatico becomes
// 1. For "-u  user1" the empty token after the doubled blank becomes ParamUsuario, and "user1" is
// ignored.
void LeerLineaComandos(const QString& commandLine)
{
    ParamUsuario.clear();
    ParamClave.clear();
    ParamConexion.clear();
    IngresoAutomatico = 0;
    // Tokens are separated by single blanks: two blanks make an empty token.
    const QStringList tokens = commandLine.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString t = tokens[i].toLower();
        QString* target = nullptr;
        if (t == QStringLiteral("-u") || t == QStringLiteral("/u"))
            target = &ParamUsuario;
        else if (t == QStringLiteral("-p") || t == QStringLiteral("/p"))
            target = &ParamClave;
        else if (t == QStringLiteral("-c") || t == QStringLiteral("/c"))
            target = &ParamConexion;
        // A switch given as the last token is ignored. ++i steps over the value, so a value such
        // as "-c" is never read as a switch.
        if (target && i + 1 < tokens.size()) {
            *target = tokens[i + 1];
            ++i;
        }
    }
    if (!ParamUsuario.isEmpty() && !ParamClave.isEmpty() && !ParamConexion.isEmpty())
        IngresoAutomatico = 1;
}

// Does nothing once the workstation file exists. A demo file already on disk is reused. When
// creating it fails, the error is shown and no workstation file is written, so the next start
// tries again.
void PrepararPrimerInicio()
{
    const QString ini = platform::profile::workstationFile(CarpetaPrograma);
    if (QFileInfo::exists(ini))
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString demo = QDir(folder).filePath(QStringLiteral("empresa-demo.sqlite"));
    try {
        if (!QFileInfo::exists(demo)) {
            QDir().mkpath(folder);
            platform::db::createDemoCompanyFile(demo);
        }
    } catch (const DbError& e) {
        MsgError(e.message());
        return;
    }
    // One replacement of the file: a start ended half-way must not leave a file
    // without its connection count, which later starts would take as final.
    const QString s = QStringLiteral("CONEXION1");
    QString error;
    if (!platform::profile::write(ini,
                                  {{s, QStringLiteral("NOMBRE"), QStringLiteral("Empresa Demo")},
                                   {s, QStringLiteral("SERVER"), demo},
                                   {s, QStringLiteral("DATABASE"), QStringLiteral("OrvantaOne")},
                                   {s, QStringLiteral("WS1"), QString()},
                                   {s, QStringLiteral("WS2"), QString()},
                                   {s, QStringLiteral("WEBSERVICE"), QStringLiteral("0")},
                                   {QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("1")}},
                                  &error))
        MsgError(error);
}

// The progress callbacks are registered before the login window appears, because opening a company
// from that window can bring its file up to date. The title puts 95 blanks between the name and
// the version.
void Main(const QStringList& args)
{
    IdModulo = QStringLiteral("QJ");
    IngresoAutomatico = 0;
    LeerLineaComandos(args.join(QLatin1Char(' ')));
    VersionModulo = QStringLiteral("1.0.0.370");
    FechaVersion = QStringLiteral("06-MAR-2025");
    platform::db::setMigrationProgress({avanceActualizacion, cerrarVentanaActualizacion});
    fLogin& login = form<fLogin>();
    login.setWindowTitle(QStringLiteral("Orvanta Conta ®") + QString(95, QLatin1Char(' ')) + QStringLiteral("Version: ")
                         + VersionModulo + QStringLiteral(" del ") + FechaVersion);
    login.Modulo->setText(QStringLiteral("Orvanta Conta ®"));
    login.Show();
}

// Opens its own Conexion with the client cursor and closes it only on success; when a statement
// throws, the caller closes it, as ValidarIngreso's catch does. Only the first SYSDATA row is
// read. A LOGO that AgregarLogo accepts replaces the index read from LOGO_INDEX. The recordset is
// closed before the LastLogin update is sent on the same connection.
void CargarSysData()
{
    AbrirConexionOFallar(QString(), 0);
    platform::db::Recordset rs = Conexion->execute(QStringLiteral("SELECT * FROM SYSDATA"));
    if (rs.eof())
        throw DbError(QStringLiteral("La tabla SYSDATA no tiene los datos de la empresa."));
    NombreEmpresa = TextoCampo(rs, QStringLiteral("NOMCORP"));
    IndiceLogo = Entero<int>(rs.field(QStringLiteral("LOGO_INDEX")));
    ContaLargoCuentas = Entero<int>(rs.field(QStringLiteral("ContaLargoCuentas")));
    ContaFormatoCuentas = TextoCampo(rs, QStringLiteral("ContaFormatoCuentas"));
    fMode = TextoCampo(rs, QStringLiteral("fMode"));
    IdCliente = Entero<int>(rs.field(QStringLiteral("IdCliente")));
    const QVariant logo = rs.field(QStringLiteral("LOGO"));
    if (!EsNulo(logo) && form<zCommon>().AgregarLogo(logo.toByteArray()))
        IndiceLogo = 27;
    rs.close();
    Conexion->execute(QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario='") + textValue(IdUsuario)
                      + QStringLiteral("'"));
    CerrarConexion();
}

void DescartarIngreso()
{
    IdUsuario.clear();
    NombreUsuario.clear();
    Servidor.clear();
    CambiarClave = false;
    // Its groups are the failed company's; destroyed without the unload, which
    // would end the program.
    if (isLoaded<frmMenu>() && !form<frmMenu>().isVisible())
        delete &form<frmMenu>();
}

// Conexion must already be open; an absent one raises DbError from operator->, which the catch
// shows. A non-empty Error closes the connection and returns false before any other session global
// changes. Any DbError later on closes the connection and undoes the partial login through
// DescartarIngreso.
bool ValidarIngreso(const QString& usuario, const QString& clave, const QString& modulo,
                    const QString& nombreConexion, const QString& servidor)
{
    // Only this login's answer may demand a password change.
    CambiarClave = false;
    try {
        platform::db::Recordset rs = Conexion->execute(
            QStringLiteral("Exec juvGetUsuarios @Opcion='03', @IdUsuario='") + textValue(usuario)
            + QStringLiteral("', @Contrasena='") + textValue(clave) + QStringLiteral("', @Modulo='") + textValue(modulo)
            + QStringLiteral("'"));
        const QString error = TextoCampo(rs, QStringLiteral("Error"));
        if (!error.isEmpty()) {
            MsgError(error);
            rs.close();
            CerrarConexion();
            return false;
        }
        NombreUsuario = TextoCampo(rs, QStringLiteral("Usuario"));
        frmMenu& menu = form<frmMenu>(); // its first use loads the option groups
        menu.SBMain_Panel(1, NombreUsuario);
        IdUsuario = usuario;
        menu.SBMain_Panel(2, nombreConexion);
        Servidor = servidor;
        // Only a ResetPassword whose numeric value is exactly 1 demands the change.
        if (ValorNumerico(rs.field(QStringLiteral("ResetPassword"))) == 1)
            CambiarClave = true;
        rs.close();
        CerrarConexion();
        // The login connection is closed first, because CargarSysData opens a fresh one with the
        // default cursor.
        CargarSysData();
    } catch (const DbError& e) {
        CerrarConexion();
        DescartarIngreso();
        MsgError(e.message());
        return false;
    }
    return true;
}

void MostrarMenuInicial(const QString& nombreConexion)
{
    frmMenu& menu = form<frmMenu>();
    menu.SBMain_Panel(1, NombreUsuario);
    menu.SBMain_Panel(2, nombreConexion);
    menu.SBMain_Panel(3, VersionModulo);
    menu.Show();
}

bool VersionMasNueva(const QString& QJVER, const QString& version)
{
    return QString::compare(QJVER, version, Qt::CaseSensitive) > 0;
}

// The server text is trimmed, and /m is always "10"; row 3 gives "/c" "3".
QStringList ArgumentosActualizador(const QString& servidor, const QString& usuario, const QString& clave, int fila)
{
    return {QStringLiteral("/s"), servidor.trimmed(), QStringLiteral("/m"), QStringLiteral("10"),
            QStringLiteral("/u"), usuario,            QStringLiteral("/p"), clave,
            QStringLiteral("/c"), QString::number(fila)};
}

// QJVER is read on a fresh Conexion, and an empty answer gives an empty version. When it is newer,
// the program ends in both branches: with another instance running only a message is shown;
// otherwise the updater in CarpetaPrograma is started detached, with that folder as its working
// directory and the Servidor global as its server. Otherwise the version check decides.
bool VerificarActualizacion(const QString& usuario, const QString& clave, int fila)
{
    QString qjver;
    try {
        AbrirConexionOFallar(QString(), 0);
        platform::db::Recordset rs = Conexion->execute(QStringLiteral("SELECT QJVER FROM SYSDATA"));
        qjver = rs.eof() ? QString() : TextoCampo(rs, QStringLiteral("QJVER"));
        rs.close();
        CerrarConexion();
    } catch (const DbError& e) {
        CerrarConexion();
        MsgError(e.message());
        return false;
    }

    if (VersionMasNueva(qjver, VersionModulo)) {
        if (OtraInstancia()) {
            dialogs().message(QStringLiteral("Hay una nueva version disponible, Debe cerrar todas las ventanas de "
                                             "Orvanta Produccion antes de hacer el update"),
                              Icon::Information, Buttons::OkCancel, QStringLiteral("Error al Actualizar"));
        } else {
            const QString updater = QDir(CarpetaPrograma).filePath(QStringLiteral("Novalt"));
            if (!QProcess::startDetached(updater, ArgumentosActualizador(Servidor, usuario, clave, fila),
                                         CarpetaPrograma))
                MsgError(QStringLiteral("No se pudo iniciar el actualizador ") + updater);
        }
        TerminarPrograma();
        return false;
    }
    return VerificarVersion(IdModulo, VersionModulo);
}

// The timer is stopped while the check runs, and the check uses its own Connection, so the shared
// Conexion is untouched. After a failure the earlier interval is restarted only when positive, and
// the next success clears VersionFallida. A non-empty Error ends the program; otherwise the
// server's Timer arms the next check.
bool VerificarVersion(const QString& idModulo, const QString& version)
{
    zCommon& common = form<zCommon>();
    const int previous = common.timerVersion->interval();
    common.timerVersion->stop();
    QString error;
    qint64 timer = 0;
    try {
        platform::db::Connection own; // never the shared connection
        own.open(CadenaConexion);
        platform::db::Recordset rs = own.execute(QStringLiteral("Exec juvGetVersion @IdModulo='") + textValue(idModulo)
                                                 + QStringLiteral("', @Version='") + textValue(version)
                                                 + QStringLiteral("'"));
        error = TextoCampo(rs, QStringLiteral("Error"));
        timer = Entero<qint64>(rs.field(QStringLiteral("Timer")));
        rs.close();
        own.close();
    } catch (const DbError& e) {
        // An unreachable server is told once, and the checks go on.
        if (!common.VersionFallida) {
            common.VersionFallida = true;
            MsgError(e.message());
        }
        if (previous > 0)
            common.timerVersion->start(previous);
        return true;
    }
    common.VersionFallida = false;
    if (!error.isEmpty()) {
        MsgError(error);
        TerminarPrograma();
        return false;
    }
    if (const int interval = IntervaloVersion(timer); interval > 0)
        common.timerVersion->start(interval);
    return true;
}

// For example, 60000 gives 60000, 0 or -5 gives 0, and 5000000000 gives 2147483647.
int IntervaloVersion(qint64 timer)
{
    // A timer of 0 would fire without pause: 0 stops the checks instead. The
    // timer takes at most about 24 days.
    if (timer <= 0)
        return 0;
    return static_cast<int>(std::min<qint64>(timer, std::numeric_limits<int>::max()));
}

namespace {
// Lives for the rest of the process. A later TomarInstancia replaces it, and destroying a
// QLockFile releases any lock it held.
std::unique_ptr<QLockFile>& instanceLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}
bool otherInstance = false;
} // namespace

// An empty lockPath uses the runtime folder, or the temporary folder when there is none.
// tryLock(0) answers at once without waiting.
bool TomarInstancia(const QString& lockPath)
{
    QString path = lockPath;
    if (path.isEmpty()) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (folder.isEmpty())
            folder = QDir::tempPath();
        path = QDir(folder).filePath(QStringLiteral("orvanta-conta.lock"));
    }
    instanceLock() = std::make_unique<QLockFile>(path);
    instanceLock()->setStaleLockTime(0); // a crashed instance's lock is recognised by its process id
    otherInstance = !instanceLock()->tryLock(0);
    return !otherInstance;
}

bool OtraInstancia() { return otherInstance; }

void TerminarPrograma() { endProgram(0); }
