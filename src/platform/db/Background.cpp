#include "Background.h"

#include "Driver.h"
#include "Error.h"
#include "Statements.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace platform::db {

namespace {

// A company's background handle: one thread that keeps its handle open
// between statements (a server handle belongs to the thread that opened it),
// so each report finds the pages it read last still cached.
class Lane {
public:
    using Job = std::function<void(std::shared_ptr<Driver>& handle)>;

    Lane() : thread_([this] { loop(); }) {}

    // Stops the statement running on it, if any, and the thread once that
    // has ended; the handle closes on the thread.
    ~Lane()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            if (stop_)
                stop_();
        }
        woken_.notify_all();
        thread_.join();
    }

    Lane(const Lane&) = delete;
    Lane& operator=(const Lane&) = delete;

    // Runs the job on the lane's thread with its handle (`stop` stops it if
    // the lane closes meanwhile), then `after` once the lane is free again;
    // false when the lane is busy with another statement.
    bool tryRun(Job job, std::function<void()> stop, std::function<void()> after)
    {
        {
            const std::lock_guard lock(mutex_);
            if (busy_ || stopping_)
                return false;
            busy_ = true;
            job_ = std::move(job);
            stop_ = std::move(stop);
            after_ = std::move(after);
        }
        woken_.notify_all();
        return true;
    }

    bool hasHandle() const
    {
        const std::lock_guard lock(mutex_);
        return open_;
    }

private:
    void loop()
    {
        std::shared_ptr<Driver> handle;
        for (;;) {
            Job job;
            std::function<void()> after;
            {
                std::unique_lock lock(mutex_);
                woken_.wait(lock, [this] { return stopping_ || job_; });
                if (!job_)
                    break;
                job = std::exchange(job_, nullptr);
                after = std::exchange(after_, nullptr);
            }
            job(handle);
            job = nullptr;
            {
                std::function<void()> stop;
                const std::lock_guard lock(mutex_);
                stop.swap(stop_); // released after the lock
                open_ = handle != nullptr;
                busy_ = false;
            }
            after();
        }
        handle.reset();
    }

    mutable std::mutex mutex_;
    std::condition_variable woken_;
    Job job_;
    std::function<void()> stop_, after_;
    bool busy_ = false;
    bool stopping_ = false;
    bool open_ = false;
    std::thread thread_;
};

struct Lanes {
    std::mutex mutex;
    std::map<QString, std::shared_ptr<Lane>> byCompany;
    bool routine = false;
};

Lanes& lanes()
{
    static Lanes l;
    return l;
}

std::shared_ptr<Lane> laneFor(const QString& connectionString)
{
    Lanes& l = lanes();
    const std::lock_guard lock(l.mutex);
    auto& lane = l.byCompany[connectionString];
    if (!lane)
        lane = std::make_shared<Lane>();
    // Server handles must be closed while Qt is still there, not at exit.
    if (!l.routine && QCoreApplication::instance()) {
        qAddPostRoutine(closeBackgroundHandles);
        l.routine = true;
    }
    return lane;
}

} // namespace

struct BackgroundStatement::State {
    QString connectionString;
    QString statement;
    bool streaming = false;
    std::function<QList<QVariantList>(Recordset&)> partShaping;
    QThread* thread = nullptr; // a thread of its own, when the lane was busy

    mutable std::mutex mutex;
    std::condition_variable ended;
    std::shared_ptr<Driver> driver; // while the statement runs
    std::atomic<bool> cancel{false};
    bool interrupted = false; // its handle was told to stop
    std::atomic<bool> done{false};
    bool released = false; // the statement's thread no longer uses its owner
    bool started = false;
    bool hasColumns = false;
    bool allRows = false; // the last rows have come
    QStringList columns;
    QList<QVariantList> arrived;
    qsizetype rowsRead = 0;
    std::optional<DbError> error;
};

namespace {

// Once: a statement stopped already is not told again. One whose rows have
// all come has only its ending left: its handle is not stopped and stays warm.
void stopStatement(BackgroundStatement::State& state)
{
    const std::lock_guard lock(state.mutex);
    if (state.cancel.exchange(true) || state.allRows || !state.driver)
        return;
    state.driver->interrupt();
    state.interrupted = true;
}

// Where the rows of a streaming statement go while they are read.
class Arrivals final : public RowStream {
public:
    Arrivals(BackgroundStatement::State& state, BackgroundStatement& owner) : state_(state), owner_(owner) {}

    void columns(const QStringList& names) override
    {
        const std::lock_guard lock(state_.mutex);
        state_.columns = names;
        state_.hasColumns = true;
    }

    void rows(QList<QVariantList>&& part) override { add(std::move(part), false); }

    // `last`: no row comes after these.
    void add(QList<QVariantList>&& part, bool last)
    {
        if (state_.streaming && state_.partShaping && !part.isEmpty()) {
            QStringList names;
            {
                const std::lock_guard lock(state_.mutex);
                names = state_.columns;
            }
            Recordset read(std::move(names), std::move(part));
            part = state_.partShaping(read);
        }
        bool first = false;
        {
            const std::lock_guard lock(state_.mutex);
            state_.allRows = last;
            first = state_.arrived.isEmpty();
            state_.rowsRead += part.size();
            if (state_.arrived.isEmpty())
                state_.arrived = std::move(part);
            else
                state_.arrived.append(std::move(part));
        }
        if (first && state_.streaming)
            emit owner_.rowsArrived();
    }

private:
    BackgroundStatement::State& state_;
    BackgroundStatement& owner_;
};

} // namespace

