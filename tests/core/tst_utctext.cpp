#include "TestSetup.h"

#include "utils/timeConversion/UtcText.h"

#include <QTest>

// A time is told in UTC, the day first, never later than it is: what is finer than the text
// shows is dropped, also before 1970.
class TestUtcText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timeIsToldInUtcAndNeverLater_data();
    void timeIsToldInUtcAndNeverLater();
};

void TestUtcText::timeIsToldInUtcAndNeverLater_data()
{
    QTest::addColumn<double>("ms");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("millisecond");
    QTest::addColumn<QString>("timeOfDay");

    // 2024-03-05 07:04:00 UTC, whatever the machine's zone.
    const double t0 = 1709622240000.0;
    QTest::newRow("whole second") << t0 << "05/03/2024 07:04:00" << "05/03/2024 07:04:00.000" << "07:04:00";
    QTest::newRow("a sample's fraction of a millisecond")
        << t0 + 999.9 << "05/03/2024 07:04:00" << "05/03/2024 07:04:00.999" << "07:04:00";
    QTest::newRow("the last moment of a year")
        << 1735689599999.5 << "31/12/2024 23:59:59" << "31/12/2024 23:59:59.999" << "23:59:59";
    QTest::newRow("before 1970") << -0.5 << "31/12/1969 23:59:59" << "31/12/1969 23:59:59.999" << "23:59:59";
}

void TestUtcText::timeIsToldInUtcAndNeverLater()
{
    QFETCH(double, ms);
    QFETCH(QString, second);
    QFETCH(QString, millisecond);
    QFETCH(QString, timeOfDay);
    QCOMPARE(UtcText::toSecond(ms), second);
    QCOMPARE(UtcText::toMillisecond(ms), millisecond);
    QCOMPARE(UtcText::timeOfDay(ms), timeOfDay);
}

HALVOREN_TEST_MAIN(TestUtcText)
#include "tst_utctext.moc"
