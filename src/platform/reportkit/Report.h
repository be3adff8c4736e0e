#pragma once

#include "Pages.h"

#include "platform/db/Recordset.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTimer;

namespace platform::db {
class BackgroundStatement;
}

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

// The band-based report engine. A layout is a class deriving from Report that
// builds its bands and controls in its constructor and answers the events as
// virtual functions (see README.md). Every position and size is in twips.
namespace platform::reportkit {

class Engine;
class Report;
class Section;
class PreviewWindow;
class SubReport;

inline const QColor White{0xFF, 0xFF, 0xFF};  // &HFFFFFF
inline const QColor Silver{0xC0, 0xC0, 0xC0}; // &HC0C0C0

struct Font {
    QString Name = QStringLiteral("Liberation Sans");
    double Size = 10;
    bool Bold = false;
    bool Italic = false;
};

enum class Alignment { Left, Center, Right };

enum class SummaryType {
    None,
    SubTotal,   // sum of DataField over the group named by SummaryGroup
    GrandTotal, // sum of DataField over the whole report
    PageNumber, // the page the band prints on, counted over the whole report
    PageCount,  // the number of pages of the report
};

class Control {
public:
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& name() const { return name_; }
    Section& section() const { return *section_; }

    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;

protected:
    Control(Section& section, QString name, const QRect& box);

private:
    Section* section_;
    QString name_;
};

class Label : public Control {
public:
    Label(Section& section, QString name, QString caption, const QRect& box);
    QString Caption;
    reportkit::Font Font;
    reportkit::Alignment Alignment = reportkit::Alignment::Left;
    QColor ForeColor = Qt::black;
};

class Field : public Control {
public:
    Field(Section& section, QString name, QString dataField, const QRect& box);

    // The column the field is bound to, matched by name (exact case first,
    // then without regard to case). A name that is no column of the answer
    // leaves DataValue as the layout set it.
    QString DataField;
    // "#,##0.00", "dd-MMM-yyyy", "dd-MMM-yyyy   HH:MM:SS", an account mask
    // ("#-#-##-##-###"), ...; empty prints the value as it comes.
    QString OutputFormat;
    // Set by the engine before the band's Format event: the bound value and
    // its text through OutputFormat. Whatever Text holds after BeforePrint is
    // what prints.
    QVariant DataValue;
    QString Text;

    reportkit::Font Font;
    reportkit::Alignment Alignment = reportkit::Alignment::Left;
    QColor ForeColor = Qt::black;

    reportkit::SummaryType SummaryType = reportkit::SummaryType::None;
    // For SubTotal: the group header whose group the sum runs over; empty in
    // a group footer means that footer's own group.
    QString SummaryGroup;
};

class Image : public Control {
public:
    Image(Section& section, QString name, const QRect& box);
    QPixmap Picture;
};

// A straight rule from (X1, Y1) to (X2, Y2) within its band.
class Line : public Control {
public:
    Line(Section& section, QString name, int x1, int y1, int x2, int y2);
    int X1, Y1, X2, Y2;
    int LineWeight = 15; // twips
    QColor LineColor = Qt::black;
};

enum class SectionType { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

// Repeat of a group header at the top of each page its group runs onto.
enum class RepeatStyle { None = 0, OnPage = 1 };

class Section {
public:
    Section(Report& report, SectionType type, QString name, int height);
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    const QString& name() const { return name_; }
    SectionType type() const { return type_; }
    Report& report() const { return *report_; }

    Label* addLabel(const QString& name, const QString& caption, const QRect& box);
    Field* addField(const QString& name, const QString& dataField, const QRect& box);
    Image* addImage(const QString& name, const QRect& box);
    Line* addLine(const QString& name, int x1, int y1, int x2, int y2);
    SubReport* addSubReport(const QString& name, const QRect& box); // SubReport.h

    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

    int Height;
    bool Visible = true;
    // Painted across the printable width under the band's controls; an
    // invalid colour (the default) paints nothing.
    QColor BackColor;

