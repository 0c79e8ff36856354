/*
 * Queues a call to itself that sets the flag when delivered.
 */
#include "NestedLoopProbe.h"

NestedLoopProbe::NestedLoopProbe()
{
    QMetaObject::invokeMethod(this, [this] { m_fired = true; }, Qt::QueuedConnection);
}
