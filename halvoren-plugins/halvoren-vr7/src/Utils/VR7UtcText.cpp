/*
 * Formats epoch milliseconds as day-first UTC text, whatever the machine's time zone.
 */
#include "Utils/VR7UtcText.h"

#include <QDateTime>

QString VR7UtcText::toSecond(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QString VR7UtcText::toMillisecond(double ms)
{
    // The cast drops any fraction of a millisecond.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC)
        .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz"));
}
