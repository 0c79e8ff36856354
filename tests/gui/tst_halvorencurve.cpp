#include "TestSetup.h"

#include "visualization/ComputeDisplayWorker.h"
#include "visualization/HalvorenCurve.h"

#include "data/DataContainer.h"

#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>

#include <qwt_scale_map.h>
#include <qwt_transform.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include <time.h>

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

// Without pen, the picture holds what the curve draws besides its line: regions and dots.
QImage render(const HalvorenCurve& curve, const Frame& frame, PainterSetup setup = PainterSetup::Unclipped,
              bool withPen = true)
{
    QImage image(frame.canvas.size().toSize(), QImage::Format_RGB32);
    image.fill(Background);
    QPainter painter(&image);
    preparePainter(painter, setup, frame.canvas);
    if (!withPen)
        painter.setPen(Qt::NoPen);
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

// What a column of a display must show, on screen: at x, the finite positions of its
// extremes (a run of the curve must cover them) and of all its values (the curve may reach
// them there).
struct Mark
{
    double x = 0.0;
    QVector<double> extremes;
    QVector<double> values;
    // Positions of its first and last value in time (not finite where they map nowhere).
    double first = 0.0;
    double last = 0.0;
};

void addPosition(QVector<double>& positions, const QwtScaleMap& yMap, double value)
{
    const double y = yMap.transform(value);
    if (std::isfinite(y))
        positions << y;
}

// A chain's marks left to right: the point beyond each side of the view, and every column
// holding a value.
QVector<Mark> marksOf(const SubDisplay& subDisplay, const Frame& frame)
{
    QVector<Mark> marks;
    auto addPoint = [&marks, &frame](const QPointF& point) {
        Mark mark;
        mark.x = frame.xMap.transform(point.x());
        addPosition(mark.values, frame.yMap, point.y());
        mark.extremes = mark.values;
        mark.first = frame.yMap.transform(point.y());
        mark.last = mark.first;
        if (std::isfinite(mark.x) && !mark.values.isEmpty())
            marks << mark;
    };
    if (!subDisplay.leftPoint.isNull())
        addPoint(subDisplay.leftPoint);
    for (int p = 0; p < subDisplay.pixels.count(); ++p) {
        const DisplayPixel& pixel = subDisplay.pixels[p];
        if (pixel.n == 0)
            continue;
        Mark mark;
        mark.x = frame.xMap.transform(pixel.t2);
        addPosition(mark.extremes, frame.yMap, pixel.min);
        addPosition(mark.extremes, frame.yMap, pixel.max);
        for (const float value : {pixel.left, pixel.min, pixel.max, pixel.right})
            addPosition(mark.values, frame.yMap, value);
        mark.first = frame.yMap.transform(pixel.n == 1 ? pixel.min : pixel.left);
        mark.last = frame.yMap.transform(pixel.n == 1 ? pixel.min : pixel.right);
        if (!mark.values.isEmpty())
            marks << mark;
    }
    if (!subDisplay.rightPoint.isNull())
        addPoint(subDisplay.rightPoint);
    return marks;
}

// A picture checked against what its display asks to be seen, in the pixels of the curve's
// line: those that differ from the picture drawn without pen (background, regions, dots), and
// the dots that may hide the line.
class PictureCheck
{
public:
    PictureCheck(const QImage& picture, const QImage& withoutPen, const Display& display, const Frame& frame,
                 int tolerance)
        : m_picture(picture), m_withoutPen(withoutPen), m_tolerance(tolerance),
          m_labels(picture.width() * picture.height(), -1)
    {
        for (const SubDisplay& subDisplay : display.m_subDisplays) {
            m_chains << marksOf(subDisplay, frame);
            for (int p = 0; p < subDisplay.pixels.count(); ++p)
                m_dots = m_dots || subDisplay.pixels[p].values.count() > 0;
        }
        labelConnectedParts();
    }

    bool isCurve(int x, int y) const
    {
        const QRgb under = m_withoutPen.pixel(x, y);
        return m_picture.pixel(x, y) != under || (m_dots && under == qRgb(255, 0, 0));
    }

    // Each column's extremes are covered by one vertical run of the curve's pixels.
    QString extremesCovered() const
    {
        for (const QVector<Mark>& marks : m_chains) {
            for (const Mark& mark : marks) {
                if (inside(mark) && runCovering(mark) < 0)
                    return QStringLiteral("the extremes at x = %1 are not covered by one run").arg(mark.x);
            }
        }
        return QString();
    }

    // The curve runs through a chain's columns and on to its points beyond the view in one
    // connected line; across empty columns, it joins the last value before them to the first
    // after them.
    QString neighboursJoined() const
    {
        for (const QVector<Mark>& marks : m_chains) {
            int label = -1;
            for (int k = 0; k < marks.size(); ++k) {
                const Mark& mark = marks.at(k);
                const int part = inside(mark) ? runCovering(mark) : -1;
                if (part >= 0 && label >= 0 && part != label)
                    return QStringLiteral("the curve breaks before x = %1").arg(mark.x);
                label = part >= 0 ? part : label;
                if (k > 0 && !passesHalfWay(marks.at(k - 1), mark))
                    return QStringLiteral("the line from x = %1 to %2 does not join their values")
                        .arg(marks.at(k - 1).x)
                        .arg(mark.x);
            }
            if (label < 0)
                return QStringLiteral("a chain shows nothing");
            // A point beyond an edge: the line reaches that edge.
            const int lastColumn = m_picture.width() - 1;
            if (marks.first().x < 0 && !columnHasPart(0, label))
                return QStringLiteral("the curve does not reach the left edge");
            if (marks.last().x >= m_picture.width() && !columnHasPart(lastColumn, label))
                return QStringLiteral("the curve does not reach the right edge");
        }
        return QString();
    }

    // Nothing is drawn where the columns near a pixel column show nothing: outside the chains,
    // beyond the values of the nearest columns holding some (an empty column, or one whose
    // values map nowhere, adds none).
    QString nothingElse() const
    {
        for (int x = 0; x < m_picture.width(); ++x) {
            for (int y = 0; y < m_picture.height(); ++y) {
                if (isCurve(x, y) && !allowed(x, y))
                    return QStringLiteral("(%1, %2) is drawn where nothing is shown").arg(x).arg(y);
            }
        }
        return QString();
    }

private:
    bool inside(const Mark& mark) const { return mark.x >= 0 && mark.x < m_picture.width(); }

    // The label of a run of the curve's pixels covering the mark's extremes in its pixel
    // column or one beside it; -1 when none does, -2 when its extremes map nowhere.
    int runCovering(const Mark& mark) const
    {
        if (mark.extremes.isEmpty())
            return -2;
        const auto bounds = std::minmax_element(mark.extremes.begin(), mark.extremes.end());
        const int height = m_picture.height();
        const int top = qBound(0, static_cast<int>(std::floor(*bounds.first)) + m_tolerance, height - 1);
        const int bottom = qBound(0, static_cast<int>(std::floor(*bounds.second)) - m_tolerance, height - 1);
        const int column = static_cast<int>(std::floor(mark.x));
        for (int x = std::max(column - 1, 0); x <= std::min(column + 1, m_picture.width() - 1); ++x) {
            for (int y = 0; y < height;) {
                if (!isCurve(x, y)) {
                    ++y;
                    continue;
                }
                const int start = y;
                while (y < height && isCurve(x, y))
                    ++y;
                if (start <= top && y - 1 >= bottom)
                    return m_labels[start * m_picture.width() + x];
            }
        }
        return -1;
    }

    // Whether the line between two marks two pixel columns apart or more passes half way
    // between the last value of the first and the first value of the second.
    bool passesHalfWay(const Mark& before, const Mark& after) const
    {
        const double middleX = (before.x + after.x) / 2;
        const double middleY = (before.last + after.first) / 2;
        if (after.x - before.x < 2 || !std::isfinite(middleY) || middleX < 0 || middleX >= m_picture.width()
            || middleY < 0 || middleY >= m_picture.height())
            return true;
        const int x = static_cast<int>(std::floor(middleX));
        const int y = static_cast<int>(std::floor(middleY));
        for (int dy = -m_tolerance; dy <= m_tolerance; ++dy) {
            if (y + dy >= 0 && y + dy < m_picture.height() && isCurve(x, y + dy))
                return true;
        }
        return false;
    }

    bool columnHasPart(int x, int label) const
    {
        for (int y = 0; y < m_picture.height(); ++y) {
            if (m_labels[y * m_picture.width() + x] == label)
                return true;
        }
        return false;
    }

    bool allowed(int x, int y) const
    {
        for (const QVector<Mark>& marks : m_chains) {
            double low = std::numeric_limits<double>::infinity();
            double high = -low;
            auto take = [&low, &high](const Mark& mark) {
                for (const double position : mark.values) {
                    low = std::min(low, position);
                    high = std::max(high, position);
                }
            };
            for (int k = 0; k < marks.size(); ++k) {
                const Mark& mark = marks.at(k);
                const bool near = std::abs(mark.x - (x + 0.5)) <= 1.5 + m_tolerance;
                const bool before = mark.x <= x + 0.5 && (k + 1 == marks.size() || marks.at(k + 1).x > x + 0.5);
                const bool after = mark.x > x + 0.5 && (k == 0 || marks.at(k - 1).x <= x + 0.5);
                if (near || (before && k + 1 < marks.size()) || (after && k > 0))
                    take(mark);
            }
            if (y + 0.5 >= low - m_tolerance - 0.5 && y + 0.5 <= high + m_tolerance + 0.5)
                return true;
        }
        return false;
    }

    // Labels the 8-connected parts of the curve's pixels.
    void labelConnectedParts()
    {
        const int width = m_picture.width();
        int next = 0;
        QVector<int> pending;
        for (int start = 0; start < m_labels.size(); ++start) {
            if (m_labels[start] >= 0 || !isCurve(start % width, start / width))
                continue;
            m_labels[start] = next;
            pending << start;
            while (!pending.isEmpty()) {
                const int at = pending.takeLast();
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = at % width + dx;
                        const int y = at / width + dy;
                        if (x < 0 || y < 0 || x >= width || y >= m_picture.height())
                            continue;
                        const int index = y * width + x;
                        if (m_labels[index] < 0 && isCurve(x, y)) {
                            m_labels[index] = next;
                            pending << index;
                        }
                    }
                }
            }
            ++next;
        }
    }

    const QImage& m_picture;
    const QImage& m_withoutPen;
    const int m_tolerance;
    bool m_dots = false;
    QVector<QVector<Mark>> m_chains;
    QVector<int> m_labels;
};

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
    } else if (layout == QLatin1String("gaps")) {
        // Two columns of two samples, then three columns of samples that are not numbers.
        QVector<double> values = noisyWave(400, 12);
        for (int i = 0; i < values.size(); ++i)
            values[i] = i % 10 < 4 ? values[i] : nan;
        data.addPacket(packet(0, 100.0, values));
        scene.frame.xMap = map(0, 200, 0, 4000);
    } else if (layout == QLatin1String("far neighbours")) {
        // A sample every 2.5 columns, the view starting and ending between two.
        data.addPacket(packet(0, 10.0, noisyWave(100, 13)));
        scene.frame.xMap = map(0, 200, 1050, 9050);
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
    void drawsAsQuicklyOnAScaledScreen_data();
    void drawsAsQuicklyOnAScaledScreen();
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
    QTest::newRow("neighbour points beyond empty edge columns") << "far neighbours" << PainterSetup::Canvas << false;
    QTest::newRow("columns of two samples between non-finite ones") << "gaps" << PainterSetup::Canvas << false;
    QTest::newRow("non-finite samples") << "non-finite" << PainterSetup::Canvas << false;
    QTest::newRow("non-finite positions") << "log amplitude" << PainterSetup::Canvas << false;
    QTest::newRow("points off whole pixels") << "off pixels" << PainterSetup::Canvas << false;
    QTest::newRow("points off whole pixels, antialiased") << "off pixels" << PainterSetup::Antialiased << false;
    QTest::newRow("several chains") << "chains" << PainterSetup::Canvas << false;
    QTest::newRow("several chains, unclipped") << "chains" << PainterSetup::Unclipped << false;
    QTest::newRow("sample dots") << "dots" << PainterSetup::Canvas << true;
    QTest::newRow("sample dots over dense envelopes") << "dense" << PainterSetup::Canvas << true;
}

