#pragma once

#include <QList>

#include <functional>

class QWidget;

namespace platform::ui {

// A field's validation when the user leaves it for another control of its
// window (Tab, Enter through the key preview, a click): `valid` runs, and when
// it answers false the focus goes back to the field. Leaving for one of the
// `exempt` controls (the form's "Salir"), switching windows, opening a popup,
// a message box or a lookup runs nothing, so the form can always be closed.
void installValidateOnLeave(QWidget* field, std::function<bool()> valid, QList<QWidget*> exempt);

} // namespace platform::ui
