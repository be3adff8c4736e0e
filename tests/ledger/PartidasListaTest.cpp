// The entry list is read off the interface thread: a long read shows a dialog
// that can stop it, a reload or closing the form stops a read still running,
// and a read that ends without an answer leaves the list as it was.
#include "PartidasFixture.h"

#include "support/Wait.h"

#include "platform/db/Driver.h"
#include "platform/db/Error.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

using namespace platform::ui;

namespace {

const QString kLista = QStringLiteral("Exec juvGetContaDiario @Opcion='01', @IdUsuario='admin'");

// Reads of the list wait here, each until the test lets it go, as a long read
// of a big company does; every other statement goes straight to the company
// file. A read takes its answer as it arrives: one let go late answers the
// data of when it was asked. With `firstPart` rows, a read hands those over at
// once, as a database streams a long answer, and waits with the rest.
class Gate {
public:
    explicit Gate(bool stoppable = true, qsizetype firstPart = 0)
    {
        state_->stoppable = stoppable;
        state_->firstPart = firstPart;
        platform::db::setDriverFactory([state = state_](const QString& connection, int timeout) {
            return std::make_shared<Held>(platform::db::openDriver(connection, timeout), state);
        });
    }
    ~Gate() { platform::db::setDriverFactory({}); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    // The read that arrived n-th (from 0) answers now.
    void letGo(int n)
    {
        const std::lock_guard lock(state_->mutex);
        state_->letGo.insert(n);
        state_->changed.notify_all();
    }
    // Reads let go answer this failure instead.
    void failWith(const QString& message)
    {
        const std::lock_guard lock(state_->mutex);
        state_->failure = message;
    }
    int arrived() const { return read(&State::arrived); }
    int waiting() const { return read(&State::waiting); }
    int toldToStop() const { return read(&State::toldToStop); }
    int timedOut() const { return read(&State::timedOut); }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool stoppable = true;
        qsizetype firstPart = 0;
        std::optional<QString> failure;
        std::set<int> letGo;
        int arrived = 0;
        int waiting = 0;
        int toldToStop = 0;
        int timedOut = 0;
    };
    struct Held final : platform::db::Driver {
        Held(std::shared_ptr<platform::db::Driver> inner, std::shared_ptr<State> state)
            : inner_(std::move(inner)), state_(std::move(state))
        {
        }
        platform::db::Answer execute(const QString& statement) override
        {
            if (statement != kLista)
                return inner_->execute(statement);
            platform::db::Answer answer = inner_->execute(statement);
            hold();
            return answer;
        }
        platform::db::Answer executeInParts(const QString& statement, platform::db::RowStream& stream) override
        {
            if (statement != kLista || state_->firstPart == 0)
                return execute(statement);
            platform::db::Answer answer = inner_->execute(statement);
            stream.columns(answer.columns);
            stream.rows(answer.rows.mid(0, state_->firstPart));
            hold();
            return {answer.columns, answer.rows.mid(state_->firstPart)};
        }
        // Until let go; then the failure, if one is set.
        void hold()
        {
            std::unique_lock lock(state_->mutex);
            const int me = state_->arrived++;
            ++state_->waiting;
            // Long enough for any slow machine, short enough that a read nobody
            // stops fails its test instead of hanging it.
            const bool answered = state_->changed.wait_for(lock, std::chrono::seconds(10), [&] {
                return state_->letGo.count(me) > 0 || (state_->stoppable && stop_);
            });
            --state_->waiting;
            if (!answered)
                ++state_->timedOut;
            if (state_->stoppable && stop_)
                throw platform::db::DbError(QStringLiteral("La consulta fue cancelada."));
            if (state_->failure)
                throw platform::db::DbError(*state_->failure);
        }
        void interrupt() override
        {
            const std::lock_guard lock(state_->mutex);
            if (!stop_)
                ++state_->toldToStop;
            stop_ = true;
            state_->changed.notify_all();
        }
        std::shared_ptr<platform::db::Driver> inner_;
        std::shared_ptr<State> state_;
        bool stop_ = false;
    };

