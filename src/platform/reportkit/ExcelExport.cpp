// The built pages as cells: a row per distinct top on each page, a column per
// cluster of left edges over the whole report.
#include "Output.h"

#include "platform/spreadsheet/XlsWriter.h"

#include <algorithm>
#include <map>

namespace platform::reportkit {

namespace {

// Left edges closer than this belong to one column (a sixteenth of an inch).
constexpr int kColumnTolerance = 90;

} // namespace

void ExcelExport::Export(const Document& pages) const
{
    if (FileName.isEmpty())
        throw ExportError(QStringLiteral("Falta el nombre del archivo de Excel."));

    std::vector<int> edges;
    for (const Page& page : pages.pages)
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text)
                edges.push_back(item.x);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<int> columnStart; // first edge of each column
    for (int e : edges)
        if (columnStart.empty() || e - columnStart.back() > kColumnTolerance)
            columnStart.push_back(e);
    // Every edge of a cluster maps to its column.
    std::map<int, int> columnOf;
    {
        size_t c = 0;
        for (int e : edges) {
            while (c + 1 < columnStart.size() && e >= columnStart[c + 1])
                ++c;
            columnOf[e] = static_cast<int>(c);
        }
    }

    platform::spreadsheet::XlsSheet sheet;
    int row = -1;
    for (const Page& page : pages.pages) {
        std::vector<const PageItem*> texts;
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text)
                texts.push_back(&item);
        std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
            return a->y != b->y ? a->y < b->y : a->x < b->x;
        });
        int top = 0;
        std::map<int, QString> joined; // column -> texts of items sharing the cell
        for (size_t i = 0; i < texts.size(); ++i) {
            const PageItem& item = *texts[i];
            if (i == 0 || item.y != top) {
                ++row;
                top = item.y;
                joined.clear();
            }
            const int column = columnOf[item.x];
            const bool bold = pages.font(item).bold;
            auto shared = joined.find(column);
            if (shared != joined.end()) {
                shared->second += QLatin1Char(' ') + item.text;
                sheet.setText(row, column, shared->second, bold);
                continue;
            }
            joined.emplace(column, item.text);
            if (item.numeric) {
                const qsizetype point = item.text.lastIndexOf(QLatin1Char('.'));
                const int decimals = point < 0 ? 0 : static_cast<int>(item.text.size() - point - 1);
                // Grouped only when printed so: a year or an entry number shows as printed.
                QString format = item.text.contains(QLatin1Char(',')) ? QStringLiteral("#,##0") : QStringLiteral("0");
                if (decimals > 0)
                    format += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
                sheet.setNumber(row, column, item.number, format, bold);
            } else {
                sheet.setText(row, column, item.text, bold);
            }
        }
    }
    QString error;
    if (!sheet.save(FileName, &error))
        throw ExportError(error);
}

} // namespace platform::reportkit
