#include "utils/qt/FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

QPointer<QWidget> FocusReturn::opener(QWidget* parent)
{
    // The window's own record: the application's focus may be in a question shown before.
    if (parent && parent->window()->focusWidget())
        return parent->window()->focusWidget();
    return QApplication::focusWidget();
}

void FocusReturn::giveBack(QWidget* opener)
{
    if (!opener || !opener->isVisible())
        return;
    // One watch a control, whatever questions it opened.
    FocusReturn* watch = opener->findChild<FocusReturn*>(QString(), Qt::FindDirectChildrenOnly);
    if (!watch)
        watch = new FocusReturn(opener);
    if (opener->isEnabled())
        opener->setFocus(Qt::OtherFocusReason);
    else if (!watch->m_disabled)
        watch->disabled();
}

FocusReturn::FocusReturn(QWidget* opener)
    : QObject(opener)
    , m_opener(opener)
{
    opener->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusReturn::onFocusChanged);
}

void FocusReturn::disabled()
{
    m_disabled = true;
    m_movedTo = m_opener->window()->focusWidget();
    followProgramMove();
}

void FocusReturn::followProgramMove()
{
    // The window moves the focus on once more, in the next turn of the event loop, off the
    // control Qt chose (a button, where Space would run a command) to one where a key starts
    // nothing: where it lands then is no move of the operator's either. That move is queued
    // as the focus leaves the opener, before this one.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_opener->isEnabled())
                m_movedTo = m_opener->window()->focusWidget();
        },
        Qt::QueuedConnection);
}

void FocusReturn::onFocusChanged(QWidget* before, QWidget* now)
{
    if (before != m_opener)
        return;
    if (m_opener->isEnabled()) {
        // Moved by the operator: the watch ends.
        deleteLater();
        return;
    }
    m_movedTo = now;
    followProgramMove();
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_opener || event->type() != QEvent::EnabledChange)
        return false;
    if (!m_opener->isEnabled()) {
        if (!m_disabled)
            disabled();
        return false;
    }
    if (!m_disabled)
        return false;
    QWidget* focus = m_opener->window()->focusWidget();
    if (m_opener->isVisible() && (!focus || focus == m_movedTo))
        m_opener->setFocus(Qt::OtherFocusReason);
    m_opener->removeEventFilter(this);
    deleteLater();
    return false;
}
