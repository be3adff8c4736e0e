/*
 * Builds a layout's object tree and manages its lifetime. Sections own their controls, while the
 * report keeps a flat list of the same controls for lookups by name. The fixed bands' events are
 * wired to the report's virtual handlers. Show creates one preview and reuses it. A process-wide
 * registry records every loaded layout until Unload, which stops any run, closes the preview and
 * defers the report's deletion to the event loop.
 */
#include "Report.h"

#include "Preview.h"
#include "SubReport.h"

#include "platform/db/Background.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <map>

namespace platform::reportkit {

Control::Control(Section& section, QString name, const QRect& box)
    : Left(box.x()), Top(box.y()), Width(box.width()), Height(box.height()), section_(&section),
      name_(std::move(name))
{
}

Label::Label(Section& section, QString name, QString caption, const QRect& box)
    : Control(section, std::move(name), box), Caption(std::move(caption))
{
}

Field::Field(Section& section, QString name, QString dataField, const QRect& box)
    : Control(section, std::move(name), box), DataField(std::move(dataField))
{
}

Image::Image(Section& section, QString name, const QRect& box) : Control(section, std::move(name), box) {}

// The box is the endpoints' bounding rectangle; QRect from two corners is inclusive, so
// (100,50)-(20,80) gives Left 20, Top 50, Width 81, Height 31.
Line::Line(Section& section, QString name, int x1, int y1, int x2, int y2)
    : Control(section, std::move(name), QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                                              QPoint(std::max(x1, x2), std::max(y1, y2)))),
      X1(x1), Y1(y1), X2(x2), Y2(y2)
{
}

Section::Section(Report& report, SectionType type, QString name, int height)
    : Height(height), report_(&report), type_(type), name_(std::move(name))
{
}

// The section owns the control; the report keeps a non-owning pointer to it, valid as long as the
// section lives.
template <class T, class... A>
T* Section::add(A&&... args)
{
    auto control = std::make_unique<T>(*this, std::forward<A>(args)...);
    T* raw = control.get();
    controls_.push_back(std::move(control));
    report_->registerControl(raw);
    return raw;
}

Label* Section::addLabel(const QString& name, const QString& caption, const QRect& box)
{
    return add<Label>(name, caption, box);
}

Field* Section::addField(const QString& name, const QString& dataField, const QRect& box)
{
    return add<Field>(name, dataField, box);
}

Image* Section::addImage(const QString& name, const QRect& box)
{
    return add<Image>(name, box);
}

Line* Section::addLine(const QString& name, int x1, int y1, int x2, int y2)
{
    return add<Line>(name, x1, y1, x2, y2);
}

SubReport* Section::addSubReport(const QString& name, const QRect& box)
{
    return add<SubReport>(name, box);
}

Report::Report() = default;

// Detached first, so the preview being deleted no longer reaches back into this report.
Report::~Report()
{
    if (preview_) {
        preview_->detach();
        delete preview_.data();
    }
}

// Sections are kept in the order they are added, which sections(type) returns as print order.
Section* Report::addSection(SectionType type, const QString& name, int height)
{
    sections_.push_back(std::make_unique<Section>(*this, type, name, height));
    return sections_.back().get();
}

// The lambdas call virtual handlers when the event fires, after construction has finished, so the
// layout's overrides are the ones reached.
Section* Report::addReportHeader(const QString& name, int height)
{
    Section* s = addSection(SectionType::ReportHeader, name, height);
    s->Format = [this] { ReportHeader_Format(); };
    s->BeforePrint = [this] { ReportHeader_BeforePrint(); };
    s->AfterPrint = [this] { ReportHeader_AfterPrint(); };
    return s;
}

Section* Report::addPageHeader(const QString& name, int height)
{
    Section* s = addSection(SectionType::PageHeader, name, height);
    s->Format = [this] { PageHeader_Format(); };
    s->BeforePrint = [this] { PageHeader_BeforePrint(); };
    s->AfterPrint = [this] { PageHeader_AfterPrint(); };
    return s;
}

// Group bands get no events here; the layout assigns Format, BeforePrint and AfterPrint itself.
Section* Report::addGroupHeader(const QString& name, const QString& dataField, int height)
{
    Section* s = addSection(SectionType::GroupHeader, name, height);
    s->DataField = dataField;
    return s;
}

// Links header and footer both ways; with a null header the footer stays unlinked.
Section* Report::addGroupFooter(const QString& name, Section* header, int height)
{
    Section* s = addSection(SectionType::GroupFooter, name, height);
    s->header = header;
    if (header)
        header->footer = s;
    return s;
}

Section* Report::addDetail(const QString& name, int height)
{
    Section* s = addSection(SectionType::Detail, name, height);
    s->Format = [this] { Detail_Format(); };
    s->BeforePrint = [this] { Detail_BeforePrint(); };
    s->AfterPrint = [this] { Detail_AfterPrint(); };
    return s;
}

