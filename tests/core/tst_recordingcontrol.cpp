/*
 * Checks recording at three levels: a worker fed by hand with a writer that notes its calls, a
 * record controller whose files are read back, and the recording controller over a settings file
 * or a fake driver's source. The helpers in the unnamed namespace wire these objects in the order
 * they need, with the data manager given before data flows and the format and folder set before a
 * start. Much of the work ends in another thread, so the tests wait with the event loop running
 * and then compare signal counts, file contents and captured log entries. Tests that use the fake
 * driver keep the source in an inner block and wait after it until the driver counts no live
 * source.
 */
#include "EventLoopStallMeter.h"
#include "FailingDisk.h"
#include "IFakeDataSourceControl.h"
#include "IFakeDriverControl.h"
#include "LogCapture.h"
#include "OtherProcessLock.h"
#include "RecordingDataManager.h"
#include "RecordingFixtures.h"
#include "SlowDisk.h"
#include "TestSetup.h"

#include "DataSourceController.h"
#include "DataSourceDriverManager.h"
#include "IDataSourceDriver.h"
#include "Recording/RecordingController.h"
#include "calibration/steps/DoCalibrationStep.h"
#include "calibration/steps/PrepareCalibrationStep.h"
#include "calibration/steps/StopAcquisitionStep.h"
#include "io/RecordDataController.h"
#include "io/RecordWorker.h"
#include "io/SaveData.h"
#include "settings/FileSettings.h"
#include "settings/HalvorenSettings.h"
#include "signalfile/SignalFile.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QFile>
#include <QStandardPaths>

using namespace RecordingFixtures;
using namespace Halvoren::Core::Log;

namespace {
// The recording controller over the user's settings file `path`, as the program sets it up.
struct RecordingPreferences
{
    // Hands each layer to the next one up, from file to settings to controller. Nothing is read
    // into the controller here: a test that wants the stored values calls loadSettings() itself,
    // after it has stored what it needs.
    explicit RecordingPreferences(const QString& path)
    {
        user.loadFile(path, false);
        settings.setSettings(&user);
        controller.setSettings(&settings);
    }

    // Members are destroyed in reverse order, so the controller goes first and the store last. The
    // pointers given in the constructor therefore stay valid for as long as their holders exist.
    FileSettings user;
    HalvorenSettings settings;
    RecordingController controller;
};

// A writer that notes every call it gets, with the thread; it can hold its first data packet
// until the test lets it go, to fill the worker's queue meanwhile. It is called in the
// worker's pool thread and read in the test's: its notes are kept under a lock.
class NotingWriter : public SaveData
{
public:
    bool needNewFile(DataPacket) override { return false; }
    void updateAcquisitionMap(AcquisitionNodes nodes) override { note(QStringLiteral("map %1").arg(nodes.size())); }
    void onDataPacketToSave(DataPacket packet) override
    {
        // An empty journal marks the first call. calls() has let go of the lock before the thread
        // blocks here, so the test can still read the notes while the writer waits. Since the
        // packet is noted after the wait, the journal stays empty until the test gives its permit.
        if (holdFirst && calls().isEmpty()) {
            entered.release();
            release.acquire();
        }
        // The default number format drops a zero fraction: -1.0 is noted as "data -1" and 999 as
        // "data 999", the forms the tests compare with.
        note(QStringLiteral("data %1").arg(packet.timestamp));
        // Taken after note() has returned, because note() locks the same mutex and a QMutex is not
        // recursive: locking first would block the thread on itself.
        QMutexLocker locker(&m_mutex);
        m_threads.insert(QThread::currentThread());
    }
    void onHealthStatePacketToSave(HealthStatePacket packet) override
    {
        note(QStringLiteral("health %1").arg(packet.timeStamp));
    }
    void onStopRecording() override
    {
        // The stop is noted before the signal goes out, so a slot called directly by
        // writingFinished() reads a journal that already ends with "stop".
        note(QStringLiteral("stop"));
        emit writingFinished();
    }

    QStringList calls() const
    {
        // Returns a copy made under the lock, so the caller can walk through it while the worker's
        // thread goes on appending.
        QMutexLocker locker(&m_mutex);
        return m_calls;
    }
    QSet<QThread*> threads() const
    {
        // A set, so a thread that writes a thousand packets counts once. Its size is the number of
        // different threads that brought data packets; health states, maps and the stop are not
        // counted in it.
        QMutexLocker locker(&m_mutex);
        return m_threads;
    }

    // Read in the worker's thread without the lock, so it must be set before the worker starts.
    bool holdFirst = false;
    // The two semaphores form a handshake: the writer gives a permit to entered once it has the
    // first packet, then waits on release until the test gives one. With holdFirst false neither
    // is touched.
    QSemaphore entered;
    QSemaphore release;

private:
    void note(const QString& call)
    {
        QMutexLocker locker(&m_mutex);
        m_calls.append(call);
    }

    // Mutable so that the const readers can lock it too.
    mutable QMutex m_mutex;
    QStringList m_calls;
    QSet<QThread*> m_threads;
};

// Counts a worker's ends in the test's thread: workFinished() comes from a pool thread, and
// the queued call follows everything the worker did before it.
class FinishCounter : public QObject
{
public:
    explicit FinishCounter(RunnableObject* worker)
    {
        // Passing this as the context object makes Qt queue the call into the counter's own thread
        // when the signal comes from another one. That is why count needs no lock, and why it
        // moves only while the event loop runs, as it does inside the QTRY macros.
        connect(worker, &RunnableObject::workFinished, this, [this] { ++count; });
    }
    int count = 0;
};

// Reads the header of the signal file at path; the unit is the return value and the sensitivity
// goes out through the pointer.
QString signalUnit(const QString& path, float* sensitivity)
{
    // Held in a local so that the bytes behind constData() live through the call. Their length is
    // passed apart and counts UTF-8 bytes, not characters.
    const QByteArray name = path.toUtf8();
    int length = name.size(), error = 0, count = 0, type = 0;
    // Filled with zeros, so that the text read from unit below has an end even where nothing was
    // written.
    char station[32] = {}, channel[32] = {}, unit[32] = {};
    float frequency = 0.0f;
    double begin = 0.0;
    getSignalInfo(name.constData(), &length, &error, station, channel, unit, &frequency, &begin, &count, &type,
                  sensitivity);
    // The unit may hold characters outside ASCII: the degree sign of "°C" takes two bytes, which a
    // byte-by-byte conversion would show as two characters.
    return QString::fromUtf8(unit);
}

// Looks through the subfolders too, as some formats write a tree. Returns an empty list when
// nothing matches, so callers check the size before they take the first.
QStringList filesUnder(const QString& folder, const QString& pattern)
{
    QStringList files;
    QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // QDirIterator promises no order; sorting gives the same list from one run to the next.
    files.sort();
    return files;
}

// A controller of its own; the program reaches the singleton through instance().
class ScopedController : public DataSourceController
{
public:
    // Public here, so a test can keep a controller on its own stack and start from a fresh state
    // instead of sharing the singleton with the other tests.
    ScopedController() = default;
    ~ScopedController() override = default;
};

// A recording that follows a fake driver's source and writes an SDS tree into a folder of its
// own. The data manager is the caller's, so it outlives the source's thread.
struct RecordingOfASource
{
    // Wires the controllers but creates no source and starts no recording. The plug-ins folder is
    // given here so that "FakeDriver" can be found by name later, and the recording receives its
    // two controllers before its format and folder.
    explicit RecordingOfASource(RecordingDataManager& manager)
    {
        source.setDataManager(&manager);
        source.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
        records.setDataManager(&manager);
        recording.setDataSourceController(&source);
        recording.setRecordDataController(&records);
        recording.setFormat(MSEED_SDS);
        recording.setFolder(dir.path());
    }

