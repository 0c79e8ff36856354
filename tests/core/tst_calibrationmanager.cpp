/*
 * Drives the calibration manager through complete runs, with a real data-source controller in
 * between and a fake driver plugin in place of the device. A test connects a fake source, starts a
 * calibration, waits for the command to reach the source, then plays the device by sending state
 * changes, and checks the signals, the log and the view handlers. Runs work in their own thread,
 * so nearly all results are awaited with a time limit, and a test lets the manager become idle
 * before it ends or starts another run. The last tests use the calibration step alone, without the
 * manager, to check its time limits and expected durations.
 */
#include "IFakeDataSourceControl.h"
#include "IFakeDriverControl.h"
#include "LogCapture.h"
#include "RecordingDataManager.h"
#include "TestSetup.h"

#include "DataSourceController.h"
#include "DataSourceDriverManager.h"
#include "IDataSourceDriver.h"
#include "calibration/CalibrationManager.h"
#include "calibration/steps/DoCalibrationStep.h"
#include "settings/FileSettings.h"
#include "settings/HalvorenSettings.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

using namespace Halvoren::Core::Log;

namespace
{
// Adds nothing of its own. Its implicit constructor and destructor are public and can reach even
// protected ones of the base, so the fixture can create and delete a controller for each test.
class ScopedController : public DataSourceController
{
};

// Stands in for the program's views: the centre-view and show-spectrum handlers.
class ViewHandlers : public QObject
{
    Q_OBJECT
public:
    QList<QPair<QDateTime, QDateTime> > views;
    int shows = 0;
    // Records both kinds of call in one sequence, since the separate list and counter cannot tell
    // whether the view was centred before the spectrum was shown.
    QStringList order;

public Q_SLOTS:
    // Connected by its signature as text, so a change of name or parameter types has to be
    // repeated in init(), where the compiler will not point it out.
    void setView(QDateTime start, QDateTime end)
    {
        views.append(qMakePair(start, end));
        order.append(QStringLiteral("view"));
    }
    void show()
    {
        ++shows;
        order.append(QStringLiteral("show"));
    }
};

// Translates the calibration names as another language would.
class EnglishNames : public QTranslator
{
public:
    // A null string means "no translation here", and Qt then shows the source text. So only two
    // names change, while the others and the texts of other contexts stay as they are.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "CalibrationManager") != 0)
            return QString();
        // The source text arrives as UTF-8 bytes and is decoded before the comparison, which
        // matters for accented names such as Polarité.
        if (QString::fromUtf8(sourceText) == QStringLiteral("Sinus"))
            return QStringLiteral("Sine");
        if (QString::fromUtf8(sourceText) == QStringLiteral("Polarité"))
            return QStringLiteral("Polarity");
        return QString();
    }
    // A translator without a loaded file counts as empty, and installTranslator reports failure
    // for an empty one. This one has its texts in code, so it has to say otherwise.
    bool isEmpty() const override { return false; }
};

// Milliseconds since the epoch, a moment in May 2014. A double holds it exactly, so converting it
// to qint64 for the date comparisons loses nothing.
const double startTime = 1.4e12;
}

// The calibration workflow against the real data-source controller and the fake driver.
class TestCalibrationManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void registry_data();
    void registry();
    void supportWithoutSource();
    void parametersAreKeptUnderTheUntranslatedName();
    void mlsRunCentresTheViewOnce();
    void sineRunShowsTheSpectrumLast();
    void noiseRunStopsTheAcquisitionAndCalibratesTheWindow();
    void deferredAcquisitionIsStoppedBeforeACalibration();
    void realTimeAcquisitionGoesOnDuringACalibration();
    void connectionLossFailsTheRun();
    void sourceEndAfterTheLossIsToldByTheBannerAlone();
    void endWithoutTimeFailsTheRun();
    void noiseRunWithoutStartDateSendsNothing_data();
    void noiseRunWithoutStartDateSendsNothing();
    void changedSourceFailsTheRun();
    void operatorEndCancelsTheRun_data();
    void operatorEndCancelsTheRun();
    void stopNotTakenByTheDeviceIsToldAsSuch_data();
    void stopNotTakenByTheDeviceIsToldAsSuch();
    void refusedStartLeavesTheManagerIdle();
    void secondRunIsRefusedWhilePending();
    void cancelReturnsIdleAndStopsTheAcquisition();
    void cancelBetweenStepsStartsNoFurtherStep();
    void cancelWithoutRun();
    void silentDeviceIsBoundedThenStopped();
    void windowOnADeviceOfUnknownTimeIsAwaitedThenBounded();
    void expectedDurations_data();
    void expectedDurations();

private:
    // Asks the driver again at each call because each test creates its own source, and one test
    // creates two. It gives null while no source exists, so call it only after a source was
    // created.
    IFakeDataSourceControl* fakeSource() const
    {
        return qobject_cast<IFakeDataSourceControl*>(m_driverControl->lastDataSource());
    }
    void connectSource();
    void startAcquisition(AcquisitionMode mode);
    // Waits until the fake source received a command starting with `prefix`.
    bool waitForCommand(const QString& prefix, int count = 1);
    void waitUntilIdle();

    // Set once in initTestCase and shared by all tests; the fixture does not delete it.
    IFakeDriverControl* m_driverControl = nullptr;
    // These four are replaced for each test. The manager points to the controller and the
    // controller to the data manager, so cleanup() releases them in that order.
    QScopedPointer<RecordingDataManager> m_dataManager;
    QScopedPointer<ScopedController> m_controller;
    QScopedPointer<CalibrationManager> m_manager;
    QScopedPointer<ViewHandlers> m_views;
};

