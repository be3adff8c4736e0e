// The layout engine: the answer's rows laid out band by band, the layout's
// events raised for each band, into the report's pages.
#include "Engine.h"

#include "Format.h"
#include "SubReport.h"

#include "platform/locale/Locale.h"

#include <algorithm>

namespace platform::reportkit {

namespace {

// Null and invalid values match only each other. Two strings compare exactly, case included; any
// other pair compares by the text formatValue gives it with no format, so values of different
// types match when they print alike.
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

// An exact match wins; otherwise the first column equal without regard to case. An empty name or
// no match gives -1, which callers read as "no column".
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

// The first call starts nothing until a row has come or the rows have ended. It then reads the
// first row into cur_ and opens page one bound to it. With no rows at all, only the report footer
// and the page footer print, and the report is finished at once.
bool Engine::step(qsizetype count, int pages)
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
        // Checked before each row, so a page count of 0 never stops the loop.
        if (pages > 0 && doc_.pageCount() > pages)
            break;
        // A row is laid out once the one after it is known (a group may end with it).
        if (!ended_ && !hasRow())
            break;
        layOutRow();
    }
    return complete_;
}

// The rows have ended before the first step, so step never waits for more and the loop stops once
// the report is whole.
void Engine::run(platform::db::Recordset rows)
{
    begin(rows.columns());
    feed(rows.takeRows());
    endOfRows();
    while (!step(4096)) {
    }
}

// Reads one row ahead, so the last row is known to be last when it is laid out.
void Engine::layOutRow()
{
    readRow(next_, hasNext_);
    size_t level = 0;
    // From the second row on, level is the outermost group whose key differs between this row and
    // the one before. Example: groups A and B, with a previous row (1, x) and this row (1, y),
    // give level 1. B's footer closes with the previous row's values, and B's header opens again.
    // With no key changed, level is the group count and nothing closes or opens.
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
    // open_ stays at g while the header flows, so a page break inside it repeats only the outer
    // headers. A group's subtotals reset just before its header.
    for (size_t g = level; g < groups_.size(); ++g) {
        open_ = g;
        for (Accumulator& a : accumulators_)
            if (a.group == static_cast<int>(g))
                a.sum.reset();
        flow(groups_[g], &cur_, headerNeed(g));
        open_ = g + 1;
    }
    // Every accumulator with a column adds this row, grand totals included. Group footers flow
    // before this, so they show sums up to the previous row.
    for (Accumulator& a : accumulators_)
        if (a.column >= 0)
            a.sum.add(cur_[static_cast<size_t>(a.column)]);
    flow(detail_, &cur_);
    // The three buffers rotate: prev_ takes this row, cur_ takes the one read ahead, and next_ is
    // left with the old storage to refill.
    std::swap(prev_, cur_);
    std::swap(cur_, next_);
    hasCur_ = hasNext_;
    ++done_;
    // After the last row, every group footer, the report footer and the page footer are bound to
    // that last row.
    if (!hasCur_) {
        closeGroups(0, &prev_);
        flow(rf_, &prev_);
        endPage(&prev_);
        finish();
    }
}

