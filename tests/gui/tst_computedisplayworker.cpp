#include "LogCapture.h"
#include "TestSetup.h"

#include "visualization/ComputeDisplayJob.h"
#include "visualization/ComputeDisplayWorker.h"

#include "data/DataContainer.h"
#include "utils/qt/RunnableObjectManager.h"

#include <QMutex>
#include <QPointer>
#include <QThreadPool>

#include <cmath>
#include <limits>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

DataPacket packet(double t0, const QVector<double>& values, double frequency = 10.0, double sensitivity = 1.0)
{
    DataPacket p;
    p.nodeId = 4;
    p.frequency = frequency;
    p.timestamp = t0;
    p.unit = QStringLiteral("Pa");
    p.sensibility = sensitivity;
    p.values = values;
    return p;
}

QVector<double> ramp(int first, int count)
{
    QVector<double> values;
    for (int i = first; i < first + count; ++i)
        values << double(i);
    return values;
}

// A time axis of `width` pixels over [t1, t2].
QwtScaleMap timeMap(double t1, double t2, double width)
{
    QwtScaleMap map;
    map.setPaintInterval(0, width);
    map.setScaleInterval(t1, t2);
    return map;
}

Display computeDirectly(const PDataContainer& container, double t1, double t2, double timePerPixel)
{
    ComputeDisplayJob job;
    job.m_tstart = t1;
    job.m_tend = t2;
    job.m_timePerPixel = timePerPixel;
    job.compute(container);
    return job.m_result;
}

// Owns a started worker the way a curve does, and stops it at the end of the test.
class StartedWorker
{
public:
    StartedWorker() : m_worker(new ComputeDisplayWorker)
    {
        RunnableObjectManager::instance()->registerRunnable(m_worker);
        m_worker->start();
    }
    ~StartedWorker()
    {
        if (m_worker)
            m_worker->stopWork();
    }
    ComputeDisplayWorker* operator->() const { return m_worker; }
    ComputeDisplayWorker* get() const { return m_worker; }

private:
    QPointer<ComputeDisplayWorker> m_worker;
};

// Counts a worker's signal in this thread, where the test reads the count.
class SignalCounter : public QObject
{
public:
    template<typename Signal>
    SignalCounter(ComputeDisplayWorker* worker, Signal signal)
    {
        connect(worker, signal, this, [this] { ++m_count; }, Qt::QueuedConnection);
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

typedef QVector<Region::RegionKind> Kinds;

} // namespace

Q_DECLARE_METATYPE(Kinds)

class TestComputeDisplayWorker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void latestRequestWins();
    void requestIsComputedAndPublished();
    void stopWhileIdleEndsTheLoop();
    void stopWhileComputingPublishesSilently();
    void regionsOfOverlappingChains_data();
    void regionsOfOverlappingChains();
    void summaryOfTheDisplay();
    void frequencyAndSensitivityTextsNeedOneValue();
    void nonFiniteValuesDoNotPoisonTheSummary();
    void withoutContainerAnEmptyDisplayIsPublished();
};

// Lets the manager delete the workers whose loops have ended.
void TestComputeDisplayWorker::cleanup()
{
    QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 5000);
    QCoreApplication::sendPostedEvents();
}

// A computation is held on the container's lock while two requests arrive: exactly one
// more computation follows, that of the second.
void TestComputeDisplayWorker::latestRequestWins()
{
    PDataContainer container(new DataContainer);
    container->addPacket(packet(0, ramp(0, 100)));
    StartedWorker worker;
    worker->setDataContainer(container);

    QMutex mutex;
    QList<qint64> published;
    QObject::connect(worker.get(), &ComputeDisplayWorker::displayComputed, worker.get(), [&] {
        QMutexLocker locker(&mutex);
        published << worker->getDisplay().m_displayUpdate;
    }, Qt::DirectConnection);
    auto publishedStamps = [&] {
        QMutexLocker locker(&mutex);
        return published;
    };

    LogCapture log;
    const QwtScaleMap xMap = timeMap(0, 10000, 100);
    const QRectF canvas(0, 0, 100, 50);
    container->lockForWrite();
    worker->computeDisplay(1, xMap, QwtScaleMap(), canvas, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(10000, QStringLiteral("ComputeDisplayWorker::doWork -> start job")), 5000);
    worker->computeDisplay(2, xMap, QwtScaleMap(), canvas, false, false);
    worker->computeDisplay(3, xMap, QwtScaleMap(), canvas, false, false);
    container->unlock();
    QTRY_COMPARE_WITH_TIMEOUT(publishedStamps(), (QList<qint64>{1, 3}), 5000);

    // A later request is computed next: the dropped one never came in between.
    worker->computeDisplay(4, xMap, QwtScaleMap(), canvas, false, false);
    QTRY_COMPARE_WITH_TIMEOUT(publishedStamps(), (QList<qint64>{1, 3, 4}), 5000);
}

