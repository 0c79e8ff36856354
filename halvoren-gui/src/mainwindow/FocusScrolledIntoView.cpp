#include "FocusScrolledIntoView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QScrollArea>

FocusScrolledIntoView::FocusScrolledIntoView(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool FocusScrolledIntoView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A window or a menu giving the focus back leaves the view where the operator put it.
        if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason) {
            auto* control = static_cast<QWidget*>(watched);
            // The innermost area first: an outer one then scrolls to where the inner one is.
            for (QWidget* parent = control->parentWidget(); parent && !parent->isWindow();
                 parent = parent->parentWidget()) {
                auto* area = qobject_cast<QScrollArea*>(parent);
                if (area && area->widget() && area->widget()->isAncestorOf(control))
                    area->ensureWidgetVisible(control);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
