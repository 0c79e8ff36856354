#ifndef HALVOREN_TIMECONVERSION_H
#define HALVOREN_TIMECONVERSION_H

#include <QString>

// Parts of a time for file and folder names. Each takes ms since 1970-01-01 UTC, drops the
// fraction of a millisecond and answers the part of the UTC date and time.
namespace TimeConversion
{
QString getFileNameYear(double msSinceEpoch);
// Two digits.
QString getFileNameMonth(double msSinceEpoch);
QString getFileNameDayOfMonth(double msSinceEpoch);
// Three digits.
QString getFileNameDayOfYear(double msSinceEpoch);
QString getFileNameHour(double msSinceEpoch);
QString getFileNameMin(double msSinceEpoch);
QString getFileNameSec(double msSinceEpoch);
}

#endif // HALVOREN_TIMECONVERSION_H
