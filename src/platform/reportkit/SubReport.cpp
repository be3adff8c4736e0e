/*
 * Runs a sub-report's child layout, either on the rows it was handed or on its own statement. It
 * then copies every item of the child's built pages onto the parent's current page, placing the
 * child's bands one under the other. Each item is shifted by the control's offset. Its name, font
 * and image indexes are registered again in the parent document's tables.
 */
#include "SubReport.h"

#include <algorithm>

namespace platform::reportkit {

SubReport::SubReport(Section& section, QString name, const QRect& box) : Control(section, std::move(name), box) {}

namespace detail {

int layOutSubReport(SubReport& sub, int y, const InlineTarget& target)
{
    Report& child = *sub.Object;
    if (sub.Rows)
        child.Run(sub.Rows());
    else
        child.Run();
    const Document& built = child.pages();
    Document& doc = target.document;
    const QString prefix = sub.name() + QLatin1Char('.');
    // Maps the child's left margin onto the control's left edge: with target.left 50, sub.Left 100
    // and a child margin of 30, every item moves right by 120.
    const int dx = target.left + sub.Left - child.PageSettings.LeftMargin;
    // A fresh page takes its first band whatever its height, or a band
    // taller than a page would break pages for ever.
    bool fresh = false;
    for (const Page& page : built.pages) {
        for (const PrintedBand& band : page.bands) {
            if (!fresh && y + band.h > target.limit()) {
                y = target.newPage();
                fresh = true;
            }
            Page& out = doc.pages.back();
            for (size_t i = band.first; i < band.first + band.count; ++i) {
                PageItem item = page.items[i];
                item.x += dx;
                // Keeps the item's offset inside its band while the band itself moves to the
                // running y.
                item.y += y - band.y;
                // Indexes point into the child document's tables; each is swapped for the parent's
                // index of the prefixed name.
                item.control = doc.nameIndex(prefix + built.names[item.control]);
                item.section = doc.nameIndex(prefix + built.names[item.section]);
                switch (item.kind) {
                case PageItem::Kind::Text: item.font = doc.fontIndex(built.fonts[item.font]); break;
                case PageItem::Kind::Image: item.image = doc.imageIndex(built.images[qsizetype(item.image)]); break;
                case PageItem::Kind::Fill: item.w = std::min(item.w, sub.Width); break;
                case PageItem::Kind::Line: break;
                }
                out.items.push_back(std::move(item));
            }
            y += band.h;
            fresh = false;
        }
    }
    return y;
}

} // namespace detail

} // namespace platform::reportkit