// Whatever the curve does to draw faster, its picture shows what its display holds: each
// column's extremes covered by one vertical run of the curve's pixels, the columns and the
// points beyond the view joined, nothing where a column is empty or maps nowhere, and the
// sample dots where asked.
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
    // A wide pen or the sample dots' squares reach a pixel further.
    const QImage withoutPen = render(curve, drawn.frame, setup, false);
    const PictureCheck check(picture, withoutPen, display, drawn.frame,
                             setup == PainterSetup::Antialiased || dots ? 2 : 1);
    for (const QString& fault : {check.extremesCovered(), check.neighboursJoined(), check.nothingElse()})
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    if (!dots)
        return;
    int shown = 0;
    for (const SubDisplay& subDisplay : display.m_subDisplays) {
        for (int p = 0; p < subDisplay.pixels.count(); ++p) {
            const DisplayPixel& pixel = subDisplay.pixels[p];
            const int x = static_cast<int>(drawn.frame.xMap.transform(pixel.t2));
            for (int k = 0; k < pixel.values.count(); ++k, ++shown) {
                const int y = static_cast<int>(drawn.frame.yMap.transform(pixel.values[k]));
                if (picture.rect().contains(x, y))
                    QCOMPARE(picture.pixel(x, y), qRgb(255, 0, 0));
            }
        }
    }
    QVERIFY(shown > 0);
}

