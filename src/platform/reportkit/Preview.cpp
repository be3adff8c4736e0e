#include "Preview.h"

#include "Format.h"
#include "Output.h"
#include "Report.h"

#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace platform::reportkit {

// One page drawn at the preview's zoom, on a grey desk with a shadow.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) { setAutoFillBackground(false); }

    void show(const Document* document, int pageIndex, int zoom)
    {
        document_ = document;
        page_ = pageIndex;
        const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
        scale_ = dpi / 1440.0 * zoom / 100.0;
        const int w = document ? static_cast<int>(document->paperWidth * scale_) : 0;
        const int h = document ? static_cast<int>(document->paperHeight * scale_) : 0;
        setFixedSize(w + 2 * kDesk, h + 2 * kDesk);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        if (!document_)
            return;
        const QRect paper(kDesk, kDesk, width() - 2 * kDesk, height() - 2 * kDesk);
        p.fillRect(paper.translated(4, 4), QColor(0x40, 0x40, 0x40));
        p.fillRect(paper, Qt::white);
        p.translate(paper.topLeft());
        paintPage(p, *document_, page_, scale_);
    }

public:
    // The grey around the paper, on each side.
    static constexpr int kDesk = 16;

private:
    const Document* document_ = nullptr;
    int page_ = 0;
    double scale_ = 1;
};

namespace {
const int kZooms[] = {25, 50, 75, 100, 125, 135, 150, 200, 300};
}

PreviewWindow::PreviewWindow(Report& report) : QWidget(nullptr), report_(&report)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(report.Caption.isEmpty() ? QStringLiteral("Vista previa") : report.Caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolbar_ = new QToolBar(this);
    layout->addWidget(toolbar_);

    print_ = toolbar_->addAction(QStringLiteral("Imprimir"));
    print_->setToolTip(QStringLiteral("Imprimir el reporte"));
    connect(print_, &QAction::triggered, this, [this] { print(); });
    toolbar_->addSeparator();
    first_ = toolbar_->addAction(QStringLiteral("|<"));
    first_->setToolTip(QStringLiteral("Primera página"));
    previous_ = toolbar_->addAction(QStringLiteral("<"));
    previous_->setToolTip(QStringLiteral("Página anterior"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setContentsMargins(8, 0, 8, 0);
    toolbar_->addWidget(pageLabel_);
    next_ = toolbar_->addAction(QStringLiteral(">"));
    next_->setToolTip(QStringLiteral("Página siguiente"));
    last_ = toolbar_->addAction(QStringLiteral(">|"));
    last_->setToolTip(QStringLiteral("Última página"));
    connect(first_, &QAction::triggered, this, [this] { showPage(1); });
    connect(previous_, &QAction::triggered, this, [this] { showPage(page_ - 1); });
    connect(next_, &QAction::triggered, this, [this] { showPage(page_ + 1); });
    connect(last_, &QAction::triggered, this, [this] {
        if (report_)
            showPage(report_->pages().pageCount());
    });
    toolbar_->addSeparator();
    zoomBox_ = new QComboBox(this);
    zoomBox_->setEditable(true);
    zoomBox_->setToolTip(QStringLiteral("Zoom"));
    for (int z : kZooms)
        zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
    connect(zoomBox_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        QString t = zoomBox_->currentText();
        t.remove(QLatin1Char('%'));
        bool ok = false;
        const int z = t.trimmed().toInt(&ok);
        setZoom(ok ? z : zoom_);
    });
    connect(zoomBox_, &QComboBox::activated, this, [this](int index) { setZoom(zoomBox_->itemData(index).toInt()); });
    toolbar_->addWidget(zoomBox_);
    toolbar_->addSeparator();
    progress_ = new QLabel(this);
    progress_->setContentsMargins(8, 0, 8, 0);
    progressAction_ = toolbar_->addWidget(progress_);
    cancel_ = toolbar_->addAction(QStringLiteral("Cancelar"));
    cancel_->setToolTip(QStringLiteral("Detener el reporte"));
    connect(cancel_, &QAction::triggered, this, [this] {
        if (report_)
            report_->Cancel();
    });
    toolbar_->addSeparator();

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(scroll_);
    scroll_->setWidget(view_);
    layout->addWidget(scroll_, 1);

    zoom_ = report.Zoom;
}

void PreviewWindow::place()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    // Room for the window manager's frame and title, which are not known
    // before the window shows.
    const QSize frame(12, 40);
    const double dpi = view_->logicalDpiX() > 0 ? view_->logicalDpiX() : 96;
    const Document& document = report_->pages();
    const int chrome = 2 * PageView::kDesk + 2 * scroll_->frameWidth()
        + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_->verticalScrollBar());
    // A page shows a whole page wide at the layout's zoom, smaller on a screen
    // too narrow for that: a column at the right edge (a statement's totals,
    // the ledger's balance) must not open out of sight.
    const double fullWidth = document.paperWidth * dpi / 1440.0 * zoom_ / 100.0;
    const int room = area.width() - frame.width() - chrome;
    if (fullWidth > room && room > 0)
        zoom_ = std::clamp(static_cast<int>(zoom_ * room / fullWidth), 10, zoom_);
    fittedFor_ = report_->Zoom;
    fittedZoom_ = zoom_;
    const double scale = dpi / 1440.0 * zoom_ / 100.0;
    const int pageWidth = static_cast<int>(document.paperWidth * scale) + chrome;
    const int pageHeight = static_cast<int>(document.paperHeight * scale) + chrome + toolbar_->sizeHint().height();
    // The whole width of a page at the report's zoom, as far as the screen goes.
    const QSize size(std::min(pageWidth, area.width() - frame.width()),
                     std::min(pageHeight, area.height() - frame.height()));
    resize(size);
    const QSize outer = size + frame;
    move(area.left() + std::max(0, (area.width() - outer.width()) / 2),
         area.top() + std::max(0, (area.height() - outer.height()) / 2));
}

