/*
 * Works on what Tab may reach at two moments: while the window moves its focus, the unseen
 * controls lose their Tab policy, and when a dock goes out of sight, a focus left in it is moved
 * on. Both paths judge sight by the same test on geometry, made afresh each time, so no list of
 * hidden controls has to be kept up to date.
 */
#include "SeenFocusChain.h"

#include <QDockWidget>
#include <QList>
#include <QPair>
#include <QWidget>

namespace {

// The controls of the window's Tab chain that Tab may stop on.
QList<QWidget*> tabControlsOf(QWidget* window)
{
    // The chain is a ring: the walk starts at the window itself and ends on coming back to it.
    QList<QWidget*> controls;
    QWidget* walked = window;
    do {
        if (walked->focusPolicy() & Qt::TabFocus)
            controls.append(walked);
        walked = walked->nextInFocusChain();
    } while (walked && walked != window);
    return controls;
}

} // namespace

SeenFocusChain::SeenFocusChain(QWidget* window) : QObject(window), m_window(window)
{
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
        watch(dock);
}

void SeenFocusChain::watch(QDockWidget* dock)
{
    // Told once the dock went behind another, already moved out of sight.
    connect(dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (!visible)
            leaveUnseenFocus();
    });
}

bool SeenFocusChain::isSeen(const QWidget* control, const QWidget* window)
{
    if (!control || control->window() != window)
        return false;
    // One parent out of place hides all it holds: a button well placed in its dock fails once the
    // dock itself lies outside its parent. Any overlap is enough, so a half-clipped control still
    // counts as seen.
    for (const QWidget* shown = control; shown != window; shown = shown->parentWidget()) {
        const QWidget* holder = shown->parentWidget();
        if (!holder || !holder->rect().intersects(shown->geometry()))
            return false;
    }
    return true;
}

bool SeenFocusChain::moveFocus(const std::function<bool()>& windowMove) const
{
    if (!m_window)
        return windowMove();
    // Out of the Tab chain for this one move: the window's own walk (focus proxies, compound
    // controls, wrapping) stays Qt's.
    QList<QPair<QWidget*, Qt::FocusPolicy>> setAside;
    for (QWidget* control : tabControlsOf(m_window)) {
        if (isSeen(control, m_window))
            continue;
        setAside.append({control, control->focusPolicy()});
        // Only the Tab bit goes: a control with Qt::StrongFocus still takes the focus by a click.
        control->setFocusPolicy(Qt::FocusPolicy(control->focusPolicy() & ~Qt::TabFocus));
    }
    const bool moved = windowMove();
    for (const auto& control : setAside)
        control.first->setFocusPolicy(control.second);
    return moved;
}

void SeenFocusChain::leaveUnseenFocus() const
{
    if (!m_window)
        return;
    QWidget* focus = m_window->focusWidget();
    if (!focus || isSeen(focus, m_window))
        return;
    // Starts after the lost focus and stops once round the ring, so the nearest following control
    // wins.
    for (QWidget* next = focus->nextInFocusChain(); next && next != focus; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && !next->focusProxy() && next->isVisibleTo(m_window)
            && next->isEnabled() && isSeen(next, m_window)) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // No control qualifies: the window takes the focus itself, so that keys no longer reach the
    // unseen control.
    m_window->setFocus(Qt::OtherFocusReason);
}
