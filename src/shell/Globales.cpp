/*
 * Defines the session globals; they stay empty, zero or false until the login, the session load
 * and the forms set them.
 */
#include "Globales.h"

QString IdUsuario;
QString ContaFormatoCuentas;
int ContaLargoCuentas = 0;

QString IdModulo;
QString VersionModulo;
QString FechaVersion;
int IngresoAutomatico = 0;
QString ParamUsuario;
QString ParamClave;
QString ParamConexion;
QString CarpetaPrograma;
QString ArchivoINI;

QString NombreUsuario;
QString Servidor;
bool CambiarClave = false;

QString NombreEmpresa;
int IndiceLogo = 0;
QString fMode;
int IdCliente = 0;

bool EsNuevo = false;
bool EsNuevaLinea = false;

long FilaCuentaActual = 0;
