#pragma once

#include <QtCore/qnamespace.h>

#include <functional>

class QWidget;

namespace platform::ui {

// Character codes the key filters see besides printable characters.
constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;

// A key filter in the form the module's filters have: it may change the code in
// place, and 0 swallows the key. The box is the one being typed into.
using KeyFilter = std::function<void(QWidget* box, int& KeyAscii)>;

// Runs the filter on every key typed into box that produces a character
// (printable characters, Backspace, Enter, Escape). Keys without text, and
// control combinations such as Ctrl+C, pass untouched.
void installKeyFilter(QWidget* box, KeyFilter filter);

// Key preview of a form: Enter moves to the next field and Escape to the
// previous one, in tab order; both keys are swallowed before any field sees them.
void installKeyPreview(QWidget* form);

// Moves the focus from `from` to the next field of the form in tab order, as
// the Tab key does.
void focusNextField(QWidget* form, QWidget* from);

// Enter in the box does work of its own (a search): it keeps the focus there
// instead of moving on to the next field.
void keepEnter(QWidget* box);
bool keepsEnter(const QWidget* box);

// The box selects its whole text whenever it gets the focus, by keyboard or by
// a mouse click.
void installSelectOnFocus(QWidget* box);

// Selects the whole text of the box that has the focus.
void selectFocusedText();

// Gives the widget the focus as the Tab key does: with that reason, and with
// its window marked as moved by the keyboard, so the focus frame is drawn.
void focusByKeyboard(QWidget* widget, Qt::FocusReason reason = Qt::TabFocusReason);

} // namespace platform::ui