void TestCalibrationManager::initTestCase()
{
    // The local manager is gone when this slot returns, yet the pointer serves the whole run, so
    // the driver object has to outlive the manager that loaded it. It also has to be the object
    // that the controllers load later, since the tests find their sources through it.
    DataSourceDriverManager manager;
    manager.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
    // The loaded driver is an interface pointer, and qobject_cast can only start from a QObject,
    // hence the dynamic_cast in between.
    m_driverControl = qobject_cast<IFakeDriverControl*>(dynamic_cast<QObject*>(manager.load("FakeDriver")));
    QVERIFY(m_driverControl);
}

void TestCalibrationManager::init()
{
    m_dataManager.reset(new RecordingDataManager);
    m_controller.reset(new ScopedController);
    // The data manager is set before initialize() and before any source exists, so records of a
    // source have somewhere to go from the start.
    m_controller->setDataManager(m_dataManager.data());
    m_controller->initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
    m_views.reset(new ViewHandlers);
    m_manager.reset(new CalibrationManager);
    m_manager->setDataSourceController(m_controller.data());
    // The leading 1 is what Qt's SLOT() macro puts before a signature. The text is resolved at run
    // time, so a wrong one leaves the handler unconnected without a compile error.
    m_manager->registerCenterViewHandler(m_views.data(), "1setView(QDateTime,QDateTime)");
    m_manager->registerShowDSPHandler(m_views.data(), "1show()");
}

void TestCalibrationManager::cleanup()
{
    // Users go before what they use: the manager first, then the controller it points to, then the
    // data manager. The views go last, because the manager may call them for as long as it lives.
    m_manager.reset();
    m_controller.reset();
    m_dataManager.reset();
    m_views.reset();
    // Sources are destroyed asynchronously. Waiting until none is left keeps a source of this test
    // from being taken for the next test's one.
    QTRY_COMPARE_WITH_TIMEOUT(m_driverControl->liveDataSources(), 0, 5000);
}

// Both steps are requests to the controller, and the connection comes up later, so the state is
// polled. If the wait fails, only this helper returns and the calling test carries on.
void TestCalibrationManager::connectSource()
{
    m_controller->createDataSource("FakeDriver", false, Configuration());
    m_controller->connectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceConnectedState(), CONNECTED, 5000);
}

void TestCalibrationManager::startAcquisition(AcquisitionMode mode)
{
    ParamAcquisitionData parameters;
    parameters.mode = mode;
    parameters.startDateTime = QDateTime::currentDateTimeUtc();
    // In milliseconds, so one minute, which is longer than a test waits for a single event; the
    // acquisition is not expected to end by itself in the meantime.
    parameters.durationTime = 60000;
    m_controller->startAcquisition(parameters);
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceAcquisitionState(), ACQUISITION_ON, 5000);
}

// Counts over the whole list of commands the source has received, not just those after the call,
// so a command that arrived earlier satisfies the wait at once. Tests that start two runs on one
// source tell them apart by the type in the prefix, or pass a higher count.
bool TestCalibrationManager::waitForCommand(const QString& prefix, int count)
{
    const auto received = [this, &prefix]() {
        int found = 0;
        for (const QString& command : fakeSource()->receivedCommands())
            found += command.startsWith(prefix) ? 1 : 0;
        return found;
    };
    // qWaitFor handles events between its checks, which lets calls queued from the run's thread
    // get through while the test waits.
    return QTest::qWaitFor([&received, count]() { return received() >= count; }, 5000);
}

void TestCalibrationManager::waitUntilIdle()
{
    // Idle again: a new run is accepted.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->findChildren<QThread*>().isEmpty(), 5000);
    // The flag alone would not do as a sign of the end, since it is also false between the call
    // that starts a run and the announcement of its start. Hence the wait for the thread comes
    // first.
    QVERIFY(!m_manager->isCalibrationRunning());
}

// The numbers are the values of the operation identifiers. Both noise calibrations share 1, so the
// type alone does not tell them apart, and 0 stands for a name that is not registered.
void TestCalibrationManager::registry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("closed noise") << "Bruit capteur bouché" << 1;
    QTest::newRow("opened noise") << "Bruit capteur ouvert" << 1;
    QTest::newRow("sine") << "Sinus" << 2;
    QTest::newRow("mls") << "MLS" << 3;
    QTest::newRow("polarity") << "Polarité" << 4;
    // Names are matched exactly, without trimming, so a trailing blank makes the name unknown.
    QTest::newRow("trailing blank") << "Sinus " << 0;
}

void TestCalibrationManager::registry()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QCOMPARE(int(m_manager->getTypeFromName(name)), type);
    // The list comes back sorted, whatever the order of registration.
    QCOMPARE(m_manager->getCalibrationList(),
             (QStringList{"Bruit capteur bouché", "Bruit capteur ouvert", "MLS", "Polarité", "Sinus"}));
}

// Without a source a known calibration is merely unsupported, which is a debug message. An unknown
// name is an error, and no configuration widget is made for it.
void TestCalibrationManager::supportWithoutSource()
{
    LogCapture log;
    QVERIFY(!m_manager->isCalibrationSupported("MLS"));
    const auto entries = log.entries();
    // Only the beginning and the end of the message are compared, so the text between the name and
    // the verdict may vary.
    QVERIFY(std::any_of(entries.begin(), entries.end(), [](const LogCapture::Entry& entry) {
        return entry.level == LogLevels::Debug && entry.message.startsWith("Calibration 'MLS'")
            && entry.message.endsWith("non");
    }));
    QVERIFY(!m_manager->isCalibrationSupported("Inconnu"));
    QVERIFY(log.contains(LogLevels::Error, "l'étalonnage n'a pu être créé"));
    QVERIFY(!m_manager->createConfigurationWidget("Inconnu"));
}

