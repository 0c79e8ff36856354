#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"

#include "DataSourceController.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace Halvoren::Core::Log;

// Whatever ends the program or its link during a sine or MLS run, over TCP and over the serial
// link, the next process started with the same home sends the stop first to that device, and
// to no other: the program's part runs in a child process of this test (the same executable),
// killed, crashed, quit or left by its operator against the simulated VR7 of this process,
// which then connects again as the next program would. A run the device completes and a stop
// it takes owe nothing, whichever end carried the stop: the operator's disconnection, a switch
// of source and the quit read the device's answer before the link goes.

namespace {

const QString Device = QStringLiteral("VR7SIM000042");

// A controller of its own, as the program's application holds one.
class ProgramController : public DataSourceController
{
public:
    ProgramController() = default;
    ~ProgramController() override = default;
};

void tell(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The program's part: the core's controller with the staged plug-in, its source in a thread of
// its own, connected to the device, running the calibration, then doing what the test says on
// its standard input ("stop", "disconnect", "switch", "quit"). Tells "started", "finished" or
// "ended", "disconnected", "switched", and "owed:" followed by the devices the banner names, on
// its standard output.
int runProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestSetup setup;
    // The plug-in's settings in the home it was given, as the program finds them.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qEnvironmentVariable("XDG_CONFIG_HOME"));
    const bool serial = qstrcmp(argv[2], "serial") == 0;
    const QString address = QString::fromLocal8Bit(argv[3]);
    const bool mls = qstrcmp(argv[4], "mls") == 0;
    const bool shortRun = qstrcmp(argv[5], "short") == 0;
    const int timeoutMs = QByteArray(argv[6]).toInt();

    auto* controller = new ProgramController;
    controller->initialize(QStringLiteral(HALVOREN_STAGE_DIR "/plugins"));
    Configuration link{{QStringLiteral("Timeout"), timeoutMs}};
    if (serial) {
        link.insert(QStringLiteral("Protocol"), QStringLiteral("RS232"));
        link.insert(QStringLiteral("PortCom"), address);
    } else {
        link.insert(QStringLiteral("Protocol"), QStringLiteral("TCP/IP"));
        link.insert(QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1"));
        link.insert(QStringLiteral("TCPPort"), address.toInt());
    }
    controller->createDataSource(QStringLiteral("VR7 Driver"), false, link);
    QObject::connect(controller, &DataSourceController::dataSourceCalibrationStateChanged, [](const QVariantMap& args) {
        if (args.value(CalibrationStateChangedArgs::STATE_KEY).toInt() == CALIBRATION_ON)
            tell("started");
        else
            tell(args.contains(CalibrationStateChangedArgs::TIMESTAMP_KEY) ? "finished" : "ended");
    });
    QObject::connect(controller, &DataSourceController::dataSourceCalibrationStopsOwed, [](const QStringList& devices) {
        tell("owed:" + devices.join(QLatin1Char(',')).toLatin1());
    });
    QObject::connect(controller, &DataSourceController::dataSourceConnectionStateChanged, [controller] {
        if (controller->getDataSourceConnectedState() == DISCONNECTED)
            tell("disconnected");
    });
    controller->connectDataSource();
    if (!QTest::qWaitFor([controller] { return controller->getDataSourceConnectedState() == CONNECTED; }, 30000))
        return 2;
    ParamAcquisitionData realTime;
    realTime.mode = REAL_TIME_ACQ_MODE;
    if (mls) {
        controller->startCalibration(realTime, MLSCalibrationIdentifier,
                                     {{MLSCalibrationParameter::ORDER_KEY, shortRun ? 5 : 15},
                                      {MLSCalibrationParameter::AMPLITUDE_KEY, 100},
                                      {MLSCalibrationParameter::REPEAT_KEY, shortRun ? 1 : 10}});
    } else {
        controller->startCalibration(realTime, SinusCalibrationIdentifier,
                                     {{SinusCalibrationParameter::FREQUENCY_KEY, 1000},
                                      {SinusCalibrationParameter::AMPLITUDE_KEY, 100},
                                      {SinusCalibrationParameter::REPEAT_KEY, shortRun ? 1 : 100}});
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char bytes[256];
        const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (count <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(bytes, int(count));
        while (pending.contains('\n')) {
            const QByteArray order = pending.left(pending.indexOf('\n'));
            pending.remove(0, order.size() + 1);
            if (order == "stop") {
                controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
            } else if (order == "disconnect") {
                controller->disconnectDataSource();
            } else if (order == "switch") {
                // Another source chosen: nothing listens on its port.
                controller->createDataSource(QStringLiteral("VR7 Driver"), false,
                                             Configuration{{QStringLiteral("Protocol"), QStringLiteral("TCP/IP")},
                                                           {QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1")},
                                                           {QStringLiteral("TCPPort"), 1}});
                tell("switched");
            } else if (order == "quit") {
                // The program's end: its controller goes, and the source with it.
                delete controller;
                QCoreApplication::quit();
            }
        }
    });
    return app.exec();
}

} // namespace

class TestVR7OwedStopEnds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyEndLeavesTheStopToTheNextProcess_data();
    void everyEndLeavesTheStopToTheNextProcess();

private:
    // Starts the program's part against the simulator; false when it did not start its run.
    bool startProgram(bool serial, const QString& calibration, bool shortRun, int timeoutMs);
    // Waits for a line of the program's output.
    bool awaitLine(const QByteArray& line, int timeoutMs);
    void order(const QByteArray& line);

    QScopedPointer<VR7SourceFixture> m_fixture;
    QScopedPointer<QTemporaryDir> m_home;
    QScopedPointer<QProcess> m_program;
    QList<QByteArray> m_lines;
};

bool TestVR7OwedStopEnds::startProgram(bool serial, const QString& calibration, bool shortRun, int timeoutMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->path());
    // A crash signal kills the program as it would in the field, the sanitizers aside.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("handle_segv=0:handle_abort=0:disable_coredump=1:"
                                                                      "detect_leaks=0"));
    m_lines.clear();
    m_program.reset(new QProcess);
    m_program->setProcessEnvironment(environment);
    m_program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString address = serial ? m_fixture->simulator->ptyPath() : QString::number(m_fixture->simulator->tcpPort());
    m_program->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--program"), serial ? QStringLiteral("serial") : QStringLiteral("tcp"), address,
                      calibration, shortRun ? QStringLiteral("short") : QStringLiteral("long"),
                      QString::number(timeoutMs)});
    return m_program->waitForStarted(30000) && awaitLine("started", 60000);
}