Section* Report::addPageFooter(const QString& name, int height)
{
    Section* s = addSection(SectionType::PageFooter, name, height);
    s->Format = [this] { PageFooter_Format(); };
    s->BeforePrint = [this] { PageFooter_BeforePrint(); };
    s->AfterPrint = [this] { PageFooter_AfterPrint(); };
    return s;
}

Section* Report::addReportFooter(const QString& name, int height)
{
    Section* s = addSection(SectionType::ReportFooter, name, height);
    s->Format = [this] { ReportFooter_Format(); };
    s->BeforePrint = [this] { ReportFooter_BeforePrint(); };
    s->AfterPrint = [this] { ReportFooter_AfterPrint(); };
    return s;
}

// Replaces any earlier data control; a report keeps only one.
DataControl* Report::addDataControl(const QString& name)
{
    data_ = std::make_unique<DataControl>();
    dataName_ = name;
    return data_.get();
}

void Report::registerControl(Control* control)
{
    controls_.push_back(control);
}

Section* Report::section(const QString& name) const
{
    for (const auto& s : sections_)
        if (s->name() == name)
            return s.get();
    return nullptr;
}

// Linear scan in registration order; with duplicate names the first wins. field, label and image
// give nullptr when the name belongs to a control of another kind.
Control* Report::control(const QString& name) const
{
    for (Control* c : controls_)
        if (c->name() == name)
            return c;
    return nullptr;
}

Field* Report::field(const QString& name) const
{
    return dynamic_cast<Field*>(control(name));
}

Label* Report::label(const QString& name) const
{
    return dynamic_cast<Label*>(control(name));
}

Image* Report::image(const QString& name) const
{
    return dynamic_cast<Image*>(control(name));
}

QList<Section*> Report::sections(SectionType type) const
{
    QList<Section*> found;
    for (const auto& s : sections_)
        if (s->type() == type)
            found.append(s.get());
    return found;
}

// A caption already present is ignored. Id is the tool's position in the list, and an open preview
// refreshes so the button appears at once.
void Report::addTool(const QString& caption)
{
    for (const Tool& t : tools_)
        if (t.Caption == caption)
            return;
    tools_.append(Tool{caption, static_cast<int>(tools_.size())});
    if (preview_)
        preview_->refresh();
}

// Does nothing after Unload. The preview is created once, and refresh runs before show so its
// first painting has the pages, tools and zoom.
void Report::Show()
{
    if (unloaded_)
        return;
    if (!preview_)
        preview_ = new PreviewWindow(*this);
    preview_->refresh();
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
}

PreviewWindow* Report::preview() const
{
    return preview_.data();
}

void Report::toolbarClicked(const Tool& tool)
{
    ActiveReport_ToolbarClick(tool);
}

namespace {

// shared maps a layout type to its one instance for shared<T> and isLoaded; loaded lists every
// loaded layout in loading order.
struct Registry {
    std::map<std::type_index, Report*> shared;
    QList<Report*> loaded;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// The erase invalidates the iterator, hence the break after the first match.
void forget(Report* report)
{
    Registry& r = registry();
    r.loaded.removeAll(report);
    for (auto it = r.shared.begin(); it != r.shared.end(); ++it) {
        if (it->second == report) {
            r.shared.erase(it);
            break;
        }
    }
}

} // namespace

// Runs once only. The stepper is stopped before the engine goes, so no build step runs on a
// dropped engine. The preview is detached, so closing it does not call Unload again. deleteLater
// lets callers further up the stack still use this report.
void Report::Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    forget(this);
    if (stepper_)
        stepper_->stop();
    engine_.reset();
    // Stopped now; it goes once nobody waits on it (Start may, further up).
    if (statement_)
        statement_->cancel();
    statement_.reset();
    if (preview_) {
        preview_->detach();
        preview_->hide();
        preview_->deleteLater();
    }
    deleteLater();
}

namespace detail {

// nullptr for a type never shared or already forgotten by Unload.
Report* findShared(std::type_index type)
{
    const auto found = registry().shared.find(type);
    return found == registry().shared.end() ? nullptr : found->second;
}

// Overwrites any entry for the type and appends to the loaded list.
void addShared(std::type_index type, Report* report)
{
    registry().shared[type] = report;
    registry().loaded.append(report);
}

// Only in the loaded list, so create<T> instances are not found by shared<T> or isLoaded.
void adopt(Report* report)
{
    registry().loaded.append(report);
}

} // namespace detail

QList<Report*> loadedReports()
{
    return registry().loaded;
}

// Iterates a copy because Unload removes each report from the registry. Sending DeferredDelete
// events then runs the pending deleteLater deletions at once.
void unloadAll()
{
    const QList<Report*> all = registry().loaded;
    for (Report* r : all)
        r->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace platform::reportkit