    // Group headers: the column whose change starts a new group, and whether
    // the header is printed again at the top of each page the group runs onto.
    QString DataField;
    reportkit::RepeatStyle RepeatStyle = reportkit::RepeatStyle::None;
    // Group headers: the matching footer (set by Report::addGroupFooter).
    Section* footer = nullptr;
    Section* header = nullptr; // group footers: their header

    // The band's events, in this order for each printing of the band. The
    // fixed bands call the report's virtual handlers (Detail_Format, ...);
    // group bands are wired by the layout (ghCuenta->Format = [this] {...}).
    std::function<void()> Format;
    std::function<void()> BeforePrint;
    std::function<void()> AfterPrint;

private:
    template <class T, class... A>
    T* add(A&&... args);

    Report* report_;
    SectionType type_;
    QString name_;
    std::vector<std::unique_ptr<Control>> controls_;
};

enum class Orientation { Portrait, Landscape };

struct PageSettings {
    // US Letter; margins of one inch unless the layout sets them.
    int PaperWidth = 12240;
    int PaperHeight = 15840;
    reportkit::Orientation Orientation = reportkit::Orientation::Portrait;
    int LeftMargin = 1440;
    int RightMargin = 1440;
    int TopMargin = 1440;
    int BottomMargin = 1440;
};

// What a run reads: a connection string and the text of one statement, sent
// unchanged through a platform::db::Connection.
struct DataControl {
    QString ConnectionString;
    QString Source;
    // Further recordset settings some layouts set; answers are always read
    // whole, so they change nothing in what a run reads.
    int CursorLocation = 3;
    int LockType = 1;
};

struct Tool {
    QString Caption;
    int Id = 0;
};

class Report : public QObject {
public:
    Report();
    ~Report() override;

    // Bands, built in the layout's constructor. Group headers are nested in
    // the order they are added (outermost first).
    Section* addReportHeader(const QString& name, int height);
    Section* addPageHeader(const QString& name, int height);
    Section* addGroupHeader(const QString& name, const QString& dataField, int height);
    Section* addGroupFooter(const QString& name, Section* header, int height);
    Section* addDetail(const QString& name, int height);
    Section* addPageFooter(const QString& name, int height);
    Section* addReportFooter(const QString& name, int height);
    DataControl* addDataControl(const QString& name);

    // Lookups by name, nullptr when there is none of that kind.
    Section* section(const QString& name) const;
    Control* control(const QString& name) const;
    Field* field(const QString& name) const;
    Label* label(const QString& name) const;
    Image* image(const QString& name) const;
    // The bands of one kind, in print order (group headers outermost first).
    QList<Section*> sections(SectionType type) const;
    DataControl* dataControl() const { return data_.get(); }

    // Reads the data control's statement, raises the events and builds the
    // pages. Throws platform::db::DbError when the statement fails (no page is
    // built then and ActiveReport_ReportEnd is not raised).
    void Run();
    // The same on rows already read.
    void Run(platform::db::Recordset rows);

    // The same run keeping the window answering: the statement runs off the
    // interface thread on the company's background handle (after a moment a
    // dialog offers "Cancelar") and hands its rows over as it reads them; the
    // pages are laid out in steps from the event loop as the rows come, and
    // this returns once page 1 is whole, the statement going on; the preview
    // adds the rest as they come. PageCount and ActiveReport_ReportEnd come
    // after the last page. A short answer read whole by then is laid out
    // before this returns. Throws platform::db::DbError when the statement
    // fails before page 1 is whole (after that, the failure is shown and the
    // layout unloads); a cancelled statement unloads the layout.
    void Start();
    // Pages are still being added (after Start).
    bool isBuilding() const;
    // The progress of the last started run: rows laid out, of how many have
    // come so far.
    qsizetype rowsLaidOut() const;
    qsizetype rowsToLayOut() const;
    // Stops a run still building: nothing of it is kept and the layout
    // unloads, its preview closing.
    void Cancel();

    // Opens the preview (modeless) on the built pages, or brings the open one
    // forward refreshed.
    void Show();
    // Closes the preview and releases the layout (deleted once control returns
    // to the event loop); the registry forgets it at once.
    void Unload();
    bool isUnloaded() const { return unloaded_; }