void TestCalibrationManager::parametersAreKeptUnderTheUntranslatedName()
{
    QTemporaryDir folder;
    FileSettings user;
    user.loadFile(folder.filePath("user.properties"), false);
    HalvorenSettings settings;
    settings.setSettings(&user);

    // Before any settings are given, saving warns and stores nothing, and loading returns an empty
    // configuration; neither fails.
    LogCapture log;
    m_manager->saveCalibrationConfiguration("Sinus", {{"Frequency", 0.5}});
    QVERIFY(log.contains(LogLevels::Warn, "l'objet de préférences est nul"));
    QVERIFY(m_manager->loadCalibrationConfiguration("Sinus").isEmpty());

    m_manager->setSettings(&settings);
    m_manager->saveCalibrationConfiguration("Sinus", {{"Frequency", 0.5}});
    // No source: the driver name is empty, three dots before the name.
    QVERIFY(user.isValueDefined("calibration...Sinus"));

    // Another language shows other names; the parameters stay where they were.
    EnglishNames english;
    QCoreApplication::installTranslator(&english);
    // Created while the translator is installed, so it lists the translated names. It shares the
    // settings object with m_manager, so what one of them saves the other can read if both build
    // the same key.
    CalibrationManager translated;
    translated.setSettings(&settings);
    translated.setDataSourceController(m_controller.data());
    QVERIFY(translated.getCalibrationList().contains("Sine"));
    QCOMPARE(translated.getTypeFromName("Sine"), SinusCalibrationIdentifier);
    QCOMPARE(translated.loadCalibrationConfiguration("Sine").value("Frequency").toDouble(), 0.5);
    // Now the other direction: saved under the translated name, then read back under the French
    // one by the first manager once the translator is removed.
    translated.saveCalibrationConfiguration("Polarity", {{"Repeat", 2}});
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(m_manager->loadCalibrationConfiguration("Polarité").value("Repeat").toInt(), 2);
}

void TestCalibrationManager::mlsRunCentresTheViewOnce()
{
    connectSource();
    QSignalSpy state(m_manager.data(), &CalibrationManager::calibrationStateChanged);
    // What a listener reads back at each announcement.
    QList<bool> runningWhenAnnounced;
    // The state is read inside the signal, which shows that the flag has changed before listeners
    // hear of it. The list is a local of this test, so the run has to be over before the test
    // returns; waitUntilIdle() sees to that.
    connect(m_manager.data(), &CalibrationManager::calibrationStateChanged, this,
            [this, &runningWhenAnnounced] { runningWhenAnnounced << m_manager->isCalibrationRunning(); });
    m_manager->executeCalibration("MLS", {{"Order", 13}, {"Repeat", 4}});
    // Not running before the start was announced, however far the run's thread has gone.
    QVERIFY(!m_manager->isCalibrationRunning());
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 1, 5000);
    QVERIFY(m_manager->isCalibrationRunning());
    // The command shows the window's duration, 0 as there is none, then type 3 for MLS, then the
    // parameter names in key order.
    QVERIFY(waitForCommand("startCalibration 0  3 Order,Repeat"));

    // The device reports its start (the fake's answer), then its end.
    const double end = startTime + 90000;
    fakeSource()->changeCalibrationState(CALIBRATION_ON, startTime);
    fakeSource()->changeCalibrationState(CALIBRATION_OFF, end);
    // A complete run is announced twice, once for its start and once for its end. Other tests rely
    // on the same count of 2.
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 2, 5000);
    waitUntilIdle();
    QCOMPARE(runningWhenAnnounced, (QList<bool>{true, false}));

    // The view gets the span from the start to the end that the device reported, here 90 seconds,
    // and not the times at which the events arrived. It is set once, and an MLS run shows no
    // spectrum.
    QTRY_COMPARE_WITH_TIMEOUT(m_views->views.size(), 1, 5000);
    QCOMPARE(m_views->views.first().first, QDateTime::fromMSecsSinceEpoch(qint64(startTime)));
    QCOMPARE(m_views->views.first().second, QDateTime::fromMSecsSinceEpoch(qint64(end)));
    QCOMPARE(m_views->shows, 0);

    QString name;
    CalibrationConfiguration configuration;
    m_manager->getLastCalibration(name, configuration);
    QCOMPARE(name, QStringLiteral("MLS"));
    QCOMPARE(configuration.value("Order").toInt(), 13);
}

void TestCalibrationManager::sineRunShowsTheSpectrumLast()
{
    connectSource();
    QSignalSpy state(m_manager.data(), &CalibrationManager::calibrationStateChanged);
    m_manager->executeCalibration("Sinus", {{"Frequency", 1000.0}, {"Repeat", 10}});
    QVERIFY(waitForCommand("startCalibration 0  2"));
    fakeSource()->changeCalibrationState(CALIBRATION_OFF, startTime);
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 2, 5000);
    // Comparing the whole sequence also rules out a second centring or a second display. The
    // spectrum has to come after the view has been moved.
    QTRY_COMPARE_WITH_TIMEOUT(m_views->order, (QStringList{"view", "show"}), 5000);
    waitUntilIdle();
}

void TestCalibrationManager::noiseRunStopsTheAcquisitionAndCalibratesTheWindow()
{
    connectSource();
    // A real-time acquisition is running on purpose: a noise run has to stop it, unlike an MLS
    // run, because it asks the device for a window of past data.
    startAcquisition(REAL_TIME_ACQ_MODE);
    QSignalSpy state(m_manager.data(), &CalibrationManager::calibrationStateChanged);
    const QDateTime start(QDate(2014, 6, 1), QTime(10, 0), Qt::UTC);
    m_manager->executeCalibration("Bruit capteur ouvert",
                                  {{"StartDate", start}, {"Duration", QTime(1, 30)}});
    // The acquisition stops first, then the deferred window of 1 h 30 is calibrated.
    QVERIFY(waitForCommand("stopAcquisition"));
    // One and a half hours are 90 * 60 * 1000 = 5400000 ms, which the default number format writes
    // as 5.4e+06. Type 1 is noise.
    QVERIFY(waitForCommand("startCalibration 5.4e+06  1 Duration,StartDate"));
    // The controller now describes the calibrated window and no longer the real-time acquisition:
    // start at the chosen date, in deferred mode.
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getCurrentAcquisitionData().startDateTime, start, 5000);
    QCOMPARE(m_controller->getCurrentAcquisitionData().mode, DIFFERED_TIME_ACQ_MODE);
    fakeSource()->changeCalibrationState(CALIBRATION_OFF, startTime);
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 2, 5000);
    // A noise run shows the spectrum but leaves the view where it is.
    QTRY_COMPARE_WITH_TIMEOUT(m_views->shows, 1, 5000);
    QVERIFY(m_views->views.isEmpty());
    waitUntilIdle();
}

