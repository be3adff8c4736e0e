/*
 * Tests the form layer: `form<T>()` keeps one instance per form type, creating and loading it on
 * first use. `Unload` takes a form out of the loaded set at once and destroys it later.
 * `openChild`, `returnTo` and `returnToOrigin` disable an opener while its child is up, then
 * enable it, activate it and give back its focus. Other cases cover ending the program from inside
 * or before an event loop, key filters, select-on-focus, password boxes, the window that message
 * boxes take as parent, and Enter and Escape moving the focus as Tab does. The fixture's TearDown
 * deletes every loaded form and resets `FormOrigen` and the end-program handler, so each test
 * begins with no form loaded.
 */
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include "support/Wait.h"

using namespace platform::ui;

namespace {

// A form with one field that counts its Form_Load and Form_Activate calls, so tests can tell that
// a load happens once per instance and that a return activates it again.
class ListForm : public Form {
public:
    ListForm()
    {
        auto* layout = new QVBoxLayout(this);
        // The field is made in the constructor, so a fresh instance made after an Unload shows
        // empty text, which the unload test checks.
        layout->addWidget(tCodigo = new QLineEdit(this));
    }
    void Form_Load() override { ++loads; }
    void Form_Activate() override { ++activations; }
    QLineEdit* tCodigo;
    int loads = 0;
    int activations = 0;
};

// A child form whose unload the test can veto through `keep`; when it does go, it returns to the
// ListForm, which is what enables and activates the list in the child tests.
class EditForm : public Form {
public:
    void Form_Unload(bool& Cancel) override
    {
        // Cancel true makes Unload report false and keeps the form; returnTo is called only when
        // the form goes, so a kept form leaves its opener disabled.
        Cancel = keep;
        if (!keep)
            returnTo(&form<ListForm>());
    }
    bool keep = false;
};

// Three fields in tab order, with the key preview; records how each got the focus.
class FieldsForm : public Form {
public:
    FieldsForm()
    {
        auto* layout = new QVBoxLayout(this);
        // Each field has this form as its event filter, so every FocusIn is recorded with its
        // reason before Form's own filter sees it.
        for (QLineEdit*& field : fields) {
            field = new QLineEdit(this);
            field->installEventFilter(this);
            layout->addWidget(field);
        }
        // The key preview is what turns Return and Enter into a forward move and Escape into a
        // backward one in the Enter/Escape test.
        installKeyPreview(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            reasons.append({watched, static_cast<QFocusEvent*>(event)->reason()});
        // Passing the event on to Form::eventFilter keeps the form's own handling; the recording
        // above only observes.
        return Form::eventFilter(watched, event);
    }
    Qt::FocusReason lastReason(QObject* field) const
    {
        // Walks from the newest entry, so the field's latest focus-in wins; NoFocusReason means
        // the field never had the focus.
        for (auto it = reasons.crbegin(); it != reasons.crend(); ++it)
            if (it->first == field)
                return it->second;
        return Qt::NoFocusReason;
    }
    // Filled in creation order, which Qt also uses as the default tab order: 0, 1, 2.
    QLineEdit* fields[3] = {};
    QList<std::pair<QObject*, Qt::FocusReason>> reasons;
};

// A child used to check that a return gives the FieldsForm back its focus.
class FieldsChild : public Form {
public:
    void Form_Unload(bool&) override { returnTo(&form<FieldsForm>()); }
};

// Whether the style draws the focus frame of the widget: as for the Tab key.
bool focusFrameShown(QWidget* w)
{
    // initFrom copies the widget's focus state into option.state; HasFocus alone is also set after
    // a mouse click, so the keyboard-change bit must be set as well.
    QStyleOption option;
    option.initFrom(w);
    return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

// Unloaded forms are destroyed through deferred delete; sending those events now destroys them, so
// QPointer checks can see it.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class FormsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Forms outlive a test unless deleted here; the flush then destroys any form that was
        // already unloaded and only waiting for its deferred delete.
        for (Form* f : loadedForms())
            delete f;
        flushDeletes();
        FormOrigen.clear();
        // An empty handler is what the end-program tests use for the real behaviour.
        setEndProgramHandler({});
    }
};

} // namespace

