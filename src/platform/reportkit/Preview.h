#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolBar;

namespace platform::reportkit {

class Report;
class PageView;

// The preview of a report's built pages: page navigation, zoom in per cent,
// printing through the print dialog and the tools the layout added. Closing
// it unloads the layout.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(Report& report);
    ~PreviewWindow() override;

    // Re-reads the report's pages, tools and zoom (after a run).
    void refresh();
    // Pages were added to a run still building, or it ended: the page shown
    // stays, the counts and the progress follow.
    void pagesAdded();

    int currentPage() const { return page_; } // 1-based
    void showPage(int page);
    int zoom() const { return zoom_; }
    void setZoom(int percent);

    QToolBar* toolbar() const { return toolbar_; }
    // While the pages build: what is done, and the button that stops it.
    QLabel* progressLabel() const { return progress_; }
    QAction* cancelAction() const { return cancel_; }
    QAction* printAction() const { return print_; }
    QString pageText() const;
    // The toolbar button of a tool added by the layout, by caption.
    QAction* toolAction(const QString& caption) const;
    // Asks with the print dialog and prints; false when cancelled or failed,
    // a failure being told to the user.
    bool print();

    // Closing without unloading (the layout is going away already).
    void detach() { report_.clear(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updatePageControls(bool repaintPage = true);
    // Size and place of the first showing: centred on the screen, a whole
    // page wide at the report's zoom.
    void place();

    QPointer<Report> report_;
    QToolBar* toolbar_;
    QAction* print_;
    QAction* cancel_;
    QAction* progressAction_;
    QLabel* progress_;
    QAction* first_;
    QAction* previous_;
    QAction* next_;
    QAction* last_;
    QLabel* pageLabel_;
    QComboBox* zoomBox_;
    QList<QAction*> toolActions_;
    QScrollArea* scroll_;
    PageView* view_;
    int page_ = 1;
    int zoom_ = 100;
    bool placed_ = false;
    int fittedFor_ = 0; // the layout's zoom when the window opened
    int fittedZoom_ = 100; // that zoom as fitted to the screen
};

} // namespace platform::reportkit