void TestCalibrationManager::deferredAcquisitionIsStoppedBeforeACalibration()
{
    connectSource();
    startAcquisition(DIFFERED_TIME_ACQ_MODE);
    m_manager->executeCalibration("Polarité", {});
    QVERIFY(waitForCommand("startCalibration"));
    const QStringList commands = fakeSource()->receivedCommands();
    const int stop = commands.indexOf(QRegularExpression("^stopAcquisition.*"));
    const int calibrate = commands.indexOf(QRegularExpression("^startCalibration.*"));
    // indexOf gives -1 for a missing entry, and -1 would pass the order check below, so the
    // presence of the stop is checked first.
    QVERIFY(stop >= 0);
    QVERIFY(stop < calibrate);
    // No end is sent for this run, so it is cancelled to let the manager become idle before
    // cleanup.
    m_manager->cancelCalibration();
    waitUntilIdle();
}

void TestCalibrationManager::realTimeAcquisitionGoesOnDuringACalibration()
{
    connectSource();
    startAcquisition(REAL_TIME_ACQ_MODE);
    QSignalSpy state(m_manager.data(), &CalibrationManager::calibrationStateChanged);
    m_manager->executeCalibration("MLS", {});
    QVERIFY(waitForCommand("startCalibration"));
    // An MLS run is made on the live stream, so the acquisition is neither stopped for it nor
    // afterwards; the state is checked once during the run and once after it.
    QVERIFY(!fakeSource()->receivedCommands().contains("stopAcquisition"));
    QCOMPARE(m_controller->getDataSourceAcquisitionState(), ACQUISITION_ON);
    fakeSource()->changeCalibrationState(CALIBRATION_OFF, startTime);
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 2, 5000);
    waitUntilIdle();
    QCOMPARE(m_controller->getDataSourceAcquisitionState(), ACQUISITION_ON);
}

void TestCalibrationManager::connectionLossFailsTheRun()
{
    connectSource();
    LogCapture log;
    QSignalSpy state(m_manager.data(), &CalibrationManager::calibrationStateChanged);
    m_manager->executeCalibration("MLS", {});
    QVERIFY(waitForCommand("startCalibration"));
    fakeSource()->changeConnectionState(DISCONNECTED);
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 2, 5000);
    QVERIFY(log.contains(LogLevels::Debug, "Perte de connexion avec la source de données !"));
    QVERIFY(log.contains(LogLevels::Debug, "Erreur détectée lors de l'opération d'étalonnage"));
    // A banner tells the operator, and nothing else does.
    QCOMPARE(log.count(LogLevels::ErrorToast, "a été perdue pendant l'étalonnage MLS : il est interrompu."), 1);
    QCOMPARE(log.count(LogLevels::ErrorToast), 1);
    QCOMPARE(log.count(LogLevels::Error), 0);
    waitUntilIdle();
    // The device's later end reaches nobody.
    QSignalSpy calibrationEvent(m_controller.data(), &DataSourceController::dataSourceCalibrationStateChanged);
    fakeSource()->changeCalibrationState(CALIBRATION_OFF, startTime);
    // Waits until the controller has passed on the late end, then handles what is still queued.
    // Without this, the checks below could pass simply because the event had not arrived yet.
    QVERIFY(calibrationEvent.wait(5000));
    QCoreApplication::processEvents();
    QVERIFY(m_views->views.isEmpty());
    QCOMPARE(state.count(), 2);
}

// The source ends the calibration as its link goes: the run's end is the loss's, told once.
void TestCalibrationManager::sourceEndAfterTheLossIsToldByTheBannerAlone()
{
    connectSource();
    QSignalSpy state(m_manager.data(), &CalibrationManager::calibrationStateChanged);
    m_manager->executeCalibration("MLS", {});
    QVERIFY(waitForCommand("startCalibration"));
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->isCalibrationRunning(), 5000);
    // Set up once the run is under way, so the counts cover only what follows the loss.
    LogCapture log;
    fakeSource()->changeConnectionState(DISCONNECTED);
    // Sent straight after the disconnection. By itself an end without a time is reported as a
    // refused or interrupted calibration; after a lost link that error must not be added to the
    // banner.
    fakeSource()->changeCalibrationState(CALIBRATION_OFF, qQNaN());
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 2, 5000);
    waitUntilIdle();
    QCOMPARE(log.count(LogLevels::ErrorToast, "a été perdue pendant l'étalonnage MLS : il est interrompu."), 1);
    QCOMPARE(log.count(LogLevels::ErrorToast), 1);
    QCOMPARE(log.count(LogLevels::Error), 0);
}

