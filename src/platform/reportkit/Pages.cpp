/*
 * Looks up and interns parts of the page model. Items are found by the name of the control that
 * printed them, and names, fonts and pictures are stored once each in the document's tables, so
 * items carry only indices.
 */
#include "Pages.h"

namespace platform::reportkit {

// Returns pointers into the page's item vector, in its order; they hold only while that vector is
// unchanged. A page out of range, or a name never interned, gives an empty list.
std::vector<const PageItem*> Document::find(int pageIndex, const QString& control) const
{
    std::vector<const PageItem*> found;
    if (pageIndex < 0 || pageIndex >= pageCount())
        return found;
    const qsizetype id = names.indexOf(control);
    if (id < 0)
        return found;
    for (const PageItem& item : pages[static_cast<size_t>(pageIndex)].items)
        if (item.control == static_cast<quint32>(id))
            found.push_back(&item);
    return found;
}

std::vector<const PageItem*> Document::findAll(const QString& control) const
{
    std::vector<const PageItem*> found;
    for (int p = 0; p < pageCount(); ++p) {
        const auto onPage = find(p, control);
        found.insert(found.end(), onPage.begin(), onPage.end());
    }
    return found;
}

QStringList Document::texts(const QString& control) const
{
    QStringList out;
    for (const PageItem* item : findAll(control))
        out.append(item->text);
    return out;
}

quint32 Document::nameIndex(const QString& name)
{
    qsizetype i = names.indexOf(name);
    if (i < 0) {
        names.append(name);
        i = names.size() - 1;
    }
    return static_cast<quint32>(i);
}

quint16 Document::fontIndex(const ItemFont& font)
{
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == font)
            return static_cast<quint16>(i);
    fonts.push_back(font);
    return static_cast<quint16>(fonts.size() - 1);
}

// Matched by QPixmap::cacheKey, so the same pixmap or an unchanged copy of it is stored once,
// while equal pictures loaded separately each get their own entry.
quint32 Document::imageIndex(const QPixmap& picture)
{
    for (qsizetype i = 0; i < images.size(); ++i)
        if (images[i].cacheKey() == picture.cacheKey())
            return static_cast<quint32>(i);
    images.append(picture);
    return static_cast<quint32>(images.size() - 1);
}

} // namespace platform::reportkit
