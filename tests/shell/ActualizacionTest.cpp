// Opening an older company file at login brings it up to date behind a modal
// window that shows how far it got, paints as it goes and closes at the end,
// also when the opening fails; the connection cache stays free meanwhile.
#include "ShellFixture.h"

#include "support/OlderSchema.h"

#include "platform/db/Connection.h"
#include "platform/db/Driver.h"
#include "platform/db/MigrationProgress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <set>

using namespace platform::ui;

namespace {

const QString kTexto = QStringLiteral("Actualizando la empresa...");

int schemaVersion(const QString& path)
{
    sqlite3* db = nullptr;
    int version = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            version = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return version;
}

// What the upgrade window was seen to do: its value each time a part of it
// painted; how it looked the first time.
class Watcher : public QObject {
public:
    Watcher() { qApp->installEventFilter(this); }
    ~Watcher() override { qApp->removeEventFilter(this); }

    std::vector<int> painted;
    std::optional<QString> title;
    Qt::WindowModality modality = Qt::NonModal;
    int minimum = -1, maximum = -1;
    QStringList buttons;
    // Run once, the first time the window paints (the opening still running).
    std::function<void()> whileShown;

    // A progress dialog that exists now, shown or not.
    static bool anyLeft()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(w))
                return true;
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A new value repaints only the bar: any part of the window counts.
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* d = qobject_cast<QProgressDialog*>(static_cast<QWidget*>(watched)->window());
        if (!d || d->labelText() != kTexto)
            return false;
        painted.push_back(d->value());
        if (!title) {
            title = d->windowTitle();
            modality = d->windowModality();
            minimum = d->minimum();
            maximum = d->maximum();
            for (const QPushButton* b : d->findChildren<QPushButton*>())
                if (b->isVisible())
                    buttons << b->text();
            if (whileShown)
                whileShown();
        }
        return false;
    }
};

class Actualizacion : public ShellTest {};

TEST_F(Actualizacion, TheWindowShowsAdvancesAndClosesAndTheCacheStaysFree)
{
    testing_support::rollBackBeforeDayBalances(company);
    ASSERT_EQ(schemaVersion(company), 15);
    // Another company, opened from another thread while the upgrade runs.
    const QString other = dir.filePath(QStringLiteral("otra.sqlite"));
    testing_support::copyDemoCompany(other);
    std::optional<bool> otherOpened;
    std::future<void> opening;
    Watcher watcher;
    watcher.whileShown = [&] {
        opening = std::async(std::launch::async, [other] {
            platform::db::Connection c;
            c.open(ArmarCadenaConexion(other));
            c.execute(QStringLiteral("SELECT NOMCORP FROM SYSDATA"));
        });
        // Not waited for to its end here: a cache held by the upgrade would
        // free it only after this returns.
        otherOpened = opening.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    };

    logIn(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(opening.valid());
    EXPECT_NO_THROW(opening.get());
    EXPECT_TRUE(isLoaded<frmMenu>());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(schemaVersion(company), 15);

    ASSERT_FALSE(watcher.painted.empty()) << "the window painted while the file was brought up to date";
    EXPECT_EQ(watcher.title, QStringLiteral("Orvanta Conta ®")) << "the program's name, as the login shows it";
    EXPECT_EQ(watcher.modality, Qt::ApplicationModal);
    EXPECT_EQ(watcher.minimum, 0);
    EXPECT_EQ(watcher.maximum, 100);
    EXPECT_TRUE(watcher.buttons.isEmpty()) << watcher.buttons.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(std::is_sorted(watcher.painted.begin(), watcher.painted.end()));
    EXPECT_GE(std::set<int>(watcher.painted.begin(), watcher.painted.end()).size(), 2u) << "it advances on screen";
    EXPECT_GE(watcher.painted.front(), 0);
    EXPECT_LT(watcher.painted.back(), 100);
    EXPECT_FALSE(Watcher::anyLeft()) << "closed at the end";
    EXPECT_EQ(otherOpened, std::optional<bool>(true)) << "another company opened while the upgrade ran";
    platform::db::releaseCachedHandles();
}

TEST_F(Actualizacion, TheWindowClosesWhenTheOpeningFails)
{
    testing_support::rollBackBeforeDayBalances(company);
    // The upgrade's last step makes an index of this name: it fails there,
    // once every month was done and shown.
    sql("CREATE TABLE ContaDiarioLineasPorCuentaFecha (x)");
    Watcher watcher;
    logIn(QStringLiteral("admin"), QStringLiteral("admin"));
    EXPECT_FALSE(isLoaded<frmMenu>());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("ContaDiarioLineasPorCuentaFecha")))
        << dialogs.messages()[0].text.toStdString();
    EXPECT_FALSE(watcher.painted.empty()) << "the window was up before the failure";
    EXPECT_FALSE(Watcher::anyLeft()) << "closed by the failure";
    EXPECT_EQ(schemaVersion(company), 15) << "the failed upgrade changed nothing";
}

TEST_F(Actualizacion, OnlyAnOpeningOnTheInterfaceThreadIsTold)
{
    // A window may only be made on the interface thread.
    std::mutex mutex;
    int told = 0;
    platform::db::setMigrationProgress({[&](int) {
                                            const std::lock_guard lock(mutex);
                                            ++told;
                                        },
                                        [&] {
                                            const std::lock_guard lock(mutex);
                                            ++told;
                                        }});
    const auto restore = qScopeGuard([] { platform::db::setMigrationProgress({}); });
    testing_support::rollBackBeforeDayBalances(company);
    std::async(std::launch::async, [this] { platform::db::openPrivateDriver(ArmarCadenaConexion(company), 0); }).get();
    EXPECT_GT(schemaVersion(company), 15);
    EXPECT_EQ(told, 0);

    testing_support::rollBackBeforeDayBalances(company);
    platform::db::openPrivateDriver(ArmarCadenaConexion(company), 0);
    EXPECT_GT(told, 0);
}

TEST_F(Actualizacion, ACurrentFileOpensWithoutTheWindow)
{
    Watcher watcher;
    logIn(QStringLiteral("admin"), QStringLiteral("admin"));
    EXPECT_TRUE(isLoaded<frmMenu>());
    EXPECT_TRUE(watcher.painted.empty());
    EXPECT_FALSE(Watcher::anyLeft());
}

} // namespace