    // Adds a tool to the preview's toolbar; a caption already there is not
    // added twice.
    void addTool(const QString& caption);
    const QList<Tool>& tools() const { return tools_; }

    // The page being built during a run; after it, the number of pages.
    int pageNumber() const { return pageNumber_; }
    const Document& pages() const { return document_; }
    PreviewWindow* preview() const; // nullptr until Show()

    reportkit::PageSettings PageSettings;
    int Zoom = 100; // preview zoom, per cent
    QString Caption; // preview window title

    // Events. Called by the engine on the user-interface thread, inside Run
    // (the toolbar click from the preview).
    virtual void ActiveReport_ReportStart() {}
    virtual void ActiveReport_PageStart() {}
    virtual void ActiveReport_ReportEnd() {}
    virtual void ActiveReport_ToolbarClick(const Tool& tool) { (void)tool; }
    virtual void ReportHeader_Format() {}
    virtual void ReportHeader_BeforePrint() {}
    virtual void ReportHeader_AfterPrint() {}
    virtual void PageHeader_Format() {}
    virtual void PageHeader_BeforePrint() {}
    virtual void PageHeader_AfterPrint() {}
    virtual void Detail_Format() {}
    virtual void Detail_BeforePrint() {}
    virtual void Detail_AfterPrint() {}
    virtual void PageFooter_Format() {}
    virtual void PageFooter_BeforePrint() {}
    virtual void PageFooter_AfterPrint() {}
    virtual void ReportFooter_Format() {}
    virtual void ReportFooter_BeforePrint() {}
    virtual void ReportFooter_AfterPrint() {}

    // Called by the preview.
    void toolbarClicked(const Tool& tool);

private:
    friend class Section;
    friend class Engine;
    Section* addSection(SectionType type, const QString& name, int height);
    void runWith(const std::function<platform::db::Recordset()>& fetch);
    void newBuild(const QStringList& columns);
    // Moves the rows come from the statement into the run; false while the
    // answer's columns are not known yet.
    bool takeArrived();
    // Lays out what has come up to the end of page 1; true once page 1 is whole.
    bool layOutFirstPage();
    // Drops a run that failed before it was whole.
    void abandonBuild();
    void resumeBuild();
    void buildStep();
    void completeBuild();
    void registerControl(Control* control);

    std::vector<std::unique_ptr<Section>> sections_;
    std::vector<Control*> controls_;
    std::unique_ptr<DataControl> data_;
    QString dataName_;
    QList<Tool> tools_;
    Document document_;
    int pageNumber_ = 0;
    bool unloaded_ = false;
    bool running_ = false;
    QPointer<PreviewWindow> preview_;
    std::shared_ptr<Engine> engine_; // while a started run builds its pages
    // The statement of a started run while its rows come.
    std::shared_ptr<platform::db::BackgroundStatement> statement_;
    bool starting_ = false; // Start() waits for page 1
    QTimer* stepper_ = nullptr;
    qsizetype rowsDone_ = 0, rowsTotal_ = 0;
};

// The kit keeps every layout that is loaded; a layout is released by Unload.
namespace detail {
Report* findShared(std::type_index type);
void addShared(std::type_index type, Report* report);
void adopt(Report* report);
} // namespace detail

// The one instance of T that the program keeps, created on first use.
template <class T>
T& shared()
{
    if (Report* r = detail::findShared(typeid(T)))
        return static_cast<T&>(*r);
    auto* created = new T();
    detail::addShared(typeid(T), created);
    return *created;
}

// A fresh instance of T (one per run), released by its Unload.
template <class T>
T& create()
{
    auto* created = new T();
    detail::adopt(created);
    return *created;
}

template <class T>
bool isLoaded()
{
    return detail::findShared(typeid(T)) != nullptr;
}

// Layouts loaded now, oldest first.
QList<Report*> loadedReports();
// Unloads every loaded layout and deletes it at once (tests, program end).
void unloadAll();

} // namespace platform::reportkit
