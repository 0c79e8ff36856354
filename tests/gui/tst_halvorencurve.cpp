#include "TestSetup.h"

#include "visualization/HalvorenCurve.h"

#include "data/DataContainer.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QThreadPool>

#include <qwt_scale_map.h>

#include <cmath>

namespace {

const QRgb Background = qRgb(40, 80, 120);
const QRgb Pen = qRgb(0, 0, 0);

DataPacket packet(double t0, double frequency, const QVector<double>& values)
{
    DataPacket p;
    p.nodeId = 2;
    p.frequency = frequency;
    p.timestamp = t0;
    p.unit = QStringLiteral("Pa");
    p.sensibility = 1.0;
    p.values = values;
    return p;
}

QwtScaleMap map(double p1, double p2, double s1, double s2)
{
    QwtScaleMap scaleMap;
    scaleMap.setPaintInterval(p1, p2);
    scaleMap.setScaleInterval(s1, s2);
    return scaleMap;
}

struct Frame
{
    QwtScaleMap xMap;
    QwtScaleMap yMap;
    QRectF canvas;
};

QImage render(const HalvorenCurve& curve, const Frame& frame)
{
    QImage image(frame.canvas.size().toSize(), QImage::Format_RGB32);
    image.fill(Background);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(Pen), 0));
    curve.draw(&painter, frame.xMap, frame.yMap, frame.canvas);
    return image;
}

// Draws once to ask for a display, waits for it, and draws it.
QImage renderComputed(HalvorenCurve& curve, const Frame& frame)
{
    QSignalSpy updated(&curve, &HalvorenCurve::displayUpdated);
    render(curve, frame);
    if (!curve.isDirtyDisplay())
        return render(curve, frame);
    if (!updated.wait(60000))
        return QImage();
    return render(curve, frame);
}

// The envelope of the 2,000,000-sample signal: a fast sine under a slowly varying amplitude.
double amplitude(int i)
{
    return 100.0 + 80.0 * std::sin(2.0 * M_PI * i / 2000000.0);
}

double sample(int i)
{
    return amplitude(i) * std::sin(2.0 * M_PI * i / 37.0);
}

} // namespace

class TestHalvorenCurve : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void twoMillionPointsDrawTheirEnvelope();
    void redrawAsksForADisplayOnlyWhenItNoLongerFits_data();
    void redrawAsksForADisplayOnlyWhenItNoLongerFits();
    void emptyCurveDrawsNothingAndAsks();
    void overlapOfDifferentChainsIsRed();
    void sampleDotsShowTheChainsOwnSamples();
};

// Lets the manager delete the workers of the curves gone.
void TestHalvorenCurve::cleanup()
{
    QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 5000);
    QCoreApplication::sendPostedEvents();
}

void TestHalvorenCurve::twoMillionPointsDrawTheirEnvelope()
{
    const int count = 2000000;
    const double t0 = 1.7e12;
    const double period = 10.0; // ms
    PDataContainer container(new DataContainer);
    const int block = 10000;
    for (int first = 0; first < count; first += block) {
        QVector<double> values(block);
        for (int k = 0; k < block; ++k)
            values[k] = sample(first + k);
        container->addPacket(packet(t0 + first * period, 100.0, values));
    }
    QCOMPARE(container->pointsCount(), count);

    HalvorenCurve curve;
    curve.setContainer(container);
    const int width = 800;
    const int height = 300;
    const Frame frame{map(0, width, t0, t0 + count * period), map(height, 0, -200, 200), QRectF(0, 0, width, height)};
    const QImage image = renderComputed(curve, frame);
    QVERIFY(!image.isNull());
    QVERIFY(!curve.isDirtyDisplay());
    QCOMPARE(curve.displayInfo().m_count, count);

    // 2,500 samples per column: each column's extremes are those of the signal over it.
    const int perColumn = count / width;
    for (int x = 1; x < width - 1; ++x) {
        double low = 1e9;
        double high = -1e9;
        for (int i = x * perColumn; i < (x + 1) * perColumn; ++i) {
            low = std::min(low, static_cast<double>(static_cast<float>(sample(i))));
            high = std::max(high, static_cast<double>(static_cast<float>(sample(i))));
        }
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < height; ++y) {
            if (image.pixel(x, y) == Pen) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        const QString where = QStringLiteral("column %1: %2 to %3").arg(x).arg(top).arg(bottom);
        QVERIFY2(std::abs(top - frame.yMap.transform(high)) <= 2.0, qPrintable(where));
        QVERIFY2(std::abs(bottom - frame.yMap.transform(low)) <= 2.0, qPrintable(where));
    }
}

