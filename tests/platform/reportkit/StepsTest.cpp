// A run started from the event loop: the preview shows page 1 while the rest
// is laid out, progress moves to the end, a cancel keeps nothing, and the
// pages and events come out as a run done at once gives them.
#include "Layouts.h"

#include "platform/db/FakeDriver.h"
#include "support/Wait.h"

#include "platform/reportkit/Preview.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace reportkit_test;
using platform::ui::ScriptedDialogs;
using testing_support::waitUntil;

namespace {

// The statement is the key under which the fake server is given its answer or failure, and it is
// matched against server.received, so dcRepo->Source must be set to exactly this text.
const QString kSql = QStringLiteral("Exec juvGetContaMayor @Opcion='01'");
const QString kConexion = QStringLiteral("Provider=SQLOLEDB.1;Data Source=servidor");

// Accounts of 700 lines each: long enough to be laid out in steps.
QList<QVariantList> lineas(int n)
{
    QList<QVariantList> out;
    // The account code is "11" followed by i / 700 padded to two digits: rows 1 to 699 get "1100",
    // rows 700 to 1399 get "1101", and row 6000 gets "1108". Numero is i, Debe is 0.25 * i and
    // Suma is always "N", in the order of kColumnas.
    for (int i = 1; i <= n; ++i)
        out.append({QStringLiteral("11%1").arg(i / 700, 2, 10, QLatin1Char('0')), i, 0.25 * i, QStringLiteral("N")});
    return out;
}

// Column names in the order lineas fills each row; StreamingHandle reports the same columns.
const QStringList kColumnas = {QStringLiteral("IdCuenta"), QStringLiteral("Numero"), QStringLiteral("Debe"),
                               QStringLiteral("Suma")};

// A new layout on the statement, started and shown as the report frame does.
arMovimientos& startedRun()
{
    // ConnectionString and Source are set before Start, which sends Source for reading, and Show
    // comes after Start. Tests keep only the returned reference, which must not be used once a
    // cancel has unloaded the layout and flush has deleted it.
    auto& r = create<arMovimientos>();
    r.dcRepo->ConnectionString = kConexion;
    r.dcRepo->Source = kSql;
    r.Start();
    r.Show();
    return r;
}

void flush()
{
    // Only pending deferred deletes are delivered, so QPointers to an unloaded layout or preview
    // turn null while no timer or other posted event runs that could move a stepped run along.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class StepsTest : public ::testing::Test {
protected:
    void SetUp() override { server.install(); }
    void TearDown() override
    {
        unloadAll();
        FakeServer::uninstall();
    }

    arMovimientos& started(int n)
    {
        // The answer is registered under kSql before the run starts, so Start reads n rows from
        // the fake server; with 6000 rows the run is still building after Start, with 40 it is
        // not.
        server.answers[kSql] = platform::db::Answer{kColumnas, lineas(n)};
        return startedRun();
    }

    FakeServer server;
};

// Compares two documents page by page and item by item, in order: control name, text, rectangle,
// color, the numeric flag and value, and the font for text items only. A differing page or item
// count ends the comparison through ASSERT, since indexing further would run past the shorter
// list.
void expectSamePages(const Document& a, const Document& b)
{
    ASSERT_EQ(a.pageCount(), b.pageCount());
    for (int p = 0; p < a.pageCount(); ++p) {
        const auto& x = a.pages[static_cast<size_t>(p)].items;
        const auto& y = b.pages[static_cast<size_t>(p)].items;
        ASSERT_EQ(x.size(), y.size()) << "page " << p + 1;
        for (size_t i = 0; i < x.size(); ++i) {
            EXPECT_EQ(a.controlName(x[i]), b.controlName(y[i])) << "page " << p + 1 << " item " << i;
            EXPECT_EQ(x[i].text, y[i].text) << "page " << p + 1 << " item " << i;
            EXPECT_EQ(x[i].rect(), y[i].rect()) << "page " << p + 1 << " item " << i;
            EXPECT_EQ(x[i].color, y[i].color);
            EXPECT_EQ(x[i].numeric, y[i].numeric);
            EXPECT_EQ(x[i].number, y[i].number);
            if (x[i].kind == PageItem::Kind::Text) {
                EXPECT_EQ(a.font(x[i]), b.font(y[i]));
            }
        }
    }
}

} // namespace

