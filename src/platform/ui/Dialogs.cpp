/*
 * Shows the real message, input, save and open-with-desktop dialogs through Qt, and keeps a global
 * pointer that lets a test double take their place. dialogs() returns the installed replacement,
 * or the real set when none is installed. ScriptedDialogs installs itself when built and, when
 * destroyed, removes itself only if it is still the current one. Its methods take answers from
 * their queues front first and record every call in shown_. When a queue is empty they fall back
 * to No, Cancel or nullopt and mark the record unscripted.
 */
#include "Dialogs.h"

#include "Forms.h"

#include "platform/locale/Locale.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform::ui {

namespace {

// The box stays above the window it speaks for.
QWidget* parentWindow() { return speakingWindow(); }

// The folder of the file last saved: the save dialog starts there.
QString& lastFolder()
{
    // Empty until the first accepted save, then the folder of the last saved file for the rest of
    // the process.
    static QString folder;
    return folder;
}

// The file dialog's list with its dates as the program writes them: the
// toolkit's list follows the system's locale, English on many machines.
class DatesShown final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Column 3 of QFileSystemModel is the modification date. Every other column and role
        // passes through unchanged.
        if (role == Qt::DisplayRole && index.column() == 3)
            if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel()))
                return formatDateTime(files->lastModified(mapToSource(index)), QStringLiteral("dd-MMM-yyyy hh:mm"));
        return QIdentityProxyModel::data(index, role);
    }
};

class RealDialogs final : public Dialogs {
public:
    Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title) override
    {
        QMessageBox box(parentWindow());
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        }
        switch (buttons) {
        case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        // Anything other than Yes, No or Ok, such as the Cancel button or closing the box, maps to
        // Cancel.
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Ok: return Answer::Ok;
        default: return Answer::Cancel;
        }
    }

    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override
    {
        bool ok = false;
        QString text = QInputDialog::getText(parentWindow(), title, prompt, QLineEdit::Normal,
                                             defaultText, &ok);
        // ok is false only on cancel, so an accepted empty text returns "" rather than nullopt.
        if (!ok)
            return std::nullopt;
        return text;
    }

    // The dialog opens at an absolute fileName as given. A relative one is joined to lastFolder():
    // "balance.xls" with last folder "/home/u/inf" starts at "/home/u/inf/balance.xls".
    std::optional<QString> saveFile(const QString& title, const QString& fileName,
                                    const QString& filter) override
    {
        // The toolkit's own dialog, which speaks the program's Spanish.
        const QString start = lastFolder().isEmpty() || QFileInfo(fileName).isAbsolute()
            ? fileName
            : QDir(lastFolder()).filePath(fileName);
        QFileDialog dialog(parentWindow(), title, start, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The proxy is parented to the dialog, so it is deleted together with the dialog.
        dialog.setProxyModel(new DatesShown(&dialog));
        // The dates whole, not cut short by a narrow column.
        if (auto* list = dialog.findChild<QTreeView*>())
            list->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString path = dialog.selectedFiles().constFirst();
        if (path.isEmpty())
            return std::nullopt;
        // Only a non-empty accepted path moves lastFolder; a cancel keeps the previous folder.
        lastFolder() = QFileInfo(path).absolutePath();
        return path;
    }

    bool openWithDesktop(const QString& path, QString* error) override
    {
        // xdg-open "succeeds" even when nothing can show the file, so ask first
        // whether a program is registered for the type.
        const QString mime = QMimeDatabase().mimeTypeForFile(path).name();
        const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        QString handler;
        // Without xdg-mime, handler stays empty and the method reports that no program is
        // installed, without trying to open the file.
        if (!xdgMime.isEmpty()) {
            QProcess query;
            query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mime});
            // If the query does not finish within 5 seconds, handler stays empty and the result is
            // the same failure.
            if (query.waitForFinished(5000))
                handler = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
        }
        if (handler.isEmpty()) {
            if (error)
                *error = QStringLiteral("No hay un programa instalado para abrir %1.").arg(path);
            return false;
        }
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
            if (error)
                *error = QStringLiteral("No se pudo abrir %1.").arg(path);
            return false;
        }
        return true;
    }
};

// Used whenever current is null.
RealDialogs realDialogs;
Dialogs* current = nullptr;

} // namespace

Dialogs& dialogs() { return current ? *current : realDialogs; }

QString programTitle() { return QStringLiteral("Orvanta Conta"); }

void setDialogs(Dialogs* replacement) { current = replacement; }

// Only Yes gives true; a scripted double with nothing queued answers No.
bool askYesNo(const QString& text, const QString& title)
{
    return dialogs().message(text, Icon::Question, Buttons::YesNo, title) == Answer::Yes;
}

ScriptedDialogs::ScriptedDialogs() { setDialogs(this); }

ScriptedDialogs::~ScriptedDialogs()
{
    // A double destroyed after another one was installed leaves that newer one in place.
    if (&dialogs() == this)
        setDialogs(nullptr);
}

// Keeps the order in which the messages were shown.
std::vector<Shown> ScriptedDialogs::messages() const
{
    std::vector<Shown> out;
    for (const Shown& s : shown_)
        if (s.kind == Shown::Kind::Message)
            out.push_back(s);
    return out;
}

QStringList ScriptedDialogs::opened() const
{
    QStringList out;
    for (const Shown& s : shown_)
        if (s.kind == Shown::Kind::Open)
            out << s.text;
    return out;
}

Answer ScriptedDialogs::message(const QString& text, Icon icon, Buttons buttons, const QString& title)
{
    Shown s{Shown::Kind::Message, text, title, icon, buttons, {}, true, {}};
    Answer a = Answer::Ok;
    // The next queued answer goes to the next message of any kind, even an Ok-only box, so the
    // queue must follow every message in order.
    if (!answers_.empty()) {
        a = answers_.front();
        answers_.pop_front();
    } else if (buttons != Buttons::Ok) {
        s.scripted = false;
        a = buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No;
    }
    shown_.push_back(s);
    return a;
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString& title,
                                              const QString& defaultText)
{
    Shown s{Shown::Kind::Input, prompt, title, Icon::None, Buttons::OkCancel, defaultText, true, {}};
    std::optional<QString> a;
    // An empty queue returns nullopt, as a cancel would.
    if (!inputs_.empty()) {
        a = inputs_.front();
        inputs_.pop_front();
    } else {
        s.scripted = false;
    }
    shown_.push_back(s);
    return a;
}

std::optional<QString> ScriptedDialogs::saveFile(const QString& title, const QString& fileName,
                                                 const QString& filter)
{
    // The title is recorded both as text and as title, and the proposed fileName as defaultText.
    Shown s{Shown::Kind::Save, title, title, Icon::None, Buttons::OkCancel, fileName, true, filter};
    std::optional<QString> a;
    if (!saves_.empty()) {
        a = saves_.front();
        saves_.pop_front();
    } else {
        s.scripted = false;
    }
    shown_.push_back(s);
    return a;
}

bool ScriptedDialogs::openWithDesktop(const QString& path, QString* error)
{
    // Every call is recorded as scripted, and the path can be read back through opened().
    shown_.push_back(Shown{Shown::Kind::Open, path, {}, Icon::None, Buttons::Ok, {}, true, {}});
    // Once failOpen has been called, openFailure_ stays set, so every later open fails with the
    // same reason.
    if (openFailure_) {
        if (error)
            *error = *openFailure_;
        return false;
    }
    return true;
}

} // namespace platform::ui
