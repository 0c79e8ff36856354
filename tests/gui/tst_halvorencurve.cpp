#include "TestSetup.h"

#include "visualization/ComputeDisplayWorker.h"
#include "visualization/HalvorenCurve.h"

#include "data/DataContainer.h"

#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>

#include <qwt_painter.h>
#include <qwt_scale_map.h>
#include <qwt_transform.h>

#include <cmath>
#include <limits>
#include <random>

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

// How the painter is set when a picture is drawn: as the plot canvas sets it (clipped to
// the canvas, the default pen), unclipped with a hairline, or antialiased with a wide
// translucent pen.
enum class PainterSetup { Canvas, Unclipped, Antialiased };

} // namespace

Q_DECLARE_METATYPE(PainterSetup)

namespace {

void preparePainter(QPainter& painter, PainterSetup setup, const QRectF& canvas)
{
    switch (setup) {
    case PainterSetup::Canvas:
        painter.setClipRect(canvas);
        break;
    case PainterSetup::Unclipped:
        painter.setPen(QPen(QColor(Pen), 0));
        break;
    case PainterSetup::Antialiased:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 0, 160, 150), 2.5));
        break;
    }
}

QImage render(const HalvorenCurve& curve, const Frame& frame, PainterSetup setup = PainterSetup::Unclipped)
{
    QImage image(frame.canvas.size().toSize(), QImage::Format_RGB32);
    image.fill(Background);
    QPainter painter(&image);
    preparePainter(painter, setup, frame.canvas);
    curve.draw(&painter, frame.xMap, frame.yMap, frame.canvas);
    return image;
}

// Draws once to ask for a display, waits for it, and draws it.
QImage renderComputed(HalvorenCurve& curve, const Frame& frame, PainterSetup setup = PainterSetup::Unclipped)
{
    QSignalSpy updated(&curve, &HalvorenCurve::displayUpdated);
    render(curve, frame, setup);
    if (!curve.isDirtyDisplay())
        return render(curve, frame, setup);
    if (!updated.wait(60000))
        return QImage();
    return render(curve, frame, setup);
}

// The picture the curve must give for a display: the overlap regions filled, then each
// chain's polyline through its neighbour points and the points of its columns (four for a
// column of several values, one for a column of one, none for an empty one), points that
// map to no finite position left out, then the sample dots.
QImage referencePicture(const Display& display, const Frame& frame, PainterSetup setup, bool dots)
{
    QImage image(frame.canvas.size().toSize(), QImage::Format_RGB32);
    image.fill(Background);
    QPainter painter(&image);
    preparePainter(painter, setup, frame.canvas);
    for (const Region& region : display.m_regions) {
        static const QMap<Region::RegionKind, QColor> colours{
            {Region::UNIQUE_DATA, Qt::white}, {Region::SAME_DATA, Qt::yellow}, {Region::DIFFERENT_DATA, Qt::red}};
        if (!colours.contains(region.kind))
            continue;
        QwtPainter::fillRect(&painter,
                             QRectF(QPointF(frame.xMap.transform(region.tstart), frame.canvas.top()),
                                    QPointF(frame.xMap.transform(region.tend), frame.canvas.bottom())),
                             QBrush(colours.value(region.kind)));
    }
    for (const SubDisplay& subDisplay : display.m_subDisplays) {
        QPolygonF polyline;
        auto add = [&](double t, double value) {
            const QPointF point(frame.xMap.transform(t), frame.yMap.transform(value));
            if (std::isfinite(point.x()) && std::isfinite(point.y()))
                polyline << point;
        };
        if (!subDisplay.leftPoint.isNull())
            add(subDisplay.leftPoint.x(), subDisplay.leftPoint.y());
        for (int p = 0; p < subDisplay.pixels.count(); ++p) {
            const DisplayPixel& pixel = subDisplay.pixels[p];
            if (pixel.n >= 2) {
                add(pixel.t1, pixel.left);
                add(pixel.t2, pixel.min);
                add(pixel.t2, pixel.max);
                add(pixel.t3, pixel.right);
            } else if (pixel.n == 1) {
                add(pixel.t2, pixel.min);
            }
        }
        if (!subDisplay.rightPoint.isNull())
            add(subDisplay.rightPoint.x(), subDisplay.rightPoint.y());
        painter.drawPolyline(polyline);
        if (!dots)
            continue;
        painter.save();
        painter.setPen(QPen(QBrush(Qt::red), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        for (int p = 0; p < subDisplay.pixels.count(); ++p) {
            const DisplayPixel& pixel = subDisplay.pixels[p];
            for (int k = 0; k < pixel.values.count(); ++k)
                painter.drawPoint(QPoint(static_cast<int>(frame.xMap.transform(pixel.t2)),
                                         static_cast<int>(frame.yMap.transform(pixel.values[k]))));
        }
        painter.restore();
    }
    return image;
}

// The display a worker computes for the frame, as the curve asks for it.
Display computedDisplay(const PDataContainer& container, const Frame& frame, bool dots)
{
    ComputeDisplayWorker worker;
    worker.start();
    worker.setDataContainer(container);
    // Queued, so a display published before the loop runs still ends it.
    QEventLoop computed;
    QObject::connect(&worker, &ComputeDisplayWorker::displayComputed, &computed, &QEventLoop::quit,
                     Qt::QueuedConnection);
    QTimer::singleShot(60000, &computed, &QEventLoop::quit);
    worker.computeDisplay(1, frame.xMap, frame.yMap, frame.canvas, false, dots);
    computed.exec();
    worker.stopWork();
    return worker.getDisplay();
}

// Where two pictures differ, or an empty text.
QString difference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("sizes differ");
    int count = 0;
    QPoint first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y) && count++ == 0)
                first = QPoint(x, y);
        }
    }
    if (count == 0)
        return QString();
    return QStringLiteral("%1 pixels differ, the first at (%2, %3): %4 instead of %5")
        .arg(count)
        .arg(first.x())
        .arg(first.y())
        .arg(actual.pixel(first), 8, 16)
        .arg(expected.pixel(first), 8, 16);
}

