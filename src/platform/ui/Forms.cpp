#include "Forms.h"

#include "Keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::ui {

QPointer<Form> FormOrigen;

namespace {

struct Entry {
    std::type_index type;
    QPointer<Form> form;
};

std::vector<Entry>& registry()
{
    static std::vector<Entry> entries;
    return entries;
}

void forget(const Form* form)
{
    auto& r = registry();
    std::erase_if(r, [form](const Entry& e) { return e.form.isNull() || e.form == form; });
}

std::function<void(int)>& endHandler()
{
    static std::function<void(int)> handler;
    return handler;
}

std::optional<int> ended;

// The form the program speaks for now (see speakingWindow).
QPointer<Form>& speaker()
{
    static QPointer<Form> form;
    return form;
}

QPointer<Form>& mainForm()
{
    static QPointer<Form> form;
    return form;
}

// The form the program has just shown or returned to, and since when: the
// activation it asked for may yet be taken away by the click that opened it.
struct Opening {
    QPointer<Form> form;
    QElapsedTimer since;
};

Opening& opening()
{
    static Opening o;
    return o;
}

void opened(Form* form)
{
    opening().form = form;
    opening().since.start();
}

// The second click of a double-click that opened a form lands where its
// opener was, on the bare desktop, and the window manager then activates
// nothing: the form just opened takes the activation back.
void keepOpeningActive()
{
    Opening& o = opening();
    const int window = 2 * QApplication::doubleClickInterval();
    if (o.form.isNull() || !o.since.isValid() || o.since.elapsed() > window)
        return;
    Form* form = o.form.data();
    o.form.clear();
    if (form->isVisible() && form->isEnabled() && !QApplication::activeModalWidget())
        form->activateWindow();
}

// The loaded form whose window is that one.
Form* formOf(const QWindow* window)
{
    if (!window)
        return nullptr;
    for (const Entry& e : registry())
        if (!e.form.isNull() && e.form->windowHandle() == window)
            return e.form.data();
    return nullptr;
}

// The user's activating a form by a click makes it the one spoken for.
void followActivation()
{
    static bool following = false;
    if (following || !qGuiApp)
        return;
    following = true;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow* window) {
        if (!window) {
            keepOpeningActive();
            return;
        }
        if (Form* form = formOf(window))
            speaker() = form;
    });
}

// The form a disabled form waits for: its child above it, or that child's
// own child when the child waits in turn.
Form* waitedFor(const Form* form)
{
    for (int depth = 0; form && depth < 32; ++depth) {
        const Form* next = nullptr;
        for (const Entry& e : registry()) {
            Form* child = e.form.data();
            if (!child || child == form || !child->isVisible() || !child->windowHandle())
                continue;
            if (child->windowHandle()->transientParent() != form->windowHandle())
                continue;
            if (child->isEnabled())
                return child;
            next = child;
        }
        form = next;
    }
    return nullptr;
}

} // namespace

namespace detail {

Form* findForm(std::type_index type)
{
    for (const Entry& e : registry())
        if (e.type == type && !e.form.isNull())
            return e.form.data();
    return nullptr;
}

void addForm(std::type_index type, Form* form) { registry().push_back({type, form}); }

} // namespace detail

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window)
{
    followActivation();
    trackFocus();
}

void Form::trackFocus()
{
    // One watcher for every form. A form being destroyed is no Form any more
    // to qobject_cast, so it is never written to.
    static QPointer<QCoreApplication> watched;
    if (!qApp || watched == qApp)
        return;
    watched = qApp;
    connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (Form* form = now ? qobject_cast<Form*>(now->window()) : nullptr)
            form->lastFocus_ = now;
    });
}

Form::~Form() { forget(this); }

bool Form::Unload()
{
    if (unloading_)
        return true;
    // Marked first: the unload handler may end the program, which must then
    // leave this form to finish its own unload.
    unloading_ = true;
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel) {
        unloading_ = false;
        return false;
    }
    forget(this);
    // Its unload has already handed the focus back to its opener: the toolkit
    // must not move the activation again when the window goes.
    if (QWindow* window = windowHandle())
        window->setTransientParent(nullptr);
    hide();
    deleteLater();
    return true;
}

void Form::Show()
{
    if (!placed_) {
        placed_ = true;
        ensurePolished();
        // A form never sized by its code takes the size of its contents; none
        // is larger than the screen, less the window manager's frame.
        if (!isVisible() && !testAttribute(Qt::WA_Resized))
            adjustSize();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QSize room = screen->availableGeometry().size() - QSize(12, 40);
            if (size().width() > room.width() || size().height() > room.height())
                resize(size().boundedTo(room).expandedTo(minimumSize()));
        }
        move(firstPlace(size()));
    }
    show();
    raise();
    activateWindow();
    speaker() = this;
    opened(this);
    Form_Activate();
}

