#include "utils/qt/ToolBarFocus.h"

#include <QChildEvent>
#include <QToolBar>
#include <QToolButton>

void ToolBarFocus::reachByTab(QToolBar* bar)
{
    if (!bar || bar->findChild<ToolBarFocus*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new ToolBarFocus(bar);
    for (QObject* child : bar->children())
        reach(child);
}

ToolBarFocus::ToolBarFocus(QToolBar* bar) : QObject(bar)
{
    bar->installEventFilter(this);
}

void ToolBarFocus::reach(QObject* child)
{
    // The bar's own buttons; a panel placed in it (the banner) sets its controls' focus itself.
    if (auto* button = qobject_cast<QToolButton*>(child))
        button->setFocusPolicy(Qt::TabFocus);
}

bool ToolBarFocus::eventFilter(QObject* watched, QEvent* event)
{
    // A button made for a command added later is polished once, after Qt set its focus.
    if (event->type() == QEvent::ChildPolished)
        reach(static_cast<QChildEvent*>(event)->child());
    return QObject::eventFilter(watched, event);
}