TEST_F(FormsTest, OneInstanceCreatedAndLoadedOnFirstUse)
{
    EXPECT_FALSE(isLoaded<ListForm>());
    ListForm& first = form<ListForm>();
    EXPECT_EQ(&form<ListForm>(), &first);
    // The second `form<ListForm>()` call returned the same object without a second load.
    EXPECT_EQ(first.loads, 1);
    EXPECT_TRUE(isLoaded<ListForm>());
    EXPECT_FALSE(isLoaded<EditForm>());
}

TEST_F(FormsTest, UnloadForgetsAtOnceAndNextUseIsFresh)
{
    ListForm& first = form<ListForm>();
    first.tCodigo->setText(QStringLiteral("typed"));
    QPointer<ListForm> old(&first);
    ASSERT_TRUE(first.Unload());
    EXPECT_FALSE(isLoaded<ListForm>()) << "forgotten before the deferred delete runs";
    // The old object still exists, yet a new instance is built: empty field, loads back at 1.
    ListForm& second = form<ListForm>();
    EXPECT_TRUE(second.tCodigo->text().isEmpty());
    EXPECT_EQ(second.loads, 1);
    flushDeletes();
    EXPECT_TRUE(old.isNull()) << "the unloaded form is destroyed";
    // Destroying the old object did not unregister the new one.
    EXPECT_EQ(&form<ListForm>(), &second);
}

TEST_F(FormsTest, CancelledUnloadKeepsTheForm)
{
    EditForm& edit = form<EditForm>();
    edit.keep = true;
    EXPECT_FALSE(edit.Unload());
    EXPECT_TRUE(isLoaded<EditForm>());
}

TEST_F(FormsTest, ChildDisablesOpenerAndReturnEnablesAndActivatesIt)
{
    ListForm& list = form<ListForm>();
    list.Show();
    EXPECT_EQ(list.activations, 1);
    EditForm& edit = form<EditForm>();
    // The opener is disabled and the child is shown.
    openChild(list, edit);
    EXPECT_FALSE(list.isEnabled());
    EXPECT_TRUE(edit.isVisible());

    // The opener waits for its child: closing it now is ignored.
    QCloseEvent close;
    QCoreApplication::sendEvent(&list, &close);
    EXPECT_TRUE(isLoaded<ListForm>());

    // The window's close box: the form unloads itself (the close event is
    // left to it, so close() itself reports false).
    edit.close();
    // The child's Form_Unload called returnTo, which enabled the list and activated it a second
    // time: activations go from 1 to 2.
    EXPECT_FALSE(isLoaded<EditForm>());
    EXPECT_FALSE(edit.isVisible());
    EXPECT_TRUE(list.isEnabled());
    EXPECT_EQ(list.activations, 2);
}

TEST_F(FormsTest, ReturnToOriginSurvivesAnOriginThatWentAway)
{
    // `FormOrigen` is set by hand here, as a lookup would set it before calling returnToOrigin.
    FormOrigen = &form<ListForm>();
    form<ListForm>().setEnabled(false);
    returnToOrigin();
    EXPECT_TRUE(form<ListForm>().isEnabled());

    delete &form<ListForm>();
    // A plain delete is enough: `FormOrigen` guards against the deleted form and isLoaded reports
    // false.
    EXPECT_TRUE(FormOrigen.isNull());
    returnToOrigin(); // nothing to return to, nothing happens
    EXPECT_FALSE(isLoaded<ListForm>());
}