    // The fake driver's source, created and connected; null when it did not connect.
    IFakeDataSourceControl* connectFakeSource(IFakeDriverControl* driver)
    {
        // The driver can name its last source only once one has been created, so the creation
        // comes before the cast. The cast gives null if there is no such source or it lacks the
        // control interface.
        source.createDataSource("FakeDriver", false, Configuration());
        auto* fake = qobject_cast<IFakeDataSourceControl*>(driver->lastDataSource());
        if (!fake)
            return nullptr;
        source.connectDataSource();
        // The connection is made asynchronously. qWaitFor() runs the event loop meanwhile, for 5
        // seconds at the longest, so the news of the new state can be delivered to this thread.
        const bool connected = QTest::qWaitFor([this] { return source.getDataSourceConnectedState() == CONNECTED; }, 5000);
        return connected ? fake : nullptr;
    }

    // Declared first and so destroyed last: the record controller waits for its workers as it
    // goes, and their files must still have a folder to be written to.
    QTemporaryDir dir;
    ScopedController source;
    RecordDataController records;
    RecordingController recording;
};

// The fake driver, loaded the way the program loads its plug-ins.
struct FakeDriver
{
    // The loaded driver is known through its driver interface, so it is first brought back to
    // QObject; qobject_cast then asks it for the control interface by its declared identifier,
    // which works across the plug-in's boundary. When a step fails control stays null, so tests
    // check it before use.
    FakeDriver()
    {
        drivers.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
        control = qobject_cast<IFakeDriverControl*>(dynamic_cast<QObject*>(drivers.load("FakeDriver")));
    }

    // Keeps the loaded driver that control points into. Tests create this object before the data
    // manager and the source, so it outlives both.
    DataSourceDriverManager drivers;
    IFakeDriverControl* control = nullptr;
};

// Both kinds of packets a recording can take, as one set of flags; the fixtures ask for their
// nodes with it.
const IDataSourceNode::NodeFeatures Recorded =
    IDataSourceNode::NodeFeatures(IDataSourceNode::DATA | IDataSourceNode::HEALTHSTATE);

// A device's channel acquired as node 1, and the record controllers a test sets up on it.
struct RecordedChannel
{
    // The tree is built in the initializer list, since the body needs its channel to register it
    // as node 1. That number is the one the tests pass as the first argument of packet().
    explicit RecordedChannel(const QString& station)
        : tree(deviceTree(QStringLiteral("XX"), station, QString(), QStringLiteral("PDF")))
    {
        manager.setAcquiredNodes(Recorded, {{1, tree.channel}});
    }

    // `controller` writes this channel's data as `format` into `folder`.
    void prepare(RecordDataController& controller, FormatType format, const QString& folder)
    {
        // Sets the controller up but leaves it off, so a test can still adjust it before
        // enableRecording(true).
        controller.setDataManager(&manager);
        controller.setFormat(format);
        controller.setFolder(folder);
    }

    RecordingDataManager manager;
    Tree tree;
};
}

