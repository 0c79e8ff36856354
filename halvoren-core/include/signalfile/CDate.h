#pragma once

#include "HalvorenCoreExport.h"
#include "signalfile/CString.h"

namespace Halvoren::Core::SignalFile {

// A date as a day number of the signal-file calendar (years counted from March, leap years
// every fourth year except centuries not divisible by 1000). Day number 0 is the empty
// date; 1970-01-01 is day 719465. These day numbers are what signal files store.
class HALVOREN_CORE_EXPORT CDate
{
public:
    CDate() = default;
    explicit CDate(int dayNumber) : m_days(dayNumber) {}
    CDate(int day, int month, int year);

    static int DeltaDaysYear(int year);
    static int DeltaDaysMonth(int monthFromMarch);
    static int MonthDays(int month, int year);
    static int YearDays(int year);
    static bool IsValidChar(int c);
    static const char* ParseSep(const char* text);
    static const char* DisplaySep() { return "/"; }
    static const char* ParsingSep() { return ". /;,:-"; }

    int ToDays(int day, int month, int year);
    int ToDays(int dayOfYear, int year);
    void ToDMY(int* day, int* month, int* year) const;
    int Day() const;
    int Month() const;
    int Year() const;
    void Day(int day);
    void Month(int month);
    void Year(int year);
    int DayOfWeek() const;
    int DayOfYear() const;
    void PrevMonth();
    void NextMonth();
    void PrevYear();
    void NextYear();
    void NextDay() { ++m_days; }
    int LongDate() const { return m_days; }
    void SetLongDate(int dayNumber) { m_days = dayNumber; }
    int operator-(const CDate& other) const;
    void SetCurrent();

    // "dd/mm/yyyy", or "??/??/????" for the empty date; the buffer holds 11 bytes.
    void Print(char* buffer) const;
    CString Txt() const;
    // 0 when the text is a well-formed date, 1 when something was replaced or it is no date.
    int Parse(const char* text);

protected:
    int m_days = 0;
};

} // namespace Halvoren::Core::SignalFile
