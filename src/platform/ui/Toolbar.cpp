#include "Toolbar.h"

#include <QAction>

namespace platform::ui {

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setMovable(false);
}

QAction* Toolbar::addButton(const QString& key, const QString& caption, const QString& toolTip)
{
    QAction* action = addAction(caption);
    action->setData(key);
    action->setToolTip(toolTip);
    connect(action, &QAction::triggered, this, [this, key] { emit buttonClick(key); });
    return action;
}

QAction* Toolbar::button(const QString& key) const
{
    for (QAction* action : actions())
        if (action->data().toString() == key)
            return action;
    return nullptr;
}

void Toolbar::click(const QString& key)
{
    if (QAction* action = button(key); action && action->isEnabled())
        action->trigger();
}

} // namespace platform::ui
