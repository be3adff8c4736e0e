#pragma once

#include "Globales.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The module's plain procedures that every form calls.

// Null, as a database field or an unset value, is an invalid QVariant.
bool EsNulo(const QVariant& Valor);

// Number of a value that may hold thousands separators: every "," is removed and
// the leading number is read (blanks ignored, one "." as decimal point, reading
// stops at the first other character). Null, empty or unreadable gives 0.
double ValorNumerico(const QVariant& Valor);

// "dd/mm/yyyy" to "dd-MMM-yyyy" with English month abbreviations; an empty text
// when the result is not a valid calendar date.
QString FechaSQL(const QString& Fecha);

// A date as the workstation's default date text, which is also its short
// date form: "dd/MM/yyyy" (what FechaSQL reads and the company database
// accepts). Empty for an invalid date.
QString FechaCorta(const QDate& Fecha);

// Whether Valor is one item of the comma-separated Lista (exact comparison).
bool ExisteEnLista(const QString& Lista, const QString& Valor);

// Defecto when Valor is Null, else Valor.
QVariant SiNulo(const QVariant& Valor, const QVariant& Defecto);

// Key filters on character codes: they change KeyAscii in place; 0 swallows the key.
void SoloNumeros(int& KeyAscii);
void SoloEnteros(int& KeyAscii);
void UnSoloPunto(const QString& Texto, int& KeyAscii);
void Mayusculas(int& KeyAscii);
void Minusculas(int& KeyAscii);

// Selects the whole text of the box that has the focus.
void SeleccionarTexto();

// One key of a profile file; Defecto when the file, section or key is missing.
QString LeerINI(const QString& Archivo, const QString& Seccion, const QString& Clave,
                const QString& Defecto);
// Writes one key of a profile file. Returns false and sets *Error when the file
// could not be written; callers show it with MsgError.
[[nodiscard]] bool EscribirINI(const QString& Archivo, const QString& Seccion, const QString& Clave,
                               const QString& Valor, QString* Error = nullptr);

// The number of connection sections of the workstation file (GENERAL,
// CONEXIONES): a whole number from 0 to 10000; anything else reads as 0.
int NumeroConexiones(const QString& Archivo);
// Why the workstation file gives no usable connection list, naming the file and
// the value found; empty when it gives one. No file at all is a workstation
// without connections yet, which is no problem.
QString ProblemaListaConexiones(const QString& Archivo);

// Message boxes with the information icon and an OK button, titled "Error" and "Info".
void MsgError(const QString& Mensaje);
void MsgInfo(const QString& Mensaje);

// Shows a statement text in an input box, for two developer user codes only.
void MostrarQuery(const QString& SQL);

// The display form of a plain account code laid into ContaFormatoCuentas;
// "Error" when it does not fit, empty when the mask is empty.
QString FormatoCuenta(const QString& Cuenta);

// The same layout with any mask in place of ContaFormatoCuentas.
QString FormatoCuentaMascara(const QString& Mascara, const QString& Cuenta);

// The code with every "-" and "_" removed.
QString QuitarFormato(const QString& Cuenta);
