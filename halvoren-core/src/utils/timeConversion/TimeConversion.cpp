/*
 * Turns milliseconds since the epoch into date and time parts for file names. Every part goes
 * through toUtc, so the machine's time zone doesn't change a name, and parts other than the year
 * are padded with zeros to a fixed width.
 */
#include "utils/timeConversion/TimeConversion.h"

#include <QDateTime>

#include <cmath>

namespace
{
// The fraction is cut towards zero: 1999.9 becomes 1999, and -0.5 becomes 0.
QDateTime toUtc(double msSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::trunc(msSinceEpoch)), Qt::UTC);
}

QString twoDigits(int value)
{
    return value <= 9 ? QStringLiteral("0%1").arg(value) : QStringLiteral("%1").arg(value);
}
}

namespace TimeConversion
{
QString getFileNameYear(double msSinceEpoch)
{
    return QString::number(toUtc(msSinceEpoch).date().year());
}

QString getFileNameMonth(double msSinceEpoch)
{
    return twoDigits(toUtc(msSinceEpoch).date().month());
}

QString getFileNameDayOfMonth(double msSinceEpoch)
{
    return twoDigits(toUtc(msSinceEpoch).date().day());
}

// Three characters for days 1 to 366: 7 gives 007, 45 gives 045 and 366 stays as it is.
QString getFileNameDayOfYear(double msSinceEpoch)
{
    const int day = toUtc(msSinceEpoch).date().dayOfYear();
    if (day <= 9)
        return QStringLiteral("00%1").arg(day);
    if (day <= 99)
        return QStringLiteral("0%1").arg(day);
    return QString::number(day);
}

QString getFileNameHour(double msSinceEpoch)
{
    return twoDigits(toUtc(msSinceEpoch).time().hour());
}

QString getFileNameMin(double msSinceEpoch)
{
    return twoDigits(toUtc(msSinceEpoch).time().minute());
}

QString getFileNameSec(double msSinceEpoch)
{
    return twoDigits(toUtc(msSinceEpoch).time().second());
}
}
