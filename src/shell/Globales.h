#pragma once

#include <QString>

// Session globals: written at login and session load, read everywhere.

// The user code exactly as typed at login.
extern QString IdUsuario;
// Display mask of account codes; "#" stands for one character of the code.
extern QString ContaFormatoCuentas;
// Number of characters of a full account code.
extern int ContaLargoCuentas;

// Set by Main.
extern QString IdModulo;
extern QString VersionModulo;
extern QString FechaVersion;
extern int IngresoAutomatico;
extern QString ParamUsuario;
extern QString ParamClave;
extern QString ParamConexion;
// The folder of the program (its updater and, when possible, its workstation file).
extern QString CarpetaPrograma;
// The workstation file, set each time the connection list is loaded.
extern QString ArchivoINI;

// Set by the login.
extern QString NombreUsuario;
extern QString Servidor;
extern bool CambiarClave;

// Set by the session load.
extern QString NombreEmpresa;
extern int IndiceLogo;
extern QString fMode;
extern int IdCliente;

// Set by a list form before it opens its edit form: true to add, false to edit.
extern bool EsNuevo;

// Set by the journal entry form before it opens its line dialog: true to add a
// line, false to change one.
extern bool EsNuevaLinea;

// The chart-of-accounts grid row of the account last worked on; kept across
// reloads of the list and across closing and reopening it.
extern long FilaCuentaActual;
