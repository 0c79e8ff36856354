/*
 * Keeps a date as one day count and converts it to and from day, month and year. Years are counted
 * from March, so a leap day falls at the end of a counted year and one formula gives the month
 * starts. ToDays is the way in and ToDMY the way out: setters and month or year steps split the
 * count, change one part and rebuild it. A count of 0 means no date; the earliest date ToDays
 * accepts, 1 January of year 1, already gives 306.
 */
#include "signalfile/CDate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace Halvoren::Core::SignalFile {

namespace {

constexpr int FirstTwoDigitCenturyYear = 50;

bool isLeapYear(long long year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 1000 == 0);
}

long long deltaDaysYear(long long year)
{
    return 365 * year + year / 4 - year / 100 + year / 1000;
}

// Days from 1 March to the start of a month, with March as 0. The integer division produces the
// pattern of 31 and 30 days: 1 gives 310 / 10 = 31, and 2 gives 616 / 10 = 61.
long long deltaDaysMonth(long long monthFromMarch)
{
    return (306 * monthFromMarch + 4) / 10;
}

bool isParsingSeparator(char c)
{
    // strchr also finds the closing null of the list, so without the first test the end of a text
    // would pass as a separator.
    return c != '\0' && std::strchr(CDate::ParsingSep(), c) != nullptr;
}

// One numeric field of a date text, ended by a parsing separator or the end of the text.
enum class FieldKind { Number, Unknown, NotANumber, Missing };

struct Field
{
    FieldKind kind = FieldKind::Missing;
    int value = -1;
};

Field readField(const char*& p)
{
    Field field;
    if (!p)
        return field;
    if (*p == '?') {
        field.kind = FieldKind::Unknown;
        field.value = 0;
    } else if (*p == '\0' || isParsingSeparator(*p)) {
        // An empty field is a number of -1, which Parse then handles as out of range.
        field.kind = FieldKind::Number;
        field.value = -1;
    } else if (!std::isdigit(static_cast<unsigned char>(*p))) {
        field.kind = FieldKind::NotANumber;
    } else {
        long long value = 0;
        // Once the value reaches 100000000, further digits are consumed but dropped, so it stays
        // below 1000000000 and fits an int.
        for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
            value = value < 100000000 ? value * 10 + (*p - '0') : value;
        field.kind = FieldKind::Number;
        field.value = static_cast<int>(value);
    }
    // Skips the rest of the field, so 12abc reads as 12.
    while (*p != '\0' && !isParsingSeparator(*p))
        ++p;
    // A field ended by the end of the text leaves no room for a next field.
    p = *p == '\0' ? nullptr : p + 1;
    return field;
}

} // namespace

CDate::CDate(int day, int month, int year)
{
    ToDays(day, month, year);
}

int CDate::DeltaDaysYear(int year)
{
    return static_cast<int>(deltaDaysYear(year));
}

int CDate::DeltaDaysMonth(int monthFromMarch)
{
    return static_cast<int>(deltaDaysMonth(monthFromMarch));
}

int CDate::MonthDays(int month, int year)
{
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An unknown month gets the longest length, so clamping by it cuts no day up to 31.
    if (month < 1 || month > 12)
        return 31;
    if (month == 2 && isLeapYear(year))
        return 29;
    return lengths[month - 1];
}

int CDate::YearDays(int year)
{
    return isLeapYear(year) ? 366 : 365;
}

bool CDate::IsValidChar(int c)
{
    // The range test comes first because isdigit is defined only for unsigned char values and EOF.
    return (c > 0 && c < 256 && (isParsingSeparator(static_cast<char>(c)) || std::isdigit(c)))
        || c == DisplaySep()[0];
}

const char* CDate::ParseSep(const char* text)
{
    if (!text)
        return nullptr;
    for (; *text; ++text) {
        if (isParsingSeparator(*text))
            return text;
    }
    return nullptr;
}

int CDate::ToDays(int day, int month, int year)
{
    if (day < 1 || month < 1 || year < 1) {
        m_days = 0;
        return 0;
    }
    // A day past the month's end is pulled back, so 31 April becomes 30 April. The month and year
    // steps rely on this.
    day = std::min(day, MonthDays(month, year));
    long long m = static_cast<long long>(month) - 3;
    long long y = year;
    // January and February become months 10 and 11 of the counted year before.
    if (m < 0) {
        m = static_cast<long long>(month) + 9;
        y = static_cast<long long>(year) - 1;
    }
    m_days = static_cast<int>(deltaDaysMonth(m) + deltaDaysYear(y) + day - 1);
    return m_days;
}

int CDate::ToDays(int dayOfYear, int year)
{
    const long long first = ToDays(1, 1, year);
    // The offset is not clamped: day 366 of a 365-day year becomes 1 January of the next.
    m_days = static_cast<int>(first + dayOfYear - 1);
    return m_days;
}

// Null pointers are skipped. A count of 0 comes out as 1 March of year 0, which ToDays turns back
// into 0.
void CDate::ToDMY(int* day, int* month, int* year) const
{
    const long long n = m_days;
    long long y = ((n - 1) * 1000) / 365241;
    // The estimate can be one year short: 1461 gives 3, although counted year 4 starts exactly
    // there. The month below is corrected the same way.
    if (deltaDaysYear(y + 1) <= n)
        ++y;
    const long long r = n - deltaDaysYear(y);
    long long m = (10 * r - 4) / 306;
    if (deltaDaysMonth(m + 1) <= r)
        ++m;
    const long long d = r - deltaDaysMonth(m) + 1;
    m += 3;
    if (m > 12) {
        m -= 12;
        ++y;
    }
    if (day)
        *day = static_cast<int>(d);
    if (month)
        *month = static_cast<int>(m);
    if (year)
        *year = static_cast<int>(y);
}

