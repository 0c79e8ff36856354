#include "TestSetup.h"

#include "signalfile/CTime.h"

#include <QTest>

#include <climits>

using namespace Halvoren::Core::SignalFile;

namespace {

QByteArray dmy(const CDate& date)
{
    int d, m, y;
    date.ToDMY(&d, &m, &y);
    return QByteArray::number(d) + '/' + QByteArray::number(m) + '/' + QByteArray::number(y);
}

} // namespace

class TestSignalFileCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dayNumbers_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("dayNumber");
        QTest::addColumn<QByteArray>("backTo");
        QTest::newRow("1970-01-01") << 1 << 1 << 1970 << 719465 << QByteArray("1/1/1970");
        QTest::newRow("2000-01-01") << 1 << 1 << 2000 << 730422 << QByteArray("1/1/2000");
        QTest::newRow("year 1, 1 January") << 1 << 1 << 1 << 306 << QByteArray("1/1/1");
        QTest::newRow("year 1, 1 March") << 1 << 3 << 1 << 365 << QByteArray("1/3/1");
        QTest::newRow("29/02/2000") << 29 << 2 << 2000 << 730481 << QByteArray("29/2/2000");
        QTest::newRow("29/02/3000 exists") << 29 << 2 << 3000 << 1095722 << QByteArray("29/2/3000");
        QTest::newRow("29/02/2100 clamps") << 29 << 2 << 2100 << 767005 << QByteArray("28/2/2100");
        QTest::newRow("29/02/2400 clamps") << 29 << 2 << 2400 << 876577 << QByteArray("28/2/2400");
        QTest::newRow("31/04/2026 clamps") << 31 << 4 << 2026 << 740038 << QByteArray("30/4/2026");
        QTest::newRow("31/12/2026") << 31 << 12 << 2026 << 740283 << QByteArray("31/12/2026");
        QTest::newRow("day 0") << 0 << 1 << 2026 << 0 << QByteArray();
        QTest::newRow("month 0") << 1 << 0 << 2026 << 0 << QByteArray();
        QTest::newRow("year 0") << 1 << 1 << 0 << 0 << QByteArray();
    }

    void dayNumbers()
    {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, dayNumber);
        QFETCH(QByteArray, backTo);
        CDate date;
        QCOMPARE(date.ToDays(day, month, year), dayNumber);
        if (!backTo.isEmpty())
            QCOMPARE(dmy(date), backTo);
    }

    void everyDayRoundTrips()
    {
        // Day numbers and calendar dates convert both ways over four centuries.
        CDate date(1, 1, 1900);
        int previous = date.LongDate() - 1;
        for (int i = 0; i < 146100; ++i) {
            int d, m, y;
            date.ToDMY(&d, &m, &y);
            QVERIFY(d >= 1 && d <= CDate::MonthDays(m, y));
            QCOMPARE(CDate(d, m, y).LongDate(), date.LongDate());
            QCOMPARE(date.LongDate(), previous + 1);
            previous = date.LongDate();
            date.NextDay();
        }
    }

    void leapYearsAndDifferences()
    {
        QCOMPARE(CDate::YearDays(2000), 366);
        QCOMPARE(CDate::YearDays(3000), 366);
        QCOMPARE(CDate::YearDays(1900), 365);
        QCOMPARE(CDate::YearDays(2400), 365);
        QCOMPARE(CDate(1, 3, 2400) - CDate(28, 2, 2400), 1);
        QCOMPARE(CDate::MonthDays(13, 2026), 31);
        QCOMPARE(CDate(13, 12, 2026).DayOfWeek(), 7);
        QCOMPARE(CDate(1, 1, 1970).DayOfWeek(), 4);
        QCOMPARE(CDate(31, 12, 2024).DayOfYear(), 366);
    }

    void monthSteps()
    {
        CDate date(31, 1, 2026);
        date.NextMonth();
        QCOMPARE(dmy(date), QByteArray("28/2/2026"));
        date = CDate(15, 12, 2026);
        date.NextMonth();
        QCOMPARE(dmy(date), QByteArray("15/1/2027"));
        date.PrevMonth();
        date.PrevMonth();
        QCOMPARE(dmy(date), QByteArray("15/11/2026"));
        date = CDate(29, 2, 2024);
        date.NextYear();
        QCOMPARE(dmy(date), QByteArray("28/2/2025"));
    }

    void addMilliseconds_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("add");
        QTest::addColumn<int>("dayShift");
        QTest::addColumn<int>("msAfter");
        QTest::newRow("back one day") << 0 << -86400000 << -1 << 0;
        QTest::newRow("back one ms") << 0 << -1 << -1 << 86399999;
        QTest::newRow("forward one day") << 0 << 86400000 << 1 << 0;
        QTest::newRow("back many days") << 1000 << -3 * 86400000 - 500 << -3 << 500;
        QTest::newRow("forward across") << 86399999 << 1 << 1 << 0;
        QTest::newRow("largest step") << 0 << INT_MAX << 24 << INT_MAX - 24 * 86400000;
    }

    void addMilliseconds()
    {
        QFETCH(int, ms);
        QFETCH(int, add);
        QFETCH(int, dayShift);
        QFETCH(int, msAfter);
        CTime time(740000, ms);
        time.AddMs(add);
        QCOMPARE(time.LongDate(), 740000 + dayShift);
        QCOMPARE(time.MilliSecOfDay(), msAfter);
        time.SubMs(add);
        QCOMPARE(time, CTime(740000, ms));
    }

    void timeDifferences()
    {
        const CTime a(740000, 1000);
        QCOMPARE(CTime(740023, 1000) - a, 23 * 86400000);
        QCOMPARE(a - CTime(740023, 1000), -23 * 86400000);
        QCOMPARE(CTime(740024, 1000) - a, INT_MAX);
        QCOMPARE(a - CTime(740024, 1000), INT_MAX);
        QVERIFY(CTime(740000, 5) < CTime(740001, 0));
        QVERIFY(CTime(740000, 5) > CTime(740000, 4));
    }

    void secondsSince1970()
    {
        CTime time(1, 1, 1970, 0, 0, 0, 0);
        QCOMPARE(time.RefLong(), 0);
        time.SetRefDouble(1.5);
        QCOMPARE(time, CTime(1, 1, 1970, 0, 0, 1, 500));
        time.SetRefDouble(1714627815.25);
        QCOMPARE(time, CTime(2, 5, 2024, 5, 30, 15, 250));
        QCOMPARE(time.RefDouble(), 1714627815.25);
        time.SetRefLong(-1);
        QCOMPARE(time, CTime(31, 12, 1969, 23, 59, 59, 0));
        time.SetRefDouble(-1.5);
        QCOMPARE(time, CTime(31, 12, 1969, 23, 59, 58, 500));
    }

    void printing()
    {
        const CTime time(13, 12, 2026, 8, 5, 3, 7);
        QCOMPARE(QByteArray(time.Txt(1).Buf()), QByteArray("13/12/2026 08:05:03.007"));
        QCOMPARE(QByteArray(time.Txt(0).Buf()), QByteArray("13/12/2026 08:05:03"));
        QCOMPARE(QByteArray(CDate().Txt().Buf()), QByteArray("??/??/????"));
        QCOMPARE(time.Hour(), 8);
        QCOMPARE(time.Min(), 5);
        QCOMPARE(time.Sec(), 3);
        QCOMPARE(time.MilliSec(), 7);
    }

    void parseDates_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("date");
        QTest::newRow("two-digit year") << QByteArray("13/12/26") << 0 << QByteArray("13/12/2026");
        QTest::newRow("1999") << QByteArray("1.2.99") << 0 << QByteArray("01/02/1999");
        QTest::newRow("missing year") << QByteArray("13/12") << 1 << QByteArray("??/??/????");
        QTest::newRow("unknown day") << QByteArray("?/12/2026") << 0 << QByteArray("??/??/????");
        QTest::newRow("not a date") << QByteArray("ab/12/2026") << 1 << QByteArray("??/??/????");
        QTest::newRow("31 February") << QByteArray("31/02/2026") << 1 << QByteArray("01/02/2026");
        QTest::newRow("29 February 2100") << QByteArray("29/02/2100") << 1 << QByteArray("01/02/2100");
        QTest::newRow("month 13") << QByteArray("5-13-2026") << 1 << QByteArray("05/01/2026");
        QTest::newRow("day of year") << QByteArray("32 0 2026") << 0 << QByteArray("01/02/2026");
        QTest::newRow("year 0") << QByteArray("1/1/0") << 1 << QByteArray("01/01/1994");
    }

    void parseDates()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, result);
        QFETCH(QByteArray, date);
        CDate parsed(5, 5, 2005);
        QCOMPARE(parsed.Parse(text.constData()), result);
        QCOMPARE(QByteArray(parsed.Txt().Buf()), date);
    }

    void parseTimes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("time");
        QTest::newRow("no seconds") << QByteArray("10:20") << 1 << QByteArray("10:20:00.000");
        QTest::newRow("two digits of ms") << QByteArray("10:20:30.05") << 0 << QByteArray("10:20:30.050");
        QTest::newRow("one digit") << QByteArray("10:20:30.5") << 0 << QByteArray("10:20:30.500");
        QTest::newRow("three digits") << QByteArray("10:20:30.005") << 0 << QByteArray("10:20:30.005");
        QTest::newRow("afternoon") << QByteArray("10:20:30:p") << 0 << QByteArray("22:20:30.000");
        QTest::newRow("ms then pm") << QByteArray("01:02:03.123 PM") << 0 << QByteArray("13:02:03.123");
        QTest::newRow("ms then junk") << QByteArray("01:02:03.123 x") << 1 << QByteArray("01:02:03.123");
        QTest::newRow("hour 25") << QByteArray("25:00:00") << 1 << QByteArray("00:00:00.000");
    }

    void parseTimes()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, result);
        QFETCH(QByteArray, time);
        CTime parsed;
        QCOMPARE(parsed.ParseTime(text.constData()), result);
        QCOMPARE(QByteArray(parsed.TimeTxt(1).Buf()), time);
    }

    void parseDateAndTime()
    {
        CTime parsed;
        QCOMPARE(parsed.Parse("13/12/2026 08:05:03.007"), 0);
        QCOMPARE(parsed, CTime(13, 12, 2026, 8, 5, 3, 7));
        QCOMPARE(parsed.Parse("13/12/2026"), 0);
        QCOMPARE(parsed, CTime(13, 12, 2026, 0, 0, 0, 0));
        QCOMPARE(parsed.Parse("13/12"), 1);
    }
};

HALVOREN_TEST_MAIN(TestSignalFileCalendar)
#include "tst_signalfilecalendar.moc"
