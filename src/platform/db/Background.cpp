#include "Background.h"

#include "Driver.h"
#include "Error.h"
#include "Statements.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <optional>

namespace platform::db {

struct BackgroundStatement::State {
    QString connectionString;
    QString statement;
    std::mutex mutex;
    std::shared_ptr<Driver> driver; // while the statement runs
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    Recordset rows;
    std::optional<DbError> error;
    QThread* thread = nullptr;
};

BackgroundStatement::BackgroundStatement(QString connectionString, QString statement)
    : state_(std::make_shared<State>())
{
    state_->connectionString = std::move(connectionString);
    state_->statement = std::move(statement);
}

BackgroundStatement::~BackgroundStatement()
{
    if (!state_->thread)
        return;
    cancel();
    state_->thread->wait();
    delete state_->thread;
}

void BackgroundStatement::start()
{
    if (state_->thread)
        return;
    logStatement(state_->statement);
    state_->thread = QThread::create([state = state_, self = this] {
        std::shared_ptr<Driver> driver;
        try {
            driver = openPrivateDriver(state->connectionString, 0);
            {
                const std::lock_guard lock(state->mutex);
                state->driver = driver;
            }
            if (state->cancel.load())
                driver->interrupt();
            Answer answer = driver->execute(state->statement);
            state->rows = Recordset(std::move(answer.columns), std::move(answer.rows));
        } catch (const DbError& e) {
            state->error = e;
        } catch (const std::exception& e) {
            state->error = DbError(QString::fromLocal8Bit(e.what()));
        }
        {
            const std::lock_guard lock(state->mutex);
            state->driver.reset();
        }
        // Closed on this thread: a server handle belongs to the thread that opened it.
        driver.reset();
        state->done.store(true);
        // The owner waits for this thread before it goes, so it is still there.
        emit self->finished();
    });
    state_->thread->start();
}

void BackgroundStatement::cancel()
{
    state_->cancel.store(true);
    const std::lock_guard lock(state_->mutex);
    if (state_->driver)
        state_->driver->interrupt();
}

bool BackgroundStatement::isFinished() const
{
    return state_->done.load();
}

bool BackgroundStatement::isCancelled() const
{
    return state_->cancel.load();
}

Recordset BackgroundStatement::takeRows()
{
    if (!isFinished())
        throw DbError(QStringLiteral("La consulta no ha terminado."));
    if (state_->error)
        throw *state_->error;
    return std::move(state_->rows);
}

void BackgroundStatement::wait(int patience, const std::function<void()>& waiting)
{
    start();
    QEventLoop loop;
    connect(this, &BackgroundStatement::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // Typing and clicks wait until the answer comes or the dialog is up: until
    // then the form that asked must not be used again.
    QTimer patienceTimer;
    patienceTimer.setSingleShot(true);
    patienceTimer.start(std::max(0, patience));
    while (!state_->done.load() && patienceTimer.isActive())
        loop.processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    if (!state_->done.load()) {
        if (waiting)
            waiting();
        if (!state_->done.load())
            loop.exec();
    }
    state_->thread->wait();
}

} // namespace platform::db