int pixelsOf(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

// Samples of a noisy slow wave, the same for one seed.
QVector<double> noisyWave(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 40.0);
    QVector<double> values;
    for (int i = 0; i < count; ++i)
        values << 150.0 * std::sin(i * 0.01) + noise(random);
    return values;
}

struct Scene
{
    PDataContainer container;
    Frame frame;
};

// The data and the axes of one case of the picture table.
Scene scene(const QString& layout)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Scene scene{PDataContainer(new DataContainer), Frame{map(0, 200, 0, 40000), map(100, 0, -300, 300), QRectF(0, 0, 200, 100)}};
    DataContainer& data = *scene.container;
    if (layout == QLatin1String("dense")) {
        // 20 samples a column.
        data.addPacket(packet(0, 100.0, noisyWave(4000, 1)));
    } else if (layout == QLatin1String("one a column")) {
        // 100 ms a column, 10 Hz.
        data.addPacket(packet(0, 10.0, noisyWave(200, 2)));
        scene.frame.xMap = map(0, 200, 0, 20000);
    } else if (layout == QLatin1String("sparse")) {
        // A sample every 2.5 columns: most columns empty, the others of one sample.
        data.addPacket(packet(0, 10.0, noisyWave(80, 3)));
        scene.frame.xMap = map(0, 200, 0, 8000);
    } else if (layout == QLatin1String("neighbours")) {
        // The view inside the chain: a point each side beyond the columns.
        data.addPacket(packet(0, 100.0, noisyWave(6000, 4)));
        scene.frame.xMap = map(0, 200, 10013, 49987);
    } else if (layout == QLatin1String("non-finite")) {
        // Samples that are not numbers in columns and next to the view's edges.
        QVector<double> values = noisyWave(6000, 5);
        for (int i : {990, 1000, 1001, 2500, 2501, 2502, 4003, 4997, 5000})
            values[i] = i % 2 == 0 ? nan : (i % 3 == 0 ? inf : -inf);
        data.addPacket(packet(0, 100.0, values));
        scene.frame.xMap = map(0, 200, 10000, 50000);
    } else if (layout == QLatin1String("log amplitude")) {
        // Values at and below zero map to no finite position on a logarithmic axis.
        QVector<double> values = noisyWave(4000, 6);
        for (double& value : values)
            value = value > 0.0 ? value : (value > -30.0 ? 0.0 : value);
        data.addPacket(packet(0, 100.0, values));
        scene.frame.yMap = map(100, 0, 1, 1000);
        scene.frame.yMap.setTransformation(new QwtLogTransform);
    } else if (layout == QLatin1String("off pixels")) {
        scene.container->addPacket(packet(0, 100.0, noisyWave(4000, 7)));
        scene.frame.xMap = map(0.37, 199.21, -13.7, 39991.3);
        scene.frame.yMap = map(97.35, 1.85, -231.7, 277.3);
    } else if (layout == QLatin1String("chains")) {
        // Two chains apart, and a third overlapping the second with other samples.
        data.addPacket(packet(0, 100.0, noisyWave(1200, 8)));
        data.addPacket(packet(17000, 100.0, noisyWave(1300, 9)));
        data.addPacket(packet(25000, 100.0, noisyWave(1100, 10)));
    } else if (layout == QLatin1String("dots")) {
        // A few samples a column.
        data.addPacket(packet(0, 10.0, noisyWave(60, 11)));
        scene.frame.xMap = map(0, 200, 0, 2000);
    }
    return scene;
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
    void drawsThePictureOfItsDisplay_data();
    void drawsThePictureOfItsDisplay();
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