TEST_F(FormsTest, EndProgramDestroysEveryFormAndLeavesNestedLoops)
{
    setEndProgramHandler({}); // the real behaviour
    form<ListForm>().Show();
    QPointer<Form> list(&form<ListForm>());
    // Its shown() list lets the test assert at the end that the user was asked nothing.
    ScriptedDialogs none; // nothing may be asked on the way out

    // Ended from inside a nested event loop, as from a modal dialog.
    QEventLoop nested;
    // A zero timer runs endProgram only once `nested.exec()` is running, so it is called from
    // inside the nested loop.
    QTimer::singleShot(0, [] { endProgram(3); });
    EXPECT_EQ(nested.exec(), 3) << "the nested loop is told to exit with the program's code";
    // Forms are unloaded at once, but the objects are destroyed only by the deferred deletes that
    // are flushed next.
    EXPECT_TRUE(loadedForms().isEmpty());
    flushDeletes();
    EXPECT_TRUE(list.isNull());
    EXPECT_TRUE(none.shown().empty());
}

TEST_F(FormsTest, KeyFilterChangesOrSwallowsCharacterKeysOnly)
{
    QWidget window;
    auto* box = new QLineEdit(&window);
    // The filter gets the character code by reference: 0 swallows the key and any other value
    // replaces it. 'x' becomes 0, 'a' (97) becomes 'A' (65), so "axbx" types "AB".
    installKeyFilter(box, [](QWidget*, int& code) {
        if (code == 'x')
            code = 0;
        else if (code >= 'a' && code <= 'z')
            code -= 32;
    });
    window.show();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("axbx"));
    EXPECT_EQ(box->text(), QStringLiteral("AB"));
    QTest::keyClick(box, Qt::Key_Left); // no text: passes untouched
    // Left moved the cursor from 2 to 1, so Backspace removes the "A" and leaves "B".
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("B"));
    box->selectAll();
    // The copy shortcut still reaches the line edit with the filter in place.
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier); // copy still works
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("B"));
}

TEST_F(FormsTest, SelectOnFocusAlsoAfterAMouseClick)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(QStringLiteral("first"), &window);
    auto* second = new QLineEdit(QStringLiteral("second text"), &window);
    layout->addWidget(first);
    layout->addWidget(second);
    installSelectOnFocus(second);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    first->setFocus();

    // A click at x=5 would place the cursor there; the whole text must still end up selected.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, second->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(second->selectedText(), QStringLiteral("second text"));

    first->setFocus();
    // A Tab-reason focus selects the text as well.
    second->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(second->selectedText(), QStringLiteral("second text"));

    second->deselect();
    // Selects the text of the focused widget on demand.
    selectFocusedText();
    EXPECT_EQ(second->selectedText(), QStringLiteral("second text"));
}

TEST_F(FormsTest, AnOpenedFormBelongsToItsOpenerAndMessagesSpeakForTheFormInFront)
{
    ListForm& list = form<ListForm>();
    list.Show();
    // speakingWindow is the window a message box takes as its parent.
    EXPECT_EQ(speakingWindow(), &list);
    EditForm& edit = form<EditForm>();
    openChild(list, edit);
    // The window manager keeps a transient dialog window above its owner.
    ASSERT_NE(edit.windowHandle(), nullptr);
    EXPECT_EQ(edit.windowHandle()->transientParent(), list.windowHandle());
    EXPECT_EQ(edit.windowType(), Qt::Dialog);
    EXPECT_EQ(speakingWindow(), &edit) << "a message of the open form stays above it";

    edit.close();
    EXPECT_EQ(speakingWindow(), &list) << "back at the list, its messages are its own";

    // A disabled form is never a message's parent: the box would be disabled with it.
    list.setEnabled(false);
    EXPECT_NE(speakingWindow(), &list);
    list.setEnabled(true);

    // The menu's way: a hidden opener leaves its form a window of its own.
    ListForm& menu = list;
    EditForm& option = form<EditForm>();
    openChildHiding(menu, option);
    EXPECT_EQ(option.windowType(), Qt::Window);
}

