// The toolkit's dialogs as the program shows them: in Spanish, dates as the
// program writes them, and the save dialog back in the folder last used.
#include "platform/locale/Locale.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"

#include "support/Wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Every text a dialog shows: captions, labels, buttons, group titles, list
// items, headings and the cells of its views.
QStringList textsOf(const QWidget& dialog)
{
    QStringList out{dialog.windowTitle()};
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        if (const auto* l = qobject_cast<const QLabel*>(w))
            out << l->text();
        if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            out << b->text();
        if (const auto* g = qobject_cast<const QGroupBox*>(w))
            out << g->title();
        if (const auto* c = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        if (const auto* v = qobject_cast<const QTreeView*>(w); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            for (int c = 0; c < m->columnCount(v->rootIndex()); ++c) {
                out << m->headerData(c, Qt::Horizontal).toString();
                for (int r = 0; r < m->rowCount(v->rootIndex()); ++r)
                    out << m->index(r, c, v->rootIndex()).data().toString();
            }
        }
    }
    return out;
}

// Runs `look` on the file dialog the real save dialog shows, then answers it
// with `answer` (empty: cancel).
std::optional<QString> saveWith(const QString& proposed, const std::function<void(QFileDialog&)>& look,
                                const QString& answer)
{
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || seen)
            return;
        seen = true;
        look(*dialog);
        if (answer.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(answer);
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog checks the name there
        }
    });
    poll.start(20);
    const std::optional<QString> chosen =
        platform::ui::dialogs().saveFile(QStringLiteral("Guardar como"), proposed, QStringLiteral("Archivo de Excel (*.xls)"));
    EXPECT_TRUE(seen) << "no file dialog came up";
    return chosen;
}

} // namespace

TEST(SaveDialog, SpeaksSpanishWithTheProgramsDatesAndComesBackToTheLastFolder)
{
    platform::ui::setDialogs(nullptr); // the real dialogs
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Reportes")));
    QFile book(folder.filePath(QStringLiteral("Balance.xls")));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    book.write("x");
    book.close();
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    ASSERT_TRUE(book.setFileTime(QDateTime(QDate(2026, 9, 29), QTime(10, 15)), QFileDevice::FileModificationTime));
    book.close();

    QStringList shown;
    const std::optional<QString> chosen = saveWith(
        folder.filePath(QStringLiteral("Libro Diario")),
        [&](QFileDialog& dialog) {
            // The folder's list is read in the background.
            testing_support::waitUntil(
                [&] {
                    shown = textsOf(dialog);
                    return shown.contains(QStringLiteral("Reportes")) && shown.contains(QStringLiteral("Balance.xls"));
                },
                5000);
        },
        folder.filePath(QStringLiteral("Libro Diario")));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, folder.filePath(QStringLiteral("Libro Diario")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Carpeta"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("29-sep-2026 10:15"))) << shown.join(QLatin1Char('|')).toStdString();
    for (const char* english : {"Folder", "xls File", "Dec", "Sep"})
        EXPECT_FALSE(shown.join(QLatin1Char('|')).contains(QLatin1String(english))) << english;

    // The next export proposes its bare name: the dialog opens where the last
    // file went.
    QString startedIn;
    saveWith(
        QStringLiteral("Kardex Costeado"), [&](QFileDialog& dialog) { startedIn = dialog.directory().absolutePath(); },
        QString());
    EXPECT_EQ(startedIn, QDir(folder.path()).absolutePath());
}

TEST(PrintDialog, SpeaksSpanish)
{
    QPrinter printer;
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(1, 3);
    dialog.show();
    QApplication::processEvents();
    const QStringList shown = textsOf(dialog);
    EXPECT_TRUE(shown.contains(QStringLiteral("Páginas"))) << shown.join(QLatin1Char('|')).toStdString();
    for (const char* english : {"Pages", "Double Sided Printing", "Long side binding", "Short side binding", "Off"})
        EXPECT_FALSE(shown.contains(QLatin1String(english))) << english;
}

// A date picker shows and takes September in three letters like every date.
TEST(DatePicker, ShowsAndTakesThreeLetterMonths)
{
    platform::ui::DateEdit picker;
    picker.setDate(QDate(2026, 9, 29));
    auto* edit = picker.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("29-sep-2026"));
    picker.setDate(QDate(2026, 8, 31));
    picker.setCurrentSection(QDateTimeEdit::MonthSection);
    picker.stepBy(1);
    EXPECT_EQ(picker.date(), QDate(2026, 9, 30));
    EXPECT_EQ(edit->text(), QStringLiteral("30-sep-2026"));
    picker.stepBy(1);
    EXPECT_EQ(edit->text(), QStringLiteral("30-oct-2026"));
}
