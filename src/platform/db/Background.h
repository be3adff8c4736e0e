#pragma once

#include "Recordset.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace platform::db {

// One statement run off the interface thread (a handle serves one thread at a
// time, the cached ones belong to the interface thread), so the window keeps
// answering while the database works. It runs on the company's background
// handle, which stays open between statements with its page cache warm; while
// that one is busy, on a handle of its own. The statement goes to the log when
// it starts.
class BackgroundStatement : public QObject {
    Q_OBJECT
public:
    BackgroundStatement(QString connectionString, QString statement);
    // Stops a statement still running and waits for it to end.
    ~BackgroundStatement() override;
    BackgroundStatement(const BackgroundStatement&) = delete;
    BackgroundStatement& operator=(const BackgroundStatement&) = delete;

    // Before start(): the rows are handed over while the statement still runs
    // (takeArrived, rowsArrived) instead of whole at the end.
    void setStreaming(bool streaming);
    // Before start(), streaming: work done on the statement's thread with each
    // part of the answer as it is read (a long list's texts); its rows are
    // what is handed over.
    void setPartShaping(std::function<QList<QVariantList>(Recordset&)> shaping);

    void start();
    // Asks the running statement to stop (the database drops what it did);
    // finished() follows, with cancelled() true.
    void cancel();

    bool isFinished() const;
    bool isCancelled() const;
    // Once finished: the answer; throws the statement's DbError when it failed.
    Recordset takeRows();

    // Streaming: whether the columns are known, and which they are.
    bool hasColumns() const;
    QStringList columns() const;
    // Streaming: the rows that came since the last call, in order.
    QList<QVariantList> takeArrived();
    // Streaming: the last rows have come (they are taken with the rest); the
    // statement may still be ending.
    bool hasAllRows() const;
    // The rows read so far.
    qsizetype rowsRead() const;
    // Once finished: throws the statement's DbError when it failed.
    void throwIfFailed() const;

    // Runs the statement and waits for it with the event loop running; after
    // `patience` ms without an answer `waiting` is called once (a dialog shown
    // then gives the user a way to cancel). Streaming, `enough` is asked each
    // time rows arrive and ends the wait when it answers true.
    void wait(int patience, const std::function<void()>& waiting, const std::function<bool()>& enough = {});

signals:
    // Emitted once, when the statement has ended.
    void finished();
    // Streaming: rows arrived while none were waiting to be taken.
    void rowsArrived();

public:
    struct State; // shared with the statement's thread (Background.cpp)

private:
    std::shared_ptr<State> state_;
};

// Closes the companies' background handles (a statement running on one is
// stopped first); the next statement opens a new one. Closing the company's
// handles (releaseCachedHandles) does this too.
void closeBackgroundHandles();

// The background handles open now (tests).
int openBackgroundHandles();

} // namespace platform::db