TEST_F(StepsTest, PreviewShowsPageOneWhileTheRestIsBuiltThenEqualsARunDoneAtOnce)
{
    // 6000 rows are long enough that Start returns while layout is still going, which the ASSERT
    // below requires.
    const int n = 6000;
    arMovimientos& r = started(n);
    ASSERT_FALSE(r.isUnloaded());
    ASSERT_TRUE(r.isBuilding()) << "an answer this long is laid out in steps";
    PreviewWindow* preview = r.preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    ASSERT_GE(r.pages().pageCount(), 1);
    EXPECT_FALSE(r.pages().find(0, QStringLiteral("Numero")).empty()) << "page 1 is there to read";
    // The total page count shows as "?" while pages are still being added.
    EXPECT_EQ(preview->pageText(), QStringLiteral("Página 1 de ?"));
    EXPECT_TRUE(preview->cancelAction()->isVisible());
    EXPECT_FALSE(preview->printAction()->isEnabled()) << "printed whole only";
    EXPECT_FALSE(r.log.contains(QStringLiteral("ReportEnd")));
    // Only part of the rows is laid out, while rowsToLayOut already holds all n, because every row
    // came in the one answer.
    EXPECT_LT(r.rowsLaidOut(), n);
    EXPECT_EQ(r.rowsToLayOut(), n);
    // The reader moves on while pages are added: the page shown stays.
    ASSERT_GE(r.pages().pageCount(), 2);
    // Page 2 is picked mid-run, and the run must not move the reader back, so currentPage is still
    // 2 at the end.
    preview->showPage(2);

    // Progress only moves forward, and reaches the last row.
    qsizetype seen = r.rowsLaidOut();
    bool backwards = false;
    // Each poll compares rowsLaidOut with the value from the previous poll and records any drop.
    // Polling stops once the run is no longer building, with 120000 given to waitUntil as the
    // limit.
    ASSERT_TRUE(waitUntil(
        [&] {
            backwards = backwards || r.rowsLaidOut() < seen;
            seen = r.rowsLaidOut();
            return !r.isBuilding();
        },
        120000));
    EXPECT_FALSE(backwards);
    EXPECT_EQ(r.rowsLaidOut(), n);
    // The label counts rows with a thousands separator, so 6000 is shown as "6,000".
    EXPECT_EQ(preview->progressLabel()->text(), QStringLiteral("Preparando: 6,000 de 6,000 filas"));
    EXPECT_FALSE(preview->cancelAction()->isVisible());
    EXPECT_TRUE(preview->printAction()->isEnabled());
    const int pages = r.pages().pageCount();
    EXPECT_EQ(preview->currentPage(), 2);
    EXPECT_EQ(preview->pageText(), QStringLiteral("Página 2 de %1").arg(pages));
    EXPECT_EQ(r.log.count(QStringLiteral("ReportEnd")), 1);
    // The page count printed on every page, page 1 included.
    EXPECT_EQ(r.pages().texts(QStringLiteral("fPaginas")), QStringList(pages, QString::number(pages)));

    // A second layout fed the same rows through Run in one go is the reference, and the stepped
    // run's pages and event log must match it exactly.
    auto& once = create<arMovimientos>();
    once.Run(movimientos(lineas(n)));
    expectSamePages(r.pages(), once.pages());
    EXPECT_EQ(r.log, once.log) << "the same events in the same order";
    EXPECT_EQ(server.received, std::vector<QString>{kSql});
}

TEST_F(StepsTest, ShortAnswerIsWholeBeforeThePreviewOpens)
{
    // 40 rows are laid out whole inside Start, so the preview opens with a known page total and
    // the end event already logged, and there is no cancel to offer.
    arMovimientos& r = started(40);
    EXPECT_FALSE(r.isBuilding());
    EXPECT_EQ(r.log.last(), QStringLiteral("ReportEnd"));
    ASSERT_NE(r.preview(), nullptr);
    EXPECT_EQ(r.preview()->pageText(), QStringLiteral("Página 1 de %1").arg(r.pages().pageCount()));
    EXPECT_FALSE(r.preview()->cancelAction()->isVisible());
}

