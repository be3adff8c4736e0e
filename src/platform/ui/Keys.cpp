/*
 * Lets forms rewrite or swallow the characters typed into a box, turn Enter and Escape into
 * forward and backward focus moves, and select a box's whole text when it gets the focus. Each
 * feature is an event-filter object parented to the widget or form it serves, so it goes when that
 * widget goes. The key filter and the key preview meet at the "keepsEnter" property: a box marked
 * by keepEnter keeps a swallowed Enter to itself, while an unmarked box lets it on. Focus moves
 * walk Qt's focus chain and finish in focusByKeyboard, so the focus frame is drawn as for Tab.
 */
#include "Keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace platform::ui {

namespace {

// The code a key filter sees, or -1 when the key is not one of its keys.
int filterCode(const QKeyEvent* key)
{
    const QString text = key->text();
    // Keys without text, or with text of more than one character, are not filter keys.
    if (text.size() != 1)
        return -1;
    const int code = text.at(0).unicode();
    // Backspace (8), Enter (13) and Escape (27) are below 32, so they must be let through before
    // the cut of control characters below.
    if (code == KeyBackspace || code == KeyEnter || code == KeyEscape)
        return code;
    // Any other control character, and DEL (127), passes the filter by untouched.
    if (code < 32 || code == 127)
        return -1;
    return code;
}

class KeyFilterObject final : public QObject {
public:
    KeyFilterObject(QWidget* box, KeyFilter filter) : QObject(box), box_(box), filter_(std::move(filter)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The rewritten event sent back to the box comes through here again; resending_ lets it
        // pass, so the filter never runs on its own output.
        if (watched != box_ || event->type() != QEvent::KeyPress || resending_)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const int original = filterCode(key);
        if (original < 0)
            return false;
        int code = original;
        // The filter gets the code by reference; an unchanged code lets the original event go on
        // as it was.
        filter_(box_, code);
        if (code == original)
            return false;
        // A filter that drops Enter only keeps it out of the text: the form
        // may still move on with it, unless the box acted on it.
        if (original == KeyEnter && code == 0 && !keepsEnter(box_))
            return false;
        // A changed code goes out as a new key press with the same key and modifiers but the new
        // text, sent at once; returning true swallows the original. Example: a filter that turns
        // 'a' into 'A' makes the box receive text "A". A code of 0 sends nothing, so the key is
        // only swallowed.
        if (code != 0) {
            QKeyEvent changed(QEvent::KeyPress, key->key(), key->modifiers(), QString(QChar(code)),
                              key->isAutoRepeat(), static_cast<quint16>(key->count()));
            resending_ = true;
            QCoreApplication::sendEvent(box_, &changed);
            resending_ = false;
        }
        return true;
    }

private:
    QWidget* box_;
    KeyFilter filter_;
    bool resending_ = false;
};

bool takesTabFocus(const QWidget* w, const QWidget* form)
{
    // A widget with a focus proxy is passed over, as are hidden, disabled and other-window widgets
    // and those that refuse Tab focus.
    return w->window() == form && w->isVisible() && w->isEnabled()
        && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

void moveFocus(QWidget* form, QWidget* from, bool forward)
{
    QWidget* w = from;
    // The walk ends at the first widget that takes Tab focus, at a null link, on coming back round
    // to `from` (no other field), or after a fixed number of steps.
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return;
        if (takesTabFocus(w, form)) {
            focusByKeyboard(w, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

class KeyPreviewObject final : public QObject {
public:
    explicit KeyPreviewObject(QWidget* form) : QObject(form), form_(form)
    {
        // An application filter sees every key press before the widget does, so the form must pick
        // out its own window's widgets below.
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != form_)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool escape = key->key() == Qt::Key_Escape;
        if (!enter && !escape)
            return false;
        // Keypad Enter carries KeypadModifier and Shift is tolerated; any other modifier
        // (Ctrl+Enter, Alt+Escape) goes to the widget.
        if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
            return false;
        QWidget* from = QApplication::focusWidget();
        // When the focus widget lies outside the form, the walk starts from the widget that got
        // the key.
        if (!from || from->window() != form_)
            from = widget;
        moveFocus(form_, from, enter);
        return true;
    }

private:
    QWidget* form_;
};

QLineEdit* editOf(QWidget* w)
{
    // For a combo box this is null unless it is editable; a spin box's edit is its child
    // QLineEdit.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return spin->findChild<QLineEdit*>();
    return nullptr;
}

class SelectOnFocusObject final : public QObject {
public:
    explicit SelectOnFocusObject(QWidget* box) : QObject(box), box_(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            select();
            // A click places the cursor after the focus arrives: select again
            // when the button is released.
            afterClick_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            break;
        case QEvent::MouseButtonRelease:
            if (afterClick_) {
                afterClick_ = false;
                // Only when the click did not drag out a selection of its own.
                if (QLineEdit* edit = editOf(box_); edit && !edit->hasSelectedText())
                    select();
            }
            break;
        case QEvent::FocusOut:
            afterClick_ = false;
            break;
        default:
            break;
        }
        // The filter only watches, so every event still reaches the box.
        return false;
    }

private:
    void select()
    {
        if (QLineEdit* edit = editOf(box_)) {
            // Masked edits place their cursor after FocusIn: select once events settle.
            QPointer<QLineEdit> guard(edit);
            edit->selectAll();
            QTimer::singleShot(0, edit, [guard] {
                if (guard && guard->hasFocus())
                    guard->selectAll();
            });
        }
    }

    QWidget* box_;
    bool afterClick_ = false;
};

} // namespace

void installKeyFilter(QWidget* box, KeyFilter filter)
{
    box->installEventFilter(new KeyFilterObject(box, std::move(filter)));
}

void installKeyPreview(QWidget* form) { new KeyPreviewObject(form); }

void focusNextField(QWidget* form, QWidget* from) { moveFocus(form, from, true); }

// Stored as a dynamic property on the widget itself, so it needs no registry and lasts as long as
// the widget.
void keepEnter(QWidget* box) { box->setProperty("keepsEnter", true); }

// A null box counts as not keeping Enter.
bool keepsEnter(const QWidget* box) { return box && box->property("keepsEnter").toBool(); }

void installSelectOnFocus(QWidget* box) { box->installEventFilter(new SelectOnFocusObject(box)); }

void selectFocusedText()
{
    if (QLineEdit* edit = editOf(QApplication::focusWidget()))
        edit->selectAll();
}

void focusByKeyboard(QWidget* widget, Qt::FocusReason reason)
{
    if (!widget)
        return;
    // Qt marks the window only for a real Tab key; Enter and Escape move the
    // focus too, and the styles draw the focus frame only on a marked window.
    widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    widget->setFocus(reason);
}

} // namespace platform::ui
