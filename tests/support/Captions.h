#pragma once

// The texts a window shows, read from its real widgets, each as "kind:text":
// title, label, button (push, check and option buttons), tool (a toolbar
// button: caption|tooltip), header (grid and list headers), tip (a widget's
// tooltip), menu (pop-up entries), frame (group titles), tab.
#include "platform/ui/Grid.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace testing_support {

inline QStringList shownTexts(const QWidget& window)
{
    QStringList out{QStringLiteral("title:") + window.windowTitle()};
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->toolTip().isEmpty())
            out << QStringLiteral("tip:") + w->toolTip();
        if (const auto* l = qobject_cast<const QLabel*>(w))
            out << QStringLiteral("label:") + l->text();
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
            out << QStringLiteral("button:") + b->text();
        else if (const auto* g = qobject_cast<const QGroupBox*>(w))
            out << QStringLiteral("frame:") + g->title();
        if (const auto* t = qobject_cast<const QToolBar*>(w))
            for (const QAction* a : t->actions())
                if (!a->isSeparator())
                    out << QStringLiteral("tool:") + a->text() + QLatin1Char('|') + a->toolTip();
        if (const auto* m = qobject_cast<const QMenu*>(w))
            for (const QAction* a : m->actions())
                if (!a->isSeparator())
                    out << QStringLiteral("menu:") + a->text();
        if (const auto* tabs = qobject_cast<const QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                out << QStringLiteral("tab:") + tabs->tabText(i);
        if (const auto* tree = qobject_cast<const QTreeWidget*>(w))
            for (int c = 0; c < tree->columnCount(); ++c)
                if (!tree->headerItem()->text(c).isEmpty())
                    out << QStringLiteral("header:") + tree->headerItem()->text(c);
        if (const auto* grid = qobject_cast<const platform::ui::Grid*>(w))
            for (int c = 0; c < grid->cols(); ++c)
                if (!grid->textMatrix(0, c).isEmpty())
                    out << QStringLiteral("header:") + grid->textMatrix(0, c);
    }
    return out;
}

} // namespace testing_support
