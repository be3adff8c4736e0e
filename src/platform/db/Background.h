#pragma once

#include "Recordset.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace platform::db {

// One statement run off the interface thread, on a handle of its own (a
// handle serves one thread at a time, the cached ones belong to the interface
// thread), so the window keeps answering while the database works. The
// statement goes to the log when it starts.
class BackgroundStatement : public QObject {
    Q_OBJECT
public:
    BackgroundStatement(QString connectionString, QString statement);
    // Stops a statement still running and waits for its thread.
    ~BackgroundStatement() override;
    BackgroundStatement(const BackgroundStatement&) = delete;
    BackgroundStatement& operator=(const BackgroundStatement&) = delete;

    void start();
    // Asks the running statement to stop (the database drops what it did);
    // finished() follows, with cancelled() true.
    void cancel();

    bool isFinished() const;
    bool isCancelled() const;
    // Once finished: the answer; throws the statement's DbError when it failed.
    Recordset takeRows();

    // Runs the statement and waits for it with the event loop running; after
    // `patience` ms without an answer `waiting` is called once (a dialog shown
    // then gives the user a way to cancel).
    void wait(int patience, const std::function<void()>& waiting);

signals:
    // Emitted once, on the thread that started it.
    void finished();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace platform::db