PreviewWindow::~PreviewWindow()
{
    // The zoom box's line edit tells its focus going while the toolbar goes,
    // when this window is no longer one.
    disconnect(zoomBox_, nullptr, this, nullptr);
    disconnect(zoomBox_->lineEdit(), nullptr, this, nullptr);
}

void PreviewWindow::refresh()
{
    if (!report_)
        return;
    for (const Tool& tool : report_->tools()) {
        if (toolAction(tool.Caption))
            continue;
        QAction* action = toolbar_->addAction(tool.Caption);
        action->setData(tool.Id);
        toolActions_.append(action);
        connect(action, &QAction::triggered, this, [this, tool] {
            if (report_)
                report_->toolbarClicked(tool);
        });
    }
    if (!report_->Caption.isEmpty())
        setWindowTitle(report_->Caption);
    zoom_ = std::clamp(report_->Zoom, 10, 800);
    page_ = 1;
    if (!placed_) {
        // Centred on the screen, where no form it was opened from is covered
        // by chance of the window manager's placement.
        placed_ = true;
        place();
    } else if (report_->Zoom == fittedFor_) {
        zoom_ = fittedZoom_; // as fitted to the screen when it opened
    }
    updatePageControls();
}

void PreviewWindow::pagesAdded()
{
    if (!report_)
        return;
    // A page before the last one is whole already: drawing it again after
    // every slice would take the time the rest of the report needs (and the
    // zoom being typed is left alone). The last page is still filling, and
    // at the end every page gets its count.
    const bool building = report_->isBuilding();
    updatePageControls(!building || page_ >= report_->pages().pageCount());
}

QString PreviewWindow::pageText() const
{
    return pageLabel_->text();
}

QAction* PreviewWindow::toolAction(const QString& caption) const
{
    for (QAction* a : toolActions_)
        if (a->text() == caption)
            return a;
    return nullptr;
}

void PreviewWindow::showPage(int page)
{
    if (!report_)
        return;
    page_ = std::clamp(page, 1, std::max(1, report_->pages().pageCount()));
    updatePageControls();
}

void PreviewWindow::setZoom(int percent)
{
    zoom_ = std::clamp(percent, 10, 800);
    updatePageControls();
}

void PreviewWindow::updatePageControls(bool repaintPage)
{
    const int count = report_ ? report_->pages().pageCount() : 0;
    const bool building = report_ && report_->isBuilding();
    // The count is known once the last page is.
    pageLabel_->setText(QStringLiteral("Página %1 de %2")
                            .arg(count ? page_ : 0)
                            .arg(building ? QStringLiteral("?") : QString::number(count)));
    if (report_)
        progress_->setText(QStringLiteral("Preparando: %1 de %2 filas")
                               .arg(formatValue(QVariant::fromValue(qint64(report_->rowsLaidOut())), QStringLiteral("##,##0")),
                                    formatValue(QVariant::fromValue(qint64(report_->rowsToLayOut())), QStringLiteral("##,##0"))));
    progressAction_->setVisible(building);
    cancel_->setVisible(building);
    // Printed and exported whole only.
    print_->setEnabled(!building);
    for (QAction* a : toolActions_)
        a->setEnabled(!building);
    first_->setEnabled(page_ > 1);
    previous_->setEnabled(page_ > 1);
    next_->setEnabled(page_ < count);
    last_->setEnabled(page_ < count);
    if (!repaintPage)
        return;
    zoomBox_->setEditText(QStringLiteral("%1%").arg(zoom_));
    view_->show(report_ && count ? &report_->pages() : nullptr, page_ - 1, zoom_);
}

bool PreviewWindow::print()
{
    if (!report_)
        return false;
    switch (printWithDialog(report_->pages())) {
    case PrintOutcome::Printed: return true;
    case PrintOutcome::Cancelled: return false;
    case PrintOutcome::Failed: break;
    }
    // Not a cancel: the printer or the file refused the pages.
    ui::dialogs().message(QStringLiteral("No se pudo imprimir el reporte."), ui::Icon::Information, ui::Buttons::Ok,
                          QStringLiteral("Error"));
    return false;
}

void PreviewWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (report_)
        report_->Unload();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: showPage(page_ + 1); return;
    case Qt::Key_PageUp: showPage(page_ - 1); return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            showPage(1);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            showPage(report_ ? report_->pages().pageCount() : 1);
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

} // namespace platform::reportkit
