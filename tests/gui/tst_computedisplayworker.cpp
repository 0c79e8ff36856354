#include "LogCapture.h"
#include "TestSetup.h"

#include "visualization/ComputeDisplayJob.h"
#include "visualization/ComputeDisplayWorker.h"

#include "data/DataContainer.h"
#include "utils/qt/RunnableObjectManager.h"

#include <QMutex>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <thread>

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

// A history filed as the device files it: records of about 112 samples at 500 Hz, at times
// of today, with gaps (a new chain) after the records listed.
struct DeviceHistory
{
    int samples = 0;
    QVector<int> gapsAfter;
    double sensitivity = 2.5e-3;
};

constexpr double DeviceFrequency = 500.0;
constexpr double DevicePeriod = 2.0; // ms
constexpr double HistoryStart = 1.7e12;

// Record sizes as the device's compression gives them, from 97 to 128 samples.
QVector<int> recordSizes(int samples)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> size(97, 128);
    QVector<int> sizes;
    for (int filed = 0; filed < samples;) {
        sizes << std::min(size(random), samples - filed);
        filed += sizes.last();
    }
    return sizes;
}

// Raw samples: a slow swing, noise and spikes, so that columns differ in every figure.
double rawSample(int i)
{
    return std::round(4000.0 * std::sin(i * 3e-4) + 700.0 * std::sin(i * 0.61) + (i % 97 == 0 ? 9000.0 : 0.0));
}

// Files the history; returns the time of each sample and its chain.
void fileHistory(DataContainer& container, const DeviceHistory& history, QVector<double>& times,
                 QVector<int>& chains)
{
    const QVector<int> sizes = recordSizes(history.samples);
    double t = HistoryStart;
    int sample = 0;
    int chain = 0;
    for (int r = 0; r < sizes.size(); ++r) {
        QVector<double> raw;
        for (int j = 0; j < sizes.at(r); ++j, ++sample) {
            raw << rawSample(sample);
            times << t + j * DevicePeriod;
            chains << chain;
        }
        container.addPacket(packet(t, raw, DeviceFrequency, history.sensitivity));
        t += sizes.at(r) * DevicePeriod;
        if (history.gapsAfter.contains(r)) {
            t += 50 * DevicePeriod;
            ++chain;
        }
    }
}

} // namespace

