#pragma once

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>
#include <typeindex>

namespace platform::ui {

// A window of the program. Each kind exists at most once (see form<T>()); its
// controls are built in the constructor, Form_Load runs when it is first used.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Runs once, right after the registry created the form.
    virtual void Form_Load() {}
    // Set Cancel to keep the form.
    virtual void Form_Unload(bool& Cancel) { (void)Cancel; }
    // Called explicitly when the form is first shown and when the user comes
    // back to it from a child (never from Qt's activation events).
    virtual void Form_Activate() {}

    // Runs Form_Unload and, unless cancelled, hides the form, makes the registry
    // forget it at once and destroys it. Returns false when cancelled.
    bool Unload();

    // Shows the form and runs its activation behaviour once.
    void Show();

    QString Tag;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The window system activating a form that waits for another (a click on
    // it while greyed) hands the activation on to the form it waits for.
    bool event(QEvent* event) override;
    // Enter in a text or date field that has no use of its own for it moves
    // on to the next field, as the Tab key does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend void endProgram(int);
    friend void returnTo(Form*, QWidget*);
    friend void disable(Form&);
    static void trackFocus();
    // Where the form shows the first time, at that size.
    QPoint firstPlace(QSize size) const;
    bool unloading_ = false;
    bool placed_ = false;
    // The control that last had the focus here: disabling the form takes the
    // focus away, and coming back gives it to this control again.
    QPointer<QWidget> lastFocus_;
};

namespace detail {
Form* findForm(std::type_index type);
void addForm(std::type_index type, Form* form);
} // namespace detail

// The one instance of T, created (and loaded) on first use.
template <class T>
T& form()
{
    if (Form* f = detail::findForm(typeid(T)))
        return static_cast<T&>(*f);
    auto* created = new T();
    detail::addForm(typeid(T), created);
    created->Form_Load();
    return *created;
}

// Whether an instance of T exists now.
template <class T>
bool isLoaded()
{
    return detail::findForm(typeid(T)) != nullptr;
}

// The forms that exist now, in the order they were created.
QList<Form*> loadedForms();

// The form that shared dialogs return to; the last opener wins.
extern QPointer<Form> FormOrigen;

// The form that forms with no opener of their own open centred over (the
// menu); until it exists, they open centred on the screen.
void setMainForm(Form* form);

// Shows the child modeless and keeps it above its opener (a transient window
// of it), so that a click on the opener cannot hide the child.
void showAbove(Form& opener, Form& child);
// Disables the form waiting for a child, remembering the control that had its
// focus for returnTo: disabling takes that focus away, and a form not yet
// active has not told the toolkit's focus tracking about it.
void disable(Form& form);
// Disables the opener and shows the child modeless above it.
void openChild(Form& opener, Form& child);
// Hides the opener (the menu's way) and shows the child modeless.
void openChildHiding(Form& opener, Form& child);
// Enables, shows and focuses the form, then runs its activation behaviour.
// The focus goes, as the keyboard gives it, to the control the user left the
// form from.
void returnTo(Form* opener);
// The same, the focus going to field when it is a usable control of the form
// (the field whose lookup is coming back).
void returnTo(Form* opener, QWidget* field);
// returnTo(FormOrigen) when that form still exists.
void returnToOrigin();
void returnToOrigin(QWidget* field);

// The window a message box speaks for: the form last shown, returned to or
// activated by the user, while it is visible and enabled; else the active
// window. Null when there is none.
QWidget* speakingWindow();

// Ends the program: every form is destroyed without asking, and every event
// loop (a nested dialog's too) stops.
void endProgram(int exitCode = 0);
// The exit code once endProgram ran: an ending asked before the main event
// loop runs is kept here, since such a loop would not know of it.
std::optional<int> programEnd();
// Replaces what endProgram does (tests); an empty function restores it.
void setEndProgramHandler(std::function<void(int)> handler);

// A password box: typed characters shown as "*".
void passwordBox(QLineEdit* box);

// The row of command buttons at the foot of a form, aligned to the right.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);

} // namespace platform::ui
