/*
 * Checks that a program ended by SIGTERM, SIGHUP or SIGINT stops its work, leaves the device and
 * its files in order and exits with status 0. The executable plays two roles: the test process
 * hosts the simulated device and starts its own binary again as a child, which runs the real
 * application and brings one situation about. The child reports through its standard output: the
 * parent waits for "ready", sends the signal, then compares the remaining lines with the device's
 * state and the files on disk. Later children over the same installation and settings folder show
 * what is told of that end.
 */
#include "LogCapture.h"
#include "RefusingFolder.h"
#include "SimulatedVr7Memory.h"
#include "SlowDisk.h"
#include "TestInstallation.h"
#include "UnwritableFolder.h"
#include "TestSetup.h"
#include "Vr7Simulator.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "application/ProgramStart.h"
#include "mainwindow/MainWindow.h"
#include "validation/ValidationWidget.h"

#include "DataSourceController.h"
#include "ICalibrationConfiguration.h"
#include "ICalibrationConfigurationWidget.h"
#include "IDataManager.h"
#include "Recording/RecordingController.h"
#include "calibration/CalibrationManager.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace Halvoren::Core::Log;

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>

#include <sys/types.h>

// A logout, a shutdown, a closed terminal, Ctrl+C or a task manager's "end process" during
// the program's work: the program, run as its entry runs it in a process of its own against
// the simulated VR7, ends as by its quit command, asking nothing, by itself and with status 0:
// the device left as before (no excitation, no stream), its files closed, or what is left of
// them told.
namespace {
const QString Driver = QStringLiteral("VR7 Driver");
// First argument of a child process; main() chooses its role by it.
const QString ChildOption = QStringLiteral("--signalled-program");
// The settings change the program saves on a slow disk.
const QString StoredFolder = QStringLiteral("/data/station 7");
// Not a situation to interrupt: the child says "ready" and leaves by itself, without connecting to
// the device.
const QString NextStart = QStringLiteral("next start");

// Flushed at each line because the output is a pipe, which the C library buffers in blocks:
// without it the parent would not see "ready" while the program still runs.
void print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// The program's part, in the child process: it starts as its entry starts it over the
// installation, brings `situation` about, says "ready", and ends as its entry ends it, printing
// what it logged once its application is gone.
class SignalledProgram
{
public:
    SignalledProgram(const QString& installation, int port, const QString& folder)
        : m_installation(installation)
        , m_port(port)
        , m_folder(folder)
    {
    }

