/*
 * Holds a moment as a day, kept by the CDate base, plus one integer of milliseconds into that day.
 * The inline accessors read and write that integer directly, while the hour, minute, second and
 * text methods present the same moment in other forms. A change of day therefore has to go through
 * the base part.
 */
#pragma once

#include "HalvorenCoreExport.h"
#include "signalfile/CDate.h"

namespace Halvoren::Core::SignalFile {

// A date and the milliseconds since the start of that day (0 to 86,399,999 when
// well-formed). Differences are exact up to 23 days apart; beyond, they read 2,147,483,647.
class HALVOREN_CORE_EXPORT CTime : public CDate
{
public:
    CTime() = default;
    // Stores ms as given, with no range check or carry: 90,000,000 stays as it is and does not
    // become 01:00 on the next day.
    CTime(int dayNumber, int ms) : CDate(dayNumber), m_ms(ms) {}
    CTime(int day, int month, int year, int hour, int minute, int second, int ms);

    void SetEmpty();
    int ToMs(int hour, int minute, int second, int ms);
    void ToHMSM(int* hour, int* minute, int* second, int* ms) const;
    int Hour() const;
    int Min() const;
    int Sec() const;
    int MilliSec() const;
    void Hour(int hour);
    void Min(int minute);
    void Sec(int second);
    void MilliSec(int ms);
    int MilliSecOfDay() const { return m_ms; }
    int LongTime() const { return m_ms; }
    void SetLongTime(int ms) { m_ms = ms; }

    void AddMs(int ms);
    void SubMs(int ms);
    CTime& operator+=(int ms);
    CTime operator+(int ms) const;
    CTime operator-(int ms) const;
    // The 23-day limit comes from int: 23 days plus 86,399,999 ms make 2,073,599,999, which fits,
    // while 24 days plus as much make 2,159,999,999, which does not.
    int operator-(const CTime& other) const;
    bool operator<(const CTime& other) const;
    bool operator>(const CTime& other) const;
    bool operator<=(const CTime& other) const;
    bool operator>=(const CTime& other) const;
    bool operator==(const CTime& other) const;
    bool operator!=(const CTime& other) const;

    void SetCurrent();
    int RefLong() const;
    void SetRefLong(int seconds);
    double RefDouble() const;
    void SetRefDouble(double seconds);

    void PrintDate(char* buffer) const;
    void PrintTime(char* buffer, int withMs) const;
    void Print(char* buffer, int withMs) const;
    CString DateTxt() const;
    CString TimeTxt(int withMs) const;
    CString Txt(int withMs) const;
    int ParseDate(const char* text);
    int ParseTime(const char* text);
    int Parse(const char* text);

private:
    int m_ms = 0;
};

} // namespace Halvoren::Core::SignalFile
