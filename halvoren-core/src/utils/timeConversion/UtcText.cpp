/*
 * Formats milliseconds since the epoch as UTC text, with the public functions differing only in
 * their pattern.
 */
#include "utils/timeConversion/UtcText.h"

#include <QDateTime>

#include <cmath>

namespace
{
// Rounds down, also before 1970: -0.5 becomes -1, which is 23:59:59.999 on 31/12/1969. Units that
// the pattern omits are dropped, not rounded.
QString utc(double ms, const QString& format)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(ms)), Qt::UTC).toString(format);
}
} // namespace

QString UtcText::toMinute(double ms)
{
    return utc(ms, QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString UtcText::toSecond(double ms)
{
    return utc(ms, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString UtcText::toMillisecond(double ms)
{
    return utc(ms, QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz"));
}

QString UtcText::timeOfDay(double ms)
{
    return utc(ms, QStringLiteral("HH:mm:ss"));
}

QString UtcText::timeOfDayToMillisecond(double ms)
{
    return utc(ms, QStringLiteral("HH:mm:ss.zzz"));
}
