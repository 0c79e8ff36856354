/*
 * Checks how time axes and offset axes are divided into ticks and what their labels say. The time
 * axis tests draw on a recording device, mostly through drawTimeAxis, and compare the texts
 * written with the ticks of the division. The offset axis tests work on numbers: the engine places
 * ticks around an offset, and a drawer given the same offset labels each tick with its distance
 * from it. The time zone of the process is set before the tests run, and the tests that take rows
 * read them from the _data method of the same name.
 */
#include "TestSetup.h"
#include "TextRecordingDevice.h"

#include "visualization/HalvornDateScaleDraw.h"
#include "visualization/HalvornDateScaleEngine.h"
#include "visualization/OffsetScaleDraw.h"
#include "visualization/OffsetScaleEngine.h"

#include <QDateTime>
#include <QPainter>
#include <QPalette>

#include <qwt_date.h>
#include <qwt_text.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

// The labels one drawing of a time axis over [t1, t2] writes, and its division.
QStringList drawTimeAxis(HalvornDateScaleDraw& draw, double t1, double t2, QwtScaleDiv* division = nullptr)
{
    HalvornDateScaleEngine engine;
    // At most 8 major steps, so the span decides the step: 105 minutes need 15 minute steps, as
    // steps of 10 would make more than 8.
    const QwtScaleDiv div = engine.divideScale(t1, t2, 8, 5);
    draw.setScaleDiv(div);
    draw.setTransformation(engine.transformation());
    draw.move(50, 0);
    draw.setLength(2800);
    if (division)
        *division = div;
    // The device is declared before the painter so that it outlives it, and the painter is ended
    // before the recorded texts are read.
    TextRecordingDevice device;
    QPainter painter(&device);
    draw.draw(&painter, QPalette());
    painter.end();
    return device.texts();
}

double utc(const QString& text)
{
    // The Z at the end of the text makes the parsed date UTC whatever the local zone. The result
    // is in milliseconds since the epoch, the unit Qwt uses for dates on a scale.
    return double(QDateTime::fromString(text, Qt::ISODateWithMs).toMSecsSinceEpoch());
}

// Makes the protected intervalType callable, so that a test can ask which interval the drawer sees
// in a division.
class ExposedDateScaleDraw : public HalvornDateScaleDraw
{
public:
    using QwtDateScaleDraw::intervalType;
};

// Makes tickLabel callable, the lookup that goes through the label cache, where label computes the
// text anew.
class ExposedOffsetScaleDraw : public OffsetScaleDraw
{
public:
    using QwtAbstractScaleDraw::tickLabel;
};

QList<double> ticks(const QwtScaleDiv& division, QwtScaleDiv::TickType type)
{
    return division.ticks(type);
}

} // namespace

class TestAxisScales : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void timeLabelsPerInterval_data();
    void timeLabelsPerInterval();
    void everyDrawingStartsWithTheFullDate();
    void singleVisibleTickShowsTheFullDate();
    void offsetZeroDividesAsALinearAxis_data();
    void offsetZeroDividesAsALinearAxis();
    void ticksFallOnRoundValuesAroundTheOffset();
    void aShortAxisKeepsTwoLabelledTicks_data();
    void aShortAxisKeepsTwoLabelledTicks();
    void degenerateAndInvertedIntervals();
    void changingTheOffsetRebuildsTheLabels();
};

// Half an hour off UTC: hours placed in local time would fall on UTC half hours.
void TestAxisScales::initTestCase()
{
    // The variable has to be set before tzset, which reads it. The check that follows proves the
    // zone was taken: 5 h 30 min is 19800 seconds.
    qputenv("TZ", "Asia/Kolkata");
    tzset();
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime).offsetFromUtc(), 19800);
}

