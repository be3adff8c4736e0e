#pragma once

#include <QString>
#include <QStringList>

// Start-up, session load and the update and version checks.

// On a first start, with no workstation file, writes one whose single
// connection opens a demo company file in the user's data folder (created when
// missing). Failures are shown; the login then simply lists no connection.
void PrepararPrimerInicio();

// The start procedure: reads the command line (without the program name),
// fixes the module code and version and shows the login window.
void Main(const QStringList& args);

// Reads the command line switches into ParamUsuario, ParamClave and
// ParamConexion and sets IngresoAutomatico.
void LeerLineaComandos(const QString& commandLine);

// Loads the company's row of SYSDATA into the session globals and records the
// user's login. Raises platform::db::DbError when a statement fails.
void CargarSysData();

// The update check, then the version check. False when the program is ending
// or the check could not be made (the login window then stays).
bool VerificarActualizacion(const QString& usuario, const QString& clave, int fila);

// Asks the server whether this version may run; arms the version timer with
// its answer or ends the program. False when the program is ending.
bool VerificarVersion(const QString& IdModulo, const QString& Version);

// The version timer's interval for the server's Timer: 0 = no more checks;
// values past what the timer takes are clamped.
int IntervaloVersion(qint64 timer);

// Whether QJVER announces a newer version: character codes compared, case counts.
bool VersionMasNueva(const QString& QJVER, const QString& version);

// The updater's command line arguments for a server, user, password and row.
QStringList ArgumentosActualizador(const QString& servidor, const QString& usuario, const QString& clave, int fila);

// Takes the running-instance lock; false when another instance holds it.
bool TomarInstancia(const QString& lockPath = QString());
// Whether another instance of the program was running when this one took its lock.
bool OtraInstancia();

// The login check on the open Conexion and the session load, shared by both
// login windows. False (after showing why) when the user may not go on.
bool ValidarIngreso(const QString& usuario, const QString& clave, const QString& modulo,
                    const QString& nombreConexion, const QString& servidor);

// Undoes what a login that did not reach the menu left behind: the user, the
// server, a demanded password change and the menu loaded for its company.
void DescartarIngreso();

// Writes user, connection and version into the menu's status bar and shows it.
void MostrarMenuInicial(const QString& nombreConexion);

// The one way the program ends.
void TerminarPrograma();