TEST_F(FormsTest, EndingBeforeTheEventLoopIsKeptForTheStart)
{
    setEndProgramHandler({}); // the real behaviour
    form<ListForm>().Show();
    // Nothing is unloaded later: the forms are gone at once, and the code is kept in programEnd
    // for the start to exit with.
    endProgram(4); // no loop runs: exit() alone would be lost
    ASSERT_TRUE(programEnd().has_value());
    EXPECT_EQ(*programEnd(), 4);
    EXPECT_TRUE(loadedForms().isEmpty());
}

TEST_F(FormsTest, PasswordBoxShowsStars)
{
    QLineEdit box;
    passwordBox(&box);
    box.setText(QStringLiteral("clave"));
    // One star per character: "clave" has 5, while text() keeps the real value.
    EXPECT_EQ(box.displayText(), QStringLiteral("*****"));
    EXPECT_EQ(box.text(), QStringLiteral("clave"));
}

TEST_F(FormsTest, ReturnGivesTheFocusBackToTheFieldTheUserLeftFrom)
{
    FieldsForm& f = form<FieldsForm>();
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QLineEdit* second = f.fields[1];
    // Focus given with the mouse reason, so the frame seen later can only come from the return.
    second->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(second->hasFocus());

    // Disabling the opener takes the focus from its field; coming back returns it.
    openChild(f, form<FieldsChild>());
    EXPECT_NE(f.focusWidget(), second);
    form<FieldsChild>().close();
    EXPECT_TRUE(f.isEnabled());
    // The form's own focus widget is back at once; the application focus follows only once the
    // window is active, hence the wait.
    EXPECT_EQ(f.focusWidget(), second);
    ASSERT_TRUE(testing_support::waitUntil([&] { return QApplication::focusWidget() == second; }, 5000));
    // The frame shows although the field first got the focus by mouse.
    EXPECT_TRUE(focusFrameShown(second));

    // A lookup names the field it returns to; a control of another form is no target.
    struct Case {
        QWidget* field;
        QLineEdit* expected;
    };
    QLineEdit stranger;
    // The cases run in order: the stranger and null cases expect fields[2] because the first case
    // left the focus there, and the last case moves it to fields[0].
    const Case cases[] = {{f.fields[2], f.fields[2]}, {&stranger, f.fields[2]}, {nullptr, f.fields[2]},
                          {f.fields[0], f.fields[0]}};
    FormOrigen = &f;
    for (const Case& c : cases) {
        // Disabled each round, as openChild would, so that returnToOrigin has something to enable.
        f.setEnabled(false);
        returnToOrigin(c.field);
        EXPECT_EQ(f.focusWidget(), c.expected);
        EXPECT_TRUE(testing_support::waitUntil([&] { return QApplication::focusWidget() == c.expected; }, 5000));
    }
}

TEST_F(FormsTest, EnterAndEscapeMoveTheFocusAsTabDoesAndTheFrameShows)
{
    FieldsForm& f = form<FieldsForm>();
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.fields[0]->setFocus(Qt::MouseFocusReason);
    struct Step {
        Qt::Key key;
        int to;
        Qt::FocusReason reason;
    };
    // Forward as Tab for Return and Enter, backward as Backtab for Escape: from field 0 to 1, 2,
    // 1, then 0.
    const Step steps[] = {{Qt::Key_Return, 1, Qt::TabFocusReason},
                          {Qt::Key_Enter, 2, Qt::TabFocusReason},
                          {Qt::Key_Escape, 1, Qt::BacktabFocusReason},
                          {Qt::Key_Escape, 0, Qt::BacktabFocusReason}};
    for (const Step& s : steps) {
        // Clearing the flag before each key shows the key move itself marks the change as
        // keyboard-made, which focusFrameShown needs.
        f.setAttribute(Qt::WA_KeyboardFocusChange, false); // as after a mouse click
        QTest::keyClick(QApplication::focusWidget(), s.key);
        ASSERT_TRUE(f.fields[s.to]->hasFocus()) << s.to;
        EXPECT_EQ(f.lastReason(f.fields[s.to]), s.reason) << s.to;
        EXPECT_TRUE(focusFrameShown(f.fields[s.to])) << s.to;
    }
}