void Engine::prepare()
{
    const reportkit::PageSettings& ps = r_.PageSettings;
    const bool landscape = ps.Orientation == Orientation::Landscape;
    doc_.landscape = landscape;
    // Landscape takes the larger paper side as the width. Example: 8500 by 11000 gives 11000 by
    // 8500.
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
    // Group headers keep the report's section order, and each key column is resolved once here.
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
                // The group comes from SummaryGroup when it is named; otherwise from the footer's
                // own header, or the header itself. A header that is not among groups_ leaves
                // group at -1, so that subtotal is never reset.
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
        // Sub-reports are kept apart and never printed as items. Every other control is a Label
        // unless its dynamic type says otherwise.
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

void Engine::readRow(Row& row, bool& has)
{
    has = hasRow();
    if (!has)
        return;
    // Values are moved out of the pending row, and the row is then emptied to free it. A short row
    // is padded with invalid values, and extra values are dropped.
    QVariantList& next = pending_[at_++];
    // Every row as wide as the answer, as a field read by number would give it.
    const size_t n = static_cast<size_t>(columns_.size());
    row.resize(n);
    for (size_t i = 0; i < n; ++i)
        row[i] = i < static_cast<size_t>(next.size()) ? std::move(next[static_cast<qsizetype>(i)]) : QVariant();
    next = QVariantList();
}

QVariant Engine::key(const Row& row, size_t group) const
{
    // A group whose column is missing gives null for every row, so sameKey never sees a change and
    // the group opens once.
    const int c = groupColumns_[group];
    return c < 0 ? QVariant() : row[static_cast<size_t>(c)];
}

int Engine::headerNeed(size_t g) const
{
    // Example: group headers of heights 300 and 200 and a detail of 150 give 650 from g = 0, so a
    // header is not left at a page's foot without a detail under it.
    int need = 0;
    for (size_t i = g; i < groups_.size(); ++i)
        need += groups_[i]->Visible ? groups_[i]->Height : 0;
    if (detail_ && detail_->Visible)
        need += detail_->Height;
    return need;
}

void Engine::closeGroups(size_t level, const Row* row)
{
    // Innermost first, down to level. open_ drops after each footer, so a break during a footer
    // still repeats that group's header.
    for (size_t g = groups_.size(); g-- > level;) {
        flow(groups_[g]->footer, row);
        open_ = g;
    }
}

void Engine::bind(Section* s, const Row* row)
{
    for (const BoundField& b : bound_[s]) {
        Field* f = b.field;
        switch (f->SummaryType) {
        // The page number is taken when the band is bound. The page count is written by finish.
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
        // A field whose DataField names no column keeps its DataValue (one set from code, say) and
        // is only formatted again. A field with no DataField keeps its Text.
        if (b.column >= 0) {
            f->DataValue = row ? (*row)[static_cast<size_t>(b.column)] : QVariant();
            f->Text = formatValue(f->DataValue, f->OutputFormat);
        } else if (!f->DataField.isEmpty()) {
            f->Text = formatValue(f->DataValue, f->OutputFormat);
        }
    }
}

bool Engine::formatted(Section* s, const Row* row)
{
    if (!s)
        return false;
    // Binding comes first, so Format sees the row's values and can change them or hide the band.
    bind(s, row);
    if (s->Format)
        s->Format();
    return s->Visible;
}

void Engine::flow(Section* s, const Row* row, int need)
{
    if (!formatted(s, row))
        return;
    // A page breaks only when some band is already on it, so a band taller than the page is still
    // printed rather than breaking forever.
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

void Engine::subReports(Section* s, int top, const Row* row)
{
    const auto found = subReports_.find(s);
    if (found == subReports_.end())
        return;
    bool broke = false;
    int y = -1;
    // The break callback counts a band on the new page, so the next flow may break again.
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
        // The first sub-report starts at the band's top plus its own Top; each later one starts
        // where the one before ended.
        y = detail::layOutSubReport(*sub, y < 0 ? top + sub->Top : y, target);
    }
    if (y >= 0)
        y_ = broke ? y : std::max(y_, y);
}

void Engine::place(Section* s, const Row* row, bool footer)
{
    if (!formatted(s, row))
        return;
    // Footers sit against bottom_ and take no flow space. Neither kind is checked against limit_.
    print(s, footer ? bottom_ - s->Height : y_);
    if (!footer)
        y_ += s->Height;
}

void Engine::beginPage(const Row* row)
{
    // pageNumber_ refers to the caller's counter, so numbering goes on from its value.
    ++pageNumber_;
    doc_.pages.push_back(Page{pageNumber_, {}, {}});
    r_.ActiveReport_PageStart();
    y_ = r_.PageSettings.TopMargin;
    // Room for a visible page footer is kept free at the foot of every page.
    limit_ = bottom_ - (pf_ && pf_->Visible ? pf_->Height : 0);
    bandsOnPage_ = 0;
    if (pageNumber_ == 1)
        flow(rh_, row);
    place(ph_, row, false);
    for (size_t g = 0; g < open_ && g < groups_.size(); ++g)
        if (groups_[g]->RepeatStyle == RepeatStyle::OnPage)
            place(groups_[g], row, false);
}

void Engine::print(Section* s, int top)
{
    if (s->BeforePrint)
        s->BeforePrint();
    Page& page = doc_.pages.back();
    const quint32 sectionId = sectionName_[s];
    // The fill spans the printable width, not only the controls.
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
            // Page-count fields are printed blank, and their page and item index are kept for
            // finish. Other fields with empty text print nothing.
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
            // Width and height run from the first end to the second and may be negative. The line
            // weight is carried in the image slot, never below 0.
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

quint16 Engine::fontOf(Printed& p, const Font& f)
{
    const ItemFont wanted{f.Name, f.Size, f.Bold, f.Italic};
    // The document's font index is asked for only when a control's font differs from the last one
    // it printed with.
    if (!p.fontKnown || !(p.lastFont == wanted)) {
        p.font = doc_.fontIndex(wanted);
        p.lastFont = wanted;
        p.fontKnown = true;
    }
    return p.font;
}

PageItem::Align Engine::alignOf(Alignment a)
{
    switch (a) {
    case Alignment::Center: return PageItem::Align::Center;
    case Alignment::Right: return PageItem::Align::Right;
    case Alignment::Left: break;
    }
    return PageItem::Align::Left;
}

void Engine::finish()
{
    complete_ = true;
    const QVariant count = doc_.pageCount();
    // Once the page count is known, each recorded page-count item gets its text and numeric value.
    for (const auto& [page, index, format] : pageCounts_) {
        PageItem& item = doc_.pages[page].items[index];
        item.text = formatValue(count, format);
        item.numeric = true;
        item.number = count.toDouble();
    }
}

} // namespace platform::reportkit