TEST_F(StepsTest, CancelWhileBuildingKeepsNothingAndRaisesNoEnd)
{
    arMovimientos& r = started(6000);
    ASSERT_TRUE(r.isBuilding());
    QPointer<PreviewWindow> preview = r.preview();
    QPointer<Report> layout = &r;
    preview->cancelAction()->trigger();
    // The cancel unloads the layout at once; the object itself goes only when flush delivers its
    // deferred delete.
    EXPECT_TRUE(r.isUnloaded());
    EXPECT_FALSE(r.isBuilding());
    EXPECT_FALSE(r.log.contains(QStringLiteral("ReportEnd")));
    EXPECT_TRUE(preview.isNull() || !preview->isVisible());
    flush();
    EXPECT_TRUE(layout.isNull());
    EXPECT_TRUE(loadedReports().isEmpty());
    // What else the program does goes on: a new run builds whole.
    arMovimientos& again = started(40);
    EXPECT_EQ(again.log.last(), QStringLiteral("ReportEnd"));
}

TEST_F(StepsTest, ClosingThePreviewWhileBuildingStopsTheRun)
{
    arMovimientos& r = started(6000);
    ASSERT_TRUE(r.isBuilding());
    QPointer<Report> layout = &r;
    // Closing the preview is enough to unload the layout that is building, and flush then deletes
    // it.
    r.preview()->close();
    flush();
    EXPECT_TRUE(layout.isNull());
    QTest::qWait(50); // the event loop turns with nothing left to build
}

TEST_F(StepsTest, FailedStatementThrowsAndBuildsNothing)
{
    // The fake server fails this statement with the given message, which Start throws as DbError
    // instead of returning.
    server.failures[kSql] = QStringLiteral("Procedimiento desconocido");
    auto& r = create<arMovimientos>();
    r.dcRepo->ConnectionString = kConexion;
    r.dcRepo->Source = kSql;
    try {
        r.Start();
        ADD_FAILURE() << "a failed statement is reported";
    } catch (const platform::db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Procedimiento desconocido"));
    }
    // ReportStart is logged before the statement is sent; no event follows the failure, and no
    // page is laid out.
    EXPECT_EQ(r.log, QStringList{QStringLiteral("ReportStart")});
    EXPECT_FALSE(r.isBuilding());
    EXPECT_EQ(r.pages().pageCount(), 0);
}

namespace {

// A statement that answers only when stopped: it stands for a long one.
struct SlowHandle final : platform::db::Driver {
    // Marks started, then blocks until interrupt sets stop and throws DbError, so this statement
    // never returns an answer.
    platform::db::Answer execute(const QString&) override
    {
        std::unique_lock lock(mutex);
        started = true;
        // The predicate form also covers an interrupt that came before the wait began, and any
        // spurious wake-up.
        woken.wait(lock, [this] { return stop; });
        throw platform::db::DbError(QStringLiteral("interrupted"));
    }
    void interrupt() override
    {
        // stop is set under the same mutex that execute waits on, so the wake-up cannot be missed.
        const std::lock_guard lock(mutex);
        stop = true;
        woken.notify_all();
    }
    std::mutex mutex;
    std::condition_variable woken;
    bool started = false;
    bool stop = false;
};

} // namespace

TEST_F(StepsTest, CancelInTheWaitingDialogStopsTheStatementAndUnloads)
{
    auto handle = std::make_shared<SlowHandle>();
    // Every connection, whatever its string and number, gets the same shared handle, so the test
    // can inspect it after Start returns.
    platform::db::setDriverFactory([handle](const QString&, int) { return handle; });
    bool dialogSeen = false;
    QTimer pressCancel;
    // The timer can only fire while Start turns an event loop of its own, because the test thread
    // is inside Start. Each firing looks for a visible QProgressDialog among the top-level
    // widgets, records whether it shows the reading label, and clicks its "Cancelar" button.
    QObject::connect(&pressCancel, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) {
                dialogSeen = d->labelText() == QStringLiteral("Leyendo los datos del reporte...");
                for (QPushButton* b : d->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("Cancelar"))
                        b->click();
            }
    });
    pressCancel.start(20);

    auto& r = create<arMovimientos>();
    r.dcRepo->ConnectionString = kConexion;
    r.dcRepo->Source = kSql;
    // Start returns normally after the cancel, and the timer is stopped only once it has returned.
    EXPECT_NO_THROW(r.Start()) << "a cancel is no failure";
    pressCancel.stop();
    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(handle->stop) << "the statement was told to stop";
    EXPECT_TRUE(r.isUnloaded());
    EXPECT_EQ(r.preview(), nullptr);
    EXPECT_EQ(r.log, QStringList{QStringLiteral("ReportStart")});
}