bool TestVR7OwedStopEnds::awaitLine(const QByteArray& line, int timeoutMs)
{
    // The simulator answers in this thread meanwhile.
    return QTest::qWaitFor(
        [&] {
            while (m_program->canReadLine())
                m_lines << m_program->readLine().trimmed();
            return m_lines.contains(line);
        },
        timeoutMs);
}

void TestVR7OwedStopEnds::order(const QByteArray& line)
{
    m_program->write(line + '\n');
}

void TestVR7OwedStopEnds::everyEndLeavesTheStopToTheNextProcess_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<QString>("calibration");
    QTest::addColumn<QString>("end");
    // How the device answers the stop the end sends: "OK", "refused", "silent"; empty for an
    // end that sends none of its own.
    QTest::addColumn<QString>("answer");
    // The stop stays owed; a signal leaves it as it was written at the start.
    QTest::addColumn<bool>("owed");

    const QList<QPair<QString, bool>> ends = {{QStringLiteral("SIGKILL"), true},
                                              {QStringLiteral("SIGSEGV"), true},
                                              {QStringLiteral("quit during the stop's wait"), true},
                                              {QStringLiteral("run completed"), false},
                                              {QStringLiteral("stop taken"), false}};
    const QList<QPair<QString, bool>> answers = {
        {QStringLiteral("OK"), false}, {QStringLiteral("refused"), true}, {QStringLiteral("silent"), true}};
    for (const bool serial : {false, true}) {
        for (const QString& calibration : {QStringLiteral("sine"), QStringLiteral("mls")}) {
            const char* link = serial ? "serial" : "TCP";
            for (const auto& end : ends) {
                QTest::addRow("%s, %s, %s", link, qPrintable(calibration), qPrintable(end.first))
                    << serial << calibration << end.first << QString() << end.second;
            }
            // The operator's own ends, the device answering their stop in each way it can.
            for (const QString& end : {QStringLiteral("disconnection"), QStringLiteral("switch"), QStringLiteral("quit")}) {
                for (const auto& answer : answers) {
                    QTest::addRow("%s, %s, %s, stop %s", link, qPrintable(calibration), qPrintable(end),
                                  qPrintable(answer.first))
                        << serial << calibration << end << answer.first << answer.second;
                }
            }
        }
    }
}

