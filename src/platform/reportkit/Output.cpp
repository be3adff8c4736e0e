/*
 * Draws built report pages with QPainter, both onto images and onto printers. Page items are
 * placed in twips, 1440 to the inch, so paintPage scales the painter by device resolution over
 * 1440. It then draws fills, lines, images and texts in list order, so later items cover earlier
 * ones. renderPage paints one page onto a white image at a given dpi. printDocument sizes the
 * printer page to the document's paper, clamps the requested range and paints each page in turn.
 * printWithDialog gets a printer through a settable dialog hook, or through the Qt print dialog
 * when no hook is set.
 */
#include "Output.h"

#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

namespace platform::reportkit {

// A size of zero or less falls back to 10 points.
QFont qtFont(const ItemFont& font)
{
    QFont f(font.family);
    f.setPointSizeF(font.size > 0 ? font.size : 10);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

void paintPage(QPainter& painter, const Document& document, int pageIndex, double scale)
{
    if (pageIndex < 0 || pageIndex >= document.pageCount())
        return;
    painter.save();
    painter.scale(scale, scale); // from here on, one unit is one twip
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    std::vector<QFont> fonts;
    fonts.reserve(document.fonts.size());
    for (const ItemFont& f : document.fonts) {
        QFont q = qtFont(f);
        // Replaces qtFont's point size: once the painter is scaled to twips, one pixel is one
        // twip, so 10 points become 200 pixels. A zero size gets 1 pixel here, not the 10-point
        // fallback.
        q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * 20)))); // points -> twips
        fonts.push_back(q);
    }
    // The font is set only when it differs from the previous text item's font; starting at -1
    // makes the first text item set one.
    int currentFont = -1;
    for (const PageItem& item : document.pages[static_cast<size_t>(pageIndex)].items) {
        switch (item.kind) {
        case PageItem::Kind::Fill:
            painter.fillRect(item.rect(), QColor::fromRgb(item.color));
            break;
        case PageItem::Kind::Line: {
            QPen pen(QColor::fromRgb(item.color));
            // For lines, the image field carries the pen width in twips, at least 1. A flat cap
            // ends the line exactly at its two points.
            pen.setWidthF(std::max<quint32>(item.image, 1));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QPoint(item.x, item.y), QPoint(item.x + item.w, item.y + item.h));
            break;
        }
        case PageItem::Kind::Image: {
            const QPixmap& picture = document.images[item.image];
            if (picture.isNull())
                break;
            // The picture is scaled to fit inside the item's box, keeping its aspect ratio, and is
            // anchored at the top-left corner; the rest of the box is left as it is.
            QSize fitted = picture.size().scaled(item.w, item.h, Qt::KeepAspectRatio);
            painter.drawPixmap(QRect(QPoint(item.x, item.y), fitted), picture);
            break;
        }
        case PageItem::Kind::Text: {
            if (currentFont != item.font) {
                painter.setFont(fonts[item.font]);
                currentFont = item.font;
            }
            painter.setPen(QColor::fromRgb(item.color));
            int flags = Qt::AlignTop | Qt::TextSingleLine;
            flags |= item.align == PageItem::Align::Right    ? Qt::AlignRight
                     : item.align == PageItem::Align::Center ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
            painter.drawText(item.rect(), flags, item.text);
            break;
        }
        }
    }
    painter.restore();
}

QImage renderPage(const Document& document, int pageIndex, double dpi)
{
    // At 1440 twips per inch, a page 12240 twips wide at 96 dpi gives 816 pixels.
    const double scale = dpi / 1440.0;
    QImage image(std::max(1, static_cast<int>(std::lround(document.paperWidth * scale))),
                 std::max(1, static_cast<int>(std::lround(document.paperHeight * scale))), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, document, pageIndex, scale);
    return image;
}

bool printDocument(const Document& document, QPrinter& printer, int fromPage, int toPage)
{
    if (document.pageCount() == 0)
        return true;
    // Pages count from 1. A from or to of 0 or less means the first or the last page, and larger
    // values are clamped to the page count: 0 to 0 prints everything, and 5 to 9 of a three-page
    // document prints page 3.
    const int first = fromPage > 0 ? std::min(fromPage, document.pageCount()) : 1;
    const int last = toPage > 0 ? std::min(toPage, document.pageCount()) : document.pageCount();
    // The size is given shorter side first, and landscape comes only from the orientation set
    // next.
    const QSizeF inches(std::min(document.paperWidth, document.paperHeight) / 1440.0,
                        std::max(document.paperWidth, document.paperHeight) / 1440.0);
    printer.setPageSize(QPageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch));
    printer.setPageOrientation(document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Full page with zero margins puts twip 0,0 at the paper's corner rather than at the edge of
    // the printable area.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double scale = printer.resolution() / 1440.0;
    for (int p = first; p <= last; ++p) {
        // A new page goes before every page but the first; if one fails, printing stops and the
        // result is false.
        if (p > first && !printer.newPage())
            return false;
        paintPage(painter, document, p - 1, scale);
    }
    return painter.end();
}

namespace {

// An empty hook means the Qt print dialog is used.
PrintDialog& printDialogHook()
{
    static PrintDialog hook;
    return hook;
}

} // namespace

void setPrintDialog(PrintDialog dialog)
{
    printDialogHook() = std::move(dialog);
}

PrintOutcome printWithDialog(const Document& document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    bool accepted = false;
    // A set hook replaces the Qt dialog. It gets the printer and the page count, and its result
    // says whether to print.
    if (printDialogHook()) {
        accepted = printDialogHook()(printer, document.pageCount());
    } else {
        QPrintDialog dialog(&printer);
        // The range allows at least page 1, even for an empty document.
        dialog.setMinMax(1, std::max(1, document.pageCount()));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        return PrintOutcome::Cancelled;
    int from = 0, to = 0;
    // Only an explicit page range is passed on. Any other choice leaves 0 to 0, which
    // printDocument reads as all pages.
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    return printDocument(document, printer, from, to) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

} // namespace platform::reportkit
