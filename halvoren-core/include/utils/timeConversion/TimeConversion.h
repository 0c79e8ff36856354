#ifndef HALVOREN_TIMECONVERSION_H
#define HALVOREN_TIMECONVERSION_H

#include "HalvorenCoreExport.h"
#include <QString>

// Parts of a time for file and folder names. Each takes ms since 1970-01-01 UTC, drops the
// fraction of a millisecond and answers the part of the UTC date and time.
namespace TimeConversion
{
HALVOREN_CORE_EXPORT QString getFileNameYear(double msSinceEpoch);
// Two digits.
HALVOREN_CORE_EXPORT QString getFileNameMonth(double msSinceEpoch);
HALVOREN_CORE_EXPORT QString getFileNameDayOfMonth(double msSinceEpoch);
// Three digits.
HALVOREN_CORE_EXPORT QString getFileNameDayOfYear(double msSinceEpoch);
HALVOREN_CORE_EXPORT QString getFileNameHour(double msSinceEpoch);
HALVOREN_CORE_EXPORT QString getFileNameMin(double msSinceEpoch);
HALVOREN_CORE_EXPORT QString getFileNameSec(double msSinceEpoch);
}

#endif // HALVOREN_TIMECONVERSION_H
