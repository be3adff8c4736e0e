// The run: reads the rows, raises the layout's events and lays the bands out
// on pages.
#include "ExactSum.h"
#include "Format.h"
#include "Preview.h"
#include "Report.h"
#include "SubReport.h"

#include "platform/db/Background.h"
#include "platform/db/Connection.h"
#include "platform/locale/Locale.h"
#include "platform/ui/Dialogs.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTimer>

#include <cmath>
#include <unordered_map>

namespace platform::reportkit {

namespace {

using Row = std::vector<QVariant>;

struct BoundField {
    Field* field;
    int column; // -1: no column of that name
};

// A control as the run prints it: its kind and names resolved once.
struct Printed {
    enum class Kind { Label, Field, Image, Line } kind;
    Control* control;
    quint32 name;
    quint16 font = 0;
    ItemFont lastFont; // the font `font` stands for
    bool fontKnown = false;
};

struct Accumulator {
    Field* field;
    int column;
    int group; // -1: the whole report
    ExactSum sum;
};

bool sameKey(const QVariant& a, const QVariant& b)
{
    const bool nullA = !a.isValid() || a.isNull();
    const bool nullB = !b.isValid() || b.isNull();
    if (nullA || nullB)
        return nullA == nullB;
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return formatValue(a, QString()) == formatValue(b, QString());
}

int columnOf(const QStringList& columns, const QString& name)
{
    if (name.isEmpty())
        return -1;
    const qsizetype exact = columns.indexOf(name);
    if (exact >= 0)
        return static_cast<int>(exact);
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace

class Engine {
public:
    Engine(Report& report, Document& target, int& pageNumber) : r_(report), doc_(target), pageNumber_(pageNumber) {}

    // The answer's columns; its rows follow through feed(), the last followed
    // by endOfRows(). The first page begins with the first step.
    void begin(const QStringList& columns)
    {
        columns_ = columns;
        prepare();
    }

    void feed(QList<QVariantList>&& rows)
    {
        if (rows.isEmpty())
            return;
        total_ += rows.size();
        if (at_ > 0) {
            pending_.remove(0, at_);
            at_ = 0;
        }
        if (pending_.isEmpty())
            pending_ = std::move(rows);
        else
            pending_.append(std::move(rows));
    }

    void endOfRows() { ended_ = true; }

    // Lays out up to `count` more rows, stopping early once the document has
    // more than `pages` pages (0: no such stop), or when the next row has not
    // come yet. True once the report is whole.
    bool step(qsizetype count, int pages = 0)
    {
        if (!started_) {
            if (!ended_ && !hasRow())
                return false;
            started_ = true;
            readRow(cur_, hasCur_);
            beginPage(hasCur_ ? &cur_ : nullptr);
            if (!hasCur_) {
                flow(rf_, nullptr);
                endPage(nullptr);
                finish();
            }
        }
        for (qsizetype i = 0; i < count && !complete_; ++i) {
            if (pages > 0 && doc_.pageCount() > pages)
                break;
            // A row is laid out once the one after it is known (a group may end with it).
            if (!ended_ && !hasRow())
                break;
            layOutRow();
        }
        return complete_;
    }

    // Waiting for rows still to come.
    bool starved() const { return !complete_ && !ended_ && !hasRow(); }

    void run(platform::db::Recordset rows)
    {
        begin(rows.columns());
        feed(rows.takeRows());
        endOfRows();
        while (!step(4096)) {
        }
    }

    bool complete() const { return complete_; }
    // Every row has come.
    bool ended() const { return ended_; }
    qsizetype rowsDone() const { return done_; }
    // The rows come so far.
    qsizetype rowsTotal() const { return total_; }

private:
    void layOutRow()
    {
        readRow(next_, hasNext_);
        size_t level = 0;
        if (done_ > 0) {
            level = groups_.size();
            for (size_t g = 0; g < groups_.size(); ++g) {
                if (!sameKey(key(cur_, g), key(prev_, g))) {
                    level = g;
                    break;
                }
            }
            closeGroups(level, &prev_);
        }
        for (size_t g = level; g < groups_.size(); ++g) {
            open_ = g;
            for (Accumulator& a : accumulators_)
                if (a.group == static_cast<int>(g))
                    a.sum.reset();
            flow(groups_[g], &cur_, headerNeed(g));
            open_ = g + 1;
        }
        for (Accumulator& a : accumulators_)
            if (a.column >= 0)
                a.sum.add(cur_[static_cast<size_t>(a.column)]);
        flow(detail_, &cur_);
        std::swap(prev_, cur_);
        std::swap(cur_, next_);
        hasCur_ = hasNext_;
        ++done_;
        if (!hasCur_) {
            closeGroups(0, &prev_);
            flow(rf_, &prev_);
            endPage(&prev_);
            finish();
        }
    }

    void prepare()
    {
        const reportkit::PageSettings& ps = r_.PageSettings;
        const bool landscape = ps.Orientation == Orientation::Landscape;
        doc_.landscape = landscape;
        doc_.paperWidth = landscape ? std::max(ps.PaperWidth, ps.PaperHeight) : std::min(ps.PaperWidth, ps.PaperHeight);
        doc_.paperHeight = landscape ? std::min(ps.PaperWidth, ps.PaperHeight) : std::max(ps.PaperWidth, ps.PaperHeight);
        left_ = ps.LeftMargin;
        width_ = std::max(0, doc_.paperWidth - ps.LeftMargin - ps.RightMargin);
        bottom_ = doc_.paperHeight - ps.BottomMargin;

        const QStringList& columns = columns_;
        auto first = [&](SectionType t) {
            const QList<Section*> s = r_.sections(t);
            return s.isEmpty() ? nullptr : s.first();
        };
        rh_ = first(SectionType::ReportHeader);
        ph_ = first(SectionType::PageHeader);
        detail_ = first(SectionType::Detail);
        pf_ = first(SectionType::PageFooter);
        rf_ = first(SectionType::ReportFooter);
        for (Section* g : r_.sections(SectionType::GroupHeader)) {
            groups_.push_back(g);
            groupColumns_.push_back(columnOf(columns, g->DataField));
        }

        for (const auto& s : r_.sections_) {
            auto& list = bound_[s.get()];
            for (const auto& c : s->controls()) {
                auto* f = dynamic_cast<Field*>(c.get());
                if (!f)
                    continue;
                list.push_back({f, columnOf(columns, f->DataField)});
                if (f->SummaryType == SummaryType::SubTotal || f->SummaryType == SummaryType::GrandTotal) {
                    int group = -1;
                    if (f->SummaryType == SummaryType::SubTotal) {
                        const Section* header = nullptr;
                        if (!f->SummaryGroup.isEmpty())
                            header = r_.section(f->SummaryGroup);
                        else if (s->type() == SectionType::GroupFooter)
                            header = s->header;
                        else if (s->type() == SectionType::GroupHeader)
                            header = s.get();
                        for (size_t g = 0; g < groups_.size(); ++g)
                            if (groups_[g] == header)
                                group = static_cast<int>(g);
                    }
                    accumulatorOf_[f] = accumulators_.size();
                    accumulators_.push_back({f, columnOf(columns, f->DataField), group, {}});
                }
            }
            sectionName_[s.get()] = doc_.nameIndex(s->name());
            auto& printed = printed_[s.get()];
            for (const auto& c : s->controls()) {
                if (auto* sub = dynamic_cast<SubReport*>(c.get())) {
                    subReports_[s.get()].push_back(sub);
                    continue;
                }
                Printed p{Printed::Kind::Label, c.get(), doc_.nameIndex(c->name()), 0, {}, false};
                if (dynamic_cast<Field*>(c.get()))
                    p.kind = Printed::Kind::Field;
                else if (dynamic_cast<Image*>(c.get()))
                    p.kind = Printed::Kind::Image;
                else if (dynamic_cast<Line*>(c.get()))
                    p.kind = Printed::Kind::Line;
                printed.push_back(std::move(p));
            }
        }
    }

    bool hasRow() const { return at_ < pending_.size(); }

    void readRow(Row& row, bool& has)
    {
        has = hasRow();
        if (!has)
            return;
        QVariantList& next = pending_[at_++];
        // Every row as wide as the answer, as a field read by number would give it.
        const size_t n = static_cast<size_t>(columns_.size());
        row.resize(n);
        for (size_t i = 0; i < n; ++i)
            row[i] = i < static_cast<size_t>(next.size()) ? std::move(next[static_cast<qsizetype>(i)]) : QVariant();
        next = QVariantList();
    }

    QVariant key(const Row& row, size_t group) const
    {
        const int c = groupColumns_[group];
        return c < 0 ? QVariant() : row[static_cast<size_t>(c)];
    }

    // Room a new group needs: its header, the inner headers and one detail.
    int headerNeed(size_t g) const
    {
        int need = 0;
        for (size_t i = g; i < groups_.size(); ++i)
            need += groups_[i]->Visible ? groups_[i]->Height : 0;
        if (detail_ && detail_->Visible)
            need += detail_->Height;
        return need;
    }

    void closeGroups(size_t level, const Row* row)
    {
        for (size_t g = groups_.size(); g-- > level;) {
            flow(groups_[g]->footer, row);
            open_ = g;
        }
    }

    void bind(Section* s, const Row* row)
    {
        for (const BoundField& b : bound_[s]) {
            Field* f = b.field;
            switch (f->SummaryType) {
            case SummaryType::PageNumber:
                f->DataValue = pageNumber_;
                f->Text = formatValue(f->DataValue, f->OutputFormat);
                continue;
            case SummaryType::PageCount:
                f->DataValue = QVariant();
                f->Text.clear(); // filled in once the last page is known
                continue;
            case SummaryType::SubTotal:
            case SummaryType::GrandTotal:
                f->DataValue = accumulators_[accumulatorOf_[f]].sum.value();
                f->Text = formatValue(f->DataValue, f->OutputFormat);
                continue;
            case SummaryType::None:
                break;
            }
            if (b.column >= 0) {
                f->DataValue = row ? (*row)[static_cast<size_t>(b.column)] : QVariant();
                f->Text = formatValue(f->DataValue, f->OutputFormat);
            } else if (!f->DataField.isEmpty()) {
                f->Text = formatValue(f->DataValue, f->OutputFormat);
            }
        }
    }

    // A band in the flow of the page; need is the room it wants kept together.
    void flow(Section* s, const Row* row, int need = 0)
    {
        if (!s)
            return;
        bind(s, row);
        if (s->Format)
            s->Format();
        if (!s->Visible)
            return;
        if (bandsOnPage_ > 0 && y_ + std::max(need, s->Height) > limit_) {
            endPage(row);
            beginPage(row);
        }
        Page& page = doc_.pages.back();
        const size_t first = page.items.size();
        const int top = y_;
        print(s, y_);
        page.bands.push_back({sectionName_[s], top, s->Height, first, page.items.size() - first});
        y_ += s->Height;
        ++bandsOnPage_;
        subReports(s, top, row);
    }

    // The band's sub-reports, one under the other from the first's top; what
    // follows goes under the last of them.
    void subReports(Section* s, int top, const Row* row)
    {
        const auto found = subReports_.find(s);
        if (found == subReports_.end())
            return;
        bool broke = false;
        int y = -1;
        const detail::InlineTarget target{doc_, left_, [this] { return limit_; },
                                          [this, row, &broke] {
                                              endPage(row);
                                              beginPage(row);
                                              broke = true;
                                              ++bandsOnPage_;
                                              return y_;
                                          }};
        for (SubReport* sub : found->second) {
            if (!sub->Visible || !sub->Object)
                continue;
            y = detail::layOutSubReport(*sub, y < 0 ? top + sub->Top : y, target);
        }
        if (y >= 0)
            y_ = broke ? y : std::max(y_, y);
    }

    // A band printed where the page wants it (headers at the top, footers at the bottom).
    void place(Section* s, const Row* row, bool footer)
    {
        if (!s)
            return;
        bind(s, row);
        if (s->Format)
            s->Format();
        if (!s->Visible)
            return;
        print(s, footer ? bottom_ - s->Height : y_);
        if (!footer)
            y_ += s->Height;
    }

    void beginPage(const Row* row)
    {
        ++pageNumber_;
        doc_.pages.push_back(Page{pageNumber_, {}, {}});
        r_.ActiveReport_PageStart();
        y_ = r_.PageSettings.TopMargin;
        limit_ = bottom_ - (pf_ && pf_->Visible ? pf_->Height : 0);
        bandsOnPage_ = 0;
        if (pageNumber_ == 1)
            flow(rh_, row);
        place(ph_, row, false);
        for (size_t g = 0; g < open_ && g < groups_.size(); ++g)
            if (groups_[g]->RepeatStyle == RepeatStyle::OnPage)
                place(groups_[g], row, false);
    }

    void endPage(const Row* row) { place(pf_, row, true); }

    void print(Section* s, int top)
    {
        if (s->BeforePrint)
            s->BeforePrint();
        Page& page = doc_.pages.back();
        const quint32 sectionId = sectionName_[s];
        if (s->BackColor.isValid()) {
            PageItem fill;
            fill.kind = PageItem::Kind::Fill;
            fill.section = fill.control = sectionId;
            fill.x = left_;
            fill.y = top;
            fill.w = width_;
            fill.h = s->Height;
            fill.color = s->BackColor.rgb();
            page.items.push_back(std::move(fill));
        }
        for (Printed& p : printed_[s]) {
            Control* c = p.control;
            if (!c->Visible)
                continue;
            PageItem item;
            item.section = sectionId;
            item.control = p.name;
            item.x = left_ + c->Left;
            item.y = top + c->Top;
            item.w = c->Width;
            item.h = c->Height;
            switch (p.kind) {
            case Printed::Kind::Label: {
                auto* label = static_cast<Label*>(c);
                if (label->Caption.isEmpty())
                    continue;
                item.text = label->Caption;
                item.font = fontOf(p, label->Font);
                item.align = alignOf(label->Alignment);
                item.color = label->ForeColor.rgb();
                break;
            }
            case Printed::Kind::Field: {
                auto* field = static_cast<Field*>(c);
                if (field->SummaryType == SummaryType::PageCount)
                    pageCounts_.push_back({doc_.pages.size() - 1, page.items.size(), field->OutputFormat});
                else if (field->Text.isEmpty())
                    continue;
                item.text = field->Text;
                item.font = fontOf(p, field->Font);
                item.align = alignOf(field->Alignment);
                item.color = field->ForeColor.rgb();
                // Numbers keep their value for the export, as printed.
                const bool numberValue = field->SummaryType != SummaryType::None ||
                                         (field->DataValue.isValid() && !field->DataValue.isNull() &&
                                          field->DataValue.typeId() != QMetaType::QString &&
                                          numericValue(field->DataValue).has_value());
                if (numberValue) {
                    if (const auto n = shownNumber(field->Text)) {
                        item.numeric = true;
                        item.number = *n;
                    }
                }
                break;
            }
            case Printed::Kind::Image: {
                auto* image = static_cast<Image*>(c);
                if (image->Picture.isNull())
                    continue;
                item.kind = PageItem::Kind::Image;
                item.image = doc_.imageIndex(image->Picture);
                break;
            }
            case Printed::Kind::Line: {
                auto* line = static_cast<Line*>(c);
                item.kind = PageItem::Kind::Line;
                item.x = left_ + line->X1;
                item.y = top + line->Y1;
                item.w = line->X2 - line->X1;
                item.h = line->Y2 - line->Y1;
                item.image = static_cast<quint32>(std::max(0, line->LineWeight));
                item.color = line->LineColor.rgb();
                break;
            }
            }
            page.items.push_back(std::move(item));
        }
        if (s->AfterPrint)
            s->AfterPrint();
    }

    quint16 fontOf(Printed& p, const Font& f)
    {
        const ItemFont wanted{f.Name, f.Size, f.Bold, f.Italic};
        if (!p.fontKnown || !(p.lastFont == wanted)) {
            p.font = doc_.fontIndex(wanted);
            p.lastFont = wanted;
            p.fontKnown = true;
        }
        return p.font;
    }

    static PageItem::Align alignOf(Alignment a)
    {
        switch (a) {
        case Alignment::Center: return PageItem::Align::Center;
        case Alignment::Right: return PageItem::Align::Right;
        case Alignment::Left: break;
        }
        return PageItem::Align::Left;
    }

    void finish()
    {
        complete_ = true;
        const QVariant count = doc_.pageCount();
        for (const auto& [page, index, format] : pageCounts_) {
            PageItem& item = doc_.pages[page].items[index];
            item.text = formatValue(count, format);
            item.numeric = true;
            item.number = count.toDouble();
        }
    }

    struct PageCountItem {
        size_t page;
        size_t index;
        QString format;
    };

    Report& r_;
    Document& doc_;
    int& pageNumber_;
    QStringList columns_;
    QList<QVariantList> pending_; // rows come and not yet laid out, from at_
    qsizetype at_ = 0;
    bool ended_ = false, started_ = false;
    Row prev_, cur_, next_;
    bool hasCur_ = false, hasNext_ = false;
    bool complete_ = false;
    qsizetype done_ = 0, total_ = 0;
    Section *rh_ = nullptr, *ph_ = nullptr, *detail_ = nullptr, *pf_ = nullptr, *rf_ = nullptr;
    std::vector<Section*> groups_;
    std::vector<int> groupColumns_;
    std::unordered_map<const Section*, std::vector<BoundField>> bound_;
    std::unordered_map<const Section*, std::vector<Printed>> printed_;
    std::unordered_map<const Section*, quint32> sectionName_;
    std::unordered_map<const Section*, std::vector<SubReport*>> subReports_;
    std::vector<Accumulator> accumulators_;
    std::unordered_map<const Field*, size_t> accumulatorOf_;
    std::vector<PageCountItem> pageCounts_;
    size_t open_ = 0; // groups whose header has printed and footer not yet
    int left_ = 0, width_ = 0, bottom_ = 0;
    int y_ = 0, limit_ = 0, bandsOnPage_ = 0;
};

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
