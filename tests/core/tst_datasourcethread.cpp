/*
 * Drives a DataSourceThread with the fake driver plug-in and checks both directions of its
 * traffic: commands go from the test to a source living in its own thread, and packets and events
 * come back to the main thread. The driver is loaded once in initTestCase and shared, while each
 * test creates its own facade and source. The tests reach into the source through the fake's
 * control interface, to send data, read the recorded commands or block its thread. The last two
 * tests cover the destructor, which waits for the source thread but only up to a time limit.
 */
#include "IFakeDataSourceControl.h"
#include "IFakeDriverControl.h"
#include "LogCapture.h"
#include "TestSetup.h"

#include "DataSourceDriverManager.h"
#include "DataSourceThread.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <atomic>

using namespace Halvoren::Core::Log;

class TestDataSourceThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot before the others and skips them if it fails, so they can use the
    // driver pointers without checking them.
    void initTestCase();
    void sourceIsCreatedInItsOwnThreadWithTheDriverLogger();
    void packetsAndEventsReachTheGuiThreadUnchanged();
    void commandsRunInIssueOrderInTheSourceThread();
    void gettersAnswerDirectly();
    void disposalWaitsForABusySourceThread();
    void stuckSourceThreadIsLeftToEndOnItsOwn();

private:
    // Gives null when there is no source or when it lacks the control interface. The pointer is
    // borrowed: it is valid only while the source lives, and needs a successful createDataSource
    // first.
    IFakeDataSourceControl* fakeSource(const DataSourceThread& dataSource) const
    {
        return qobject_cast<IFakeDataSourceControl*>(dataSource.getDataSource());
    }

    // Kept as a member so that it lives as long as the test object. Both pointers below refer to
    // the one driver it returned.
    DataSourceDriverManager m_driverManager;
    IDataSourceDriver* m_driver = nullptr;
    IFakeDriverControl* m_driverControl = nullptr;
};

void TestDataSourceThread::initTestCase()
{
    m_driverManager.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
    m_driver = m_driverManager.load(QStringLiteral("FakeDriver"));
    QVERIFY(m_driver);
    // qobject_cast needs a QObject pointer, so dynamic_cast first crosses from the driver
    // interface to the object's QObject side. A failure in either cast ends as null and is caught
    // below.
    m_driverControl = qobject_cast<IFakeDriverControl*>(dynamic_cast<QObject*>(m_driver));
    QVERIFY(m_driverControl);
}

void TestDataSourceThread::sourceIsCreatedInItsOwnThreadWithTheDriverLogger()
{
    LogCapture log;
    DataSourceThread dataSource;
    QVERIFY(dataSource.createDataSource(m_driver, m_driver->createDataSourceConnectionConfiguration()));
    QVERIFY(fakeSource(dataSource));
    // The name recorded at creation and the current thread are checked separately: a source built
    // in the main thread and moved afterwards would pass the second check but not this one.
    QCOMPARE(fakeSource(dataSource)->creationThread(), QStringLiteral("Data Source Thread"));
    QCOMPARE(dataSource.getDataSource()->thread()->objectName(), QStringLiteral("Data Source Thread"));
    QCOMPARE(dataSource.getDriver(), m_driver);
    QVERIFY(log.contains(LogLevels::Trace, "ThreadableDataSource::createDataSource, thread = Data Source Thread"));

    // Held in a variable so that both iterators below belong to the same list.
    const auto entries = log.entries();
    const auto initialised = std::find_if(entries.cbegin(), entries.cend(), [](const LogCapture::Entry& entry) {
        return entry.message == QLatin1String("FakeDataSource initialised");
    });
    QVERIFY(initialised != entries.cend());
    QCOMPARE(initialised->loggerName, QStringLiteral("DriverLogger"));
}