void TestHalvorenCurve::drawsAsQuicklyOnAScaledScreen_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("scale 1.5") << qreal(1.5);
    QTest::newRow("scale 2") << qreal(2.0);
}

// A scaled screen paints the canvas's picture through a scaled painter: the curve's line must
// still take the raster engine's one-pixel path, not the general stroker, which took a hundred
// times longer over a day file's envelope and froze the window.
void TestHalvorenCurve::drawsAsQuicklyOnAScaledScreen()
{
    QFETCH(qreal, ratio);
    // Ten minutes at 100 Hz of noise: every column's envelope spans most of the canvas.
    const int count = 60000;
    const double t0 = 1.7e12;
    const double period = 10.0; // ms
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-100.0, 100.0);
    QVector<double> values(count);
    for (double& value : values)
        value = noise(random);
    PDataContainer container(new DataContainer);
    container->addPacket(packet(t0, 100.0, values));
    HalvorenCurve curve;
    curve.setContainer(container);
    const int width = 1920;
    const int height = 250;
    const Frame frame{map(0, width, t0, t0 + count * period), map(height, 0, -110, 110), QRectF(0, 0, width, height)};
    curve.computeDisplayNow(frame.xMap, frame.yMap, frame.canvas);

    // As the canvas paints its picture: a pixmap at the screen's ratio, clipped, default pen.
    auto paintSeconds = [&curve, &frame](qreal scale) {
        QPixmap picture(frame.canvas.size().toSize() * scale);
        picture.setDevicePixelRatio(scale);
        picture.fill(QColor(Background));
        QPainter painter(&picture);
        painter.setClipRect(frame.canvas);
        timespec from;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &from);
        curve.draw(&painter, frame.xMap, frame.yMap, frame.canvas);
        timespec to;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &to);
        return double(to.tv_sec - from.tv_sec) + double(to.tv_nsec - from.tv_nsec) * 1e-9;
    };
    // The quickest of a few alternating paints, in this thread's CPU time: what another
    // process takes of the machine does not count, and one paint slowed down cannot fail it.
    double plain = std::numeric_limits<double>::infinity();
    double scaled = std::numeric_limits<double>::infinity();
    for (int round = 0; round < 5; ++round) {
        plain = std::min(plain, paintSeconds(1.0));
        scaled = std::min(scaled, paintSeconds(ratio));
        // Seconds for one paint: far past any bound, the others would only take as long.
        if (scaled > 1.0)
            break;
    }
    // Up to four times the pixels to write, against a hundred times the time through the
    // general path; a little absolute room for a painter's set-up beside a quick plain paint.
    const QString times = QStringLiteral("%1 ms at scale 1, %2 ms at %3").arg(plain * 1e3).arg(scaled * 1e3).arg(ratio);
    qInfo().noquote() << times;
    QVERIFY2(scaled <= 8.0 * plain + 0.005, qPrintable(times));
}

HALVOREN_TEST_MAIN(TestHalvorenCurve)
#include "tst_halvorencurve.moc"
