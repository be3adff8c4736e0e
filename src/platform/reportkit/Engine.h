#pragma once

// The layout engine of a run: the answer's rows laid out band by band into
// the report's pages, for the report's run (Run.cpp).
#include "ExactSum.h"
#include "Pages.h"
#include "Report.h"

#include "platform/db/Recordset.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <unordered_map>
#include <vector>

namespace platform::reportkit {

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
    bool step(qsizetype count, int pages = 0);

    // Waiting for rows still to come.
    bool starved() const { return !complete_ && !ended_ && !hasRow(); }

    void run(platform::db::Recordset rows);

    bool complete() const { return complete_; }
    // Every row has come.
    bool ended() const { return ended_; }
    qsizetype rowsDone() const { return done_; }
    // The rows come so far.
    qsizetype rowsTotal() const { return total_; }

private:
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

    void layOutRow();
    void prepare();
    bool hasRow() const { return at_ < pending_.size(); }

    void readRow(Row& row, bool& has);
    QVariant key(const Row& row, size_t group) const;

    // Room a new group needs: its header, the inner headers and one detail.
    int headerNeed(size_t g) const;
    void closeGroups(size_t level, const Row* row);
    void bind(Section* s, const Row* row);

    // The band bound to the row and its Format raised: false when there is no
    // band or it hid itself.
    bool formatted(Section* s, const Row* row);
    // A band in the flow of the page; need is the room it wants kept together.
    void flow(Section* s, const Row* row, int need = 0);

    // The band's sub-reports, one under the other from the first's top; what
    // follows goes under the last of them.
    void subReports(Section* s, int top, const Row* row);

    // A band printed where the page wants it (headers at the top, footers at the bottom).
    void place(Section* s, const Row* row, bool footer);
    void beginPage(const Row* row);
    void endPage(const Row* row) { place(pf_, row, true); }

    void print(Section* s, int top);
    quint16 fontOf(Printed& p, const Font& f);
    static PageItem::Align alignOf(Alignment a);
    void finish();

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

} // namespace platform::reportkit