int CDate::Day() const
{
    int day = 0;
    ToDMY(&day, nullptr, nullptr);
    return day;
}

int CDate::Month() const
{
    int month = 0;
    ToDMY(nullptr, &month, nullptr);
    return month;
}

int CDate::Year() const
{
    int year = 0;
    ToDMY(nullptr, nullptr, &year);
    return year;
}

void CDate::Day(int day)
{
    int d, m, y;
    ToDMY(&d, &m, &y);
    ToDays(day, m, y);
}

void CDate::Month(int month)
{
    int d, m, y;
    ToDMY(&d, &m, &y);
    ToDays(d, month, y);
}

void CDate::Year(int year)
{
    int d, m, y;
    ToDMY(&d, &m, &y);
    ToDays(d, m, year);
}

int CDate::DayOfWeek() const
{
    const long long n = m_days;
    // Monday is 1 and Sunday 7: the count 730482, 1 March 2000, leaves 2 and gives 3, a Wednesday.
    // Adding 7 keeps the remainder from being negative.
    return static_cast<int>(((n + 5) % 7 + 7) % 7 + 1);
}

int CDate::DayOfYear() const
{
    CDate first;
    first.ToDays(1, 1, Year());
    return m_days - first.m_days + 1;
}

// From 31 March this gives the last day of February, and NextMonth then leads to that same day in
// March, not back to the 31st.
void CDate::PrevMonth()
{
    int d, m, y;
    ToDMY(&d, &m, &y);
    if (--m < 1) {
        m = 12;
        --y;
    }
    ToDays(d, m, y);
}

void CDate::NextMonth()
{
    int d, m, y;
    ToDMY(&d, &m, &y);
    if (++m > 12) {
        m = 1;
        ++y;
    }
    ToDays(d, m, y);
}

void CDate::PrevYear()
{
    int d, m, y;
    ToDMY(&d, &m, &y);
    ToDays(d, m, y - 1);
}

void CDate::NextYear()
{
    int d, m, y;
    ToDMY(&d, &m, &y);
    ToDays(d, m, y + 1);
}

int CDate::operator-(const CDate& other) const
{
    return static_cast<int>(static_cast<long long>(m_days) - other.m_days);
}

void CDate::SetCurrent()
{
    const std::time_t now = std::time(nullptr);
    // Zeroed so that a failed localtime_r leaves day 0, which ToDays stores as no date.
    std::tm local{};
    localtime_r(&now, &local);
    ToDays(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

// The buffer must hold 11 bytes: ten characters and the closing null.
void CDate::Print(char* buffer) const
{
    const char sep = DisplaySep()[0];
    if (m_days == 0) {
        std::sprintf(buffer, "??%c??%c????", sep, sep);
        return;
    }
    int d, m, y;
    ToDMY(&d, &m, &y);
    // Fields are kept in range so that the text always fits its 11 bytes.
    const unsigned dd = static_cast<unsigned>(d) % 100u;
    const unsigned mm = static_cast<unsigned>(m) % 100u;
    const unsigned yyyy = static_cast<unsigned>(y) % 10000u;
    std::snprintf(buffer, 11, "%02u%c%02u%c%04u", dd, sep, mm, sep, yyyy);
}

CString CDate::Txt() const
{
    char text[11];
    Print(text);
    return CString(text);
}

// Reads day, month and year in that order; null text means today. A result of 1 can still come
// with a usable date, since out-of-range fields are replaced, but a missing or non-numeric field
// leaves the count at 0.
int CDate::Parse(const char* text)
{
    if (!text) {
        SetCurrent();
        return 0;
    }
    const char* p = text;
    int values[3];
    for (int& value : values) {
        if (!p) {
            m_days = 0;
            return 1;
        }
        const Field field = readField(p);
        switch (field.kind) {
        // A question mark is a valid way to say no date, so what Print writes for an empty date
        // reads back without an error.
        case FieldKind::Unknown:
            m_days = 0;
            return 0;
        case FieldKind::NotANumber:
        case FieldKind::Missing:
            m_days = 0;
            return 1;
        case FieldKind::Number:
            value = field.value;
            break;
        }
    }
    int day = values[0];
    int month = values[1];
    int year = values[2];
    int result = 0;
    if (year < 1) {
        year = 1994;
        // Two-digit years up to 50 fall in the 2000s and the others in the 1900s: 50 gives 2050,
        // 51 gives 1951.
        result = 1;
    } else if (year <= FirstTwoDigitCenturyYear) {
        year += 2000;
    } else if (year < 100) {
        year += 1900;
    }
    // With month 0 the first field is a day of the year: 60, 0, 2023 is 1 March 2023.
    if (month == 0) {
        if (day < 1 || day > YearDays(year)) {
            day = 1;
            result = 1;
        }
        ToDays(day, year);
        return result;
    }
    if (month < 1 || month > 12) {
        month = 1;
        result = 1;
    }
    // Checked here because ToDays would silently clamp the day instead of reporting it.
    if (day < 1 || day > MonthDays(month, year)) {
        day = 1;
        result = 1;
    }
    ToDays(day, month, year);
    return result;
}

} // namespace Halvoren::Core::SignalFile