void TestComputeDisplayWorker::requestIsComputedAndPublished()
{
    PDataContainer container(new DataContainer);
    container->addPacket(packet(0, ramp(0, 100)));
    StartedWorker worker;
    worker->setDataContainer(container);
    SignalCounter computed(worker.get(), &ComputeDisplayWorker::displayComputed);
    const QwtScaleMap xMap = timeMap(2000, 4000, 200);
    const QRectF canvas(0, 0, 200, 80);
    worker->computeDisplay(77, xMap, timeMap(-1, 1, 80), canvas, false, true);
    QTRY_COMPARE_WITH_TIMEOUT(computed.count(), 1, 5000);
    const Display display = worker->getDisplay();
    QCOMPARE(display.m_displayUpdate, qint64(77));
    QCOMPARE(display.m_canvasRect, canvas);
    QCOMPARE(display.m_xMap.s1(), 2000.0);
    QCOMPARE(display.m_xMap.p2(), 200.0);
    QCOMPARE(display.m_subDisplays.size(), 1);
    // 10 ms per pixel: one sample every ten columns, kept for the dots.
    QCOMPARE(display.m_subDisplays.first().pixels.count(), 200);
    QCOMPARE(display.m_subDisplays.first().pixels[10].n, 1);
    QCOMPARE(display.m_subDisplays.first().pixels[10].values.count(), 1);
    QCOMPARE(display.m_displayInfo.m_minValue, 20.0);
    QCOMPARE(display.m_displayInfo.m_maxValue, 39.0);
}

void TestComputeDisplayWorker::stopWhileIdleEndsTheLoop()
{
    QPointer<ComputeDisplayWorker> worker = new ComputeDisplayWorker;
    RunnableObjectManager::instance()->registerRunnable(worker);
    SignalCounter finished(worker.data(), &RunnableObject::workFinished);
    worker->start();
    worker->stopWork();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
    // The manager deletes it in this thread.
    QTRY_VERIFY_WITH_TIMEOUT(worker.isNull(), 5000);
}

void TestComputeDisplayWorker::stopWhileComputingPublishesSilently()
{
    PDataContainer container(new DataContainer);
    container->addPacket(packet(0, ramp(0, 100)));
    auto* worker = new ComputeDisplayWorker;
    SignalCounter computed(worker, &ComputeDisplayWorker::displayComputed);
    SignalCounter finished(worker, &RunnableObject::workFinished);
    worker->start();
    worker->setDataContainer(container);
    LogCapture log;
    container->lockForWrite();
    worker->computeDisplay(9, timeMap(0, 10000, 100), QwtScaleMap(), QRectF(0, 0, 100, 10), false, false);
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(10000, QStringLiteral("ComputeDisplayWorker::doWork -> start job")), 5000);
    worker->stopWork();
    container->unlock();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
    QCOMPARE(computed.count(), 0);
    QCOMPARE(worker->getDisplay().m_displayUpdate, qint64(9));
    QCOMPARE(worker->getDisplay().m_subDisplays.size(), 1);
    delete worker;
}

void TestComputeDisplayWorker::regionsOfOverlappingChains_data()
{
    // Chain A: samples 0 to 900 ms; chain B: 500 to 1400 ms, sharing times 500 to 900.
    QTest::addColumn<QVector<double>>("second");
    QTest::addColumn<Kinds>("kinds");
    QTest::addColumn<int>("blockSize"); // samples per filed block; 0: one block per chain
    const Kinds same{Region::MISSING_DATA, Region::UNIQUE_DATA, Region::SAME_DATA, Region::UNIQUE_DATA,
                     Region::MISSING_DATA};
    Kinds different = same;
    different[2] = Region::DIFFERENT_DATA;
    QTest::newRow("same samples") << ramp(5, 10) << same << 0;
    QTest::newRow("same samples, blocks of three") << ramp(5, 10) << same << 3;
    QVector<double> changed = ramp(5, 10);
    changed[2] = 70.0;
    QTest::newRow("one value differs") << changed << different << 0;
    QTest::newRow("one value differs, blocks of two") << changed << different << 2;
    QVector<double> lastChanged = ramp(5, 10);
    lastChanged[3] = 70.0;
    QTest::newRow("a value past a block limit differs, blocks of three") << lastChanged << different << 3;
    QVector<double> withNaN = ramp(5, 10);
    withNaN[1] = NaN;
    QTest::newRow("a NaN equals nothing") << withNaN << different << 0;
}