    int read(int State::* field) const
    {
        const std::lock_guard lock(state_->mutex);
        return (*state_).*field;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The progress dialog on the screen now, if any.
QProgressDialog* dialogShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

QStringList buttonTexts(const QProgressDialog* d)
{
    QStringList out;
    for (const QPushButton* b : d->findChildren<QPushButton*>())
        if (b->isVisible())
            out << b->text();
    return out;
}

class PartidasListaTest : public PartidasTest {
protected:
    void TearDown() override
    {
        steps_.clear();
        PartidasTest::TearDown();
    }

    // Runs action once, from the event loop, as soon as condition holds and
    // the step before it has run: the list's reads run the loop while they
    // wait, so the steps happen in the middle of them. Each step has a timer of
    // its own, since a timer does not fire again inside its own handler.
    void then(std::function<bool()> condition, std::function<void()> action)
    {
        const int index = int(steps_.size());
        auto timer = std::make_unique<QTimer>();
        QTimer* t = timer.get();
        QObject::connect(t, &QTimer::timeout, t, [this, t, index, condition, action] {
            if (index > 0 && steps_[size_t(index - 1)]->isActive())
                return;
            if (!condition())
                return;
            t->stop();
            ++stepsRun;
            action();
        });
        t->start(5);
        steps_.push_back(std::move(timer));
    }

    // Every cell of the list.
    static QList<QStringList> cells(const frmMov_PartidasCon& list)
    {
        QList<QStringList> out;
        for (int r = 0; r < list.vsData->rows(); ++r) {
            QStringList row;
            for (int c = 1; c <= 8; ++c)
                row << list.vsData->textMatrix(r, c);
            out << row;
        }
        return out;
    }

    // Changes an entry's detail past the client: a read after this shows it.
    void changeDetail(int id, const char* detail)
    {
        sql(QStringLiteral("UPDATE ContaDiario SET Detalle = '%1' WHERE IdDiario = %2")
                .arg(QString::fromUtf8(detail))
                .arg(id)
                .toUtf8()
                .constData());
    }

    static QString detailShown(const frmMov_PartidasCon& list, int id)
    {
        const int r = rowOf(list, id);
        return r > 0 ? list.vsData->textMatrix(r, 5) : QString();
    }

    int stepsRun = 0;

private:
    std::vector<std::unique_ptr<QTimer>> steps_;
};

TEST_F(PartidasListaTest, TheListLoadsAndOnlyALongReadShowsItsDialog)
{
    QStringList expected;
    const companydb::Result answer = direct(kLista);
    const qsizetype id = answer.columns.indexOf(QStringLiteral("IdDiario"));
    ASSERT_GE(id, 0);
    for (const QVariantList& row : answer.rows)
        expected << row[id].toString();
    ASSERT_GE(expected.size(), 3);

    // A short read: no dialog.
    bool dialogSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { dialogSeen = dialogSeen || dialogShown(); });
    watch.start(5);
    frmMov_PartidasCon& list = openList();
    watch.stop();
    EXPECT_FALSE(dialogSeen);
    QStringList ids;
    for (int r = 1; r < list.vsData->rows(); ++r)
        ids << list.vsData->textMatrix(r, 1);
    EXPECT_EQ(ids, expected);

    // A long read: the dialog comes while the list still shows what it had
    // (the event loop running all along), and goes with the answer.
    changeDetail(7, "Leida despues");
    const QString before = detailShown(list, 7);
    Gate gate;
    QString title, label;
    QStringList buttons;
    Qt::WindowModality modality = Qt::NonModal;
    QString shownMeanwhile;
    then([&] { return dialogShown() != nullptr; },
         [&] {
             QProgressDialog* d = dialogShown();
             title = d->windowTitle();
             label = d->labelText();
             buttons = buttonTexts(d);
             modality = d->windowModality();
             shownMeanwhile = detailShown(list, 7);
             gate.letGo(0);
         });
    mark();
    list.GetDiarioEnc();
    EXPECT_EQ(stepsRun, 1);
    EXPECT_EQ(title, QStringLiteral("Partidas Contables"));
    EXPECT_EQ(label, QStringLiteral("Leyendo las partidas..."));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("Cancelar")});
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(shownMeanwhile, before);
    EXPECT_EQ(dialogShown(), nullptr);
    EXPECT_EQ(detailShown(list, 7), QStringLiteral("Leida despues"));
    EXPECT_EQ(sentSinceMark(), QStringList{kLista});
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(gate.timedOut(), 0);
}