Q_DECLARE_METATYPE(Kinds)
Q_DECLARE_METATYPE(DeviceHistory)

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
    void columnsOfDeviceRecordsEqualTheSamples_data();
    void columnsOfDeviceRecordsEqualTheSamples();
    void displaysBesideFilingAndSensitivityChanges();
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

    // Columns of 10 ms, and of a second, where whole blocks lie in one column: the samples
    // compared are those of the chains, whatever a column needs of them.
    for (const double timePerPixel : {10.0, 1000.0}) {
        const Display display = computeDirectly(container, -1000, 3000, timePerPixel);
        QCOMPARE(display.m_subDisplays.size(), 2);
        const QVector<double> starts{-1000, 0, 500, 900, 1400};
        QCOMPARE(display.m_regions.size(), kinds.size());
        for (int r = 0; r < kinds.size(); ++r) {
            QCOMPARE(display.m_regions[r].tstart, starts[r]);
            QCOMPARE(display.m_regions[r].tend, r + 1 < starts.size() ? starts[r + 1] : 3000.0);
            QCOMPARE(display.m_regions[r].kind, kinds[r]);
        }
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

void TestComputeDisplayWorker::columnsOfDeviceRecordsEqualTheSamples_data()
{
    QTest::addColumn<DeviceHistory>("history");
    QTest::addColumn<int>("width");               // canvas width, pixels
    QTest::addColumn<double>("viewStart");        // ms after the history's start
    QTest::addColumn<double>("samplesPerColumn");
    auto history = [](int samples, QVector<int> gapsAfter = {}, double sensitivity = 2.5e-3) {
        DeviceHistory result;
        result.samples = samples;
        result.gapsAfter = gapsAfter;
        result.sensitivity = sensitivity;
        return result;
    };
    // Views starting before the history take every sample of their first columns; views
    // starting inside it have columns narrower than the samples taken beyond each end.
    QTest::newRow("whole history, records inside columns") << history(60000) << 640 << -400.0 << 94.36;
    QTest::newRow("whole history, wide canvas") << history(60000) << 1919 << -3.0 << 31.41;
    QTest::newRow("records across columns") << history(20000) << 700 << 4001.0 << 17.7;
    QTest::newRow("about one record per column") << history(40000) << 333 << 1500.0 << 36.93;
    QTest::newRow("zoomed in, columns between samples") << history(5000) << 800 << 2345.0 << 0.37;
    QTest::newRow("gaps: four chains") << history(30000, {40, 41, 150}) << 1024 << -10.0 << 30.0;
    QTest::newRow("negative sensitivity") << history(30000, {}, -0.7) << 901 << 10.0 << 13.27;
}

// Each column of the display, computed by the worker for a canvas and the time per pixel it
// derives, equals the one the samples give read one by one: count, first, last, extremes and
// dots. The view slides by eighths of a column, so that its right edge falls at every
// fraction of a column from the samples; every column of the canvas is there. Each view is
// computed with the sample dots (every sample taken) and without (records lying whole in a
// column taken as summaries).
void TestComputeDisplayWorker::columnsOfDeviceRecordsEqualTheSamples()
{
    QFETCH(DeviceHistory, history);
    QFETCH(int, width);
    QFETCH(double, viewStart);
    QFETCH(double, samplesPerColumn);
    PDataContainer container(new DataContainer);
    QVector<double> times;
    QVector<int> chainOfSample;
    fileHistory(*container, history, times, chainOfSample);
    StartedWorker worker;
    worker->setDataContainer(container);
    SignalCounter computed(worker.get(), &ComputeDisplayWorker::displayComputed);
    const QRectF canvas(0, 0, width, 100);
    const double columnMs = samplesPerColumn * DevicePeriod;

    for (int view = 0; view < 16; ++view) {
        const int eighth = view / 2;
        const bool withDots = view % 2 == 0;
        const double s1 = HistoryStart + viewStart + eighth * columnMs / 8.0;
        const QwtScaleMap xMap = timeMap(s1, s1 + width * columnMs, width);
        const int before = computed.count();
        worker->computeDisplay(view, xMap, QwtScaleMap(), canvas, false, withDots);
        QTRY_COMPARE_WITH_TIMEOUT(computed.count(), before + 1, 10000);
        const Display display = worker->getDisplay();
        QCOMPARE(display.m_displayUpdate, qint64(view));

        // The samples, one by one, in the columns of the worker's own view.
        const double tstart = xMap.invTransform(canvas.left());
        const double timePerPixel = xMap.sDist() / xMap.pDist();
        const int chainCount = chainOfSample.last() + 1;
        QVector<QVector<DisplayPixel>> expected(chainCount, QVector<DisplayPixel>(width));
        for (int i = 0; i < times.size(); ++i) {
            const double column = std::trunc((times.at(i) - tstart) * (1.0 / timePerPixel));
            if (column < 0.0 || column >= width)
                continue;
            const float value = static_cast<float>(rawSample(i) * history.sensitivity);
            DisplayPixel& pixel = expected[chainOfSample.at(i)][int(column)];
            if (pixel.n == 0)
                pixel.left = value;
            pixel.min = std::min(pixel.min, value);
            pixel.max = std::max(pixel.max, value);
            pixel.right = value;
            ++pixel.n;
        }
        QVector<QVector<float>> dots(width);
        for (int i = 0; i < times.size(); ++i) {
            const double column = std::trunc((times.at(i) - tstart) * (1.0 / timePerPixel));
            if (column >= 0.0 && column < width)
                dots[int(column)] << static_cast<float>(rawSample(i) * history.sensitivity);
        }

        // Each chain's sub-display is the one whose first filled column is the chain's.
        QVector<int> firstColumn(chainCount, -1);
        for (int c = 0; c < chainCount; ++c) {
            for (int p = 0; p < width && firstColumn[c] < 0; ++p)
                firstColumn[c] = expected[c][p].n > 0 ? p : -1;
        }
        int matched = 0;
        QVector<QVector<float>> shownDots(width);
        for (const SubDisplay& subDisplay : display.m_subDisplays) {
            QCOMPARE(subDisplay.pixels.count(), width);
            int first = -1;
            for (int p = 0; p < width && first < 0; ++p)
                first = subDisplay.pixels[p].n > 0 ? p : -1;
            const int c = int(firstColumn.indexOf(first));
            QVERIFY2(c >= 0, "a sub-display matches no chain");
            ++matched;
            for (int p = 0; p < width; ++p) {
                const DisplayPixel& pixel = subDisplay.pixels[p];
                const DisplayPixel& model = expected[c][p];
                const QString where = QStringLiteral("view %1, chain %2, column %3 of %4: n %5, expected %6")
                                          .arg(view).arg(c).arg(p).arg(width).arg(pixel.n).arg(model.n);
                QVERIFY2(pixel.n == model.n, qPrintable(where));
                if (model.n == 0)
                    continue;
                QVERIFY2(pixel.left == model.left && pixel.right == model.right, qPrintable(where));
                QVERIFY2(pixel.min == model.min && pixel.max == model.max, qPrintable(where));
                shownDots[p] += QVector<float>(pixel.values.data(), pixel.values.data() + pixel.values.count());
            }
        }
        QCOMPARE(matched, chainCount);
        QCOMPARE(shownDots, withDots ? dots : QVector<QVector<float>>(width));
    }
}

// The data thread files records and the operator overrides the sensitivity while a worker
// computes displays of a history of three chains. A display must take what it reads under the
// container's lock: once it is published, the data thread changes the blocks in place, having
// learnt of it through relaxed accesses, which order nothing, so the ThreadSanitizer build
// reports any read of the container's blocks made after the unlock. Filing goes on while the
// next display is computed; it appends to the newest chain only, so the blocks of the two
// older ones are changed in place after every display, whatever the timing.
// The data thread is a std::thread: QThread::create() runs its function inside std::call_once
// of the uninstrumented C++ library, where ThreadSanitizer, told to leave such code out,
// checks nothing.
void TestComputeDisplayWorker::displaysBesideFilingAndSensitivityChanges()
{
    PDataContainer container(new DataContainer);
    DeviceHistory history;
    history.samples = 20000;
    history.gapsAfter = {50, 110};
    QVector<double> times;
    QVector<int> chains;
    fileHistory(*container, history, times, chains);
    QCOMPARE(container->count(), 3);

    const int rounds = 60;
    const QVector<int> records = recordSizes(rounds * 128).mid(0, rounds);
    auto overrideOfRound = [](int round) { return round % 2 == 0 ? 2.0 : 3.0; };

    // Displays published, counted in the worker's thread.
    std::atomic<int> published{0};
    StartedWorker worker;
    worker->setDataContainer(container);
    QObject::connect(worker.get(), &ComputeDisplayWorker::displayComputed, worker.get(),
                     [&published] { published.fetch_add(1, std::memory_order_relaxed); }, Qt::DirectConnection);
    SignalCounter computed(worker.get(), &ComputeDisplayWorker::displayComputed);

    // Round r: once display r is published, the data thread overrides the sensitivity, lets
    // the next display be requested, and files record r.
    std::atomic<bool> stop{false};
    QSemaphore overridden;
    std::thread dataThread([&] {
        double t = times.last() + DevicePeriod;
        int sample = history.samples;
        for (int round = 0; round < rounds; ++round) {
            while (published.load(std::memory_order_relaxed) <= round) {
                if (stop.load(std::memory_order_relaxed))
                    return;
                std::this_thread::yield();
            }
            container->lockForWrite();
            container->setOverriddenSensitivity(overrideOfRound(round));
            container->unlock();
            overridden.release();

            QVector<double> raw;
            for (int j = 0; j < records.at(round); ++j)
                raw << rawSample(sample + j);
            QList<DataPacket> batch{packet(t, raw, DeviceFrequency, history.sensitivity)};
            container->addPackets(batch);
            t += raw.size() * DevicePeriod;
            sample += raw.size();
        }
    });
    auto joinDataThread = qScopeGuard([&] {
        stop = true;
        dataThread.join();
    });

    // Every sample, filed now or later, lies in the view, two to three columns a record.
    const double tstart = HistoryStart;
    const double tend = times.last() + rounds * 128 * DevicePeriod;
    const int width = 700;
    const QRectF canvas(0, 0, width, 300);
    int filedBefore = history.samples; // surely filed when the display is requested
    for (int round = 0; round < rounds; ++round) {
        const bool upscale = round % 2 == 1;
        worker->computeDisplay(round, timeMap(tstart, tend, width), timeMap(-1e4, 1e4, 300), canvas, upscale, true);
        QVERIFY(QTest::qWaitFor([&computed, round] { return computed.count() > round; }, 10000));
        const Display display = worker->getDisplay();
        QCOMPARE(display.m_displayUpdate, qint64(round));
        QCOMPARE(display.m_subDisplays.size(), 3);
        // One sensitivity throughout: the override of the round before, given to every block
        // filed since.
        const double sensitivity = round == 0 ? history.sensitivity : overrideOfRound(round - 1);
        QCOMPARE(display.m_displayInfo.m_sensitivity, QString::number(sensitivity, 'g', 6));
        // The record of the round before is filed beside this display, before or after it.
        const int filedAfter = round == 0 ? filedBefore : filedBefore + records.at(round - 1);
        if (!upscale) {
            QVERIFY2(display.m_displayInfo.m_count == filedBefore || display.m_displayInfo.m_count == filedAfter,
                     qPrintable(QStringLiteral("round %1: %2 samples shown, %3 or %4 filed")
                                    .arg(round).arg(display.m_displayInfo.m_count).arg(filedBefore).arg(filedAfter)));
        }
        filedBefore = filedAfter;
        QVERIFY(overridden.tryAcquire(1, 10000));
    }
    joinDataThread.dismiss();
    dataThread.join();
    QCOMPARE(container->pointsCount(), filedBefore + records.last());
}

HALVOREN_TEST_MAIN(TestComputeDisplayWorker)
#include "tst_computedisplayworker.moc"