void TestCalibrationManager::endWithoutTimeFailsTheRun()
{
    connectSource();
    QSignalSpy state(m_manager.data(), &CalibrationManager::calibrationStateChanged);
    QSignalSpy completed(m_manager.data(), &CalibrationManager::calibrationCompleted);
    LogCapture log;
    m_manager->executeCalibration("MLS", {{"Order", 15}, {"Repeat", 65535}});
    QVERIFY(waitForCommand("startCalibration 0  3"));
    // The source refused or stopped the calibration: its end carries no time.
    fakeSource()->changeCalibrationState(CALIBRATION_OFF, qQNaN());
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 2, 5000);
    // One failure, told once, by its cause.
    QCOMPARE(log.count(LogLevels::Error, "La source de données a refusé ou interrompu l'étalonnage"), 1);
    QCOMPARE(log.count(LogLevels::Error), 1);
    QVERIFY(log.contains(LogLevels::Debug, "Erreur détectée lors de l'opération d'étalonnage"));
    QVERIFY(!log.contains(LogLevels::Info, "Opération d'étalonnage finie"));
    QVERIFY(completed.isEmpty());
    // Nothing ran: there is nothing to centre on. The run's thread is gone once idle, after
    // whatever it had handed to this one.
    waitUntilIdle();
    QVERIFY(m_views->views.isEmpty());

    // A run that completes is told with the parameters it started with and the span of
    // its data that the device announced.
    m_manager->executeCalibration("Sinus", {{"Frequency", 500}, {"Repeat", 5}});
    QVERIFY(waitForCommand("startCalibration 0  2"));
    // The span has to come from the device's own times: 2.5 seconds, from startTime - 2500 to
    // startTime. The completion signal carries the name, the parameters, the start and the end, in
    // that order.
    fakeSource()->changeCalibrationState(CALIBRATION_ON, startTime - 2500);
    fakeSource()->changeCalibrationState(CALIBRATION_OFF, startTime);
    QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 5000);
    QCOMPARE(completed.first().at(0).toString(), QStringLiteral("Sinus"));
    QCOMPARE(completed.first().at(1).value<CalibrationConfiguration>(),
             (CalibrationConfiguration{{"Frequency", 500}, {"Repeat", 5}}));
    QCOMPARE(completed.first().at(2).toDateTime().toMSecsSinceEpoch(), qint64(startTime - 2500));
    QCOMPARE(completed.first().at(3).toDateTime().toMSecsSinceEpoch(), qint64(startTime));
    waitUntilIdle();
}

void TestCalibrationManager::noiseRunWithoutStartDateSendsNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<CalibrationConfiguration>("configuration");

    // Two ways to lack a date: an entry that is present but invalid, and no entry at all. Both
    // have to be caught.
    QTest::newRow("closed, editor's default") << "Bruit capteur bouché"
                                              << CalibrationConfiguration{{"StartDate", QDateTime()},
                                                                          {"Duration", QTime(1, 0)}};
    QTest::newRow("opened, no parameters") << "Bruit capteur ouvert" << CalibrationConfiguration();
}

void TestCalibrationManager::noiseRunWithoutStartDateSendsNothing()
{
    QFETCH(QString, name);
    QFETCH(CalibrationConfiguration, configuration);

    connectSource();
    startAcquisition(REAL_TIME_ACQ_MODE);
    // Connecting and starting the acquisition have already sent commands. Their number is kept so
    // that only commands after this point are compared with an empty list.
    const int commandsBefore = fakeSource()->receivedCommands().size();
    QSignalSpy state(m_manager.data(), &CalibrationManager::calibrationStateChanged);
    LogCapture log;
    // The call itself succeeds, because the missing date is noticed only once the run has begun.
    // That is why the refusal is awaited through the signal.
    QVERIFY(m_manager->executeCalibration(name, configuration));
    // One announcement, not two: the run ends without ever having been announced as started.
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 1, 5000);
    // The operator is told why, and the source hears of nothing: its acquisition goes on.
    QVERIFY(log.contains(LogLevels::WarnToast, "la date de début de la fenêtre n'est pas renseignée"));
    QVERIFY(!log.contains(LogLevels::Info, "Opération d'étalonnage démarrée"));
    QCOMPARE(fakeSource()->receivedCommands().mid(commandsBefore), QStringList());
    QCOMPARE(m_controller->getDataSourceAcquisitionState(), ACQUISITION_ON);
    waitUntilIdle();
}

void TestCalibrationManager::changedSourceFailsTheRun()
{
    connectSource();
    LogCapture log;
    QSignalSpy state(m_manager.data(), &CalibrationManager::calibrationStateChanged);
    m_manager->executeCalibration("Sinus", {});
    QVERIFY(waitForCommand("startCalibration"));
    m_controller->destroyActiveDataSource();
    // Started, then ended (the loss of connection and the change of source may each announce
    // it).
    QTRY_VERIFY_WITH_TIMEOUT(state.count() >= 2, 15000);
    // Destroying a connected source is both a loss of connection and a change of source,
    // both the operator's doing: whichever the run's thread hears first cancels it, cleanly.
    QVERIFY(log.contains(LogLevels::Info, "Opération d'étalonnage annulée"));
    QVERIFY(!log.contains(LogLevels::Error, "La source de données à changée !"));
    QVERIFY(!log.contains(LogLevels::Error, "Perte de connexion avec la source de données !"));
    // The operator's own doing, not a lost link.
    QVERIFY(!log.contains(LogLevels::ErrorToast, "a été perdue pendant l'étalonnage"));
    waitUntilIdle();

    // Nor is his own disconnection.
    connectSource();
    // The first run's messages and signals are dropped so that the checks below concern the
    // disconnection only.
    log.clear();
    state.clear();
    m_manager->executeCalibration("Sinus", {});
    QVERIFY(waitForCommand("startCalibration"));
    // Waits for the announced start, so the loss of the link falls into a running calibration and
    // not into its preparation.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->isCalibrationRunning(), 5000);
    m_controller->disconnectDataSource();
    QTRY_VERIFY_WITH_TIMEOUT(state.count() >= 2, 15000);
    QVERIFY(!log.contains(LogLevels::ErrorToast, "a été perdue pendant l'étalonnage"));
    waitUntilIdle();
}

void TestCalibrationManager::stopNotTakenByTheDeviceIsToldAsSuch_data()
{
    // In the first row the operator stops a run that has started. In the second the source ends it
    // by itself, with nobody asking.
    QTest::addColumn<bool>("operatorStop");
    QTest::newRow("the operator's stop refused") << true;
    QTest::newRow("start and stop unanswered, link up") << false;
}