BackgroundStatement::BackgroundStatement(QString connectionString, QString statement)
    : state_(std::make_shared<State>())
{
    state_->connectionString = std::move(connectionString);
    state_->statement = std::move(statement);
}

BackgroundStatement::~BackgroundStatement()
{
    if (!state_->started)
        return;
    cancel();
    {
        std::unique_lock lock(state_->mutex);
        state_->ended.wait(lock, [this] { return state_->released; });
    }
    if (state_->thread) {
        state_->thread->wait();
        delete state_->thread;
    }
}

void BackgroundStatement::setStreaming(bool streaming)
{
    state_->streaming = streaming;
}

void BackgroundStatement::setPartShaping(std::function<QList<QVariantList>(Recordset&)> shaping)
{
    state_->partShaping = std::move(shaping);
}

void BackgroundStatement::start()
{
    if (state_->started)
        return;
    state_->started = true;
    logStatement(state_->statement);
    // Runs on the lane's thread or on a thread of its own; `self` outlives it:
    // its owner waits for `released` before it goes.
    const auto work = [state = state_, self = this](std::shared_ptr<Driver>& handle) {
        Arrivals arrivals(*state, *self);
        try {
            if (handle && !handle->reusable())
                handle.reset();
            if (!handle)
                handle = openPrivateDriver(state->connectionString, 0);
            {
                const std::lock_guard lock(state->mutex);
                state->driver = handle;
            }
            if (state->cancel.load())
                throw DbError(QStringLiteral("La consulta fue cancelada."));
            Answer answer = handle->executeInParts(state->statement, arrivals);
            {
                const std::lock_guard lock(state->mutex);
                if (!state->hasColumns) {
                    state->columns = std::move(answer.columns);
                    state->hasColumns = true;
                }
            }
            arrivals.add(std::move(answer.rows), true);
        } catch (const DbError& e) {
            state->error = e;
        } catch (const std::exception& e) {
            state->error = DbError(QString::fromLocal8Bit(e.what()));
        }
        bool interrupted = false;
        {
            const std::lock_guard lock(state->mutex);
            state->driver.reset();
            interrupted = state->interrupted;
        }
        // A stopped handle answers again where it can; otherwise a new one
        // serves the next statement.
        if (handle && interrupted && !handle->resume())
            handle.reset();
    };
    // Once the lane is free again for the next statement.
    const auto tell = [state = state_, self = this] {
        // Told after it is so: whoever asks from then on sees it finished.
        state->done.store(true);
        emit self->finished();
        {
            const std::lock_guard lock(state->mutex);
            state->released = true;
        }
        state->ended.notify_all();
    };
    const std::weak_ptr<State> stopping = state_;
    const auto stop = [stopping] {
        if (const auto state = stopping.lock())
            stopStatement(*state);
    };
    if (laneFor(state_->connectionString)->tryRun(work, stop, tell))
        return;
    state_->thread = QThread::create([work, tell] {
        std::shared_ptr<Driver> own;
        work(own);
        // Closed on this thread: a server handle belongs to the thread that opened it.
        own.reset();
        tell();
    });
    state_->thread->start();
}

void BackgroundStatement::cancel()
{
    stopStatement(*state_);
}

bool BackgroundStatement::isFinished() const
{
    return state_->done.load();
}

bool BackgroundStatement::isCancelled() const
{
    return state_->cancel.load();
}

void BackgroundStatement::throwIfFailed() const
{
    if (!isFinished())
        throw DbError(QStringLiteral("La consulta no ha terminado."));
    if (state_->error)
        throw *state_->error;
}

Recordset BackgroundStatement::takeRows()
{
    throwIfFailed();
    const std::lock_guard lock(state_->mutex);
    return Recordset(state_->columns, std::exchange(state_->arrived, {}));
}

bool BackgroundStatement::hasColumns() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->hasColumns;
}

QStringList BackgroundStatement::columns() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->columns;
}

QList<QVariantList> BackgroundStatement::takeArrived()
{
    const std::lock_guard lock(state_->mutex);
    return std::exchange(state_->arrived, {});
}

bool BackgroundStatement::hasAllRows() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->allRows;
}

qsizetype BackgroundStatement::rowsRead() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->rowsRead;
}

void BackgroundStatement::wait(int patience, const std::function<void()>& waiting, const std::function<bool()>& enough)
{
    start();
    QEventLoop loop;
    connect(this, &BackgroundStatement::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    if (enough)
        connect(this, &BackgroundStatement::rowsArrived, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    const auto satisfied = [&] { return isFinished() || (enough && enough()); };
    // Typing and clicks wait until the answer comes or the dialog is up: until
    // then the form that asked must not be used again.
    QTimer patienceTimer;
    patienceTimer.setSingleShot(true);
    patienceTimer.start(std::max(0, patience));
    bool waited = false;
    while (!satisfied()) {
        if (!waited && !patienceTimer.isActive()) {
            waited = true;
            if (waiting)
                waiting();
            continue;
        }
        if (waited)
            loop.exec();
        else
            loop.processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
}

void closeBackgroundHandles()
{
    std::map<QString, std::shared_ptr<Lane>> closing;
    {
        Lanes& l = lanes();
        const std::lock_guard lock(l.mutex);
        closing.swap(l.byCompany);
    }
    // Each lane stops the statement running on it, if any, and closes its
    // handle on its own thread as it goes.
}

int openBackgroundHandles()
{
    Lanes& l = lanes();
    const std::lock_guard lock(l.mutex);
    int open = 0;
    for (const auto& [company, lane] : l.byCompany)
        open += lane->hasHandle() ? 1 : 0;
    return open;
}

} // namespace platform::db