void TestDataSourceThread::packetsAndEventsReachTheGuiThreadUnchanged()
{
    DataSourceThread dataSource;
    QVERIFY(dataSource.createDataSource(m_driver, m_driver->createDataSourceConnectionConfiguration()));

    QList<DataPacket> packets;
    QList<HealthStatePacket> healthStates;
    QList<QVariantMap> calibrationEvents;
    QStringList receivingThreads;
    // With this as context object the lambdas run in the main thread, so the lists they fill need
    // no lock.
    connect(&dataSource, &DataSourceThread::dataAvailable, this, [&](DataPacket packet) {
        packets.append(packet);
        receivingThreads.append(QThread::currentThread()->objectName());
    });
    connect(&dataSource, &DataSourceThread::healthStateAvailable, this, [&](HealthStatePacket packet) {
        healthStates.append(packet);
        receivingThreads.append(QThread::currentThread()->objectName());
    });
    connect(&dataSource, &DataSourceThread::dataSourceEvent, this, [&](DataSourceEventType type, QVariantMap args) {
        // Other event types are not kept, but they still count as deliveries in receivingThreads
        // and would upset the total of 3 expected below.
        if (type == CalibrationStateChanged)
            calibrationEvents.append(args);
        receivingThreads.append(QThread::currentThread()->objectName());
    });

    DataPacket sent;
    sent.nodeId = 7;
    sent.frequency = 100.0;
    sent.timestamp = 1.6e12 + 0.5;
    sent.unit = QStringLiteral("Pa");
    sent.sensibility = 2.5e-3;
    sent.values = {1.0, -2.0, 3.5};
    HealthStatePacket health;
    health.nodeId = 3;
    health.timeStamp = 1.6e12;
    health.categories = {Category{QStringLiteral("GPS"), {{QStringLiteral("Satellites"), 9}}}};

    IFakeDataSourceControl* fake = fakeSource(dataSource);
    fake->sendPacket(sent);
    fake->sendHealthState(health);
    fake->changeCalibrationState(CALIBRATION_ON, 1234.0);

    // Waits while running the event loop, without which queued signals would not be delivered.
    // Three deliveries are due: one data packet, one health packet and one calibration event.
    QTRY_COMPARE_WITH_TIMEOUT(receivingThreads.size(), 3, 5000);
    QCOMPARE(receivingThreads, QVector<QString>(3, QStringLiteral("Main Thread")).toList());
    QCOMPARE(packets.size(), 1);
    const DataPacket& received = packets.first();
    QCOMPARE(received.nodeId, sent.nodeId);
    QCOMPARE(received.frequency, sent.frequency);
    QCOMPARE(received.timestamp, sent.timestamp);
    QCOMPARE(received.unit, sent.unit);
    QCOMPARE(received.sensibility, sent.sensibility);
    QCOMPARE(received.values, sent.values);
    QCOMPARE(healthStates.size(), 1);
    QCOMPARE(healthStates.first().nodeId, health.nodeId);
    QCOMPARE(healthStates.first().categories.first().healthStates, health.categories.first().healthStates);
    QCOMPARE(calibrationEvents.size(), 1);
    QCOMPARE(calibrationEvents.first().value(CalibrationStateChangedArgs::TIMESTAMP_KEY).toDouble(), 1234.0);
}

void TestDataSourceThread::commandsRunInIssueOrderInTheSourceThread()
{
    DataSourceThread dataSource;
    QVERIFY(dataSource.createDataSource(m_driver, m_driver->createDataSourceConnectionConfiguration()));
    // The fake records node keys and the duration as text: 60000 with nodes 1 and 2 becomes
    // "startAcquisition 60000 1,2" in the expected list.
    const AcquisitionNodes nodes{{1, DataSourceNode()}, {2, DataSourceNode()}};
    ParamAcquisitionData parameters;
    parameters.durationTime = 60000;
    parameters.startDateTime = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);

    // The nine calls are issued back to back with no wait between them, so only the facade's own
    // ordering can make the recorded list match.
    dataSource.connectDataSource();
    dataSource.startAcquisition(parameters, nodes);
    dataSource.updateAcquisition({{2, DataSourceNode()}});
    dataSource.setListenedHealthStateNodes({{5, DataSourceNode()}});
    dataSource.updateHealthStates();
    dataSource.sendManualCommand("$QID*00");
    dataSource.startCalibration(parameters, nodes, SinusCalibrationIdentifier,
                                {{SinusCalibrationParameter::FREQUENCY_KEY, 1.0}});
    dataSource.stopAcquisition();
    dataSource.disconnectDataSource();

    const QStringList expected{"connectDataSource",
                               "startAcquisition 60000 1,2",
                               "updateAcquisition 2",
                               "setListenedHealthStateNodes 5",
                               "updateHealthStates",
                               "sendManualCommand $QID*00",
                               "startCalibration 60000 1,2 2 Frequency",
                               "stopAcquisition",
                               "disconnectDataSource"};
    IFakeDataSourceControl* fake = fakeSource(dataSource);
    // The commands run in the other thread, so the list grows while this waits. A lost command
    // shows up as a timeout after 5 seconds, before the contents are compared.
    QTRY_COMPARE_WITH_TIMEOUT(fake->receivedCommands().size(), expected.size(), 5000);
    QCOMPARE(fake->receivedCommands(), expected);
    QCOMPARE(fake->commandThreads(), QVector<QString>(expected.size(), QStringLiteral("Data Source Thread")).toList());
}