// The source ends the run with its device possibly still exciting (its stop refused or left
// unanswered) while the link stays up: no lost link is told, and the operator's stop is not
// told as a cancelled run, which the device did not confirm.
void TestCalibrationManager::stopNotTakenByTheDeviceIsToldAsSuch()
{
    QFETCH(bool, operatorStop);
    connectSource();
    startAcquisition(REAL_TIME_ACQ_MODE);
    QSignalSpy state(m_manager.data(), &CalibrationManager::calibrationStateChanged);
    m_manager->executeCalibration("Sinus", {{"Frequency", 500}, {"Repeat", 5}});
    QVERIFY(waitForCommand("startCalibration"));
    if (operatorStop) {
        fakeSource()->changeCalibrationState(CALIBRATION_ON, startTime);
        QTRY_VERIFY_WITH_TIMEOUT(m_manager->isCalibrationRunning(), 5000);
    }
    LogCapture log;
    if (operatorStop) {
        // The source ends the run before its stream, as the device's refusal comes.
        fakeSource()->setAnswering(false);
        // The request carries its origin, and this is how the run can tell an operator's stop from
        // an acquisition that ended on its own.
        m_controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
        QVERIFY(waitForCommand("stopAcquisition"));
    }
    // An end without a time, marked as possibly leaving the device running. That mark is what
    // keeps the run from being told as lost or cancelled.
    fakeSource()->sendEvent(CalibrationStateChanged, {{CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_OFF)},
                                                      {CalibrationStateChangedArgs::LEFT_RUNNING_KEY, true}});
    // The fake no longer answers, so the end of the acquisition that the stop would bring has to
    // be sent by hand, after the end of the calibration.
    if (operatorStop)
        fakeSource()->changeAcquisitionState(ACQUISITION_OFF);
    // "Not running" also holds before a start is announced, so the number of announcements is
    // checked with it: two after the operator's stop of a started run, at least one otherwise.
    QTRY_VERIFY_WITH_TIMEOUT(!m_manager->isCalibrationRunning() && state.count() >= (operatorStop ? 2 : 1), 15000);
    waitUntilIdle();
    QVERIFY(!log.contains(-1, "a été perdue pendant l'étalonnage"));
    QVERIFY(!log.contains(-1, "Opération d'étalonnage annulée"));
    if (operatorStop)
        QVERIFY(log.contains(LogLevels::Info, "sans que l'appareil confirme l'arrêt de son excitation"));
}

// The column "asked" says whether the operator caused the end, and it decides between a message
// about a cancel and an error.
void TestCalibrationManager::operatorEndCancelsTheRun_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("asked");

    QTest::newRow("acquisition stopped") << "stop" << true;
    QTest::newRow("disconnection") << "disconnect" << true;
    QTest::newRow("another source") << "destroy" << true;
    // Nobody asked: the source ended its acquisition under the calibration.
    QTest::newRow("acquisition ended by the source") << "acquisition end" << false;
}

// A run ended before its calibration's end is no completed run: the operator's own end is
// told as a cancel at INFO, an end nobody asked for as a failure.
void TestCalibrationManager::operatorEndCancelsTheRun()
{
    QFETCH(QString, end);
    QFETCH(bool, asked);

    connectSource();
    startAcquisition(REAL_TIME_ACQ_MODE);
    QSignalSpy state(m_manager.data(), &CalibrationManager::calibrationStateChanged);
    QSignalSpy completed(m_manager.data(), &CalibrationManager::calibrationCompleted);
    m_manager->executeCalibration("Sinus", {{"Frequency", 500}, {"Repeat", 5}});
    QVERIFY(waitForCommand("startCalibration"));
    // The device confirms the start but never sends an end of the calibration, so the run can only
    // end by the action chosen in the row.
    fakeSource()->changeCalibrationState(CALIBRATION_ON, startTime);
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->isCalibrationRunning(), 5000);
    LogCapture log;
    if (end == "stop")
        m_controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
    else if (end == "disconnect")
        m_controller->disconnectDataSource();
    else if (end == "destroy")
        m_controller->destroyActiveDataSource();
    else
        fakeSource()->changeAcquisitionState(ACQUISITION_OFF);
    QTRY_VERIFY_WITH_TIMEOUT(state.count() >= 2, 15000);
    waitUntilIdle();

    QVERIFY(completed.isEmpty());
    QVERIFY(!log.contains(LogLevels::Info, "Opération d'étalonnage finie"));
    // Compared in both directions: the cancel message has to appear when the operator asked and
    // must be absent when he did not.
    QCOMPARE(log.contains(LogLevels::Info, "Opération d'étalonnage annulée"), asked);
    if (asked) {
        // The operator's own action is no incident, so nothing at warning or error level may
        // accompany it.
        QCOMPARE(log.count(LogLevels::Warn), 0);
        QCOMPARE(log.count(LogLevels::Error), 0);
    } else {
        // One failure, told once, by its cause.
        QCOMPARE(log.count(LogLevels::Error, "L'acquisition s'est arrêtée avant la fin de l'étalonnage"), 1);
        QCOMPARE(log.count(LogLevels::Error), 1);
        QVERIFY(log.contains(LogLevels::Debug, "Erreur détectée lors de l'opération d'étalonnage"));
    }
}