// A long list streams in: its first rows are on screen, painted, while the
// statement still runs; the rest follows, and the whole equals the answer.
TEST_F(PartidasListaTest, TheFirstRowsShowWhileTheReadStillRuns)
{
    const companydb::Result answer = direct(kLista);
    const qsizetype id = answer.columns.indexOf(QStringLiteral("IdDiario"));
    ASSERT_GE(answer.rows.size(), 4);
    frmMov_PartidasCon& list = openList();
    const QList<QStringList> whole = cells(list);
    list.vsData->setPreparedRows({}); // so that the next rows are the streamed ones
    Gate gate(true, 2);
    QList<QStringList> meanwhile;
    bool painted = false;
    then([&] { return gate.waiting() == 1 && list.vsData->rows() == 3; },
         [&] {
             meanwhile = cells(list);
             // Painted as it stands: the viewport shows the first row's number.
             painted = !list.vsData->viewport()->grab().isNull()
                 && list.vsData->indexAt(QPoint(2, 2)).data().toString() == answer.rows[0][id].toString();
             gate.letGo(0);
         });
    list.GetDiarioEnc();
    EXPECT_EQ(stepsRun, 1);
    ASSERT_EQ(meanwhile.size(), 3);
    EXPECT_EQ(meanwhile, whole.mid(0, 3));
    EXPECT_TRUE(painted);
    EXPECT_EQ(cells(list), whole) << "the whole list, as a read that waited shows it";
    EXPECT_EQ(gate.timedOut(), 0);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

// A reload while a read runs: the old read is told to stop, its dialog goes,
// and the list shows the new answer only, also when the old read cannot stop
// and answers last.
class ListaRecargaTest : public PartidasListaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ListaRecargaTest, AReloadStopsTheOldReadAndShowsOnlyTheNewAnswer)
{
    const bool stoppable = GetParam();
    frmMov_PartidasCon& list = openList();
    const int rows = list.vsData->rows();
    Gate gate(stoppable);
    QPointer<QProgressDialog> oldDialog;
    bool oldDialogGone = false;
    then([&] { return gate.arrived() == 1 && dialogShown(); },
         [&] {
             oldDialog = dialogShown();
             changeDetail(7, "Segunda lectura");
             list.GetDiarioEnc();
         });
    then([&] { return gate.arrived() == 2; },
         [&] {
             oldDialogGone = oldDialog.isNull() || !oldDialog->isVisible();
             gate.letGo(1);
         });
    // The old read, when it cannot stop, answers after the new one.
    if (!stoppable)
        then([&] { return detailShown(list, 7) == QStringLiteral("Segunda lectura"); }, [&] { gate.letGo(0); });
    mark();
    list.GetDiarioEnc();
    EXPECT_EQ(stepsRun, stoppable ? 2 : 3);
    EXPECT_EQ(gate.toldToStop(), 1);
    EXPECT_TRUE(oldDialogGone);
    EXPECT_EQ(detailShown(list, 7), QStringLiteral("Segunda lectura"));
    EXPECT_EQ(list.vsData->rows(), rows);
    EXPECT_EQ(sentSinceMark(), QStringList({kLista, kLista}));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogShown(), nullptr);
    EXPECT_EQ(gate.waiting(), 0);
    EXPECT_EQ(gate.timedOut(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lecturas, ListaRecargaTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "QueSeDetiene" : "QueNoSeDetiene"; });