    // Returns the event loop's exit code, which is 3 when the situation could not be brought
    // about. The inner block fixes the order of the end: the window goes, then the application,
    // and only then is the captured log printed, so that messages logged during their destruction
    // are reported too.
    int run(int argc, char** argv, const QString& situation)
    {
        // Declared outside the block to outlive the application, but created after initialize(),
        // so the messages of the initialization itself are not in it.
        QScopedPointer<LogCapture> log;
        // Outlives the application: the settings' last write happens as it goes.
        QScopedPointer<SlowDisk> disk;
        int code = 0;
        {
            HalvorenApplication application(argc, argv);
            application.initialize(m_installation + QStringLiteral("/bin"));
            log.reset(new LogCapture);
            MainWindow window;
            ProgramStart::showMainWindow(window);
            window.resize(1280, 720);
            m_window = &window;
            // Deferred to the first turn of the event loop: exit() has no effect before exec()
            // runs, and the waits in bringAbout() need the window already shown.
            QTimer::singleShot(0, &window, [&] {
                // A start after the end: it tells what it tells, and ends.
                if (situation == NextStart) {
                    print(QStringLiteral("ready"));
                    QCoreApplication::exit(0);
                    return;
                }
                const QString failure = bringAbout(situation, disk);
                // The parent sends its signal on "ready", so the line must not come before the
                // situation holds. After a failure the loop ends with 3 and the parent finds the
                // reason in the output.
                print(failure.isEmpty() ? QStringLiteral("ready") : QStringLiteral("failed: ") + failure);
                if (!failure.isEmpty())
                    QCoreApplication::exit(3);
            });
            // What the operator sees of the end's waits, as they show and go: the device's,
            // and the saves' with the buttons it offers.
            QTimer sight;
            // What the previous tick saw, so that only changes are printed: a box visible for 200
            // ms spans about ten ticks but gives one line.
            bool boxSeen = false;
            bool savesSeen = false;
            QObject::connect(&sight, &QTimer::timeout, &window, [&] {
                const auto* box = window.findChild<QDialog*>(QStringLiteral("sourceUnloadAtQuitBox"));
                const bool shown = box && box->isVisible();
                // The box going away is printed only while the window is still visible. When both
                // go together nothing is printed, and the parent checks that the "gone" line is
                // absent.
                if (shown && !boxSeen)
                    print(QStringLiteral("wait shown: ") + box->findChild<QLabel*>()->text());
                else if (!shown && boxSeen && window.isVisible())
                    print(QStringLiteral("wait gone, the window still shown"));
                boxSeen = shown;
                const auto* saves = window.findChild<QMessageBox*>(QStringLiteral("savesAtQuitBox"));
                const bool savesShown = saves && saves->isVisible();
                if (savesShown && !savesSeen) {
                    // Only the visible buttons are listed, so the text in brackets is the choice
                    // the operator really has, such as "[Quitter sans attendre]".
                    QStringList offered;
                    for (const QAbstractButton* button : saves->buttons())
                        if (button->isVisible())
                            offered << button->text();
                    print(QStringLiteral("saves shown: %1 [%2]").arg(saves->text(), offered.join(QStringLiteral(", "))));
                } else if (!savesShown && savesSeen && window.isVisible()) {
                    print(QStringLiteral("saves gone, the window still shown"));
                }
                savesSeen = savesShown;
            });
            // A box has to stay up longer than this interval to be certain of being seen.
            sight.start(20);
            code = application.exec();
            print(QStringLiteral("loop ended: %1").arg(code));
        }
        // What the operator was, or would have been, told.
        for (const LogCapture::Entry& entry : log->entries())
            if (!entry.isFrame && entry.level >= LogLevels::Info)
                print(QStringLiteral("log %1: %2").arg(entry.level).arg(entry.message));
        // Closes the child's report: the parent requires the output to end with this line, which
        // proves that the window and the application were destroyed in an orderly way.
        print(QStringLiteral("application ended"));
        return code;
    }

private:
    // Keeps handling events while it waits, so that the connection and the window go on working.
    // Returns false when the time runs out.
    static bool waitFor(const std::function<bool()>& condition, int ms = 30000)
    {
        return QTest::qWaitFor(condition, ms);
    }

    // Searches depth first under each root and returns the first leaf whose first column is the
    // code; a node with children is not taken even if its text matches. Null means that the
    // channel is not in the tree, which connect() reads as "not yet".
    static SelectionTreeWidgetItem* deviceItem(const QString& code)
    {
        std::function<QTreeWidgetItem*(QTreeWidgetItem*)> find = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {
            if (item->childCount() == 0 && item->text(0) == code)
                return item;
            for (int row = 0; row < item->childCount(); ++row)
                if (QTreeWidgetItem* found = find(item->child(row)))
                    return found;
            return nullptr;
        };
        for (SelectionTreeWidgetItem* root :
             DataSourceController::instance()->getDataManager()->getDataSourceAvailableNodesItemsRoot())
            if (QTreeWidgetItem* found = find(root))
                return dynamic_cast<SelectionTreeWidgetItem*>(found);
        return nullptr;
    }

    // Compares the class name given by the meta-object, which spares this test the page's own
    // type. The name must be that of the widget's own class, not of a base; null when no widget
    // has it.
    QWidget* page(const char* className) const
    {
        for (QWidget* widget : m_window->findChildren<QWidget*>())
            if (qstrcmp(widget->metaObject()->className(), className) == 0)
                return widget;
        return nullptr;
    }