namespace {

// A long answer read as a database reads it: the columns and a first part of
// the rows at once, the rest held back until the test releases it (or the
// statement is stopped, or made to fail).
struct StreamingHandle final : platform::db::Driver {
    StreamingHandle(QList<QVariantList> all, qsizetype first) : rows(std::move(all)), firstPart(first) {}

    platform::db::Answer execute(const QString&) override { return {columns, rows}; }

    // Hands over the columns and the first firstPart rows, then holds until release or interrupt.
    // A stop throws the cancel message, and a failure given to release throws that text. Otherwise
    // the rest is split: with 6000 rows and a first part of 100, middle = (6000 - 100) / 2 = 2950,
    // so rows 100 to 3049 go through the stream and rows 3050 to 5999 come back as the answer.
    platform::db::Answer executeInParts(const QString&, platform::db::RowStream& stream) override
    {
        stream.columns(columns);
        stream.rows(rows.mid(0, firstPart));
        std::unique_lock lock(mutex);
        // statements counts the calls that reached the hold; holding is what isHolding reports
        // while such a call waits.
        ++statements;
        holding = true;
        woken.wait(lock, [this] { return released || stop; });
        holding = false;
        // stop is checked first, so an interrupt wins over a failure set by release.
        if (stop)
            throw platform::db::DbError(QStringLiteral("La consulta fue cancelada."));
        if (!failure.isEmpty())
            throw platform::db::DbError(failure);
        // The lock is dropped before the rest is streamed, so interrupt and isHolding are not
        // blocked while the receiver takes the rows.
        lock.unlock();
        // A middle part handed over, the last one answered at the end.
        const qsizetype middle = (rows.size() - firstPart) / 2;
        stream.rows(rows.mid(firstPart, middle));
        return {columns, rows.mid(firstPart + middle)};
    }

    void interrupt() override
    {
        const std::lock_guard lock(mutex);
        stop = true;
        ++interrupted;
        woken.notify_all();
    }

    // Clears stop so the same handle can run another statement after an interrupt; otherwise a
    // later executeInParts would throw the cancel message at once.
    bool resume() override
    {
        const std::lock_guard lock(mutex);
        stop = false;
        return true;
    }

    // released stays set for the handle's whole life, so every later executeInParts passes the
    // hold at once. A non-empty failWith makes the held statement throw that text.
    void release(const QString& failWith = {})
    {
        const std::lock_guard lock(mutex);
        failure = failWith;
        released = true;
        woken.notify_all();
    }

    bool isHolding()
    {
        const std::lock_guard lock(mutex);
        return holding;
    }

    const QStringList columns = kColumnas;
    const QList<QVariantList> rows;
    const qsizetype firstPart;
    std::mutex mutex;
    std::condition_variable woken;
    bool holding = false, released = false, stop = false;
    int statements = 0, interrupted = 0;
    QString failure;
};

class StreamingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every connection gets the one handle, and opened counts how many times a connection was
        // asked for.
        platform::db::setDriverFactory([this](const QString&, int) {
            ++opened;
            return handle;
        });
    }
    void TearDown() override
    {
        // The handle is released first, so a statement still held wakes up before the layouts are
        // unloaded; the factory is then reset to an empty function.
        handle->release();
        unloadAll();
        platform::db::setDriverFactory({});
    }

    arMovimientos& started() { return startedRun(); }

    // n is declared before handle, whose initialiser uses it, because members are initialised in
    // declaration order. The handle hands over 100 rows before it holds.
    const int n = 6000;
    std::shared_ptr<StreamingHandle> handle = std::make_shared<StreamingHandle>(lineas(n), 100);
    int opened = 0;
};

} // namespace