// Closing the form while it reads: the read is told to stop, nothing is left
// running, nothing is shown and nothing touches the form that went.
class ListaCierreTest : public PartidasListaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ListaCierreTest, ClosingWhileReadingStopsTheRead)
{
    const bool unloaded = GetParam();
    frmMov_PartidasCon& list = openList();
    Gate gate;
    QPointer<frmMov_PartidasCon> form = &list;
    bool toldAtOnce = false;
    then([&] { return gate.arrived() == 1 && dialogShown(); },
         [&] {
             if (unloaded) {
                 list.Unload();
                 toldAtOnce = gate.toldToStop() == 1;
                 QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             } else {
                 delete &list; // the program ending destroys its forms
                 toldAtOnce = gate.toldToStop() == 1;
             }
         });
    list.GetDiarioEnc();
    EXPECT_EQ(stepsRun, 1);
    EXPECT_TRUE(toldAtOnce);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_FALSE(isLoaded<frmMov_PartidasCon>());
    EXPECT_EQ(gate.toldToStop(), 1);
    EXPECT_EQ(gate.waiting(), 0);
    EXPECT_EQ(gate.timedOut(), 0);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogShown(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Formas, ListaCierreTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Descargada" : "Destruida"; });

// A read that ends without an answer leaves the list as it was: cancelled in
// its dialog (nothing said), or failed (the failure said once).
struct SinRespuesta {
    const char* name;
    bool longRead;        // answers only after its dialog is up
    bool cancel;          // the user presses "Cancelar" in the dialog
    const char* failure;  // what the database answers, when it fails
    bool streamed = false; // the first rows come and show before the end
};

void PrintTo(const SinRespuesta& c, std::ostream* os) { *os << c.name; }

class ListaSinRespuestaTest : public PartidasListaTest, public ::testing::WithParamInterface<SinRespuesta> {};

TEST_P(ListaSinRespuestaTest, TheListStaysAsItWas)
{
    const SinRespuesta& c = GetParam();
    frmMov_PartidasCon& list = openList();
    changeDetail(7, "No se debe ver");
    const QList<QStringList> before = cells(list);
    Gate gate(true, c.streamed ? 2 : 0);
    QList<QStringList> meanwhile;
    if (c.failure)
        gate.failWith(QString::fromUtf8(c.failure));
    if (c.longRead)
        then([&] { return gate.arrived() == 1 && dialogShown(); },
             [&] {
                 meanwhile = cells(list);
                 if (!c.cancel) {
                     gate.letGo(0);
                     return;
                 }
                 for (QPushButton* b : dialogShown()->findChildren<QPushButton*>())
                     if (b->text() == QStringLiteral("Cancelar"))
                         b->click();
             });
    else
        then([&] { return gate.arrived() == 1; }, [&] { gate.letGo(0); });
    list.GetDiarioEnc();
    EXPECT_EQ(stepsRun, 1);
    if (c.streamed) {
        EXPECT_EQ(meanwhile.size(), 3) << "the first rows were on screen meanwhile";
    }
    EXPECT_EQ(cells(list), before);
    EXPECT_NE(detailShown(list, 7), QStringLiteral("No se debe ver"));
    if (c.failure) {
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(c.failure));
        EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
    } else {
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(gate.toldToStop(), c.cancel ? 1 : 0);
    EXPECT_EQ(gate.timedOut(), 0);
    EXPECT_EQ(dialogShown(), nullptr);
    EXPECT_TRUE(list.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ListaSinRespuestaTest,
    ::testing::Values(SinRespuesta{"CanceladaEnSuDialogo", true, true, nullptr},
                      SinRespuesta{"FallaAlMomento", false, false, "Se perdió la conexión con el servidor."},
                      SinRespuesta{"FallaTrasElDialogo", true, false, "Se perdió la conexión con el servidor."},
                      SinRespuesta{"CanceladaTrasLasPrimerasFilas", true, true, nullptr, true},
                      SinRespuesta{"FallaTrasLasPrimerasFilas", true, false, "Se perdió la conexión con el servidor.",
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