void TestHalvorenCurve::redrawAsksForADisplayOnlyWhenItNoLongerFits_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("asks");
    QTest::newRow("nothing") << "nothing" << false;
    QTest::newRow("amplitude axis") << "amplitude" << false;
    QTest::newRow("canvas height") << "height" << false;
    QTest::newRow("time axis") << "time" << true;
    QTest::newRow("canvas width") << "width" << true;
    QTest::newRow("data") << "data" << true;
}

void TestHalvorenCurve::redrawAsksForADisplayOnlyWhenItNoLongerFits()
{
    QFETCH(QString, change);
    QFETCH(bool, asks);
    PDataContainer container(new DataContainer);
    container->addPacket(packet(0, 10.0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    HalvorenCurve curve;
    curve.setContainer(container);
    curve.dataHasChanged();
    Frame frame{map(0, 100, 0, 1000), map(50, 0, 0, 10), QRectF(0, 0, 100, 50)};
    QVERIFY(!renderComputed(curve, frame).isNull());
    QVERIFY(!curve.isDirtyDisplay());

    if (change == QLatin1String("amplitude"))
        frame.yMap = map(50, 0, -5, 20);
    else if (change == QLatin1String("height"))
        frame.canvas.setHeight(80);
    else if (change == QLatin1String("time"))
        frame.xMap = map(0, 100, 100, 1100);
    else if (change == QLatin1String("width"))
        frame.canvas.setWidth(90);
    else if (change == QLatin1String("data"))
        curve.dataHasChanged();
    render(curve, frame);
    QCOMPARE(curve.isDirtyDisplay(), asks);
}

void TestHalvorenCurve::emptyCurveDrawsNothingAndAsks()
{
    HalvorenCurve curve;
    const Frame frame{map(0, 40, 0, 1000), map(20, 0, 0, 10), QRectF(0, 0, 40, 20)};
    const QImage image = render(curve, frame);
    QVERIFY(curve.isDirtyDisplay());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), Background);
    }
}

// Chains of 0 to 900 ms and 500 to 1400 ms that differ where they overlap: red behind the
// polylines there, white where one chain alone holds samples, untouched where none does.
void TestHalvorenCurve::overlapOfDifferentChainsIsRed()
{
    PDataContainer container(new DataContainer);
    container->addPacket(packet(0, 10.0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    container->addPacket(packet(500, 10.0, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    HalvorenCurve curve;
    curve.setContainer(container);
    const Frame frame{map(0, 200, -200, 1800), map(100, 0, 0, 10), QRectF(0, 0, 200, 100)};
    const QImage image = renderComputed(curve, frame);
    QVERIFY(!image.isNull());
    // x = (t + 200) / 10; the polylines run at y = 90 and 80.
    QCOMPARE(image.pixel(10, 20), Background);
    QCOMPARE(image.pixel(40, 20), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(90, 20), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(130, 20), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(190, 20), Background);
    QCOMPARE(image.pixel(90, 90), Pen);
    QCOMPARE(image.pixel(90, 80), Pen);
}

// With upsampling on, the dots are the chain's own samples, not the upsampled values.
void TestHalvorenCurve::sampleDotsShowTheChainsOwnSamples()
{
    QVector<double> values;
    for (int i = 0; i < 60; ++i)
        values << 5.0 + 3.0 * std::sin(0.7 * i);
    PDataContainer container(new DataContainer);
    container->addPacket(packet(0, 10.0, values));
    HalvorenCurve curve;
    curve.setContainer(container);
    curve.setUpscaleEnabled(true);
    curve.setDisplaySamplesEnabled(true);
    // 5 ms per pixel over [1050, 3050]: samples 11 to 30 at x = 10 to 390.
    const Frame frame{map(0, 400, 1050, 3050), map(100, 0, 0, 10), QRectF(0, 0, 400, 100)};
    const QImage image = renderComputed(curve, frame);
    QVERIFY(!image.isNull());
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            red += image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    }
    QCOMPARE(red, 20 * 9);
    for (int i = 11; i <= 30; ++i) {
        const int x = static_cast<int>(frame.xMap.transform(i * 100.0));
        const int y = static_cast<int>(frame.yMap.transform(static_cast<float>(values.at(i))));
        QCOMPARE(image.pixel(x, y), qRgb(255, 0, 0));
    }
}

HALVOREN_TEST_MAIN(TestHalvorenCurve)
#include "tst_halvorencurve.moc"