// Qt Test finds the private slots through the meta-object and runs them in order of declaration. A
// slot whose name ends in _data fills a table, and the slot of the same name without the ending
// then runs once for each row, fetching its values by column name.
class TestRecordingControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Blocks the writer on its first packet so that a known number of packets piles up behind it,
    // then asks for the stop while the queue is still full. What was queued before the stop must
    // be written, in order, and what comes after it must not.
    void workerWritesEveryPacketQueuedBeforeTheStop()
    {
        LogCapture log;
        auto* writer = new NotingWriter;
        writer->holdFirst = true;
        // Follows the writer's life without owning it: the worker owns it, which the last check
        // proves by deleting the worker.
        QPointer<SaveData> writerAlive(writer);
        auto* worker = new RecordWorker;
        worker->setWriter(writer);
        FinishCounter finished(worker);
        worker->start();
        worker->enqueueDataPacket(packet(1, -1.0, 1));
        // Once the writer holds the first packet, that packet has left the queue. Without this
        // wait the number left at the stop could be 1001 or 1002, depending on the threads.
        QVERIFY(writer->entered.tryAcquire(1, 5000));
        for (int i = 0; i < 1000; ++i) {
            // The health state is queued between data 499 and data 500, to show that both kinds
            // share one order instead of being written kind by kind.
            if (i == 500)
                worker->enqueueHealthStatePacket(HealthStatePacket{1, {}, 500.5});
            worker->enqueueDataPacket(packet(1, i, 1));
        }
        worker->stopRecording();
        // Comes after the stop and must be dropped; if it were written, the journal would hold
        // 1004 calls instead of 1003.
        worker->enqueueDataPacket(packet(1, 5000.0, 1));
        // The writer is let go after the stop has been asked for, so the worker meets that stop
        // with its whole backlog still waiting.
        writer->release.release();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count, 1, 5000);

        // The backlog is the 1000 data packets and the one health state; the held packet is no
        // longer counted.
        QVERIFY(log.contains(LogLevels::Debug, QStringLiteral("1001 paquets restant à écrire")));
        const QStringList calls = writer->calls();
        // The held packet, the backlog, then the stop. Data i stands at index i + 1 up to 499,
        // which is at 500; the health state takes 501 and shifts the rest by one, so data 999
        // stands at 999 + 2 = 1001 and the stop at 1002.
        QCOMPARE(calls.size(), 1 + 1001 + 1);
        QCOMPARE(calls.first(), QStringLiteral("data -1"));
        QCOMPARE(calls.at(500), QStringLiteral("data 499"));
        QCOMPARE(calls.at(501), QStringLiteral("health 500.5"));
        QCOMPARE(calls.at(1001), QStringLiteral("data 999"));
        QCOMPARE(calls.last(), QStringLiteral("stop"));
        // One thread brought the whole of the data, and it was not the test's.
        QCOMPARE(writer->threads().size(), 1);
        QVERIFY(!writer->threads().contains(QThread::currentThread()));
        delete worker;
        QVERIFY(writerAlive.isNull());
    }

    // Here nothing holds the writer, so packets may be written as they arrive or pile up for a
    // moment. The order must be the same in both cases: a map change keeps its place between the
    // packets queued around it.
    void workerStopsAtOnceWhenIdleAndOrdersMapChanges()
    {
        auto* writer = new NotingWriter;
        RecordWorker worker;
        worker.setWriter(writer);
        // Connected before the start, so that the worker's end cannot be missed. It is also
        // declared after the worker, and so destroyed before it.
        FinishCounter finished(&worker);
        worker.start();
        worker.enqueueDataPacket(packet(1, 1.0, 1));
        worker.updateAcquisitionMap({});
        worker.enqueueDataPacket(packet(1, 2.0, 1));
        worker.stopRecording();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count, 1, 5000);
        // The map passed above is empty, hence the 0 in its note.
        QCOMPARE(writer->calls(), QStringList({QStringLiteral("data 1"), QStringLiteral("map 0"),
                                             QStringLiteral("data 2"), QStringLiteral("stop")}));
    }

    // Takes the same promise as the worker's test through the controller and down to a real file,
    // which is read back once the controller is gone.
    void thousandPacketsQueuedBeforeAStopAreAllRecorded()
    {
        QTemporaryDir dir;
        RecordedChannel channel(QStringLiteral("ABC_1"));
        auto* controller = new RecordDataController;
        channel.prepare(*controller, MSEED_SINGLE_FILE, dir.path());
        QSignalSpy state(controller, &RecordDataController::recordingStateChanged);
        // The second start finds a recording already running and must change nothing, so a single
        // state change is counted; the two stops below are held to the same rule.
        controller->enableRecording(true);
        controller->enableRecording(true);
        QCOMPARE(state.count(), 1);
        QVERIFY(controller->isRecording());
        // Milliseconds in UTC. The file's name is made from this first time: 05:30:15 on 2 May
        // 2024 gives save_20240502_053015.
        const double t0 = utcMs(QStringLiteral("2024-05-02T05:30:15.000"));
        // Ten samples at 100 per second last 100 ms, which is the step between two packets, so the
        // signal has no gap. The values continue as well: packet i starts at i * 10, so packet 999
        // holds 9990 to 9999.
        for (int i = 0; i < 1000; ++i)
            controller->dataRecord(packet(1, t0 + i * 100.0, 10, 100.0, QStringLiteral("Pa"), 1.0, i * 10.0));
        QSignalSpy stop(controller, &RecordDataController::stopRecording);
        controller->enableRecording(false);
        controller->enableRecording(false);
        QCOMPARE(stop.count(), 1);
        QCOMPARE(state.count(), 2);
        QVERIFY(!controller->isRecording());
        // Sent after the stop and 200 seconds into the signal, well past the last packet. The
        // record count and the last start time below would both show it if it were written.
        controller->dataRecord(packet(1, t0 + 200000.0, 10));
        // The controller waits for its workers to finish their files when it goes.
        delete controller;

        const QList<Record> records = readMSeed(dir.filePath(QStringLiteral("save_20240502_053015.mseed")));
        QCOMPARE(records.size(), 1000);
        // The last packet starts 99,900 ms after the first, at 05:31:54.900. The conversion to an
        // integer comes before the step to microseconds.
        QCOMPARE(records.last().startMicroseconds, qint64(t0 + 999 * 100.0) * 1000);
        QCOMPARE(records.last().samples.last(), 9999.0);
    }

    void workerIsDeletedOnceWhenItFinishes()
    {
        QTemporaryDir dir;
        RecordingDataManager manager;
        RecordDataController controller;
        controller.setDataManager(&manager);
        controller.setFormat(MSEED_SDS);
        controller.setFolder(dir.path());
        controller.enableRecording(true);
        QPointer<RecordWorker> worker = controller.findChild<RecordWorker*>();
        QVERIFY(!worker); // no parent: the controller keeps it by pointer
        // Captured from here on, so that the messages counted below belong to the end of this one
        // worker.
        LogCapture log;
        controller.enableRecording(false);
        // The worker's end is handled some time after the stop. Waiting for the message that it
        // was the active worker makes sure the removal has been handled before its messages are
        // counted.
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(LogLevels::Debug, QStringLiteral(" le worker était le worker actif")), 5000);
        QCOMPARE(log.count(LogLevels::Debug, QStringLiteral("Suppression du worker")), 1);
        // A new recording after the old one finished gets a fresh worker.
        controller.enableRecording(true);
        QVERIFY(controller.isRecording());
    }

    // The last two columns are what the file must hold: "Pa" and 0.5 where no override is on, "°C"
    // and 2 where its own flag is on. The mixed rows show that the two flags act apart.
    void overridesAreAppliedToRecordedPackets_data()
    {
        QTest::addColumn<bool>("unitOverridden");
        QTest::addColumn<bool>("sensitivityOverridden");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<float>("sensitivity");
        QTest::newRow("none") << false << false << QStringLiteral("Pa") << 0.5f;
        QTest::newRow("unit only") << true << false << QStringLiteral("°C") << 0.5f;
        QTest::newRow("sensitivity only") << false << true << QStringLiteral("Pa") << 2.0f;
        QTest::newRow("both") << true << true << QStringLiteral("°C") << 2.0f;
    }

    void overridesAreAppliedToRecordedPackets()
    {
        QFETCH(bool, unitOverridden);
        QFETCH(bool, sensitivityOverridden);
        QFETCH(QString, unit);
        QFETCH(float, sensitivity);
        QTemporaryDir dir;
        RecordedChannel channel(QStringLiteral("STA"));
        OverridingParameters overrides;
        // The override values are set in all four rows and only the flags vary, so a value whose
        // flag is off must be ignored.
        overrides.isOverriddenUnit = unitOverridden;
        overrides.unit = QStringLiteral("°C");
        overrides.isOverriddenSensitivity = sensitivityOverridden;
        overrides.sensitivity = 2.0;
        channel.manager.setNodeOverrides(1, overrides);
        {
            // The inner block ends the controller, which waits for its worker, so the file is
            // complete before it is looked for.
            RecordDataController controller;
            channel.prepare(controller, ZELVO_SINGLE_FILE, dir.path());
            controller.enableRecording(true);
            controller.dataRecord(packet(1, utcMs(QStringLiteral("2024-05-02T05:00:00")), 10));
            controller.enableRecording(false);
        }
        const QStringList files = filesUnder(dir.path(), QStringLiteral("*c"));
        QCOMPARE(files.size(), 1);
        float stored = 0.0f;
        QCOMPARE(signalUnit(files.first(), &stored), unit);
        // Both expected values, 0.5 and 2, are exact in binary, so storing them as float loses
        // nothing.
        QCOMPARE(stored, sensitivity);
    }

    // Records once with the health states off and once with them on, changing the selected nodes
    // while the recording runs. The station joins after the start, so the packet for node 2 can be
    // written only if the running recording takes the new selection in.
    void healthStatesFollowTheirSwitchAndSelectionChanges()
    {
        RecordedChannel channel(QStringLiteral("STA"));
        RecordingDataManager& manager = channel.manager;
        const Tree& tree = channel.tree;
        const HealthStatePacket health{2, {}, utcMs(QStringLiteral("2024-05-02T05:00:00"))};
        for (bool enabled : {false, true}) {
            // A new folder for each pass, so a file left by one cannot answer for the other.
            QTemporaryDir folder;
            {
                RecordDataController controller;
                channel.prepare(controller, MSEED_SINGLE_FILE, folder.path());
                controller.setHealthStateRecordingEnabled(enabled);
                controller.enableRecording(true);
                // The station joins the recording: its health states are written under its name.
                manager.setAcquiredNodes(Recorded, {{1, tree.channel}, {2, tree.station}});
                // The test emits the manager's signal itself, once the new nodes are in place, so
                // that a listener who reads them at that moment finds the station.
                emit manager.selectedNodesChanged();
                controller.healthStateRecord(health);
                controller.enableRecording(false);
                // Back to the channel alone, so that the second pass starts from the same
                // selection as the first.
                manager.setAcquiredNodes(Recorded, {{1, tree.channel}});
            }
            QCOMPARE(QFile::exists(folder.filePath(QStringLiteral("healthState.ini"))), enabled);
        }
    }

    // Covers a worker that is destroyed without having been started: its end must write what is
    // queued and close with the stop, in the thread that destroys it.
    void queuedPacketsSurviveAWorkerThePoolNeverRan()
    {
        auto* writer = new NotingWriter;
        QStringList journal;
        // The journal is copied while the writer is still alive, since the writer goes with the
        // worker. The signal is emitted in the test's own thread, so the slot runs at once, before
        // the block is left.
        connect(writer, &SaveData::writingFinished, this, [&] { journal = writer->calls(); });
        {
            RecordWorker worker;
            worker.setWriter(writer);
            worker.enqueueDataPacket(packet(1, 1.0, 1));
            worker.stopRecording();
        }
        QCOMPARE(journal, QStringList({QStringLiteral("data 1"), QStringLiteral("stop")}));
    }

    void unknownFormatLeavesRecordingOff()
    {
        LogCapture log;
        RecordDataController controller;
        QSignalSpy state(&controller, &RecordDataController::recordingStateChanged);
        // A value outside the known formats. The start finds no writer for it, logs an error and
        // leaves the controller as it was, without a state signal.
        controller.setFormat(FormatType(7));
        controller.enableRecording(true);
        QVERIFY(!controller.isRecording());
        QCOMPARE(state.count(), 0);
        QVERIFY(log.contains(LogLevels::Error, QStringLiteral("Aucun writer ne correspond")));
    }

    // The names are matched exactly: the lower-case form of a valid name falls back to
    // ZELVO_SINGLE_FILE, as do an unknown name and an absent one.
    void recordingSettings_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("format");
        QTest::newRow("absent") << QString() << int(ZELVO_SINGLE_FILE);
        QTest::newRow("tree") << QStringLiteral("ZELVO_TREE") << int(ZELVO_TREE);
        QTest::newRow("sds") << QStringLiteral("MSEED_SDS") << int(MSEED_SDS);
        QTest::newRow("single miniSEED") << QStringLiteral("MSEED_SINGLE_FILE") << int(MSEED_SINGLE_FILE);
        QTest::newRow("lower case") << QStringLiteral("zelvo_tree") << int(ZELVO_SINGLE_FILE);
        QTest::newRow("unknown") << QStringLiteral("UNKNOWN_FORMAT") << int(ZELVO_SINGLE_FILE);
    }

    void recordingSettings()
    {
        QFETCH(QString, stored);
        QFETCH(int, format);
        QTemporaryDir dir;
        FileSettings user;
        user.loadFile(dir.filePath(QStringLiteral("user.properties")), false);
        HalvorenSettings settings;
        settings.setSettings(&user);
        // A null string stands for nothing stored, so the setting is left unwritten and the
        // default applies.
        if (!stored.isNull())
            settings.saveRecordingFormat(stored);
        RecordingController controller;
        controller.setSettings(&settings);
        controller.loadSettings();
        QCOMPARE(int(controller.getFormat()), format);
        QCOMPARE(controller.getFolder(), HalvorenSettings::defaultRecordingFolder());
        QVERIFY(!controller.isEnableHealthStateRecording());

        controller.setFormat(FormatType(format));
        controller.setFolder(dir.path());
        controller.enableHealthStateRecording(true);
        controller.updateSettings();
        // A second controller over the same settings object: what it loads can only have come
        // through the settings, not from the first controller's own fields.
        RecordingController reloaded;
        reloaded.setSettings(&settings);
        reloaded.loadSettings();
        QCOMPARE(int(reloaded.getFormat()), format);
        QCOMPARE(reloaded.getFolder(), dir.path());
        QVERIFY(reloaded.isEnableHealthStateRecording());

        // A value with no name is stored as UNKNOWN_FORMAT, which the "unknown" row shows is read
        // back as ZELVO_SINGLE_FILE.
        controller.setFormat(FormatType(9));
        controller.updateSettings();
        QCOMPARE(settings.getRecordingFormat(), QStringLiteral("UNKNOWN_FORMAT"));
    }

    // A recording started without a folder chosen (nothing stored, or the root the program
    // once stored by default) goes to a folder the operator can write and is told which; one
    // chosen is kept as it is, unsaid.
    void folderNotChosenIsTheDocumentsFolderAndTold_data()
    {
        // The null string and the empty one are different rows: for the first nothing is saved,
        // for the second an empty folder is. Both count as not chosen.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("nothing stored") << QString() << false;
        QTest::newRow("the root, the former default") << QStringLiteral("/") << false;
        QTest::newRow("empty") << QStringLiteral("") << false;
        QTest::newRow("chosen") << QStringLiteral("/data/station") << true;
    }

    void folderNotChosenIsTheDocumentsFolderAndTold()
    {
        QFETCH(QString, stored);
        QFETCH(bool, chosen);
        QTemporaryDir dir;
        RecordedChannel channel(QStringLiteral("STA"));
        RecordDataController records;
        // The environment belongs to the whole process, so the former value is kept to be put back
        // after the recording.
        const QByteArray formerHome = qgetenv("HOME");
        // The documents folder lies in a home of the test's own.
        qputenv("HOME", QFile::encodeName(dir.path()));
        // Computed after HOME has changed, because on Unix Qt derives the documents folder from
        // it. Where the system names no such folder, the home itself is taken.
        const QString documents =
            QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0, QDir::homePath());
        RecordingPreferences preferences(dir.filePath(QStringLiteral("user.properties")));
        if (!stored.isNull())
            preferences.settings.saveRecordingFolder(stored);
        preferences.controller.loadSettings();
        const QString folder = preferences.controller.getFolder();
        QCOMPARE(folder, chosen ? stored : documents + QStringLiteral("/Halvoren/recordings"));
        QVERIFY(folder != QStringLiteral("/"));

        // The record controller gets no folder here, so the one told below comes from the
        // preferences.
        channel.prepare(records, MSEED_SINGLE_FILE, QString());
        preferences.controller.setRecordDataController(&records);
        // Starts after the settings are loaded, so the messages counted are those of the recording
        // itself.
        LogCapture log;
        preferences.controller.startRecording();
        preferences.controller.stopRecording();
        qputenv("HOME", formerHome);
        // One message when the program picked the folder, none when the operator did. The message
        // also names the folder, written with the separators of the platform.
        QCOMPARE(log.count(LogLevels::InfoToast, QStringLiteral("Aucun dossier d'enregistrement n'a été choisi")),
                 chosen ? 0 : 1);
        if (!chosen)
            QVERIFY(log.contains(LogLevels::InfoToast, QDir::toNativeSeparators(folder)));
    }

    // Makes the disk refuse the save and checks three things: the choice still applies in the
    // running program, the operator is told once with the reason, and the former file is left
    // whole.
    void choiceTheDiskRefusesIsTold()
    {
        // The user's file, with its window layout larger than what the disk takes.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("halvoren.properties"));
        const QByteArray former = "[General]\nrecordingFolder=/avant\nmainWindowState=" + QByteArray(4000, 'w') + "\n";
        // Written before the limit is set. With 4000 bytes of window state the file is far above
        // the 1024 allowed below, so writing it anew must fail whatever folder is chosen.
        QVERIFY(FailingDisk::write(path, former));
        LogCapture log;
        {
            // Outlives the store, whose end tries again.
            FailingDisk::SizeLimit limit(1024);
            RecordingPreferences preferences(path);
            preferences.controller.setFolder(dir.path());
            preferences.controller.updateSettings();
            // The save ends after updateSettings() has returned, so its failure has to be waited
            // for.
            QTRY_VERIFY_WITH_TIMEOUT(log.count(LogLevels::ErrorToast) > 0, 10000);
            // In effect meanwhile, and told once: the store's end adds nothing.
            QCOMPARE(preferences.settings.getRecordingFolder(), dir.path());
        }
        // Counted after the store is gone, so that a second message from its last attempt would be
        // seen.
        QCOMPARE(log.count(LogLevels::ErrorToast), 1);
        QVERIFY(log.contains(LogLevels::ErrorToast, QStringLiteral("préférences d'enregistrement")));
        QVERIFY2(log.contains(LogLevels::ErrorToast, QStringLiteral("taille de fichier maximale atteinte")),
                 qPrintable(log.entries().last().message));
        // Byte for byte the former content: the failed save must not have cut or emptied the file.
        // The listing below also shows that it left no temporary file beside it.
        QCOMPARE(FailingDisk::read(path), former);
        QCOMPARE(FailingDisk::entries(dir.path()), QStringList{QStringLiteral("halvoren.properties")});
    }

    void preferenceSaveKeepsTheWindowAnswering_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("a disk with network-like delays") << false;
        QTest::newRow("the file held by another program") << true;
    }

    // The operator's OK over a slow disk, or a file another program holds for a while: the
    // window answers throughout, shows that the save runs and tells its end, also when the
    // choice is stored only later.
    void preferenceSaveKeepsTheWindowAnswering()
    {
        QFETCH(bool, held);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("halvoren.properties"));
        QVERIFY(FailingDisk::write(path, "[General]\nrecordingFolder=/avant\n"));
        LogCapture log;
        RecordingPreferences preferences(path);
        HalvorenSettings& settings = preferences.settings;
        RecordingController& controller = preferences.controller;
        // Stays empty in the row without another program, and in the other row holds the lock
        // until the test lets it go.
        QScopedPointer<OtherProcessLock> lock;
        if (held) {
            lock.reset(new OtherProcessLock(path, OtherProcessLock::Kind::WholeFile));
            QVERIFY(lock->held());
        }
        // Set up after the settings are loaded, because that loading is done in this thread and
        // would otherwise be counted in the calls checked at the end.
        QScopedPointer<SlowDisk> disk(new SlowDisk(dir.path(), 50, 200));

        // Measures from before the save is asked for, so that time spent inside updateSettings()
        // itself counts as a stall too.
        QScopedPointer<EventLoopStallMeter> window(new EventLoopStallMeter);
        qint64 stall = 0;
        controller.setFolder(dir.path());
        controller.enableHealthStateRecording(true);
        controller.updateSettings();
        // Checked without running the event loop, so the message must have been given before
        // updateSettings() returned.
        QVERIFY(log.contains(LogLevels::InfoToast, QStringLiteral("préférences d'enregistrement en cours")));
        if (held) {
            QTRY_VERIFY_WITH_TIMEOUT(log.contains(LogLevels::WarnToast, QStringLiteral("pas encore enregistrées")), 20000);
            QVERIFY(log.contains(LogLevels::WarnToast, QStringLiteral("verrouillé par un autre programme")));
            // Tried again meanwhile, without a word.
            window->watch(2500);
            QCOMPARE(settings.getRecordingFolder(), dir.path());
            // The other program's end (its whole address space let go) is not the window's.
            stall = window->longestMSecs();
            // The longest stall so far is kept before the lock goes and a new meter starts; the
            // time taken by the release between the two is left out.
            lock.reset();
            window.reset(new EventLoopStallMeter);
        }
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(LogLevels::InfoToast, QStringLiteral("Préférences d'enregistrement enregistrées")),
                                 60000);
        // The larger of the two measures, so a stall in either part fails the test. In the row
        // without a lock the first one is still 0.
        stall = qMax(stall, window->longestMSecs());
        QVERIFY2(stall < EventLoopStallMeter::boundMSecs, qPrintable(QStringLiteral("the window stood still %1 ms").arg(stall)));
        // Shows that the disk really was slow during the save, without which a short stall would
        // prove nothing. The next check shows that none of the slow calls was made by the window's
        // thread.
        QVERIFY(disk->slowedCalls() > 0);
        QCOMPARE(disk->slowedCallsOnThisThread(), 0);
        // The delays end here, before the test reads the file for its own check.
        disk.reset();
        QCOMPARE(log.count(LogLevels::ErrorToast), 0);
        QCOMPARE(log.count(LogLevels::WarnToast), held ? 1 : 0);
        QVERIFY(FailingDisk::read(path).contains("recordingFolder=" + QFile::encodeName(dir.path())));
    }

    void settingsRefuseANullStore()
    {
        LogCapture log;
        RecordingController controller;
        controller.setSettings(nullptr);
        controller.loadSettings();
        controller.updateSettings();
        // Three calls, three messages: the refused pointer, then a load and a save that find no
        // store and return.
        QCOMPARE(log.count(LogLevels::Error, QStringLiteral("son pointeur vaut null")), 3);
    }

    // Follows one recording controller through starts and ends. The state count goes to 1 with the
    // first start, 2 when the operator stops the acquisition, 3 with the new start and 4 with the
    // disconnection; a repeated start or a stop with nothing running adds nothing.
    void recordingFollowsTheDataSource()
    {
        FakeDriver driver;
        IFakeDriverControl* driverControl = driver.control;
        QVERIFY(driverControl);
        RecordingDataManager manager;
        {
            RecordingOfASource fixture(manager);
            ScopedController& source = fixture.source;
            RecordingController& recording = fixture.recording;
            QSignalSpy state(&recording, &RecordingController::recordingStateChanged);
            LogCapture log;

            source.createDataSource("FakeDriver", false, Configuration());
            QSignalSpy connection(&source, &DataSourceController::dataSourceConnectionStateChanged);
            source.connectDataSource();
            // The state changes twice on the way to connected, so the second signal marks the end
            // of the connection.
            QTRY_COMPARE_WITH_TIMEOUT(connection.count(), 2, 5000);
            recording.startRecording();
            recording.startRecording();
            QCOMPARE(state.count(), 1);
            QVERIFY(recording.isRecording());

            ParamAcquisitionData parameters;
            parameters.startDateTime = QDateTime(QDate(2024, 1, 2), QTime(10, 0), Qt::UTC);
            QSignalSpy acquisition(&source, &DataSourceController::dataSourceAcquisitionStateChanged);
            source.startAcquisition(parameters);
            QVERIFY(acquisition.wait(5000));
            QVERIFY(recording.isRecording());
            // The origin travels with the request. It lets the recording tell an end the operator
            // wanted, which needs no warning, from one that came from elsewhere.
            source.stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
            QTRY_VERIFY_WITH_TIMEOUT(!recording.isRecording(), 5000);
            QCOMPARE(state.count(), 2);

            recording.startRecording();
            QVERIFY(recording.isRecording());
            source.disconnectDataSource();
            QTRY_VERIFY_WITH_TIMEOUT(!recording.isRecording(), 5000);
            QCOMPARE(state.count(), 4);
            recording.stopRecording();
            QCOMPARE(state.count(), 4);
            // Ends the operator asked for need no warning.
            QCOMPARE(log.count(LogLevels::WarnToast), 0);
        }
        // Checked once the block has ended the fixture. The source lives in a thread of its own
        // and may go a little later, hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(driverControl->liveDataSources(), 0, 5000);
    }

    void recordingEndedByTheSourceIsTold_data()
    {
        QTest::addColumn<bool>("linkLost");
        QTest::addColumn<bool>("unansweredStop");
        QTest::addColumn<QString>("cause");
        QTest::newRow("link lost") << true << false << "Enregistrement arrêté : liaison avec la source de données perdue";
        QTest::newRow("acquisition ended by the device")
            << false << false << "Enregistrement arrêté : acquisition terminée par la source de données";
        // The operator asked for a stop the device never carried out: the link lost later is
        // no end anybody asked for.
        QTest::newRow("link lost after an unanswered stop")
            << true << true << "Enregistrement arrêté : liaison avec la source de données perdue";
    }

    // The operator may believe a recording still runs, and a reconnection does not restart
    // it: an end the program decided is told once, with its cause.
    void recordingEndedByTheSourceIsTold()
    {
        QFETCH(bool, linkLost);
        QFETCH(bool, unansweredStop);
        QFETCH(QString, cause);
        FakeDriver driver;
        IFakeDriverControl* driverControl = driver.control;
        QVERIFY(driverControl);
        RecordingDataManager manager;
        {
            RecordingOfASource fixture(manager);
            ScopedController& source = fixture.source;
            RecordingController& recording = fixture.recording;
            IFakeDataSourceControl* fake = fixture.connectFakeSource(driverControl);
            QVERIFY(fake);
            source.startAcquisition(ParamAcquisitionData());
            QTRY_COMPARE_WITH_TIMEOUT(source.getDataSourceAcquisitionState(), ACQUISITION_ON, 5000);
            // An earlier stop the operator asked for does not hide this end.
            source.stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
            QTRY_COMPARE_WITH_TIMEOUT(source.getDataSourceAcquisitionState(), ACQUISITION_OFF, 5000);
            source.startAcquisition(ParamAcquisitionData());
            QTRY_COMPARE_WITH_TIMEOUT(source.getDataSourceAcquisitionState(), ACQUISITION_ON, 5000);
            recording.startRecording();
            QVERIFY(recording.isRecording());

            if (unansweredStop) {
                // From here the fake still receives commands but no longer carries them out.
                // Waiting until it has the stop proves that the request went through, while the
                // acquisition and the recording stay on.
                fake->setAnswering(false);
                source.stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
                QTRY_VERIFY_WITH_TIMEOUT(fake->receivedCommands().contains(QStringLiteral("stopAcquisition")), 5000);
                QCOMPARE(source.getDataSourceAcquisitionState(), ACQUISITION_ON);
                QVERIFY(recording.isRecording());
            }

            // Starts after the earlier stops, so that the warnings counted belong to the final end
            // alone.
            LogCapture log;
            // A lost link brings two pieces of news, the connection's and the acquisition's, and
            // both could end the recording. One warning is expected, with the link as its cause
            // because that news came first.
            if (linkLost)
                fake->changeConnectionState(DISCONNECTED);
            fake->changeAcquisitionState(ACQUISITION_OFF);
            QTRY_VERIFY_WITH_TIMEOUT(!recording.isRecording(), 5000);
            QTRY_COMPARE_WITH_TIMEOUT(source.getDataSourceAcquisitionState(), ACQUISITION_OFF, 5000);
            // The total and the count for the cause must both be 1: together they say that the
            // single warning is the right one and that no other came with it.
            QCOMPARE(log.count(LogLevels::WarnToast), 1);
            QCOMPARE(log.count(LogLevels::WarnToast, cause), 1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(driverControl->liveDataSources(), 0, 5000);
    }

    void runStopTellsTheRecordingItsCause_data()
    {
        // The enums are carried as int, which Qt Test can hold without a meta-type declared for
        // them, and are cast back in the test.
        QTest::addColumn<int>("run");
        QTest::addColumn<int>("acquisitionMode");
        QTest::addColumn<QString>("told");
        QTest::newRow("a noise run takes its window")
            << int(NoiseSensorCalibrationIdentifier) << int(REAL_TIME_ACQ_MODE)
            << "Enregistrement arrêté : l'étalonnage arrête l'acquisition pour acquérir sa propre fenêtre de temps";
        QTest::newRow("an MLS run makes way for real time")
            << int(MLSCalibrationIdentifier) << int(DIFFERED_TIME_ACQ_MODE)
            << "Enregistrement arrêté : l'étalonnage MLS arrête l'acquisition différée pour s'exécuter en temps réel";
        // The device froze once it took the start: the program gives the run up.
        QTest::newRow("a sine run given up")
            << int(SinusCalibrationIdentifier) << int(REAL_TIME_ACQ_MODE)
            << "Enregistrement arrêté : l'étalonnage sinus a été abandonné et son acquisition arrêtée";
    }

    // Every stop a calibration run makes ends a recording with the run's own cause, told once.
    void runStopTellsTheRecordingItsCause()
    {
        QFETCH(int, run);
        QFETCH(int, acquisitionMode);
        QFETCH(QString, told);
        FakeDriver driver;
        QVERIFY(driver.control);
        RecordingDataManager manager;
        {
            RecordingOfASource fixture(manager);
            ScopedController& source = fixture.source;
            RecordingController& recording = fixture.recording;
            IFakeDataSourceControl* fake = fixture.connectFakeSource(driver.control);
            QVERIFY(fake);
            ParamAcquisitionData acquisition;
            acquisition.mode = static_cast<AcquisitionMode>(acquisitionMode);
            source.startAcquisition(acquisition);
            QTRY_COMPARE_WITH_TIMEOUT(source.getDataSourceAcquisitionState(), ACQUISITION_ON, 5000);
            recording.startRecording();
            QVERIFY(recording.isRecording());

            LogCapture log;
            const auto identifier = static_cast<CalibrationOperationIdentifier>(run);
            QScopedPointer<DataSourceCalibrationStep> step;
            // Picks the step by the way the run stops the acquisition: a deferred acquisition is
            // stopped while preparing, a noise run has a step of its own for it, and the sine run
            // stops when it is given up during the calibration itself.
            if (acquisitionMode == DIFFERED_TIME_ACQ_MODE) {
                step.reset(new PrepareCalibrationStep(identifier));
            } else if (identifier == NoiseSensorCalibrationIdentifier) {
                step.reset(new StopAcquisitionStep(identifier));
            } else {
                auto* calibrate = new DoCalibrationStep;
                calibrate->setCalibrationType(identifier);
                calibrate->setCalibrationConfiguration({{SinusCalibrationParameter::FREQUENCY_KEY, 1000000},
                                                        {SinusCalibrationParameter::REPEAT_KEY, 1}});
                calibrate->setEndTimeMargin(200);
                // The scoped pointer takes the step over. Being declared after the fixture, it is
                // destroyed before the source the step points to.
                step.reset(calibrate);
            }
            step->setDataSourceController(&source);
            step->execute();
            // Waits longer than the other tests, since in the sine row the run must first be given
            // up before the recording ends.
            QTRY_VERIFY_WITH_TIMEOUT(!recording.isRecording(), 20000);
            // Counts by the common beginning of the text, so other warnings a run may give do not
            // disturb it while a second recording message would.
            QCOMPARE(log.count(LogLevels::WarnToast, QStringLiteral("Enregistrement arrêté")), 1);
            QCOMPARE(log.count(LogLevels::WarnToast, told), 1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(driver.control->liveDataSources(), 0, 5000);
    }

    // The controller reads the source's state when it handles each news of it: a stop and a
    // new start that come together are both read as started. Only the start the controller
    // asked for may be taken for it, not a transfer of the source's own that the later news
    // would seem to announce, or the end of the acquisition would not end the recording.
    void stopAndStartThatCameTogetherAreTheAcquisitionAskedFor()
    {
        FakeDriver driver;
        QVERIFY(driver.control);
        RecordingDataManager manager;
        {
            RecordingOfASource fixture(manager);
            ScopedController& source = fixture.source;
            RecordingController& recording = fixture.recording;
            IFakeDataSourceControl* fake = fixture.connectFakeSource(driver.control);
            QVERIFY(fake);
            QSignalSpy acquisition(&source, &DataSourceController::dataSourceAcquisitionStateChanged);
            source.startAcquisition(ParamAcquisitionData());
            QVERIFY(acquisition.wait(5000));
            recording.startRecording();
            QVERIFY(recording.isRecording());

            // The source stops and starts again before this thread reads any news of it.
            fake->changeAcquisitionState(ACQUISITION_OFF);
            source.startAcquisition(ParamAcquisitionData());
            QElapsedTimer waited;
            waited.start();
            // The first start is already among the received commands, so the loop below looks for
            // two.
            const auto starts = [fake] {
                return fake->receivedCommands().filter(QRegularExpression(QStringLiteral("^startAcquisition"))).size();
            };
            // Polls without running the event loop, unlike the QTRY macros: the news of the stop
            // and of the start stay queued for this thread until both have happened. Processing
            // events here would deliver them one by one, and the case would no longer be tested.
            while (starts() < 2 || source.getDataSourceAcquisitionState() != ACQUISITION_ON) {
                QVERIFY(waited.elapsed() < 5000);
                QThread::yieldCurrentThread();
            }
            // Now the queued news are delivered. The spy has seen the first start, the stop and
            // the second start, which makes 3.
            QTRY_COMPARE_WITH_TIMEOUT(acquisition.count(), 3, 5000);
            QVERIFY(!source.isSourceTransferRunning());
            QVERIFY(recording.isRecording());

            LogCapture log;
            // An end that nobody here asked for. It must still stop the recording, which shows
            // that the second start was taken for the controller's own.
            fake->changeAcquisitionState(ACQUISITION_OFF);
            QTRY_VERIFY_WITH_TIMEOUT(!recording.isRecording(), 5000);
            QCOMPARE(log.count(LogLevels::WarnToast,
                               QStringLiteral("Enregistrement arrêté : acquisition terminée par la source de données")),
                     1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(driver.control->liveDataSources(), 0, 5000);
    }

    // A transfer of the source's own (a device's memory download) feeds no recording: none
    // starts while it runs, and its end stops none nor tells anything of recordings.
    void recordingCannotStartDuringATransferOfTheSource()
    {
        FakeDriver driver;
        IFakeDriverControl* driverControl = driver.control;
        QVERIFY(driverControl);
        RecordingDataManager manager;
        {
            RecordingOfASource fixture(manager);
            ScopedController& source = fixture.source;
            RecordingController& recording = fixture.recording;
            IFakeDataSourceControl* fake = fixture.connectFakeSource(driverControl);
            QVERIFY(fake);
            QVERIFY(recording.canStartRecording());
            QSignalSpy availability(&recording, &RecordingController::recordingAvailabilityChanged);
            // What the switch that listens reads at each news: the last one is what it shows.
            QList<bool> availabilityAsTold;
            // Asks canStartRecording() from inside the signal. If the signal went out before the
            // state had changed, the last value noted would be the old one, and a switch that
            // listens would show it.
            QObject::connect(&recording, &RecordingController::recordingAvailabilityChanged, &recording,
                             [&] { availabilityAsTold << recording.canStartRecording(); });
            QSignalSpy state(&recording, &RecordingController::recordingStateChanged);
            LogCapture log;

            // The source streams without anyone here having asked.
            fake->changeAcquisitionState(ACQUISITION_ON);
            QTRY_VERIFY_WITH_TIMEOUT(!recording.canStartRecording(), 5000);
            QVERIFY(availability.count() >= 1);
            recording.startRecording();
            QVERIFY(!recording.isRecording());
            // The refused start still gives one state signal, with isRecording() false, so a
            // switch that was just turned on can read the state and go back.
            QCOMPARE(state.count(), 1);
            QCOMPARE(log.count(LogLevels::Warn, QStringLiteral("Impossible de démarrer l'enregistrement pendant un "
                                                               "téléchargement de la mémoire de l'appareil")),
                     1);
            QCOMPARE(availabilityAsTold.last(), false);
            fake->changeAcquisitionState(ACQUISITION_OFF);
            QTRY_VERIFY_WITH_TIMEOUT(recording.canStartRecording(), 5000);
            QTRY_COMPARE_WITH_TIMEOUT(availabilityAsTold.last(), true, 5000);
            // The refusal was logged as a plain warning; no toast came from it or from the end of
            // the transfer.
            QCOMPARE(log.count(LogLevels::WarnToast), 0);

            // An acquisition asked for is recorded as ever.
            source.startAcquisition(ParamAcquisitionData());
            QTRY_COMPARE_WITH_TIMEOUT(source.getDataSourceAcquisitionState(), ACQUISITION_ON, 5000);
            QVERIFY(recording.canStartRecording());
            recording.startRecording();
            QVERIFY(recording.isRecording());
            recording.stopRecording();
        }
        QTRY_COMPARE_WITH_TIMEOUT(driverControl->liveDataSources(), 0, 5000);
    }

    // A recording switched on before the source streams a transfer of its own would stay on
    // through it and record nothing: it ends, told why, and can start again once the
    // transfer is over.
    void recordingOnWhenATransferOfTheSourceBeginsEndsAndIsTold()
    {
        FakeDriver driver;
        IFakeDriverControl* driverControl = driver.control;
        QVERIFY(driverControl);
        RecordingDataManager manager;
        {
            RecordingOfASource fixture(manager);
            ScopedController& source = fixture.source;
            RecordingController& recording = fixture.recording;
            IFakeDataSourceControl* fake = fixture.connectFakeSource(driverControl);
            QVERIFY(fake);
            // Connected but with no acquisition running, a recording may be switched on in
            // advance; it is the transfer below that ends it.
            recording.startRecording();
            QVERIFY(recording.isRecording());
            LogCapture log;

            fake->changeAcquisitionState(ACQUISITION_ON);
            QTRY_VERIFY_WITH_TIMEOUT(!recording.isRecording(), 5000);
            // Waited for separately, so that the checks after it do not depend on whether the
            // recording or the source's state changes first.
            QTRY_VERIFY_WITH_TIMEOUT(source.isSourceTransferRunning(), 5000);
            QVERIFY(!recording.canStartRecording());
            QCOMPARE(log.count(LogLevels::WarnToast,
                               QStringLiteral("Enregistrement arrêté : la source transfère sa mémoire, ce transfert "
                                              "n'est pas enregistré")),
                     1);
            QCOMPARE(log.count(LogLevels::WarnToast), 1);

            fake->changeAcquisitionState(ACQUISITION_OFF);
            QTRY_VERIFY_WITH_TIMEOUT(!source.isSourceTransferRunning(), 5000);
            // Starting is possible again, but nothing restarts the recording by itself, and the
            // end of the transfer adds no second warning.
            QVERIFY(recording.canStartRecording());
            QCOMPARE(log.count(LogLevels::WarnToast), 1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(driverControl->liveDataSources(), 0, 5000);
    }
};

// The class with Q_OBJECT is declared in a source file, so its generated meta-object code has to
// be included here, after the class. Without it the program would not link.
HALVOREN_TEST_MAIN(TestRecordingControl)
#include "tst_recordingcontrol.moc"