void TestAxisScales::timeLabelsPerInterval_data()
{
    QTest::addColumn<double>("t1");
    QTest::addColumn<double>("t2");
    QTest::addColumn<int>("intervalType");
    QTest::addColumn<QString>("fullFormat");
    QTest::addColumn<QString>("shortFormat");
    QTest::addColumn<QStringList>("firstLabels");
    // In each row the bounds fall between two ticks, so the first label is not the lower bound.
    // Here 1.34 seconds in at most 8 steps gives steps of 200 ms, and the first one after .030 is
    // .200.
    QTest::newRow("milliseconds") << utc("2026-03-14T12:00:00.030Z") << utc("2026-03-14T12:00:01.370Z")
                                  << int(QwtDate::Millisecond) << "dd/MM/yyyy hh:mm:ss.zzz" << "ss.zzz"
                                  << QStringList{"14/03/2026 12:00:00.200", "00.400"};
    QTest::newRow("seconds") << utc("2026-03-14T12:00:03Z") << utc("2026-03-14T12:01:07Z") << int(QwtDate::Second)
                             << "dd/MM/yyyy hh:mm:ss" << "hh:mm:ss"
                             << QStringList{"14/03/2026 12:00:10", "12:00:20"};
    QTest::newRow("minutes") << utc("2026-03-14T12:07:00Z") << utc("2026-03-14T13:52:00Z") << int(QwtDate::Minute)
                             << "dd/MM/yyyy hh:mm:ss" << "hh:mm" << QStringList{"14/03/2026 12:15:00", "12:30"};
    QTest::newRow("hours") << utc("2026-03-14T10:07:00Z") << utc("2026-03-15T09:52:00Z") << int(QwtDate::Hour)
                           << "dd/MM/yyyy hh:mm" << "hh:mm" << QStringList{"14/03/2026 12:00", "15:00"};
    QTest::newRow("days") << utc("2026-03-14T10:07:00Z") << utc("2026-03-19T09:52:00Z") << int(QwtDate::Day)
                          << "dd/MM/yyyy hh:mm" << "dd/MM hh:mm" << QStringList{"15/03/2026 00:00", "16/03 00:00"};
    // Steps of two weeks that start on a Monday, 9 March and then 23 March 2026. The full and
    // short formats are equal here.
    QTest::newRow("weeks") << utc("2026-03-01T10:07:00Z") << utc("2026-05-19T09:52:00Z") << int(QwtDate::Week)
                           << "dd/MM/yyyy" << "dd/MM/yyyy" << QStringList{"09/03/2026", "23/03/2026"};
}

// The first label carries the full date, the others the short time of the interval;
// ticks and labels are both in UTC.
void TestAxisScales::timeLabelsPerInterval()
{
    QFETCH(double, t1);
    QFETCH(double, t2);
    QFETCH(int, intervalType);
    QFETCH(QString, fullFormat);
    QFETCH(QString, shortFormat);
    QFETCH(QStringList, firstLabels);
    ExposedDateScaleDraw draw;
    QwtScaleDiv division;
    const QStringList labels = drawTimeAxis(draw, t1, t2, &division);
    QCOMPARE(int(draw.intervalType(division)), intervalType);

    QStringList expected;
    // The expected texts are rebuilt from the division's own ticks. Ticks outside the bounds are
    // skipped because they are not drawn, and the list is still empty only for the first tick
    // kept, which therefore takes the full format.
    for (double tick : division.ticks(QwtScaleDiv::MajorTick)) {
        if (!division.contains(tick))
            continue;
        const QDateTime date = QDateTime::fromMSecsSinceEpoch(qint64(tick), Qt::UTC);
        expected << date.toString(expected.isEmpty() ? fullFormat : shortFormat);
    }
    // Three labels at least, so that the short format is checked on more than one of them.
    QVERIFY(expected.size() >= 3);
    QCOMPARE(labels, expected);
    // The list above follows the engine's ticks wherever they fall, so only these literal texts
    // would reveal ticks placed at the wrong times.
    QCOMPARE(labels.mid(0, 2), firstLabels);
}