void TestComputeDisplayWorker::regionsOfOverlappingChains()
{
    QFETCH(QVector<double>, second);
    QFETCH(Kinds, kinds);
    QFETCH(int, blockSize);
    PDataContainer container(new DataContainer);
    QVector<double> first = ramp(0, 10);
    if (std::isnan(second[1]))
        first[6] = NaN;
    // Samples every 100 ms.
    auto file = [&container, blockSize](double t0, const QVector<double>& values) {
        const int size = blockSize > 0 ? blockSize : values.size();
        for (int k = 0; k < values.size(); k += size)
            container->addPacket(packet(t0 + k * 100.0, values.mid(k, size)));
    };
    file(0, first);
    file(500, second);
    QCOMPARE(container->count(), 2);

    const Display display = computeDirectly(container, -1000, 3000, 10);
    QCOMPARE(display.m_subDisplays.size(), 2);
    const QVector<double> starts{-1000, 0, 500, 900, 1400};
    QCOMPARE(display.m_regions.size(), kinds.size());
    for (int r = 0; r < kinds.size(); ++r) {
        QCOMPARE(display.m_regions[r].tstart, starts[r]);
        QCOMPARE(display.m_regions[r].tend, r + 1 < starts.size() ? starts[r + 1] : 3000.0);
        QCOMPARE(display.m_regions[r].kind, kinds[r]);
    }
}

void TestComputeDisplayWorker::summaryOfTheDisplay()
{
    PDataContainer container(new DataContainer);
    container->addPacket(packet(0, {4, -2, 9, 1}, 10.0, 0.5));
    Display display = computeDirectly(container, 0, 400, 1);
    const DisplayInfo& info = display.m_displayInfo;
    QCOMPARE(info.m_unit, QStringLiteral("Pa"));
    QCOMPARE(info.m_fe, QStringLiteral("10"));
    QCOMPARE(info.m_sensitivity, QStringLiteral("0.5"));
    QCOMPARE(info.m_count, 4);
    QCOMPARE(info.m_minValue, -1.0);
    QCOMPARE(info.m_maxValue, 4.5);
    QCOMPARE(info.m_amplitude, 5.5);
    QCOMPARE(info.m_offset, 1.5);

    // No chain in the range: one missing region and the default figures.
    display = computeDirectly(container, 5000, 6000, 1);
    QCOMPARE(display.m_subDisplays.size(), 0);
    QCOMPARE(display.m_regions.size(), 1);
    QCOMPARE(display.m_regions.first().kind, Region::MISSING_DATA);
    QCOMPARE(display.m_displayInfo.m_count, 0);
    QCOMPARE(display.m_displayInfo.m_unit, QStringLiteral("Pa"));
    QVERIFY(display.m_displayInfo.m_fe.isEmpty());
}

void TestComputeDisplayWorker::frequencyAndSensitivityTextsNeedOneValue()
{
    PDataContainer container(new DataContainer);
    container->addPacket(packet(0, ramp(0, 10)));
    container->addPacket(packet(5000, ramp(0, 5), 5.0, 2.0));
    const Display display = computeDirectly(container, 0, 10000, 10);
    QVERIFY(display.m_displayInfo.m_fe.isEmpty());
    QVERIFY(display.m_displayInfo.m_sensitivity.isEmpty());
    const Display first = computeDirectly(container, 0, 2000, 10);
    QCOMPARE(first.m_displayInfo.m_fe, QStringLiteral("10"));
}

void TestComputeDisplayWorker::nonFiniteValuesDoNotPoisonTheSummary()
{
    PDataContainer container(new DataContainer);
    container->addPacket(
        packet(0, {1, NaN, 3, std::numeric_limits<double>::infinity(), 5, -std::numeric_limits<double>::infinity()}));
    for (double timePerPixel : {1.0, 1000.0}) {
        const Display display = computeDirectly(container, 0, 1600, timePerPixel);
        const DisplayInfo& info = display.m_displayInfo;
        QCOMPARE(info.m_count, 3);
        QCOMPARE(info.m_minValue, 1.0);
        QCOMPARE(info.m_maxValue, 5.0);
        QCOMPARE(info.m_offset, 3.0);
    }
}

void TestComputeDisplayWorker::withoutContainerAnEmptyDisplayIsPublished()
{
    StartedWorker worker;
    SignalCounter computed(worker.get(), &ComputeDisplayWorker::displayComputed);
    worker->computeDisplay(5, timeMap(0, 10, 10), QwtScaleMap(), QRectF(0, 0, 10, 10), true, false);
    QTRY_COMPARE_WITH_TIMEOUT(computed.count(), 1, 5000);
    const Display display = worker->getDisplay();
    QCOMPARE(display.m_displayUpdate, qint64(5));
    QVERIFY(display.m_subDisplays.isEmpty());
    QVERIFY(display.m_regions.isEmpty());
}

HALVOREN_TEST_MAIN(TestComputeDisplayWorker)
#include "tst_computedisplayworker.moc"
