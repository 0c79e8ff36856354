#ifndef HALVOREN_UTCTEXT_H
#define HALVOREN_UTCTEXT_H

#include "HalvorenCoreExport.h"

#include <QString>

// A time as every text for the operator and the log writes it: UTC, the day first. Each takes
// ms since 1970-01-01 UTC and drops what is finer than it shows, so a time is never told later
// than it is.
class HALVOREN_CORE_EXPORT UtcText
{
public:
    // To the minute, for times that name a run.
    static QString toMinute(double ms);
    // To the second, for times told to the second.
    static QString toSecond(double ms);
    // To the millisecond, for the times of samples, records and windows.
    static QString toMillisecond(double ms);
    // The time of day alone, to the second, after a date already told.
    static QString timeOfDay(double ms);
    // The time of day alone, to the millisecond.
    static QString timeOfDayToMillisecond(double ms);

private:
    UtcText() = delete;
};

#endif // HALVOREN_UTCTEXT_H
