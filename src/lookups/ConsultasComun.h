#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

class QWidget;

// Pieces shared by the list and grid lookups.

// Disables the form the lookup returns to (FormOrigen), which remembers the
// control that had its focus, which RegresarAOrigen gives it back. A form an
// earlier set-up disabled that is no longer FormOrigen is enabled again.
void DeshabilitarOrigen();

// Returns to the form the lookup returns to (FormOrigen) as every lookup does
// (platform::ui::returnToOrigin): enabled, the focus given by keyboard to foco
// when it is given, otherwise to the control the user left the form from.
// Nothing when the form has gone away. An earlier caller that is no longer
// FormOrigen is enabled too.
void RegresarAOrigen(QWidget* foco);

// A date field as the lookups show it, "dd-MMM-yyyy" in the process locale; a
// Null is an empty text and a text that is no date is shown as it came.
QString FechaConsulta(const QVariant& valor);

// A date shown by FechaConsulta, read back; an invalid date when it is none.
QDate LeerFechaConsulta(const QString& texto);

// The writes the return modes share, each into its target of the hand-over
// (Consultas.h); a target that has gone away receives nothing.
// ControlRetorno: the code in its Tag and the description in its text.
void RetornarTagYTexto(const QString& codigo, const QString& texto);
// ControlRetorno's text.
void RetornarTexto(const QString& texto);
// The text of ControlRetorno2.
void RetornarTexto2(const QString& texto);
// The caption of EtiquetaRetorno1.
void RetornarEtiqueta1(const QString& texto);

// The input box of the recording modes: the number typed, or nullopt (shown
// with MsgError) when the answer is no number or the box was cancelled.
std::optional<QString> PedirNumero(const QString& prompt, const QString& titulo);
