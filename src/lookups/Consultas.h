#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/MaskedEdit.h"

#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <functional>

// The hand-over of the lookups: the caller fills these, the lookup reads them
// when it is set up and when a row is picked. Nothing clears them. Targets are
// guarded pointers: a target whose form went away receives nothing.

// Query type of the lookup.
extern int TipoConsulta;
// Return mode ("MED" for the account lookup).
extern QString TipoRetorno;
// First target: code in its text, or code in its Tag and description in its text.
extern QPointer<QLineEdit> ControlRetorno;
// Second target, any control with a text (its "text" property).
extern QPointer<QWidget> ControlRetorno2;
// Masked account field that receives the code laid out through the mask.
extern QPointer<platform::ui::MaskedEdit> MascaraRetorno;
extern QPointer<QLabel> EtiquetaRetorno1;
extern QPointer<QLabel> EtiquetaRetorno2;
extern QPointer<QDateEdit> FechaRetorno1;
extern QPointer<QDateEdit> FechaRetorno2;
// Complete statement, for the query types that take the caller's.
extern QString ConsultaSQL;
// Run the query as soon as the lookup is set up.
extern bool CargaInmediata;

// The Tag of a target control (its dynamic property "Tag"): modes such as
// "TAG" put the picked code there and the description in the text.
QString TagDe(const QObject* control);
void AsignarTag(QObject* control, const QString& valor);

// The caller's steps for the account lookup: query type, origin, mode "MED"
// and the field as target; the caller disables itself when told; then the
// lookup is shown (or brought to the front when it is open).
void AbrirConsultaCuentas(platform::ui::Form& caller, platform::ui::MaskedEdit& field, int tipoConsulta,
                          bool disableCaller);

// The last of the caller's steps for the list and grid lookups (zConsultas,
// zConsultas2): shows the lookup modeless above the form it returns to
// (FormOrigen), as the account lookup opens, so that a click on the disabled
// caller cannot hide it.
void MostrarConsulta(platform::ui::Form& consulta);

// F1 or a double-click in the account field opens the account lookup for it.
void InstalarConsultaCuentas(platform::ui::Form& caller, platform::ui::MaskedEdit& field, int tipoConsulta,
                             bool disableCaller);

// The caller's steps for the list lookup (zConsultas) into a text box: query
// type, origin, mode, `caja` as first target and `segundo` as the second (mode
// "TXT"; none for the other modes, so that no earlier caller's control stays
// named); the caller disables itself; then the lookup is shown. A query type
// that takes the caller's statement wants ConsultaSQL set first.
void AbrirConsultaLista(platform::ui::Form& caller, QLineEdit& caja, int tipoConsulta, const QString& tipoRetorno,
                        QWidget* segundo = nullptr);

// F1 or a double-click in `campo` runs `abrir`, the key or click going no
// further. `teclaF1` is the key's event that opens: QEvent::KeyPress or
// QEvent::KeyRelease.
void InstalarTeclaConsulta(QWidget& campo, QEvent::Type teclaF1, std::function<void()> abrir);
