#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace platform::ui {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// Every message box, input box, save dialog and desktop hand-off goes through
// this interface, so that tests can script the answers and read what was shown.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText) = 0;
    // The chosen path, or nullopt when the user cancels.
    virtual std::optional<QString> saveFile(const QString& title, const QString& fileName,
                                            const QString& filter) = 0;
    // Opens a file with the desktop's program for its type; false (with a reason)
    // when no program is registered or it cannot be started.
    virtual bool openWithDesktop(const QString& path, QString* error) = 0;
};

// The dialogs in use: the real ones unless a test installed its own.
Dialogs& dialogs();
// Installs a replacement (not owned); nullptr restores the real dialogs.
void setDialogs(Dialogs* replacement);

// The title of a message box that has none of its own (the program's name).
// Window titles themselves carry nothing but their own captions.
QString programTitle();

// Yes/No question with the question icon.
bool askYesNo(const QString& text, const QString& title);

// What a dialog showed, as a scripted test double saw it.
struct Shown {
    enum class Kind { Message, Input, Save, Open } kind;
    QString text; // message text, input prompt, save title or opened path
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString defaultText; // input default or proposed file name
    bool scripted = true; // false when no answer was queued for it
    QString filter; // save dialogs: the file-type text
};

// Test double: records everything shown and answers from queues. A question
// without a queued answer answers No/Cancel and is marked unscripted.
class ScriptedDialogs final : public Dialogs {
public:
    ScriptedDialogs(); // installs itself
    ~ScriptedDialogs() override; // restores the real dialogs
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void answer(Answer a) { answers_.push_back(a); }
    void answerInput(std::optional<QString> text) { inputs_.push_back(std::move(text)); }
    void answerSave(std::optional<QString> path) { saves_.push_back(std::move(path)); }
    void failOpen(const QString& reason) { openFailure_ = reason; }

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<Shown> messages() const;
    QStringList opened() const;
    void clear() { shown_.clear(); }

    Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    std::optional<QString> saveFile(const QString& title, const QString& fileName,
                                    const QString& filter) override;
    bool openWithDesktop(const QString& path, QString* error) override;

private:
    std::vector<Shown> shown_;
    std::deque<Answer> answers_;
    std::deque<std::optional<QString>> inputs_;
    std::deque<std::optional<QString>> saves_;
    std::optional<QString> openFailure_;
};

} // namespace platform::ui
