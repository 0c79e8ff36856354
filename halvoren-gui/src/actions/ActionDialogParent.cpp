/*
 * Picks the widget a command's dialog opens over from the action's own links; the action must not
 * be null.
 */
#include "ActionDialogParent.h"

#include <QAction>
#include <QWidget>

QWidget* ActionDialogParent::of(const QAction* action)
{
    if (auto* parentWidget = qobject_cast<QWidget*>(action->parent()))
        return parentWidget;
    const QList<QWidget*> widgets = action->associatedWidgets();
    return widgets.isEmpty() ? nullptr : widgets.first()->window();
}
