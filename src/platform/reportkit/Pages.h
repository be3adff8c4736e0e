#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

// The page model: what a run builds, as positioned items in twips on the
// paper. The preview, the printer and the export all read it.
namespace platform::reportkit {

struct ItemFont {
    QString family;
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool operator==(const ItemFont&) const = default;
};

struct PageItem {
    enum class Kind : quint8 { Text, Image, Line, Fill };
    enum class Align : quint8 { Left, Center, Right };

    Kind kind = Kind::Text;
    Align align = Align::Left;
    bool numeric = false; // a field whose printed text is a number (see number)
    quint16 font = 0;     // Document::fonts index (texts)
    quint32 control = 0;  // Document::names index: the control that printed it
    quint32 section = 0;  // Document::names index: its band
    quint32 image = 0;    // Document::images index (images); weight in twips (lines)
    // Texts, images, fills: the box. Lines: from (x, y) to (x + w, y + h).
    int x = 0, y = 0, w = 0, h = 0;
    QRgb color = 0; // text, line or fill colour
    double number = 0;
    QString text;

    QRect rect() const { return QRect(x, y, w, h); }
};

// A band that flowed down a page (page headers and footers and repeated
// group headers are placed, not flowed): where it printed and its items.
struct PrintedBand {
    quint32 section = 0; // Document::names index
    int y = 0, h = 0;
    size_t first = 0, count = 0; // its items: items[first .. first + count)
};

struct Page {
    int number = 0; // 1-based, over the whole report
    std::vector<PageItem> items;
    std::vector<PrintedBand> bands;
};

class Document {
public:
    int paperWidth = 12240;  // as printed (landscape already applied)
    int paperHeight = 15840;
    bool landscape = false;
    std::vector<Page> pages;
    std::vector<ItemFont> fonts;
    QList<QPixmap> images;
    QStringList names;

    int pageCount() const { return static_cast<int>(pages.size()); }
    const QString& controlName(const PageItem& item) const { return names[item.control]; }
    const QString& sectionName(const PageItem& item) const { return names[item.section]; }
    const ItemFont& font(const PageItem& item) const { return fonts[item.font]; }

    // The items of a page printed by the control of that name, top to bottom.
    std::vector<const PageItem*> find(int pageIndex, const QString& control) const;
    // Every item printed by that control over the whole report, in print order.
    std::vector<const PageItem*> findAll(const QString& control) const;
    // The texts those items show.
    QStringList texts(const QString& control) const;

    quint32 nameIndex(const QString& name);
    quint16 fontIndex(const ItemFont& font);
    quint32 imageIndex(const QPixmap& picture);
};

} // namespace platform::reportkit