void TestVR7OwedStopEnds::everyEndLeavesTheStopToTheNextProcess()
{
    QFETCH(bool, serial);
    QFETCH(QString, calibration);
    QFETCH(QString, end);
    QFETCH(QString, answer);
    QFETCH(bool, owed);
    const bool signalled = end.startsWith(QStringLiteral("SIG"));
    const bool silent = answer == QLatin1String("silent") || end == QLatin1String("quit during the stop's wait");
    // Short where the device's silence is waited out, long enough elsewhere for a loaded
    // machine.
    const int timeoutMs = silent ? 4000 : 10000;

    m_home.reset(new QTemporaryDir);
    m_fixture.reset(new VR7SourceFixture);
    Vr7Simulator& device = *m_fixture->simulator;
    QVERIFY(serial ? device.openPty() : device.listenTcp());
    if (silent)
        device.state().answerOverrides.insert("PVR7CALSTOP", QByteArray());
    else if (answer == QLatin1String("refused"))
        device.state().answerBodyOverrides.insert("PVR7CALSTOP", "PVR7ERROR,CAL");
    // A device answers its stop a moment later, not within the few milliseconds a close takes.
    if (!answer.isEmpty() && !silent)
        device.state().answerDelaysMs.insert("PVR7CALSTOP", 500);

    const bool completes = end == QLatin1String("run completed");
    QVERIFY(startProgram(serial, calibration, completes, timeoutMs));
    if (!completes)
        QVERIFY(device.isCalibrating());
    QElapsedTimer operatorsEnd;
    if (signalled) {
        ::kill(pid_t(m_program->processId()), end == QLatin1String("SIGKILL") ? SIGKILL : SIGSEGV);
        QVERIFY(QTest::qWaitFor([this] { return m_program->state() == QProcess::NotRunning; }, 30000));
        QCOMPARE(m_program->exitStatus(), QProcess::CrashExit);
    } else {
        if (completes) {
            QVERIFY(awaitLine("finished", 60000));
        } else if (end == QLatin1String("quit during the stop's wait")) {
            order("stop");
            QVERIFY(QTest::qWaitFor([&] { return device.receivedSentences().contains("PVR7CALSTOP"); }, 30000));
        } else if (end == QLatin1String("stop taken")) {
            order("stop");
            QVERIFY(awaitLine("ended", 30000));
        } else if (end != QLatin1String("quit")) {
            const bool switched = end == QLatin1String("switch");
            operatorsEnd.start();
            order(switched ? "switch" : "disconnect");
            QVERIFY(awaitLine(switched ? "switched" : "disconnected", timeoutMs + 30000));
            const qint64 elapsed = operatorsEnd.elapsed();
            // The device's answer was read, its silence waited out once, no longer.
            QVERIFY2(elapsed < (silent ? 2 * timeoutMs : timeoutMs), qPrintable(QString::number(elapsed)));
            QVERIFY(awaitLine("ended", 10000));
            // The banner names the device while, and only while, its stop is owed.
            const QByteArray banner = "owed:" + Device.toLatin1();
            if (owed)
                QVERIFY(awaitLine(banner, 10000));
            else
                QVERIFY2(!m_lines.contains(banner), m_lines.join(' ').constData());
        }
        operatorsEnd.start();
        order("quit");
        QVERIFY(QTest::qWaitFor([this] { return m_program->state() == QProcess::NotRunning; }, 60000));
        if (end == QLatin1String("quit")) {
            // The quit waited for the device's answer, or its silence once.
            const qint64 elapsed = operatorsEnd.elapsed();
            QVERIFY2(elapsed < (silent ? 2 * timeoutMs : timeoutMs), qPrintable(QString::number(elapsed)));
        }
        QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program->exitCode(), 0);
    }
    // The device runs on as it was left, or ended its run.
    QCOMPARE(device.isCalibrating(), owed);
    device.state().answerOverrides.clear();
    device.state().answerBodyOverrides.clear();

    // What the next program finds in the same home.
    const QString settingsFile = m_home->filePath(QStringLiteral("HALVOREN/HALVOREN.ini"));
    m_fixture->owedStops.reset(new VR7OwedCalibrationStops(settingsFile));
    m_fixture->owedStops->reload();
    VR7OwedCalibrationStops::Entry entry;
    QCOMPARE(m_fixture->owedStops->entry(Device, &entry), owed);
    if (owed) {
        QVERIFY(entry.runLengthMs > 0);
        QVERIFY(entry.owedSince.isValid());
        if (signalled)
            QCOMPARE(entry.cause, VR7OwedCalibrationStops::Cause::RunUnderWay);
        else if (silent)
            QCOMPARE(entry.cause, VR7OwedCalibrationStops::Cause::StopUnanswered);
        else if (answer == QLatin1String("refused"))
            QCOMPARE(entry.cause, VR7OwedCalibrationStops::Cause::StopRefused);
    }
    QCOMPARE(m_fixture->owedStops->owedDevices(), owed ? QStringList{Device} : QStringList());

    LogCapture capture;
    m_fixture->createSourceOnOpenLink(serial, 4000);
    const auto connectAndTellWhatWasAsked = [&] {
        const int before = device.receivedSentences().size();
        if (!m_fixture->connectSource())
            return QList<QByteArray>{"not connected"};
        QList<QByteArray> asked = m_fixture->sentencesSince(before);
        asked.removeAll("BYE");
        m_fixture->source->disconnectDataSource();
        if (!QTest::qWaitFor([&] { return m_fixture->source->getConnectionState() == DISCONNECTED; }, 5000))
            asked << "not disconnected";
        return asked;
    };
    // Another device answers first on the same port or address: it runs nothing of ours.
    device.state().serialNumber = "VR7SIM000077";
    QList<QByteArray> asked = connectAndTellWhatWasAsked();
    QVERIFY2(!asked.contains("PVR7CALSTOP") && !asked.contains("not connected"), asked.join(' ').constData());
    QCOMPARE(device.isCalibrating(), owed);

    device.state().serialNumber = Device.toLatin1();
    asked = connectAndTellWhatWasAsked();
    if (!owed) {
        QVERIFY2(!asked.contains("PVR7CALSTOP") && !asked.contains("not connected"), asked.join(' ').constData());
        return;
    }
    QVERIFY2(asked.mid(0, 2) == (QList<QByteArray>{"PVR7QID", "PVR7CALSTOP"}), asked.join(' ').constData());
    QVERIFY(!device.isCalibrating());
    QCOMPARE(capture.count(LogLevels::InfoToast, QStringLiteral("est arrêté sur le VR7 %1").arg(Device)), 1);
    m_fixture->owedStops->reload();
    QVERIFY(m_fixture->owedStops->owedDevices().isEmpty());
    QVERIFY(!m_fixture->owedStops->entry(Device, &entry));
}

int main(int argc, char** argv)
{
    TestSetup::prepareEnvironment();
    // The program's part, in a process of its own with the home it was given.
    if (argc > 6 && qstrcmp(argv[1], "--program") == 0)
        return runProgram(argc, argv);
    QApplication app(argc, argv);
    TestSetup setup;
    TestVR7OwedStopEnds test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_vr7owedstopends.moc"
