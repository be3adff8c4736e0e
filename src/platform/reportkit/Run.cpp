// A report's run: the statement read (at once, or streamed on its own
// connection while the first page shows), the engine stepped off the event
// loop, cancel and the preview kept up to date.
#include "Engine.h"
#include "Preview.h"
#include "Report.h"

#include "platform/db/Background.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTimer>

#include <exception>
#include <memory>

namespace platform::reportkit {

void Report::runWith(const std::function<platform::db::Recordset()>& fetch)
{
    if (running_ || unloaded_)
        return;
    running_ = true;
    const auto done = qScopeGuard([this] { running_ = false; });
    pageNumber_ = 0;
    ActiveReport_ReportStart();
    if (unloaded_)
        return;
    // Built aside: a failed statement leaves the pages of the last run.
    Document built;
    Engine(*this, built, pageNumber_).run(fetch());
    document_ = std::move(built);
    if (preview_)
        preview_->refresh();
    ActiveReport_ReportEnd();
}

void Report::Run(platform::db::Recordset rows)
{
    runWith([&rows] { return std::move(rows); });
}

void Report::Run()
{
    runWith([this] {
        platform::db::Recordset rows;
        if (data_ && !data_->Source.isEmpty()) {
            platform::db::Connection connection;
            connection.setCursorLocation(data_->CursorLocation == 2 ? platform::db::CursorLocation::Server
                                                                    : platform::db::CursorLocation::Client);
            connection.open(data_->ConnectionString);
            rows = connection.execute(data_->Source);
        }
        return rows;
    });
}

namespace {

// An answer this small is laid out before the preview opens, whole.
constexpr qsizetype kRowsAtOnce = 2000;
// Rows between two looks at the clock while laying out in steps.
constexpr qsizetype kRowsPerLook = 64;
// Laying out gives the event loop back this often.
constexpr qint64 kStepMs = 15;
// A statement answering within this time needs no dialog.
constexpr int kPatienceMs = 400;

} // namespace

void Report::Start()
{
    if (running_ || unloaded_)
        return;
    running_ = true;
    const QPointer<Report> self(this);
    const auto release = qScopeGuard([self] {
        if (self && !self->engine_)
            self->running_ = false;
    });
    pageNumber_ = 0;
    ActiveReport_ReportStart();
    if (unloaded_)
        return;
    rowsDone_ = rowsTotal_ = 0;

    if (!data_ || data_->Source.isEmpty()) {
        newBuild({});
        engine_->endOfRows();
    } else {
        // Kept here too: the layout may go (program end) while this waits.
        const auto statement =
            std::make_shared<platform::db::BackgroundStatement>(data_->ConnectionString, data_->Source);
        statement_ = statement;
        statement->setStreaming(true);
        connect(statement.get(), &platform::db::BackgroundStatement::rowsArrived, this, [this] { resumeBuild(); },
                Qt::QueuedConnection);
        connect(statement.get(), &platform::db::BackgroundStatement::finished, this, [this] { resumeBuild(); },
                Qt::QueuedConnection);
        starting_ = true;
        std::unique_ptr<QProgressDialog> dialog;
        try {
            statement->wait(
                kPatienceMs,
                [&] {
                    // The program may have ended (and taken the layout) meanwhile.
                    if (!self || unloaded_)
                        return;
                    dialog = std::make_unique<QProgressDialog>(QStringLiteral("Leyendo los datos del reporte..."),
                                                               QStringLiteral("Cancelar"), 0, 0);
                    dialog->setWindowTitle(Caption.isEmpty() ? QStringLiteral("Vista previa") : Caption);
                    dialog->setWindowModality(Qt::ApplicationModal);
                    dialog->setMinimumDuration(0);
                    QObject::connect(dialog.get(), &QProgressDialog::canceled, dialog.get(),
                                     [statement] { statement->cancel(); });
                    dialog->show();
                },
                // Page 1 shows as soon as its rows are laid out, while the statement goes on.
                [self] { return !self || self->unloaded_ || (self->takeArrived() && self->layOutFirstPage()); });
        } catch (...) {
            if (self)
                abandonBuild();
            throw;
        }
        dialog.reset();
        if (!self || unloaded_)
            return;
        starting_ = false;
        if (statement->isCancelled()) {
            // The database dropped what it read; the layout goes as if its
            // preview had been closed.
            Unload();
            return;
        }
        if (statement->isFinished()) {
            try {
                statement->throwIfFailed();
                takeArrived();
            } catch (...) {
                abandonBuild();
                throw;
            }
        }
    }

    try {
        // A short answer whole, a long one up to its first page, before the preview opens.
        const bool small = engine_->ended() && engine_->rowsTotal() <= kRowsAtOnce;
        if (small)
            while (!engine_->step(kRowsPerLook)) {
            }
        else
            layOutFirstPage();
    } catch (...) {
        abandonBuild();
        throw;
    }
    rowsDone_ = engine_->rowsDone();
    rowsTotal_ = engine_->rowsTotal();
    if (engine_->complete()) {
        completeBuild();
        return;
    }
    if (!stepper_) {
        stepper_ = new QTimer(this);
        connect(stepper_, &QTimer::timeout, this, [this] { buildStep(); });
    }
    stepper_->start(0);
    if (preview_)
        preview_->pagesAdded();
}

void Report::newBuild(const QStringList& columns)
{
    document_ = Document{};
    if (preview_)
        preview_->refresh();
    engine_ = std::make_shared<Engine>(*this, document_, pageNumber_);
    engine_->begin(columns);
}

bool Report::takeArrived()
{
    if (!statement_)
        return engine_ != nullptr;
    if (!engine_) {
        if (!statement_->hasColumns() || statement_->isCancelled())
            return false;
        newBuild(statement_->columns());
    }
    // Asked before the rows are taken: the last rows come with the word that
    // they are the last.
    const bool all = statement_->hasAllRows();
    engine_->feed(statement_->takeArrived());
    if (all)
        engine_->endOfRows();
    return true;
}

bool Report::layOutFirstPage()
{
    while (!engine_->step(kRowsPerLook, 1) && document_.pageCount() < 2 && !engine_->starved()) {
    }
    return engine_->complete() || document_.pageCount() >= 2;
}

void Report::abandonBuild()
{
    starting_ = false;
    if (stepper_)
        stepper_->stop();
    const bool built = engine_ != nullptr;
    engine_.reset();
    statement_.reset();
    running_ = false;
    // Nothing of a run that failed half way is kept.
    if (built) {
        document_ = Document{};
        if (preview_)
            preview_->refresh();
    }
}

void Report::resumeBuild()
{
    if (engine_ && !starting_ && !unloaded_ && stepper_ && !stepper_->isActive())
        stepper_->start(0);
}

void Report::buildStep()
{
    if (!engine_ || unloaded_)
        return;
    QElapsedTimer clock;
    clock.start();
    try {
        if (statement_ && statement_->isFinished()) {
            if (statement_->isCancelled()) {
                Unload();
                return;
            }
            statement_->throwIfFailed();
        }
        takeArrived();
        while (!engine_->step(kRowsPerLook) && !engine_->starved() && !clock.hasExpired(kStepMs)) {
        }
    } catch (const std::exception& e) {
        // The statement or a layout's event failed half way: nothing of this
        // run is kept.
        const QString message = QString::fromLocal8Bit(e.what());
        Unload();
        ui::dialogs().message(message, ui::Icon::Critical, ui::Buttons::Ok, QStringLiteral("Error"));
        return;
    }
    rowsDone_ = engine_->rowsDone();
    rowsTotal_ = engine_->rowsTotal();
    if (engine_->complete()) {
        completeBuild();
        return;
    }
    // Waits for the next rows: their arrival starts the steps again.
    if (engine_->starved())
        stepper_->stop();
    if (preview_)
        preview_->pagesAdded();
}

void Report::completeBuild()
{
    if (stepper_)
        stepper_->stop();
    engine_.reset();
    statement_.reset();
    running_ = false;
    if (preview_)
        preview_->pagesAdded();
    ActiveReport_ReportEnd();
}

void Report::Cancel()
{
    if (engine_)
        Unload();
}

bool Report::isBuilding() const
{
    return engine_ != nullptr;
}

qsizetype Report::rowsLaidOut() const
{
    return rowsDone_;
}

qsizetype Report::rowsToLayOut() const
{
    return rowsTotal_;
}

} // namespace platform::reportkit
