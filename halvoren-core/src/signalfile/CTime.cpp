/*
 * Represents a moment as a day number in m_days plus milliseconds in m_ms, and converts it to and
 * from clock fields, text and seconds. ToMs and ToHMSM form the pair through which the
 * constructor, the field setters, printing and parsing reach m_ms. AddMs does the arithmetic that
 * carries milliseconds over into m_days, and the operators that add or subtract an int end there.
 * Comparisons look at m_days first, so they order moments properly only while m_ms stays within
 * one day; ToMs leaves that range to its callers.
 */
#include "signalfile/CTime.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/time.h>

namespace Halvoren::Core::SignalFile {

namespace {

constexpr long long MsPerDay = 86400000;
constexpr long long MsPerHour = 3600000;
constexpr long long MsPerMinute = 60000;
constexpr int SecondsPerDay = 86400;
constexpr int EpochDay = 719465;
// With both times inside their days, 23 days apart means less than 24 days, or 2,073,600,000 ms,
// which still fits an int. A longer limit could pass INT_MAX.
constexpr int MaximumDaySpan = 23;

int saturate(long long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Reads an unsigned integer at p; -1 when p holds no digit.
int readNumber(const char*& p)
{
    // The cast to unsigned char is needed because isdigit is undefined for negative char values.
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return -1;
    long long value = 0;
    // Once value reaches 100,000,000 further digits are consumed but ignored, so the result never
    // exceeds 999,999,999 and p still ends after the whole number.
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        value = value < 100000000 ? value * 10 + (*p - '0') : value;
    return static_cast<int>(value);
}

// Moves p just past the next parsing separator; false when the text ends first.
bool skipPastSeparator(const char*& p)
{
    const char* separator = CDate::ParseSep(p);
    if (!separator)
        return false;
    p = separator + 1;
    return true;
}

bool isAfternoonMark(char c)
{
    return c == 'p' || c == 'P';
}

} // namespace

CTime::CTime(int day, int month, int year, int hour, int minute, int second, int ms)
    : CDate(day, month, year)
{
    ToMs(hour, minute, second, ms);
}

void CTime::SetEmpty()
{
    m_days = 0;
    m_ms = 0;
}

int CTime::ToMs(int hour, int minute, int second, int ms)
{
    // The products are computed as long long, so large fields cannot overflow before the clamp.
    // Nothing carries into m_days: hour 24 gives 86,400,000 ms on the same day.
    m_ms = saturate(hour * MsPerHour + minute * MsPerMinute + second * 1000LL + ms);
    return m_ms;
}

// Peels off the largest unit first and works on the remainder; a null pointer skips that output.
// For example 3,723,004 ms gives 1 h, 2 min, 3 s and 4 ms.
void CTime::ToHMSM(int* hour, int* minute, int* second, int* ms) const
{
    int rest = m_ms;
    if (hour)
        *hour = rest / MsPerHour;
    rest %= MsPerHour;
    if (minute)
        *minute = rest / MsPerMinute;
    rest %= MsPerMinute;
    if (second)
        *second = rest / 1000;
    if (ms)
        *ms = rest % 1000;
}

int CTime::Hour() const
{
    int h;
    ToHMSM(&h, nullptr, nullptr, nullptr);
    return h;
}

int CTime::Min() const
{
    int m;
    ToHMSM(nullptr, &m, nullptr, nullptr);
    return m;
}

int CTime::Sec() const
{
    int s;
    ToHMSM(nullptr, nullptr, &s, nullptr);
    return s;
}

int CTime::MilliSec() const
{
    int ms;
    ToHMSM(nullptr, nullptr, nullptr, &ms);
    return ms;
}

void CTime::Hour(int hour)
{
    int h, m, s, ms;
    ToHMSM(&h, &m, &s, &ms);
    ToMs(hour, m, s, ms);
}

// Splits the time, swaps one field and recombines, as the other setters do. A value beyond the
// field's range spills into the larger units: 75 minutes on 01:00 gives 02:15, with the day
// unchanged.
void CTime::Min(int minute)
{
    int h, m, s, ms;
    ToHMSM(&h, &m, &s, &ms);
    ToMs(h, minute, s, ms);
}

void CTime::Sec(int second)
{
    int h, m, s, ms;
    ToHMSM(&h, &m, &s, &ms);
    ToMs(h, m, second, ms);
}

void CTime::MilliSec(int milliseconds)
{
    int h, m, s, ms;
    ToHMSM(&h, &m, &s, &ms);
    ToMs(h, m, s, milliseconds);
}

// Adds in long long, then brings the sum back into 0 to 86,399,999 ms and moves the excess to the
// day count.
void CTime::AddMs(int ms)
{
    const long long t = static_cast<long long>(m_ms) + ms;
    long long days = m_days;
    long long rest;
    if (t >= 0) {
        days += t / MsPerDay;
        rest = t % MsPerDay;
    } else {
        // Rounds up to the number of whole days to borrow, so that rest is not negative. With m_ms
        // 1,000 and ms -1,500, t is -500, back is 1 and rest is 86,399,500; exactly -86,400,000
        // also borrows 1 and leaves 0.
        const long long back = (-t + MsPerDay - 1) / MsPerDay;
        days -= back;
        rest = t + back * MsPerDay;
    }
    m_days = static_cast<int>(days);
    m_ms = static_cast<int>(rest);
}

void CTime::SubMs(int ms)
{
    if (ms == INT_MIN) {
        // -INT_MIN does not fit an int: go there in two steps.
        AddMs(INT_MAX);
        AddMs(1);
        return;
    }
    AddMs(-ms);
}

CTime& CTime::operator+=(int ms)
{
    AddMs(ms);
    return *this;
}

CTime CTime::operator+(int ms) const
{
    CTime result(*this);
    result.AddMs(ms);
    return result;
}

CTime CTime::operator-(int ms) const
{
    CTime result(*this);
    result.SubMs(ms);
    return result;
}

// Gives the difference in milliseconds. A gap of more than 23 days in either direction returns
// INT_MAX, so use the comparison operators when only the order matters.
int CTime::operator-(const CTime& other) const
{
    const long long days = static_cast<long long>(m_days) - other.m_days;
    if (days > MaximumDaySpan || days < -MaximumDaySpan)
        return INT_MAX;
    return saturate(days * MsPerDay + (static_cast<long long>(m_ms) - other.m_ms));
}

// The other order operators derive from this one, so a change here reaches them all.
bool CTime::operator<(const CTime& other) const
{
    return m_days != other.m_days ? m_days < other.m_days : m_ms < other.m_ms;
}

bool CTime::operator>(const CTime& other) const
{
    return other < *this;
}

bool CTime::operator<=(const CTime& other) const
{
    return !(other < *this);
}

bool CTime::operator>=(const CTime& other) const
{
    return !(*this < other);
}

bool CTime::operator==(const CTime& other) const
{
    return m_days == other.m_days && m_ms == other.m_ms;
}

bool CTime::operator!=(const CTime& other) const
{
    return !(*this == other);
}

// Date and time come from a single clock reading, so they cannot fall on different sides of
// midnight. tm_mon counts from 0 and tm_year from 1900, hence the offsets.
void CTime::SetCurrent()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    const std::time_t seconds = now.tv_sec;
    std::tm local{};
    localtime_r(&seconds, &local);
    ToDays(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    ToMs(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_usec / 1000));
}

// Whole seconds from the start of day EpochDay; the milliseconds are dropped, and RefDouble adds
// them back.
int CTime::RefLong() const
{
    return static_cast<int>((static_cast<long long>(m_days) - EpochDay) * SecondsPerDay + m_ms / 1000);
}

void CTime::SetRefLong(int seconds)
{
    long long k = seconds / SecondsPerDay;
    long long r = seconds - static_cast<long long>(SecondsPerDay) * k;
    // Integer division rounds toward zero, so negative input must borrow a day to keep m_ms
    // positive. For -1, k goes from 0 to -1 and r becomes 86,399, which is 23:59:59 on the day
    // before EpochDay.
    if (r < 0) {
        --k;
        r += SecondsPerDay;
    }
    m_days = static_cast<int>(EpochDay + k);
    m_ms = static_cast<int>(r * 1000);
}

double CTime::RefDouble() const
{
    return RefLong() + MilliSec() / 1000.0;
}

void CTime::SetRefDouble(double seconds)
{
    // NaN and infinities have no integer value, so they become the reference moment itself.
    if (!std::isfinite(seconds)) {
        SetRefLong(0);
        return;
    }
    const double whole = std::trunc(seconds);
    // The clamp to 1e18 comes before the cast, because converting a double outside the long long
    // range is undefined; saturate then narrows to int.
    const int s = saturate(static_cast<long long>(std::fmax(std::fmin(whole, 1e18), -1e18)));
    SetRefLong(s);
    MilliSec(static_cast<int>(std::trunc((seconds - s) * 1000.0)));
}

void CTime::PrintDate(char* buffer) const
{
    CDate::Print(buffer);
}

void CTime::PrintTime(char* buffer, int withMs) const
{
    int h, m, s, ms;
    ToHMSM(&h, &m, &s, &ms);
    const char sep = ':';
    // Fields are kept in range so that the text always fits its 16 bytes.
    const unsigned hh = static_cast<unsigned>(h) % 100u;
    const unsigned mi = static_cast<unsigned>(m) % 100u;
    const unsigned ss = static_cast<unsigned>(s) % 100u;
    const unsigned mss = static_cast<unsigned>(ms) % 1000u;
    if (withMs)
        std::snprintf(buffer, 16, "%02u%c%02u%c%02u.%03u", hh, sep, mi, sep, ss, mss);
    else
        std::snprintf(buffer, 16, "%02u%c%02u%c%02u", hh, sep, mi, sep, ss);
}

// The text is a date of 10 characters, a space that replaces its NUL, and the time from index 11.
// PrintTime may use 16 bytes there, so the buffer needs 27, the size Txt reserves.
void CTime::Print(char* buffer, int withMs) const
{
    PrintDate(buffer);
    buffer[10] = ' ';
    PrintTime(buffer + 11, withMs);
}

CString CTime::DateTxt() const
{
    char text[11];
    PrintDate(text);
    return CString(text);
}

CString CTime::TimeTxt(int withMs) const
{
    char text[16];
    PrintTime(text, withMs);
    return CString(text);
}

CString CTime::Txt(int withMs) const
{
    char text[27];
    Print(text, withMs);
    return CString(text);
}

int CTime::ParseDate(const char* text)
{
    return CDate::Parse(text);
}

// Returns 0 when the text is accepted and 1 when a field was missing or out of range. Such a field
// becomes 0 and the rest is still stored, so "12" followed by nothing sets 12:00:00 and returns 1.
// Only a null text leaves the time untouched.
int CTime::ParseTime(const char* text)
{
    if (!text)
        return 1;
    const char* p = text;
    int fields[3] = {-1, -1, -1};
    int ms = 0;
    bool afternoon = false;
    int result = 0;
    fields[0] = readNumber(p);
    for (int i = 1; i < 3; ++i) {
        if (!skipPastSeparator(p))
            break;
        fields[i] = readNumber(p);
    }
    if (fields[2] >= 0 && skipPastSeparator(p)) {
        if (isAfternoonMark(*p)) {
            afternoon = true;
        } else {
            // Leading zeros are counted apart because readNumber loses them. The digits are scaled
            // as a decimal fraction and then divided by 10 per zero: "5" gives 500 ms, "25" gives
            // 250, and "05" gives 500 / 10 = 50.
            int zeros = 0;
            while (*p == '0') {
                ++zeros;
                ++p;
            }
            const int value = std::isdigit(static_cast<unsigned char>(*p)) ? readNumber(p) : 0;
            long long scaled = value <= 9 ? value * 100LL : value <= 99 ? value * 10LL : value;
            for (int i = 0; i < zeros && scaled > 0; ++i)
                scaled /= 10;
            ms = saturate(scaled);
            if (skipPastSeparator(p)) {
                if (isAfternoonMark(*p))
                    afternoon = true;
                else
                    result = 1;
            }
        }
    }
    int& hours = fields[0];
    int& minutes = fields[1];
    int& seconds = fields[2];
    if (hours < 0 || hours > 23) {
        hours = 0;
        result = 1;
    }
    if (minutes < 0 || minutes > 59) {
        minutes = 0;
        result = 1;
    }
    if (seconds < 0 || seconds > 59) {
        seconds = 0;
        result = 1;
    }
    // Hour 12 in the afternoon stays 12, while 1 becomes 13; hours already above 12 are left
    // alone.
    if (afternoon && hours < 12)
        hours += 12;
    if (ms < 0 || ms > 999) {
        ms = 0;
        result = 1;
    }
    ToMs(hours, minutes, seconds, ms);
    return result;
}

int CTime::Parse(const char* text)
{
    m_ms = 0;
    if (CDate::Parse(text) != 0)
        return 1;
    const char* p = text;
    // CDate::Parse does not report where it stopped, so the text is walked again past three
    // separators to reach the time. A text with fewer is a date alone and succeeds with the time
    // at midnight.
    for (int i = 0; i < 3; ++i) {
        if (!p || !skipPastSeparator(p))
            return 0;
    }
    return ParseTime(p);
}

} // namespace Halvoren::Core::SignalFile
