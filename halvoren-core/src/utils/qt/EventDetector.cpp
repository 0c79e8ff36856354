/*
 * Tells a receiver whether an event of one type reached a given target on its way. preNotify() and
 * postNotify() must bracket each delivery: the first receiver opens a round, and its postNotify()
 * closes it and emits the result.
 */
#include "utils/qt/EventDetector.h"

EventDetector* EventDetector::create(QObject* target, QEvent::Type eventType, QObject* receiver, const char* member)
{
    auto* detector = new EventDetector;
    detector->m_target = target;
    detector->m_eventType = eventType;
    connect(detector, SIGNAL(notify(bool)), receiver, member);
    return detector;
}

EventDetector::EventDetector(QObject* parent)
    : QObject(parent)
{
}

void EventDetector::preNotify(QObject* receiver, QEvent* event)
{
    if (event->type() != m_eventType)
        return;
    if (!m_started) {
        m_eventReachedTarget = false;
        m_topObject = receiver;
        m_started = true;
    }
    if (receiver == m_target)
        m_eventReachedTarget = true;
}

void EventDetector::postNotify(QObject* receiver, QEvent* event)
{
    // Deliveries nested in the first one end earlier and must not close the round.
    if (event->type() != m_eventType || !m_started || receiver != m_topObject)
        return;
    // Cleared before the signal, so a slot that sends another such event opens a new round.
    m_started = false;
    Q_EMIT notify(m_eventReachedTarget);
}
