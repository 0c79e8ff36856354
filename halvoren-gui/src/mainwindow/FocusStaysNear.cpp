#include "FocusStaysNear.h"

#include "SeenFocusChain.h"

#include <QApplication>
#include <QDockWidget>
#include <QFocusEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace {

bool takesTab(const QWidget* control)
{
    return control->isEnabled() && control->isVisible() && (control->focusPolicy() & Qt::TabFocus)
           && !control->focusProxy();
}

// A control the focus may be handed to in place of `left`.
bool fitFor(const QWidget* control, const QWidget* left)
{
    return control != left && control->window() == left->window() && FocusStaysNear::startsNothing(control)
           && SeenFocusChain::isSeen(control, left->window());
}

// The first control taking Tab inside `panel`, walking the chain from `left` both ways in
// turn, the next one first; null when the panel holds none besides `left`.
QWidget* nearestInside(QWidget* left, QWidget* panel)
{
    QWidget* next = left->nextInFocusChain();
    QWidget* previous = left->previousInFocusChain();
    while (next != left || previous != left) {
        if (next != left) {
            if (panel->isAncestorOf(next) && takesTab(next) && fitFor(next, left))
                return next;
            next = next->nextInFocusChain();
        }
        if (previous != left) {
            if (panel->isAncestorOf(previous) && takesTab(previous) && fitFor(previous, left))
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
    connect(qApp, &QApplication::focusChanged, this, &FocusStaysNear::onFocusChanged);
}

bool FocusStaysNear::startsNothing(const QWidget* control)
{
    return !qobject_cast<const QPushButton*>(control) && !qobject_cast<const QToolButton*>(control);
}

void FocusStaysNear::onFocusChanged(QWidget* before, QWidget* now)
{
    Q_UNUSED(now)
    if (!before)
        return;
    m_cameFrom.removeAll(before);
    m_cameFrom.removeAll(nullptr);
    m_cameFrom.append(before);
    while (m_cameFrom.size() > RememberedMoves)
        m_cameFrom.removeFirst();
}

QWidget* FocusStaysNear::harmlessAfter(QWidget* left) const
{
    // Where the operator came from, before the command buttons he walked through.
    for (auto came = m_cameFrom.crbegin(); came != m_cameFrom.crend(); ++came) {
        QWidget* control = *came;
        if (control && control->isEnabled() && control->isVisible() && fitFor(control, left))
            return control;
    }
    // Within its dock at most: a control of another one is not near.
    for (QWidget* panel = left->parentWidget(); panel; panel = panel->parentWidget()) {
        if (QWidget* near = nearestInside(left, panel))
            return near;
        if (panel->isWindow() || qobject_cast<QDockWidget*>(panel))
            break;
    }
    for (QWidget* next = left->nextInFocusChain(); next && next != left; next = next->nextInFocusChain()) {
        if (takesTab(next) && fitFor(next, left))
            return next;
    }
    return nullptr;
}

bool FocusStaysNear::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched->isWidgetType()
        && leftUnreachable(static_cast<QWidget*>(watched))) {
        // Qt moves the focus on before the control hears it is disabled or hidden. The
        // control's owner may enable its neighbour just after (▶ and ■ trade their states):
        // the place is looked for once the owner's change is through.
        QPointer<QWidget> left = static_cast<QWidget*>(watched);
        QPointer<QWidget> movedTo = QApplication::focusWidget();
        QTimer::singleShot(0, this, [this, left, movedTo] {
            if (!left || !leftUnreachable(left) || QApplication::focusWidget() != movedTo)
                return;
            if (QWidget* harmless = harmlessAfter(left)) {
                if (harmless != movedTo)
                    harmless->setFocus(Qt::OtherFocusReason);
            } else if (movedTo && !startsNothing(movedTo)) {
                // Better no focus than one where Space runs a command.
                movedTo->clearFocus();
            }
        });
    }
    return QObject::eventFilter(watched, event);
}

bool FocusStaysNear::leftUnreachable(const QWidget* control)
{
    if (!control->isEnabled())
        return true;
    // Hidden itself or with its panel, its window still shown: a window closed or left hands
    // its focus to the next window, which is Qt's to choose.
    const QWidget* window = control->window();
    return !control->isVisible() && window->isVisible() && window == QApplication::activeWindow();
}