TEST_F(StreamingTest, PageOneShowsWhileTheStatementStillRunsAndTheWholeEqualsAWaitedRun)
{
    arMovimientos& r = started();
    ASSERT_FALSE(r.isUnloaded());
    // Start has returned while the statement is still held after its first 100 rows.
    EXPECT_TRUE(handle->isHolding()) << "the statement still runs while page 1 is shown";
    ASSERT_TRUE(r.isBuilding());
    ASSERT_NE(r.preview(), nullptr);
    EXPECT_TRUE(r.preview()->isVisible());
    EXPECT_FALSE(r.pages().find(0, QStringLiteral("Numero")).empty()) << "page 1 is there to read";
    EXPECT_EQ(r.preview()->pageText(), QStringLiteral("Página 1 de ?"));
    EXPECT_FALSE(r.preview()->printAction()->isEnabled()) << "printed whole only";
    // Only the rows received so far are counted, which is at most the first 100.
    EXPECT_LE(r.rowsToLayOut(), 100) << "the rows come so far";

    // Out of rows, the run waits for the statement without ending.
    QTest::qWait(50);
    EXPECT_TRUE(r.isBuilding());
    EXPECT_FALSE(r.log.contains(QStringLiteral("ReportEnd")));
    EXPECT_EQ(r.rowsLaidOut(), 99) << "the last row come waits for the next: its group may end with it";

    // Releasing hands over the middle 2950 rows through the stream and the last 2950 as the
    // answer, after which the run lays out all 6000.
    handle->release();
    ASSERT_TRUE(waitUntil([&] { return !r.isBuilding(); }, 120000));
    EXPECT_EQ(r.rowsLaidOut(), n);
    EXPECT_EQ(r.preview()->progressLabel()->text(), QStringLiteral("Preparando: 6,000 de 6,000 filas"));
    EXPECT_TRUE(r.preview()->printAction()->isEnabled());
    EXPECT_EQ(r.log.count(QStringLiteral("ReportEnd")), 1);
    const int pages = r.pages().pageCount();
    EXPECT_EQ(r.pages().texts(QStringLiteral("fPaginas")), QStringList(pages, QString::number(pages)));

    auto& waited = create<arMovimientos>();
    waited.Run(movimientos(lineas(n)));
    expectSamePages(r.pages(), waited.pages());
    EXPECT_EQ(r.log, waited.log) << "the same events in the same order";
}

TEST_F(StreamingTest, CancelWhileTheStatementRunsStopsItKeepsNothingAndTheHandleServesTheNextRun)
{
    ScriptedDialogs dialogs;
    arMovimientos& r = started();
    ASSERT_TRUE(r.isBuilding());
    ASSERT_TRUE(handle->isHolding());
    QPointer<Report> layout = &r;
    r.preview()->cancelAction()->trigger();
    EXPECT_TRUE(r.isUnloaded());
    EXPECT_FALSE(r.isBuilding());
    EXPECT_EQ(handle->interrupted, 1) << "the statement was told to stop";
    EXPECT_FALSE(r.log.contains(QStringLiteral("ReportEnd")));
    flush();
    EXPECT_TRUE(layout.isNull());
    EXPECT_TRUE(loadedReports().isEmpty());
    EXPECT_TRUE(dialogs.shown().empty()) << "a cancel is no failure";

    // The same warm handle reads the next report whole.
    handle->release();
    // The handle was released just before, so this second statement passes the hold at once. It
    // reads whole provided stop was cleared again, which resume does.
    arMovimientos& again = started();
    ASSERT_TRUE(waitUntil([&] { return !again.isBuilding(); }, 120000));
    EXPECT_EQ(again.rowsLaidOut(), n);
    EXPECT_EQ(again.log.count(QStringLiteral("ReportEnd")), 1);
    // statements counts both calls to executeInParts, while opened stays 1 because the handle is
    // kept between runs.
    EXPECT_EQ(handle->statements, 2);
    EXPECT_EQ(opened, 1) << "one handle for both runs";
}

TEST_F(StreamingTest, AFailureAfterPageOneIsShownAndKeepsNothing)
{
    ScriptedDialogs dialogs;
    arMovimientos& r = started();
    ASSERT_TRUE(r.isBuilding());
    QPointer<arMovimientos> layout = &r;
    // The held statement now throws this text, after page 1 has already been shown.
    handle->release(QStringLiteral("Se perdió la conexión"));
    // When the failure has been handled, the layout may already be deleted or only unloaded.
    ASSERT_TRUE(waitUntil([&] { return layout.isNull() || layout->isUnloaded(); }, 120000));
    EXPECT_FALSE(layout && layout->log.contains(QStringLiteral("ReportEnd")));
    const auto messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Se perdió la conexión"));
    flush();
    EXPECT_TRUE(loadedReports().isEmpty());
}