    // A null parent gives a null child, so that callers can look up several children of a page and
    // test for a missing page and a missing child in one condition.
    template <typename Widget>
    static Widget* child(QObject* parent, const char* name)
    {
        return parent ? parent->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
    }

    // Returns an empty string on success and otherwise the reason, as the other steps do; run()
    // prints that reason after "failed: ".
    QString connect() const
    {
        DataSourceController* controller = DataSourceController::instance();
        controller->createDataSource(Driver, true,
                                     Configuration{{QStringLiteral("Timeout"), 5000},
                                                   {QStringLiteral("AutoConnect"), true},
                                                   {QStringLiteral("Protocol"), QStringLiteral("TCP/IP")},
                                                   {QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1")},
                                                   {QStringLiteral("TCPPort"), m_port}});
        if (!waitFor([controller] { return controller->getDataSourceConnectedState() == CONNECTED; }, 60000))
            return QStringLiteral("not connected");
        // The connected state does not say that the channels are listed. Waiting for this leaf is
        // what lets bringAbout() use the BDF item without testing it for null.
        if (!waitFor([] { return deviceItem(QStringLiteral("BDF")) != nullptr; }))
            return QStringLiteral("no channel BDF");
        return QString();
    }

    // The order of the branches matters. The settings save needs no device and returns before the
    // connection; the download and the prepared configuration leave the channel's selection alone;
    // the sine run and the acquisition need BDF checked first. What reaches the end is one of the
    // two recording situations.
    QString bringAbout(const QString& situation, QScopedPointer<SlowDisk>& disk)
    {
        HalvorenApplication* application = HalvorenApplication::instance();
        ActionManager* commands = application->getActionManager();
        if (situation == QLatin1String("settings save")) {
            // Slow enough that the save outlasts, on a loaded machine, the delay before its box shows.
            disk.reset(new SlowDisk(m_installation + QStringLiteral("/bin"), 300, 3000));
            RecordingController* recording = application->getRecordingController();
            recording->setFolder(StoredFolder);
            recording->updateSettings();
            // Waits for a first slowed call, so that the signal arrives during the save and not
            // before it.
            return waitFor([&disk] { return disk->slowedCalls() > 0; }) ? QString() : QStringLiteral("no save");
        }
        const QString connected = connect();
        if (!connected.isEmpty() || situation == QLatin1String("idle connection"))
            return connected;
        if (situation == QLatin1String("download"))
            return download();
        if (situation == QLatin1String("prepared configuration"))
            return prepareConfiguration();
        deviceItem(QStringLiteral("BDF"))->setCheckState(0, Qt::Checked);
        // Matches "sine run" and "sine run, stop unanswered" alike: the child does the same for
        // both, and it is the parent that silences the device.
        if (situation.startsWith(QLatin1String("sine run")))
            return runSine();
        if (!waitFor([commands] { return commands->startAcquisitionAction()->isEnabled(); }))
            return QStringLiteral("no acquisition offered");
        RecordingController* recording = application->getRecordingController();
        recording->setFormat(ZELVO_SINGLE_FILE);
        // Under the folder received from the parent, which looks there for converted and working
        // files after the end.
        recording->setFolder(m_folder + QStringLiteral("/records"));
        commands->startAcquisitionAction()->trigger();
        DataSourceController* controller = DataSourceController::instance();
        if (!waitFor([controller] { return controller->getDataSourceAcquisitionState() == ACQUISITION_ON; }))
            return QStringLiteral("no acquisition");
        commands->activateRecordingAction()->trigger();
        if (!waitFor([recording] { return recording->isRecording(); }))
            return QStringLiteral("not recording");
        // Something written, still to be converted.
        const QString records = m_folder + QStringLiteral("/records");
        // next() gives an empty string when nothing matches, so the wait ends as soon as one file
        // whose name ends in "temp" exists at any depth.
        if (!waitFor([records] { return !QDirIterator(records, {QStringLiteral("*temp")}, QDir::Files,
                                                     QDirIterator::Subdirectories)
                                             .next()
                                             .isEmpty(); }))
            return QStringLiteral("no working file");
        // The record folder's disk full from now on: the working file cannot be converted.
        if (situation == QLatin1String("recording, conversion refused"))
            m_refusing.reset(new RefusingFolder(records, RefusingFolder::Refusal::Full));
        // Both recording situations end here with a working file on disk; the refusal, where
        // wanted, starts only after that file exists, since otherwise there would be nothing to
        // convert.
        return QString();
    }

    // A configuration typed on the device's page, not applied.
    QString prepareConfiguration() const
    {
        // The page counts as ready once the station field has a text and the button is enabled;
        // typing earlier could be overwritten when the page is filled.
        QWidget* configuration = page("VR7InternalConfigurationWidget");
        auto* station = child<QLineEdit>(configuration, "stationMidLineEdit");
        auto* apply = child<QPushButton>(configuration, "applyPushButton");
        if (!station || !apply || !waitFor([station, apply] { return !station->text().isEmpty() && apply->isEnabled(); }))
            return QStringLiteral("no configuration page");
        // Chooses a value that differs from the present one, so that there is a change to abandon:
        // "SY" becomes "SZ", and anything else becomes "SY".
        station->setText(station->text() == QLatin1String("SY") ? QStringLiteral("SZ") : QStringLiteral("SY"));
        return QString();
    }

    QString runSine() const
    {
        auto* validation = m_window->findChild<ValidationWidget*>();
        child<QComboBox>(validation, "calibrationComboBox")->setCurrentText(QStringLiteral("Sinus"));
        // Destroys at once what the change of type handed to deleteLater(), so that the search
        // below cannot pick an editor on its way out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ICalibrationConfigurationWidget* editor = nullptr;
        // The interface is reached by a cast from each widget, and the last match is kept.
        for (QWidget* widget : validation->findChildren<QWidget*>())
            if (auto* candidate = dynamic_cast<ICalibrationConfigurationWidget*>(widget))
                editor = candidate;
        if (!editor)
            return QStringLiteral("no sine editor");
        // Starts from the editor's own values and replaces two of them, so the other parameters of
        // the run stay as the program proposes them.
        CalibrationConfiguration configuration = editor->getConfiguration();
        configuration.insert(SinusCalibrationParameter::FREQUENCY_KEY, 1000);
        configuration.insert(SinusCalibrationParameter::REPEAT_KEY, 60);
        editor->setConfiguration(configuration);
        auto* execute = child<QAbstractButton>(validation, "executeToolButton");
        if (!waitFor([execute] { return execute->isEnabled(); }))
            return QStringLiteral("no run offered");
        execute->click();
        CalibrationManager* calibrations = HalvorenApplication::instance()->getCalibrationManager();
        return waitFor([calibrations] { return calibrations->isCalibrationRunning(); }) ? QString()
                                                                                      : QStringLiteral("no run");
    }

    // Fills in the memory page as an operator would and returns once the transfer is under way,
    // not when it is complete, so that the signal interrupts it.
    QString download() const
    {
        QWidget* memory = page("VR7MemoryWidget");
        auto* tree = child<QTreeWidget>(memory, "treeWidget");
        auto* button = child<QPushButton>(memory, "downloadPushButton");
        if (!tree || !button || !waitFor([tree] { return tree->topLevelItemCount() > 0; }))
            return QStringLiteral("no memory page");
        // The same instant at which the parent starts filling the simulated memory, so the
        // requested window has data from its beginning.
        child<QDateTimeEdit>(memory, "startDateTimeEdit")
            ->setDateTime(QDateTime::fromMSecsSinceEpoch(SimulatedVr7Memory::utcMs(0, 0), Qt::UTC));
        child<QSpinBox>(memory, "durationSpinBox")->setValue(1);
        child<QLineEdit>(memory, "lineEditOutput")->setText(m_folder + QStringLiteral("/memory.mseed"));
        // The recursive wildcard visits the whole tree, but only leaves are set: BDF is checked
        // and the others are unchecked, whatever the page had selected.
        for (QTreeWidgetItem* item : tree->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
            if (item->childCount() == 0)
                item->setCheckState(0, item->text(0) == QLatin1String("BDF") ? Qt::Checked : Qt::Unchecked);
        if (!waitFor([button] { return button->isEnabled(); }))
            return QStringLiteral("no download offered");
        button->click();
        DataSourceController* controller = DataSourceController::instance();
        // The controller reports a running download as an acquisition, so this state is the sign
        // that it has begun.
        return waitFor([controller] { return controller->getDataSourceAcquisitionState() == ACQUISITION_ON; })
                   ? QString()
                   : QStringLiteral("no download");
    }

    const QString m_installation;
    const int m_port;
    const QString m_folder;
    // Points to the window on the stack of run(): set before the event loop starts and valid only
    // inside that function's inner block.
    MainWindow* m_window = nullptr;
    // Held by the object rather than by bringAbout(), so that the folder still refuses writes when
    // the signal ends the program.
    QScopedPointer<RefusingFolder> m_refusing;
};
} // namespace

// The parent's side. The simulated device lives in this process, so its state and the sentences it
// received can still be read after the child is gone.
class TestScenarioEndBySignal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the signal, the situation to bring about, the beginning of what the next
    // start must tell, and whether the store is locked for the later starts. An empty text means
    // that the next start must tell nothing.
    void signalEndsAsTheQuitCommand_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("situation");
        // What the next start tells of the end, after "À la dernière fermeture de HALVOREN : ".
        QTest::addColumn<QString>("left");
        const QList<QPair<QString, QString>> situations = {
            {QStringLiteral("idle connection"), QString()},
            {QStringLiteral("acquisition and recording"), QString()},
            {QStringLiteral("recording, conversion refused"), QStringLiteral("Le fichier temporaire ")},
            {QStringLiteral("sine run"), QString()},
            {QStringLiteral("download"), QStringLiteral("Téléchargement arrêté à la demande : ")},
            {QStringLiteral("settings save"), QString()},
            {QStringLiteral("prepared configuration"),
             QStringLiteral("Abandonné à la fermeture de HALVOREN, non appliqué : Configuration du VR7 ")}};
        // The user's store unwritable for the next starts (a full or read-only home): it cannot
        // forget what it told.
        QTest::addColumn<bool>("storeLocked");
        // Three signals times seven situations give 21 rows; the two special ones below bring the
        // total to 23.
        for (const int signal : {SIGTERM, SIGHUP, SIGINT})
            for (const auto& situation : situations)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(signalName(signal), situation.first)))
                    << signal << situation.first << situation.second << false;
        // Takes the last situation of the list, so the prepared configuration has to remain there
        // for the row to match its name.
        QTest::newRow("SIGTERM, prepared configuration, store unwritable next")
            << int(SIGTERM) << situations.last().first << situations.last().second << true;
        // The device does not answer the run's stop: the end waits for it, in sight, bounded.
        QTest::newRow("SIGTERM, sine run, stop unanswered")
            << int(SIGTERM) << QStringLiteral("sine run, stop unanswered") << QString() << false;
    }

    // Goes through fixed phases: prepare the device and the installation, start the child and wait
    // for "ready", make sure the device is really at work, send the signal, then examine the
    // output, the device, the files and the later starts.
    void signalEndsAsTheQuitCommand()
    {
        QFETCH(int, signal);
        QFETCH(QString, situation);
        QFETCH(QString, left);
        QFETCH(bool, storeLocked);
        // The installation, the folders and the device are declared before the process, so on an
        // early return the child is killed before what it uses goes away.
        TestInstallation installation;
        installation.useStagedVr7Driver();
        QTemporaryDir home;
        QTemporaryDir folder;
        Vr7Simulator device;
        // Twenty seconds of data a second.
        device.state().speed = 20.0;
        device.state().streamTickMs = 20;
        device.state().environmentSampleRate = 10.0;
        // The memory streams its window slowly: the end comes halfway.
        SimulatedVr7Memory::fill(device.state(), SimulatedVr7Memory::utcMs(0, 0), SimulatedVr7Memory::utcMs(10, 0),
                                 SimulatedVr7Memory::PressureOnly);
        device.state().windowRecordsPerTick = 1;
        QVERIFY(device.listenTcp());

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The user's settings go to a temporary folder that the later starts share, through which
        // they can learn what this end left.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        QString output;
        connect(&program, &QProcess::readyReadStandardOutput, this,
                [&] { output += QString::fromUtf8(program.readAllStandardOutput()); });
        // With the program's own name these five arguments make the six that main() expects, in
        // the order in which it reads them.
        program.start(QCoreApplication::applicationFilePath(),
                      {ChildOption, situation, installation.root(), QString::number(device.tcpPort()), folder.path()});
        // Also stops waiting when the child has ended, so that a failed preparation shows at once
        // and not after three minutes.
        QTRY_VERIFY2_WITH_TIMEOUT(output.contains(QStringLiteral("ready\n")) || program.state() == QProcess::NotRunning,
                                  qPrintable(output), 180000);
        QVERIFY2(output.contains(QStringLiteral("ready\n")), qPrintable(output + program.readAllStandardError()));
        const bool sine = situation.startsWith(QLatin1String("sine run"));
        const bool unanswered = situation.endsWith(QLatin1String("stop unanswered"));
        // "recording" matches the plain recording and the one with a refused conversion; the idle
        // connection, the settings save and the prepared configuration have no stream to wait for.
        const bool streamed = situation.contains(QLatin1String("recording")) || sine
                              || situation == QLatin1String("download");
        if (streamed)
            QTRY_VERIFY_WITH_TIMEOUT(device.isStreaming() && device.sentRecords().size() >= 3, 20000);
        if (sine)
            QTRY_VERIFY_WITH_TIMEOUT(device.isCalibrating(), 20000);
        // Put in place only once the calibration runs, and for the stop command alone, so that
        // everything up to the signal is answered normally.
        if (unanswered)
            device.state().answerOverrides.insert("PVR7CALSTOP", QByteArray());
        // Clears what came before, so that the stop and the goodbye looked for later are those
        // sent because of the signal.
        device.clearHistory();

        // Created before the signal is sent, so that a quick end is not missed. Its wait() runs
        // the event loop, which the simulated device in this process needs to answer the child's
        // last commands.
        QSignalSpy finished(&program, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(::kill(program.processId(), signal), 0);
        // The saves' wait and the device's goodbye, both bounded, with a margin for a loaded machine.
        QVERIFY2(finished.wait(180000), qPrintable(output));
        // Takes what the handler has not read yet, the last lines being the ones checked most
        // closely.
        output += QString::fromUtf8(program.readAllStandardOutput());
        // The logging library's own lines aside.
        QStringList lines = output.split(QLatin1Char('\n'));
        // Such a line after "application ended" would break the check on the end of the output.
        // Splitting and joining keep the empty piece after the last line break, so the text still
        // ends with one.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const QString& line) { return line.startsWith(QLatin1String("log4cplus:")); }),
                    lines.end());
        output = lines.join(QLatin1Char('\n'));
        const QString what = QStringLiteral("exit %1 (%2)\n").arg(program.exitCode()).arg(int(program.exitStatus()))
                             + output + QString::fromUtf8(program.readAllStandardError()).right(3000);
        // The failure message below is cut to 500 characters, so the full report is written out
        // here first.
        if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
            qWarning("%s", qPrintable(what));
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, qPrintable(what.left(500)));
        QVERIFY2(output.contains(QStringLiteral("Signal %1 reçu : HALVOREN se ferme comme par « Quitter », sans rien "
                                                "demander")
                                     .arg(signalName(signal))),
                 qPrintable(what));
        QVERIFY2(output.endsWith(QStringLiteral("application ended\n")), qPrintable(what));
        if (unanswered) {
            // The wait for the device told, and bounded by the command's time-out and the
            // core's own bound, with a margin for a loaded machine.
            QVERIFY2(output.contains(QStringLiteral("Fermeture : attente de la réponse de l'appareil à l'arrêt de "
                                                    "l'étalonnage…")),
                     qPrintable(what));
            // Shown in a window as the quit by the menu shows it, and kept until the window goes.
            QVERIFY2(output.contains(QStringLiteral("wait shown: Fermeture : attente de la réponse de l'appareil à "
                                                    "l'arrêt de l'étalonnage…\n")),
                     qPrintable(what));
            QVERIFY2(!output.contains(QStringLiteral("wait gone, the window still shown")), qPrintable(what));
            // The 5,000 is the "Timeout" that connect() gives the driver, so the two values have
            // to change together.
            QVERIFY2(clock.elapsed() < 5000 + DataSourceController::DefaultShutdownTimeout + 15000,
                     qPrintable(QString::number(clock.elapsed())));
        }

        // The device as before: no excitation, no stream, out of SeedLink, its link closed.
        const QList<QByteArray> sentences = device.receivedSentences();
        // With its stop command overridden the simulated device goes on calibrating, so this state
        // is expected in that row and in no other. The stream and SeedLink must be over in all
        // rows.
        QVERIFY2(device.isCalibrating() == unanswered && !device.isStreaming() && !device.isInSeedLink(), qPrintable(what));
        // The stop must have been sent even where it gets no answer.
        if (sine)
            QVERIFY2(sentences.contains("PVR7CALSTOP"), qPrintable(what));
        if (streamed)
            QVERIFY2(sentences.contains("BYE"), qPrintable(what));

        // Files closed, or what is left of them told.
        const bool conversionRefused = situation == QLatin1String("recording, conversion refused");
        const QStringList workingFiles = filesUnder(folder.path(), {QStringLiteral("*temp")});
        // The two conditions must differ: working files remain exactly when the conversion was
        // refused. Each one left must be named, with its path, in what the program told.
        QVERIFY2(workingFiles.isEmpty() != conversionRefused, qPrintable(workingFiles.join('\n') + '\n' + what));
        for (const QString& working : workingFiles)
            QVERIFY2(output.contains(QStringLiteral("Le fichier temporaire %1 n'a pu être converti").arg(working)),
                     qPrintable(what));
        // Hidden files count as leftovers in every situation, including a download stopped
        // halfway.
        const QStringList leftovers = filesUnder(folder.path(), {QStringLiteral(".*")});
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join('\n') + '\n' + what));
        if (situation == QLatin1String("acquisition and recording"))
            QVERIFY2(!filesUnder(folder.path() + QStringLiteral("/records"), {QStringLiteral("*.00c")}).isEmpty(),
                     qPrintable(what));
        if (situation == QLatin1String("settings save")) {
            // The save's wait shown as the quit by the menu shows it, kept until the window
            // goes; nothing asked: only the end without waiting is offered.
            QVERIFY2(output.contains(QStringLiteral("saves shown: Les préférences sont en cours d'enregistrement : "
                                                    "HALVOREN se fermera dès qu'elles seront enregistrées. "
                                                    "[Quitter sans attendre]\n")),
                     qPrintable(what));
            QVERIFY2(!output.contains(QStringLiteral("saves gone, the window still shown")), qPrintable(what));
            QFile stored(installation.path(QStringLiteral("bin/halvoren.properties")));
            QVERIFY(stored.open(QIODevice::ReadOnly));
            const QByteArray content = stored.readAll();
            QVERIFY2(content.contains("recordingFolder=" + StoredFolder.toUtf8() + "\n"), content.constData());
            // Hidden files are listed too, so an intermediate file left beside the settings by the
            // save would show up here.
            QCOMPARE(QDir(installation.path(QStringLiteral("bin"))).entryList(QDir::Files | QDir::Hidden),
                     QStringList{QStringLiteral("halvoren.properties")});
        }

        // What the end left is told by the next start, once, and by none after; nor by one
        // after the store takes writes again.
        QScopedPointer<UnwritableFolder> store;
        // Locked only now, after the first program has ended and could still write down what it
        // left. The row is skipped where the file system does not support the lock.
        if (storeLocked) {
            store.reset(new UnwritableFolder(home.filePath(QStringLiteral("HALVOREN"))));
            if (!store->isUnwritable())
                QSKIP("the file system takes no immutable flag");
        }
        // A third start, once the store takes writes again, only for a store that refused them.
        const int starts = storeLocked ? 3 : 2;
        // With a writable store, start 1 tells what was left, if anything, and start 2 is silent.
        // With a locked one, start 1 tells it without being able to erase it, start 2 must be
        // silent all the same, and start 3, once the lock is lifted, must be silent too.
        for (int start = 1; start <= starts; ++start) {
            if (start == 3)
                store.reset();
            QProcess next;
            next.setProcessEnvironment(environment);
            next.start(QCoreApplication::applicationFilePath(), {ChildOption, NextStart, installation.root(),
                                                                 QString::number(device.tcpPort()), folder.path()});
            // This wait does not run the event loop, so the simulated device cannot answer
            // meanwhile; that is enough for a child that does not connect.
            QVERIFY2(next.waitForFinished(180000), qPrintable(QStringLiteral("start %1 did not end").arg(start)));
            const QString told = QString::fromUtf8(next.readAllStandardOutput());
            // The leading colon and space come from the "log <level>: " prefix that run() prints,
            // so only messages that begin with this sentence are counted.
            const QStringList again =
                told.split(QLatin1Char('\n')).filter(QStringLiteral(": À la dernière fermeture de HALVOREN : "));
            const QString seen = QStringLiteral("start %1:\n%2\n%3").arg(start).arg(told, what);
            QVERIFY2(next.exitStatus() == QProcess::NormalExit && next.exitCode() == 0, qPrintable(seen));
            QCOMPARE(again.size(), start == 1 && !left.isEmpty() ? 1 : 0);
            if (start == 1 && !left.isEmpty())
                QVERIFY2(again.first().contains(QStringLiteral("À la dernière fermeture de HALVOREN : ") + left),
                         qPrintable(seen));
        }
    }

