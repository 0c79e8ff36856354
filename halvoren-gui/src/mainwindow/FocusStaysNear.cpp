#include "FocusStaysNear.h"

#include <QApplication>
#include <QDockWidget>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

bool takesTab(const QWidget* control)
{
    return control->isEnabled() && control->isVisible() && (control->focusPolicy() & Qt::TabFocus)
           && !control->focusProxy();
}

// The first control taking Tab inside `panel`, walking the chain from `left` both ways in
// turn, the next one first; null when the panel holds none besides `left`.
QWidget* nearestInside(QWidget* left, QWidget* panel)
{
    QWidget* next = left->nextInFocusChain();
    QWidget* previous = left->previousInFocusChain();
    while (next != left || previous != left) {
        if (next != left) {
            if (panel->isAncestorOf(next) && takesTab(next))
                return next;
            next = next->nextInFocusChain();
        }
        if (previous != left) {
            if (panel->isAncestorOf(previous) && takesTab(previous))
                return previous;
            previous = previous->previousInFocusChain();
        }
    }
    return nullptr;
}

} // namespace

FocusStaysNear::FocusStaysNear(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

QWidget* FocusStaysNear::nearestTo(QWidget* left)
{
    // Within its dock at most: a control of another one is not near.
    for (QWidget* panel = left->parentWidget(); panel; panel = panel->parentWidget()) {
        if (QWidget* near = nearestInside(left, panel))
            return near;
        if (panel->isWindow() || qobject_cast<QDockWidget*>(panel))
            break;
    }
    return nullptr;
}

bool FocusStaysNear::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched->isWidgetType() && !static_cast<QWidget*>(watched)->isEnabled()) {
        // Qt moves the focus on before the control hears it is disabled. The control's owner
        // may enable its neighbour just after (▶ and ■ trade their states): the nearest one is
        // looked for once the owner's change is through.
        QPointer<QWidget> left = static_cast<QWidget*>(watched);
        QPointer<QWidget> movedTo = QApplication::focusWidget();
        QTimer::singleShot(0, this, [left, movedTo] {
            if (!left || left->isEnabled() || QApplication::focusWidget() != movedTo)
                return;
            QWidget* near = nearestTo(left);
            if (!near || near == movedTo)
                return;
            // Where Qt put it is as near: inside the panel the nearest one was found in.
            QWidget* panel = near->parentWidget();
            while (panel && !panel->isAncestorOf(left))
                panel = panel->parentWidget();
            if (movedTo && panel && panel->isAncestorOf(movedTo) && takesTab(movedTo))
                return;
            near->setFocus(Qt::OtherFocusReason);
        });
    }
    return QObject::eventFilter(watched, event);
}