void TestAxisScales::everyDrawingStartsWithTheFullDate()
{
    // One drawer serves both drawings: whatever it remembers about having written the date must
    // not carry over to the second.
    HalvornDateScaleDraw draw;
    const double t1 = utc("2026-03-14T12:07:00Z");
    const double t2 = utc("2026-03-14T13:52:00Z");
    const QStringList first = drawTimeAxis(draw, t1, t2);
    const QStringList second = drawTimeAxis(draw, t1, t2);
    QCOMPARE(second, first);
    QCOMPARE(second.first(), QStringLiteral("14/03/2026 12:15:00"));
}

void TestAxisScales::singleVisibleTickShowsTheFullDate()
{
    HalvornDateScaleDraw draw;
    QwtScaleDiv division(utc("2026-03-14T11:50:00Z"), utc("2026-03-14T12:10:00Z"));
    // Of the three ticks only 12:00 lies between 11:50 and 12:10. The full date must go to the
    // first tick drawn, not to 11:00, the first of the list.
    QList<double> majors{utc("2026-03-14T11:00:00Z"), utc("2026-03-14T12:00:00Z"), utc("2026-03-14T13:00:00Z")};
    division.setTicks(QwtScaleDiv::MajorTick, majors);
    draw.setScaleDiv(division);
    draw.setLength(500);
    TextRecordingDevice device;
    QPainter painter(&device);
    draw.draw(&painter, QPalette());
    painter.end();
    QCOMPARE(device.texts(), QStringList{"14/03/2026 12:00"});
}

void TestAxisScales::offsetZeroDividesAsALinearAxis_data()
{
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("step");
    // A step of 0 leaves the choice of the step to the engine; only the row with 5 imposes one.
    QTest::newRow("unit range") << 0.0 << 1.0 << 0.0;
    QTest::newRow("negative to positive") << -37.5 << 112.25 << 0.0;
    QTest::newRow("tiny values") << 1e-7 << 9e-7 << 0.0;
    QTest::newRow("given step") << 3.0 << 41.0 << 5.0;
    QTest::newRow("inverted") << 10.0 << -10.0 << 0.0;
}

void TestAxisScales::offsetZeroDividesAsALinearAxis()
{
    QFETCH(double, x1);
    QFETCH(double, x2);
    QFETCH(double, step);
    OffsetScaleEngine engine;
    // The plain Qwt engine is the reference: with the offset left at its default, bounds and ticks
    // of all three kinds must match it.
    QwtLinearScaleEngine linear;
    const QwtScaleDiv offsetDivision = engine.divideScale(x1, x2, 8, 5, step);
    const QwtScaleDiv linearDivision = linear.divideScale(x1, x2, 8, 5, step);
    QCOMPARE(offsetDivision.lowerBound(), linearDivision.lowerBound());
    QCOMPARE(offsetDivision.upperBound(), linearDivision.upperBound());
    for (auto type : {QwtScaleDiv::MinorTick, QwtScaleDiv::MediumTick, QwtScaleDiv::MajorTick})
        QCOMPARE(ticks(offsetDivision, type), ticks(linearDivision, type));

    OffsetScaleDraw draw;
    QCOMPARE(draw.label(12.5).text(), QwtScaleDraw().label(12.5).text());
}

// A short plot asks for one or two steps; a signal around 0 still gets two labelled ticks,
// not a lone "0".
void TestAxisScales::aShortAxisKeepsTwoLabelledTicks_data()
{
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<int>("maxMajor");
    QTest::addColumn<double>("offset");
    // Half of 0.6 is 0.3, which rounds up to a step of 0.5. The ticks -0.5 and 0.5 would then lie
    // outside the axis and leave only 0.
    QTest::newRow("two steps around 0") << -0.3 << 0.3 << 2 << 0.0;
    QTest::newRow("one step around 0") << -0.3 << 0.3 << 1 << 0.0;
    QTest::newRow("two steps, wide") << -1.1 << 1.1 << 2 << 0.0;
    // The offset is the middle of the axis, 0.35 from either end, so a step above 0.35 would leave
    // only the centre tick.
    QTest::newRow("one step, centred") << 101.2 << 101.9 << 1 << 101.55;
}

