/*
 * Cuts start and length to whole seconds separately: 10900 ms plus 2500 ms ends at 12000.
 */
#include "Utils/VR7TimeWindow.h"

qint64 VR7TimeWindow::endMs(const QDateTime& start, double durationMs)
{
    return start.toMSecsSinceEpoch() / 1000 * 1000 + static_cast<qint64>(durationMs / 1000.0) * 1000;
}

bool VR7TimeWindow::isEmpty(double durationMs)
{
    // Negated so that a NaN length counts as empty too.
    return !(durationMs >= 1000.0);
}