void TestDataSourceThread::gettersAnswerDirectly()
{
    DataSourceThread dataSource;
    const DataSourceConnectionConfiguration configuration = m_driver->createDataSourceConnectionConfiguration();
    QVERIFY(dataSource.createDataSource(m_driver, configuration));
    QCOMPARE(dataSource.getConfiguration(), configuration);
    QCOMPARE(dataSource.getConnectionState(), DISCONNECTED);
    QCOMPARE(dataSource.getAcquisitionState(), ACQUISITION_OFF);
    QCOMPARE(dataSource.getCalibrationState(), CALIBRATION_OFF);

    // Attached before connecting, so that the first of the two state events cannot be missed.
    QSignalSpy events(&dataSource, &DataSourceThread::dataSourceEvent);
    dataSource.connectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 2, 5000); // initialising, then connected
    QCOMPARE(dataSource.getConnectionState(), CONNECTED);

    const DataSourceConnectionConfiguration replacement = m_driver->createDataSourceConnectionConfiguration();
    // Nothing is waited for after this call: the facade and the source behind it must both already
    // answer with the replacement.
    dataSource.setConfiguration(replacement);
    QCOMPARE(dataSource.getConfiguration(), replacement);
    QCOMPARE(dataSource.getDataSource()->getConfiguration(), replacement);
}

void TestDataSourceThread::disposalWaitsForABusySourceThread()
{
    auto* dataSource = new DataSourceThread;
    QVERIFY(dataSource->createDataSource(m_driver, m_driver->createDataSourceConnectionConfiguration()));
    // Taken after creation, so it includes this source; the expected count after disposal is
    // therefore one less. A relative count is also unaffected by sources that other tests may have
    // left.
    const int liveBefore = m_driverControl->liveDataSources();
    IFakeDataSourceControl* fake = fakeSource(*dataSource);
    fake->blockThread();

    // The GUI thread is blocked in the destructor: the release comes from another thread.
    QThread releaser;
    QTimer releaseTimer;
    releaseTimer.setSingleShot(true);
    releaseTimer.setInterval(150);
    // A timer fires in the thread it belongs to. Left in the main thread it would never fire
    // during the delete, and the source would stay blocked.
    releaseTimer.moveToThread(&releaser);
    // Atomic because the releaser thread writes it while the main thread reads it.
    std::atomic<bool> released{false};
    connect(
        &releaseTimer, &QTimer::timeout, &releaseTimer,
        [fake, &released] {
            // Set before the release, so the flag is already true when the destructor can return.
            // The reverse order could let the check below run too early.
            released = true;
            fake->releaseThread();
        },
        Qt::DirectConnection);
    // A timer must be started from its own thread, so the start is tied to the releaser's started
    // signal. qOverload picks the start without an interval, which keeps the 150 ms set above.
    connect(&releaser, &QThread::started, &releaseTimer, qOverload<>(&QTimer::start));

    LogCapture log;
    // The clock runs before the release timer can start.
    QElapsedTimer clock;
    clock.start();
    releaser.start();
    delete dataSource;
    QVERIFY(released);
    // The release comes about 150 ms after the releaser starts. The limit of 100 leaves room for a
    // coarse timer firing slightly early, while a destructor that did not wait would return well
    // below it.
    QVERIFY(clock.elapsed() >= 100);
    // The plug-in source is gone by the time the facade is.
    QCOMPARE(m_driverControl->liveDataSources(), liveBefore - 1);
    QCOMPARE(log.count(LogLevels::Error), 0);
    // The thread has to be finished before releaser goes out of scope, since destroying a running
    // QThread aborts the program.
    releaser.quit();
    releaser.wait();
}

void TestDataSourceThread::stuckSourceThreadIsLeftToEndOnItsOwn()
{
    auto* dataSource = new DataSourceThread;
    // The same 200 ms appears in the error text expected below, so the two must be changed
    // together.
    dataSource->setShutdownTimeout(200);
    QVERIFY(dataSource->createDataSource(m_driver, m_driver->createDataSourceConnectionConfiguration()));
    const int liveBefore = m_driverControl->liveDataSources();
    IFakeDataSourceControl* fake = fakeSource(*dataSource);
    // Taken before the delete, when the facade can still be asked for it. QPointer turns null once
    // the thread object is destroyed, which is how its end is observed later.
    const QPointer<QThread> sourceThread = dataSource->getDataSource()->thread();
    fake->blockThread();

    LogCapture log;
    QElapsedTimer clock;
    clock.start();
    delete dataSource;
    // The bound, and a loaded machine's margin: a wait without it lasts until the release.
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(log.contains(LogLevels::Error, "ne s'est pas arrêtée dans les 200 ms"));
    // The source is still alive after the facade is gone, so the count has not moved and the fake
    // pointer can still be used for the release below.
    QCOMPARE(m_driverControl->liveDataSources(), liveBefore);

    // Once the driver comes back, its source, thread-side object and thread are freed.
    fake->releaseThread();
    // Keeps processing events while waiting for the thread object to disappear. The source must be
    // gone by then too, so its count is compared without another wait.
    QTRY_VERIFY_WITH_TIMEOUT(sourceThread.isNull(), 5000);
    QCOMPARE(m_driverControl->liveDataSources(), liveBefore - 1);
}

HALVOREN_TEST_MAIN(TestDataSourceThread)
#include "tst_datasourcethread.moc"