void TestHalvorenCurve::drawsThePictureOfItsDisplay_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<PainterSetup>("setup");
    QTest::addColumn<bool>("dots");
    QTest::newRow("dense envelopes") << "dense" << PainterSetup::Canvas << false;
    QTest::newRow("dense envelopes, unclipped hairline") << "dense" << PainterSetup::Unclipped << false;
    QTest::newRow("dense envelopes, antialiased wide pen") << "dense" << PainterSetup::Antialiased << false;
    QTest::newRow("one sample a column") << "one a column" << PainterSetup::Canvas << false;
    QTest::newRow("empty columns") << "sparse" << PainterSetup::Canvas << false;
    QTest::newRow("neighbour points") << "neighbours" << PainterSetup::Canvas << false;
    QTest::newRow("non-finite samples") << "non-finite" << PainterSetup::Canvas << false;
    QTest::newRow("non-finite positions") << "log amplitude" << PainterSetup::Canvas << false;
    QTest::newRow("points off whole pixels") << "off pixels" << PainterSetup::Canvas << false;
    QTest::newRow("points off whole pixels, antialiased") << "off pixels" << PainterSetup::Antialiased << false;
    QTest::newRow("several chains") << "chains" << PainterSetup::Canvas << false;
    QTest::newRow("several chains, unclipped") << "chains" << PainterSetup::Unclipped << false;
    QTest::newRow("sample dots") << "dots" << PainterSetup::Canvas << true;
    QTest::newRow("sample dots over dense envelopes") << "dense" << PainterSetup::Canvas << true;
}

// Whatever the curve does to draw faster, its picture is, pixel for pixel, the one its
// display describes: regions, one polyline a chain, dots.
void TestHalvorenCurve::drawsThePictureOfItsDisplay()
{
    QFETCH(QString, layout);
    QFETCH(PainterSetup, setup);
    QFETCH(bool, dots);
    const Scene drawn = scene(layout);
    HalvorenCurve curve;
    curve.setContainer(drawn.container);
    curve.setDisplaySamplesEnabled(dots);
    const QImage picture = renderComputed(curve, drawn.frame, setup);
    QVERIFY(!picture.isNull());

    const Display display = computedDisplay(drawn.container, drawn.frame, dots);
    QVERIFY(!display.m_subDisplays.isEmpty());
    const QImage expected = referencePicture(display, drawn.frame, setup, dots);
    // Something of the curve itself is drawn, not only the regions.
    const int area = expected.width() * expected.height();
    QVERIFY(pixelsOf(expected, Background) + pixelsOf(expected, qRgb(255, 255, 255)) < area - 50);
    const QString where = difference(picture, expected);
    QVERIFY2(where.isEmpty(), qPrintable(where));
}

HALVOREN_TEST_MAIN(TestHalvorenCurve)
#include "tst_halvorencurve.moc"
