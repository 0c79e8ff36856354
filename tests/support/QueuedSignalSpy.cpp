/*
 * Waits for queued emissions and drains them at destruction.
 */
#include "QueuedSignalSpy.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

QueuedSignalSpy::~QueuedSignalSpy()
{
    // Disconnected first, so that nothing new is queued behind the calls delivered next.
    disconnect(m_connection);
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool QueuedSignalSpy::wait(int timeoutMs)
{
    // Emissions already counted do not satisfy the wait.
    const int before = count();
    return QTest::qWaitFor([this, before] { return count() > before; }, timeoutMs);
}