void TestCalibrationManager::refusedStartLeavesTheManagerIdle()
{
    // The source is created but not connected, so the run is refused on its first check. It is
    // announced once, for its end, and never as started.
    m_controller->createDataSource("FakeDriver", false, Configuration());
    LogCapture log;
    QSignalSpy state(m_manager.data(), &CalibrationManager::calibrationStateChanged);
    m_manager->executeCalibration("MLS", {});
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 1, 5000);
    QCOMPARE(log.count(LogLevels::Error, "la source de données n'est pas connectée."), 1);
    QCOMPARE(log.count(LogLevels::Error), 1);
    QVERIFY(!log.contains(LogLevels::Info, "Opération d'étalonnage démarrée"));
    waitUntilIdle();

    log.clear();
    m_manager->executeCalibration("MLS", {});
    // The spy was not cleared, so the second refusal brings the count to 2. Being refused for the
    // same reason, and not as already running, shows that the first run left nothing behind.
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 2, 5000);
    QVERIFY(!log.contains(LogLevels::Error, "déjà en cours"));
    waitUntilIdle();
}

void TestCalibrationManager::secondRunIsRefusedWhilePending()
{
    connectSource();
    LogCapture log;
    m_manager->executeCalibration("MLS", {});
    // Called before the event loop has run, so the first start is not yet announced and the
    // running flag is still false. The refusal therefore has to rest on the pending run and not on
    // that flag.
    m_manager->executeCalibration("Sinus", {});
    QVERIFY(log.contains(LogLevels::Error, "Impossible d'exécuter l'étalonnage Sinus : un étalonnage est déjà en cours"));
    m_manager->executeCalibration("Inconnu", {});
    m_manager->cancelCalibration();
    waitUntilIdle();
    // With the first run gone, the unknown name is refused for its own reason. No thread may
    // remain, otherwise the manager would look busy from then on.
    log.clear();
    m_manager->executeCalibration("Inconnu", {});
    QVERIFY(log.contains(LogLevels::Error, "Impossible d'exécuter l'étalonnage Inconnu : l'étalonnage n'a pu être créé"));
    QVERIFY(m_manager->findChildren<QThread*>().isEmpty());
}

void TestCalibrationManager::cancelReturnsIdleAndStopsTheAcquisition()
{
    connectSource();
    QSignalSpy state(m_manager.data(), &CalibrationManager::calibrationStateChanged);
    m_manager->executeCalibration("MLS", {});
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 1, 5000);
    QVERIFY(waitForCommand("startCalibration"));
    // The calibration runs inside an acquisition.
    fakeSource()->changeAcquisitionState(ACQUISITION_ON);
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceAcquisitionState(), ACQUISITION_ON, 5000);

    m_manager->cancelCalibration();
    // The cancel is handled in the run's thread; its end returns the manager to idle.
    QVERIFY(m_manager->isCalibrationRunning());
    // The count is awaited before the flag is read, since the cancel only asks the run's thread to
    // stop, and the flag changes when that thread has finished.
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 2, 5000);
    QVERIFY(!m_manager->isCalibrationRunning());
    QVERIFY(waitForCommand("stopAcquisition"));
    waitUntilIdle();
}

void TestCalibrationManager::cancelBetweenStepsStartsNoFurtherStep()
{
    connectSource();
    startAcquisition(DIFFERED_TIME_ACQ_MODE);
    QSignalSpy state(m_manager.data(), &CalibrationManager::calibrationStateChanged);
    // The operator cancels as the stop of the deferred acquisition is announced, before the
    // run's thread heard of it: connected ahead of the run, this handler comes first.
    bool cancelled = false;
    connect(m_controller.data(), &DataSourceController::dataSourceAcquisitionStateChanged, this, [&] {
        // Reacts to the first end of an acquisition only: the flag keeps a later change of state
        // from cancelling a second time.
        if (!cancelled && m_controller->getDataSourceAcquisitionState() == ACQUISITION_OFF) {
            cancelled = true;
            m_manager->cancelCalibration();
        }
    });
    m_manager->executeCalibration("Polarité", {});
    QVERIFY(waitForCommand("stopAcquisition"));
    // The command alone does not prove that the handler ran. Without this wait the test could go
    // on with a run that was never cancelled.
    QTRY_VERIFY_WITH_TIMEOUT(cancelled, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 2, 5000);
    waitUntilIdle();

    // Whatever the run handed over reaches the source before a command sent after its end.
    m_controller->sendNewManualCommand("marker");
    QVERIFY(waitForCommand("sendManualCommand marker"));
    // The marker has arrived, and commands reach the source in order, so a calibration command
    // sent earlier would already be in this list. That makes its absence conclusive.
    for (const QString& command : fakeSource()->receivedCommands())
        QVERIFY2(!command.startsWith("startCalibration"), qPrintable(command));
}

// Cancelling while idle is allowed: it leaves a warning and announces no change of state.
void TestCalibrationManager::cancelWithoutRun()
{
    LogCapture log;
    QSignalSpy state(m_manager.data(), &CalibrationManager::calibrationStateChanged);
    m_manager->cancelCalibration();
    QVERIFY(log.contains(LogLevels::Warn, "Aucun étalonnage à arrêter..."));
    QCOMPARE(state.count(), 0);
}

void TestCalibrationManager::silentDeviceIsBoundedThenStopped()
{
    connectSource();
    startAcquisition(REAL_TIME_ACQ_MODE);
    // From here on the fake receives commands but reports nothing back, like a device that has
    // gone quiet.
    fakeSource()->setAnswering(false);
    LogCapture log;

    DoCalibrationStep step;
    step.setDataSourceController(m_controller.data());
    step.setCalibrationType(NoiseSensorCalibrationIdentifier);
    // In milliseconds. The step waits for the expected duration plus this margin before it gives
    // up, so a small margin keeps the test short.
    step.setEndTimeMargin(200);
    QSignalSpy error(&step, &CalibrationStep::errorDetected);
    QSignalSpy finished(&step, &CalibrationStep::finished);
    step.execute();
    QVERIFY(error.wait(5000));
    // A step ends either with an error or as finished, and giving up must not count as finished.
    QCOMPARE(finished.count(), 0);
    QVERIFY(log.contains(LogLevels::ErrorToast, "Étalonnage abandonné : la fin de l'étalonnage et ses données"));
    // Stopping the acquisition stops the device's calibration.
    QVERIFY(waitForCommand("stopAcquisition"));
    fakeSource()->setAnswering(true);
}

