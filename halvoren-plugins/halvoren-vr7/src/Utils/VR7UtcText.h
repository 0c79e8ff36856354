#ifndef VR7UTCTEXT_H
#define VR7UTCTEXT_H

#include <QString>

// A time as every text of the plug-in writes it for the operator: UTC, the day first.
class VR7UtcText
{
public:
    // To the second, for times the device tells to the second (ms since 1970-01-01 UTC).
    static QString toSecond(qint64 ms);
    // To the millisecond, for the times of records and windows.
    static QString toMillisecond(double ms);
};

#endif // VR7UTCTEXT_H