private:
    // Anything other than the first two is named SIGINT, so a signal added to the rows needs its
    // own case here.
    static QString signalName(int signal)
    {
        return signal == SIGTERM ? QStringLiteral("SIGTERM")
                                 : signal == SIGHUP ? QStringLiteral("SIGHUP") : QStringLiteral("SIGINT");
    }

    // Searches all levels and includes hidden files. A folder that does not exist gives an empty
    // list.
    static QStringList filesUnder(const QString& folder, const QStringList& patterns)
    {
        QStringList files;
        QDirIterator it(folder, patterns, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }
};

// The environment is prepared for both roles before any application object exists. The child's
// branch must return before QCoreApplication is created, because run() creates the program's own
// application and Qt allows one per process.
int main(int argc, char** argv)
{
    TestSetup::prepareEnvironment();
    if (argc == 6 && QString::fromLocal8Bit(argv[1]) == ChildOption) {
        SignalledProgram program(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]).toInt(),
                                 QString::fromLocal8Bit(argv[5]));
        return program.run(argc, argv, QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestSetup setup;
    // The spy on the process's finished signal records this argument type, which has to be
    // registered for that.
    qRegisterMetaType<QProcess::ExitStatus>();
    TestScenarioEndBySignal test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scenario_endbysignal.moc"