// A window asked of a device whose time is unknown: the device may reach it long after the
// computer's clock did. The run waits for it, as the source announces, then is bounded by what
// is left on the device's clock once its first records came.
void TestCalibrationManager::windowOnADeviceOfUnknownTimeIsAwaitedThenBounded()
{
    connectSource();
    // The device's news come as the test sends them.
    fakeSource()->setAnswering(false);
    LogCapture log;
    // The integer division drops the milliseconds, for example 7654 becomes 7000. With 12 seconds
    // taken off and a length of 1 second, the window ended 11 to 12 seconds ago on the computer's
    // clock.
    const qint64 windowStartMs = QDateTime::currentMSecsSinceEpoch() / 1000 * 1000 - 12000;
    ParamAcquisitionData window;
    window.mode = DIFFERED_TIME_ACQ_MODE;
    window.startDateTime = QDateTime::fromMSecsSinceEpoch(windowStartMs, Qt::UTC);
    window.durationTime = 1000;
    DoCalibrationStep step;
    step.setDataSourceController(m_controller.data());
    step.setCalibrationType(NoiseSensorCalibrationIdentifier);
    // Given before execute(), because both the command and the time limit are worked out from this
    // window.
    step.setAcquisitionConfiguration(window);
    step.setEndTimeMargin(200);
    QSignalSpy error(&step, &CalibrationStep::errorDetected);
    QSignalSpy started(&step, &DoCalibrationStep::calibrationStarted);
    step.execute();
    QVERIFY(waitForCommand("startCalibration"));
    // On the computer's clock the window ended: the run alone would be given up 2.2 s in.
    fakeSource()->sendEvent(CalibrationWindowAwaited, {{CalibrationWindowAwaitedArgs::DOUBT_KEY, 24 * 3600 * 1000LL}});
    // Its bound moves a day on, past the doubt, as the news reaches it.
    const QTimer* bound = step.findChild<QTimer*>();
    QVERIFY(bound);
    QTRY_VERIFY_WITH_TIMEOUT(bound->isActive() && bound->remainingTime() > 23 * 3600 * 1000, 5000);
    QVERIFY(error.isEmpty());
    QVERIFY(!log.contains(LogLevels::ErrorToast, "Étalonnage abandonné"));

    // The window's first records: the device stands half a second before the window's end.
    fakeSource()->sendEvent(CalibrationStateChanged,
                            {{CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_ON)},
                             {CalibrationStateChangedArgs::TIMESTAMP_KEY, double(windowStartMs)},
                             {CalibrationStateChangedArgs::DEVICE_TIME_KEY, windowStartMs + 500}});
    QVERIFY(started.wait(5000));
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The device never closes the window: the run is given up by its own clock's bound.
    QVERIFY(error.wait(5000));
    // Counted from the reported start. A limit that still included the doubt would run for a day,
    // while half a second plus margins stays well under 3 seconds.
    QVERIFY2(sinceStart.elapsed() < 3000, qPrintable(QString::number(sinceStart.elapsed())));
    QCOMPARE(log.count(LogLevels::ErrorToast, "Étalonnage abandonné : les données de la fenêtre jusqu'au"), 1);
    // Lets the source answer again, since cleanup waits until it is gone.
    fakeSource()->setAnswering(true);
}

void TestCalibrationManager::expectedDurations_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<CalibrationConfiguration>("configuration");
    QTest::addColumn<double>("duration");
    QTest::addColumn<qint64>("expected");

    // Frequencies are in millihertz, and 4 seconds are added to the signal itself. At 1000 mHz a
    // period lasts 1 s, so 10 repeats give 10 + 4 = 14 s. At 40 mHz a period lasts 25 s, so 3
    // repeats give 75 + 4 = 79 s.
    QTest::newRow("sine 1 Hz x10") << 2 << 0 << CalibrationConfiguration{{"Frequency", 1000.0}, {"Repeat", 10.0}}
                                   << 0.0 << qint64(14000);
    // Low frequencies dominate the duration: three periods here take longer than ten at 1 Hz.
    QTest::newRow("sine 40 mHz x3") << 2 << 0 << CalibrationConfiguration{{"Frequency", 40.0}, {"Repeat", 3.0}}
                                    << 0.0 << qint64(79000);
    // The slowest rate (8 Hz) bounds the MLS length.
    QTest::newRow("mls order 13 x4") << 3 << 0 << CalibrationConfiguration{{"Order", 13}, {"Repeat", 4}} << 0.0
                                     << qint64(8191 * 4 * 1000 / 8 + 4000);
    // A deferred window lasts as long as was asked for: 5400000 ms, with no 4 seconds added and no
    // use of the empty configuration.
    QTest::newRow("deferred window") << 1 << 1 << CalibrationConfiguration() << 5400000.0 << qint64(5400000);
}

void TestCalibrationManager::expectedDurations()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(CalibrationConfiguration, configuration);
    QFETCH(double, duration);
    QFETCH(qint64, expected);

    ParamAcquisitionData acquisition;
    acquisition.mode = AcquisitionMode(mode);
    acquisition.durationTime = duration;
    // The step gets no controller and is never executed: the duration follows from the
    // acquisition, the type and the parameters alone. The type decides how the parameters are
    // read, so all three are set before asking.
    DoCalibrationStep step;
    step.setAcquisitionConfiguration(acquisition);
    step.setCalibrationType(CalibrationOperationIdentifier(type));
    step.setCalibrationConfiguration(configuration);
    QCOMPARE(step.expectedDuration(), expected);
}

// Two Q_OBJECT classes are defined in this source file, one of them a helper in the unnamed
// namespace, so the moc output has to be included below both.
HALVOREN_TEST_MAIN(TestCalibrationManager)
#include "tst_calibrationmanager.moc"