void TestAxisScales::aShortAxisKeepsTwoLabelledTicks()
{
    QFETCH(double, x1);
    QFETCH(double, x2);
    QFETCH(int, maxMajor);
    QFETCH(double, offset);
    OffsetScaleEngine engine;
    engine.setOffset(offset);
    const QwtScaleDiv division = engine.divideScale(x1, x2, maxMajor, 5);
    QList<double> inside;
    for (double tick : division.ticks(QwtScaleDiv::MajorTick)) {
        if (division.contains(tick))
            inside << tick;
    }
    QVERIFY2(inside.size() >= 2, qPrintable(QString::number(inside.size())));
    // The upper limit keeps the step from being refined too far: 9 ticks for one step asked, 13
    // for two.
    QVERIFY(inside.size() <= 4 * maxMajor + 5);
}

// An axis from 12.3 to 17.9 centred on 15.05: ticks on 15.05 + k * step, labels k * step.
void TestAxisScales::ticksFallOnRoundValuesAroundTheOffset()
{
    OffsetScaleEngine engine;
    engine.setOffset(15.05);
    // Seen from the offset the axis runs from -2.75 to 2.85. With a step of 1 the ticks go from
    // 13.05 to 17.05, labelled -2 to 2, while the bounds stay as given.
    const QwtScaleDiv division = engine.divideScale(12.3, 17.9, 10, 2);
    QCOMPARE(division.lowerBound(), 12.3);
    QCOMPARE(division.upperBound(), 17.9);
    const QList<double> majors = division.ticks(QwtScaleDiv::MajorTick);
    QVERIFY(majors.contains(15.05));
    OffsetScaleDraw draw;
    draw.setOffset(15.05);
    QStringList labels;
    for (double tick : majors)
        labels << draw.label(tick).text();
    QCOMPARE(labels, (QStringList{"-2", "-1", "0", "1", "2"}));
}

void TestAxisScales::degenerateAndInvertedIntervals()
{
    OffsetScaleEngine engine;
    engine.setOffset(3.0);
    // An interval without width gives a default division, with both bounds at 0 rather than at 4.
    const QwtScaleDiv empty = engine.divideScale(4.0, 4.0, 5, 2);
    QVERIFY(empty.isEmpty());
    QCOMPARE(empty.lowerBound(), 0.0);
    QCOMPARE(empty.upperBound(), 0.0);
    QVERIFY(empty.ticks(QwtScaleDiv::MajorTick).isEmpty());

    // Inverted bounds keep their order, and the offset itself is still a tick.
    const QwtScaleDiv inverted = engine.divideScale(9.0, 1.0, 5, 2);
    QCOMPARE(inverted.lowerBound(), 9.0);
    QCOMPARE(inverted.upperBound(), 1.0);
    QVERIFY(inverted.ticks(QwtScaleDiv::MajorTick).contains(3.0));
}

void TestAxisScales::changingTheOffsetRebuildsTheLabels()
{
    ExposedOffsetScaleDraw draw;
    const QFont font;
    // The same value is asked for after each change of offset. Labels are cached by value, so a
    // cache kept across setOffset would still answer 20 instead of 20 - 10 = 10, then 20 + 5 = 25.
    QCOMPARE(draw.tickLabel(font, 20.0).text(), QStringLiteral("20"));
    draw.setOffset(10.0);
    QCOMPARE(draw.tickLabel(font, 20.0).text(), QStringLiteral("10"));
    draw.setOffset(-5.0);
    QCOMPARE(draw.tickLabel(font, 20.0).text(), QStringLiteral("25"));
}

HALVOREN_TEST_MAIN(TestAxisScales)
#include "tst_axisscales.moc"