// Where a form shows the first time: centred over its opener, else over the
// main form, else on the screen; always whole on the screen.
QPoint Form::firstPlace(QSize size) const
{
    const Form* over = windowHandle() ? formOf(windowHandle()->transientParent()) : nullptr;
    if (!over && mainForm() && mainForm() != this && mainForm()->placed_)
        over = mainForm().data();
    QScreen* screen = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return pos();
    const QRect area = screen->availableGeometry();
    const QPoint centre = over ? over->frameGeometry().center() : area.center();
    QPoint at = centre - QPoint(size.width() / 2, size.height() / 2);
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    return at;
}

bool Form::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !isEnabled()) {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        } else if (Form* child = waitedFor(this)) {
            child->raise();
            child->activateWindow();
        }
    }
    return QWidget::event(event);
}

void Form::keyPressEvent(QKeyEvent* event)
{
    // Reached only when the focused control let the key go by.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* field = QApplication::focusWidget();
    const bool textField = qobject_cast<QLineEdit*>(field) || qobject_cast<QAbstractSpinBox*>(field)
        || qobject_cast<QComboBox*>(field);
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier) && textField && field->window() == this
        && !keepsEnter(field)) {
        focusNextField(this, field);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form::closeEvent(QCloseEvent* event)
{
    // A window waiting for its child must not go away under it.
    if (!isEnabled() || unloading_) {
        event->ignore();
        return;
    }
    event->ignore(); // Unload decides, and destroys the window itself
    Unload();
}

QList<Form*> loadedForms()
{
    QList<Form*> out;
    for (const Entry& e : registry())
        if (!e.form.isNull())
            out << e.form.data();
    return out;
}

void setMainForm(Form* form) { mainForm() = form; }

void showAbove(Form& opener, Form& child)
{
    if (&opener != &child && opener.isVisible()) {
        // Window managers keep a transient window above the window it belongs
        // to, and only dialog windows are told as transient.
        if (child.windowType() != Qt::Dialog)
            child.setWindowFlags((child.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        opener.winId();
        child.winId();
        if (child.windowHandle()->transientParent() != opener.windowHandle()) {
            child.hide(); // the window manager learns the owner when the window is shown
            child.windowHandle()->setTransientParent(opener.windowHandle());
        }
    }
    child.Show();
}

void disable(Form& form)
{
    if (form.isEnabled())
        if (QWidget* focus = form.focusWidget())
            form.lastFocus_ = focus;
    form.setEnabled(false);
}

void openChild(Form& opener, Form& child)
{
    disable(opener);
    showAbove(opener, child);
}

void openChildHiding(Form& opener, Form& child)
{
    opener.hide();
    child.Show();
}

void returnTo(Form* opener) { returnTo(opener, nullptr); }

void returnTo(Form* opener, QWidget* field)
{
    if (!opener)
        return;
    opener->setEnabled(true);
    opener->show();
    opener->raise();
    opener->activateWindow();
    const auto usable = [opener](QWidget* w) {
        return w && w != opener && w->window() == opener && w->isEnabled() && w->isVisibleTo(opener)
            && w->focusPolicy() != Qt::NoFocus;
    };
    QWidget* target = usable(field) ? field
        : usable(opener->lastFocus_) ? opener->lastFocus_.data()
        : usable(opener->focusWidget()) ? opener->focusWidget()
                                        : opener;
    focusByKeyboard(target);
    speaker() = opener;
    opened(opener);
    opener->Form_Activate();
}

void returnToOrigin() { returnTo(FormOrigen.data()); }

void returnToOrigin(QWidget* field) { returnTo(FormOrigen.data(), field); }

void endProgram(int exitCode)
{
    if (endHandler()) {
        endHandler()(exitCode);
        return;
    }
    ended = exitCode;
    const QList<Form*> forms = loadedForms();
    registry().clear();
    for (Form* f : forms) {
        if (f->unloading_)
            continue; // finishing its own unload, which destroys it
        f->unloading_ = true;
        f->hide();
        f->deleteLater();
    }
    QCoreApplication::exit(exitCode);
}

void setEndProgramHandler(std::function<void(int)> handler) { endHandler() = std::move(handler); }

std::optional<int> programEnd() { return ended; }

QWidget* speakingWindow()
{
    // A box whose parent is disabled would be disabled with it: never one of those.
    if (Form* f = speaker().data(); f && f->isVisible() && f->isEnabled())
        return f;
    QWidget* active = QApplication::activeWindow();
    return active && active->isEnabled() ? active : nullptr;
}

void passwordBox(QLineEdit* box)
{
    box->setEchoMode(QLineEdit::Password);
    // The style's own character ("●" in most) is not the one users know here.
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* b : buttons)
        row->addWidget(b);
    return row;
}

} // namespace platform::ui
