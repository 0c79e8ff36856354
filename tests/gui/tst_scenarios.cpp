/*
 * Plays whole operator sessions against a simulated VR7, with commands triggered, boxes ticked and
 * dialogs answered from code, and checks what the program shows, holds and writes. One program
 * serves the whole run, while each scenario gets its own simulator, prompter and temporary folder.
 * The simulator's list of sent records is the reference: it and the program's containers are both
 * turned into maps from sample index to value, so live data, recordings and downloads compare
 * sample by sample. Two orders matter throughout: the simulator must listen before its port goes
 * into a source's settings, and a dialog's answer must be queued before the command that opens it.
 */
#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"

#include "Vr7Simulator.h"

#include "actions/ActionManager.h"
#include "actions/Files/GenerateReportAction.h"
#include "actions/StartAcquisitionAction.h"
#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"
#include "visualization/HalvorenCurve.h"
#include "visualization/VisualizationPlotWidget.h"
#include "validation/ValidationSelectionDialog.h"
#include "validation/ValidationWidget.h"
#include "visualization/VisualizationWidget.h"

#include "ConnectionConfigurationManager.h"
#include "ICalibrationConfiguration.h"
#include "ICalibrationConfigurationWidget.h"
#include "io/SaveDataController.h"
#include "calibration/CalibrationManager.h"
#include "validation/ValidationManager.h"
#include "ValidationTreeWidgetItem.h"
#include "DataSourceController.h"
#include "IDataManager.h"
#include "Recording/RecordingController.h"
#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "settings/GlobalSettings.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Halvoren::Core::Log;

namespace {

// Both the key looked up among the controller's plug-ins and the driver under which recent sources
// are filed. initTestCase checks it first, and Qt Test runs no scenario when that check fails.
const QString Driver = QStringLiteral("VR7 Driver");

struct Channel
{
    // One string joins three views of a channel: the last level of its path in the tree, the end
    // of its complete name after a slash, and the channel field of the simulator's records.
    QString code;
    Vr7Simulator::ChannelRole role;
};

// The device's three data channels.
const QList<Channel> Channels = {{QStringLiteral("BDF"), Vr7Simulator::Pressure},
                                 {QStringLiteral("LDO"), Vr7Simulator::AtmosphericPressure},
                                 {QStringLiteral("LKO"), Vr7Simulator::Temperature}};

// Holds for the station SX that the simulator starts with. The station is part of the third level,
// so a scenario that renames it must spell the path itself, as maintenanceOfTheDevice does with
// SY_LX.
QStringList channelPath(const QString& code)
{
    return {QStringLiteral("VR7"), QStringLiteral("NX"), QStringLiteral("SX_LX"), code};
}

// Goes down the tree one path element per level, comparing the text of column 0. Gives null when a
// level has no match or when the item found is of another class, so callers can poll it while the
// tree is still filling. The path must not be empty.
SelectionTreeWidgetItem* findItem(const QList<SelectionTreeWidgetItem*>& roots, const QStringList& path)
{
    QTreeWidgetItem* current = nullptr;
    for (SelectionTreeWidgetItem* root : roots)
        if (root->text(0) == path.first())
            current = root;
    // Level 0 was used up by the root, so a path of four elements takes three rounds. A level
    // without a match leaves current null, which ends the loop instead of going on from the wrong
    // parent. Among siblings of one name the last one is taken.
    for (int level = 1; current && level < path.size(); ++level) {
        QTreeWidgetItem* child = nullptr;
        for (int row = 0; row < current->childCount(); ++row)
            if (current->child(row)->text(0) == path.at(level))
                child = current->child(row);
        current = child;
    }
    return dynamic_cast<SelectionTreeWidgetItem*>(current);
}

// Every file under a folder, in name order.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    // The iterator promises no order, hence the sort further down. Hidden files are left out, and
    // a folder that does not exist gives an empty list.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Searches all descendants for both the object name and the type, so a widget renamed or changed
// to another class in its form comes back null, as does a null parent.
template <typename Widget>
Widget* child(QObject* parent, const char* name)
{
    return parent ? parent->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
}

// The samples of one node in time order: index of the sample counted from the epoch at the
// node's rate, and its raw value.
struct Samples
{
    // The rate of the last block read, and 0 when there was none. The indexes below mean something
    // only together with this rate.
    double rate = 0.0;
    // Keyed by position on the time grid, so two sets taken at different moments or from different
    // files line up without any offset. A sample met twice at one index keeps the later value.
    QMap<qint64, double> values;
    // Number of separate runs of data in the container. A recording without gaps has one, and each
    // hole adds one more.
    int chains = 0;
    // Sample times more than a millisecond off the rate's grid.
    int offGrid = 0;
};

// Copies a container into plain values that stay usable after the source has gone or the container
// has grown. A null container gives an empty set, which compareWithSent reports as a fault.
Samples samplesOf(const PDataContainer& container)
{
    Samples samples;
    if (!container)
        return samples;
    // Held for the whole copy, because the scenarios also call this while an acquisition is still
    // running and adding to the container.
    DataContainer::ReadLocker lock(*container);
    const QList<ContinuousDataPacket*> chains = container->packets();
    samples.chains = chains.size();
    for (ContinuousDataPacket* chain : chains) {
        for (const Data& block : chain->datas()) {
            samples.rate = block.fe();
            const QVector<double> raw = block.getRawValues();
            for (int i = 0; i < raw.size(); ++i) {
                // Times are in milliseconds. For a block starting at 1000 ms at 20 Hz, sample 3
                // falls at 1000 + 3 * 50 = 1150 ms, which gives index 1150 * 20 / 1000 = 23.
                // Counted from the epoch, real indexes run past 32 bits, hence qint64.
                const double time = block.tStart() + i * 1000.0 / block.fe();
                const qint64 index = std::llround(time * block.fe() / 1000.0);
                // Turns the index back into a time to see how far rounding moved it. At 20 Hz a
                // sample at 1152 ms rounds to index 23, that is 1150 ms, so it is 2 ms off and
                // counted. It is still stored; compareWithSent refuses the set because of the
                // count.
                if (std::fabs(time - index * 1000.0 / block.fe()) > 1.0)
                    ++samples.offGrid;
                samples.values.insert(index, raw.at(i));
            }
        }
    }
    return samples;
}

// Answers the next modal message box the plug-in's pages open with the given button, as
// the operator would, and keeps its text.
class MessageBoxAnswerer : public QObject
{
public:
    // Must exist before the click that opens the box. A modal box runs its own event loop inside
    // that click, and the timer started here fires in that loop; by the time the click returns the
    // box has been answered and its text can be read.
    explicit MessageBoxAnswerer(QMessageBox::StandardButton button)
        : m_button(button)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the click, so that a second box opened in reply is not answered as
            // well: one object answers one box.
            m_timer.stop();
            m_text = box->text();
            // The box has to offer this button, as button() gives null for one it does not carry.
            box->button(m_button)->click();
        });
        m_timer.start(10);
    }
    // Empty until a box has been answered, so comparing it with the expected question also fails
    // when no box came up.
    QString text() const { return m_text; }

private:
    QTimer m_timer;
    QMessageBox::StandardButton m_button;
    QString m_text;
};

} // namespace

// An operator's day with the whole program: the real core, the staged VR7 plug-in and the
// simulated VR7, driven only through the window's commands, docks, pages and dialogs.
class TestScenarios : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;
    // Its history of sent records and received sentences goes with it. A scenario that destroys it
    // to break the link must copy what it needs for comparison beforehand.
    QScopedPointer<Vr7Simulator> m_simulator;
    // Holds the answers queued for the dialogs and file choices to come, and the addresses the
    // program asked to open.
    QScopedPointer<ScriptedPrompter> m_prompter;
    // Everything a scenario writes goes under here and is deleted when the pointer is reset.
    QScopedPointer<QTemporaryDir> m_folder;

    ActionManager* commands() const { return m_program->application()->getActionManager(); }
    DataSourceController* controller() const { return DataSourceController::instance(); }
    const IDataManager* dataManager() const { return controller()->getDataManager(); }

    // Null as long as the device's tree does not show the path, which is why connectFromRecentMenu
    // polls it after connecting.
    SelectionTreeWidgetItem* deviceItem(const QStringList& path) const
    {
        return findItem(dataManager()->getDataSourceAvailableNodesItemsRoot(), path);
    }
    NodeIdentifier deviceNode(const QString& code) const;
    QString folder(const QString& name) const;
    Samples sentSamples(const QString& code) const;
    // Empty when every sample of `got` is one the simulator sent on that channel.
    QString compareWithSent(const QString& code, const Samples& got) const;

    QMenu* recentMenu() const;
    void addRecentSource(const Configuration& settings);
    Configuration tcpSettings() const;
    // Starts the window and connects to the most recent source from its menu.
    void connectFromRecentMenu();
    void selectChannels(const QStringList& codes, Qt::CheckState state);
    void configureRecording(FormatType format, const QString& folder);
    void waitForRecords(const QString& code, int count);
    // Imports the file through the window's command and selects its channels; their nodes
    // by channel code.
    QMap<QString, NodeIdentifier> importFile(const QString& path);
    void disconnectWithTheCommand();
    QWidget* page(const char* className) const;
    // Whether the simulator accepted a sentence starting so.
    bool received(const QByteArray& prefix) const;
    // The validation dock's calibration chosen and its driver editor loaded with `changes`.
    void chooseCalibration(ValidationWidget* validation, const QString& name, const CalibrationConfiguration& changes);
    // Runs a program to its end: its standard output, a null array on failure.
    static QByteArray run(const QString& program, const QStringList& arguments, int timeoutMs);

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void firstStartLiveAcquisitionRecordedAndImportedBack();
    void deferredWindowAndMemoryDownloadAgree_data();
    void deferredWindowAndMemoryDownloadAgree();
    void maintenanceOfTheDevice();
    void firmwareUpdateOfTheDevice();
    void linkLostThenRecoveredAndNoiseOnTheLink();
    void sineCalibrationValidatedAndReported();
    void sourceReplacedWhileACalibrationWaits();
};

// Starts the one program that every scenario shares. The function given to the fixture prepares
// the installation's plug-in folder, and the final check tells whether the plug-in was found
// there.
void TestScenarios::initTestCase()
{
    m_program.reset(new ProgramFixture([](const TestInstallation& installation) {
        const QString plugins = installation.path(QStringLiteral("plugins"));
        // If this entry is a link, removing it takes away the link and leaves its target alone. A
        // real folder then stands in its place, holding a single link to the staged plug-in, so
        // nothing is written into a folder shared with others.
        QFile::remove(plugins);
        QDir().mkpath(plugins);
        QFile::link(QStringLiteral(HALVOREN_STAGE_DIR "/plugins/libHalvoren-VR7.so"),
                    plugins + QStringLiteral("/libHalvoren-VR7.so"));
    }));
    QVERIFY(controller()->getPlugins().contains(Driver));
}

// Qt Test runs this before each scenario and again before each data row, so the serial and TCP
// rows of the deferred scenario each begin with an empty folder and a new simulator.
void TestScenarios::init()
{
    m_program->resetState();
    m_folder.reset(new QTemporaryDir);
    QVERIFY(m_folder->isValid());
    m_prompter.reset(new ScriptedPrompter);
    m_simulator.reset(new Vr7Simulator);
    // Twenty seconds of data a second: a pressure record every 50 ms, an environment record
    // every 500 ms, a log record every half second.
    m_simulator->state().speed = 20.0;
    // Shorter than the 50 ms between two pressure records, so that records leave close to their
    // due time rather than in bunches.
    m_simulator->state().streamTickMs = 20;
    m_simulator->state().environmentSampleRate = 10.0;
}

// Runs after failed scenarios too, which may stop while still connected; hence the test for an
// active source. The window closes and the source is destroyed while the simulator still stands at
// the other end of the link, and events still queued are delivered before simulator, prompter and
// folder go.
void TestScenarios::cleanup()
{
    m_program->closeWindow();
    if (controller()->isDataSourceActive())
        controller()->destroyActiveDataSource();
    QCoreApplication::sendPostedEvents();
    m_simulator.reset();
    m_prompter.reset();
    m_folder.reset();
}

void TestScenarios::cleanupTestCase()
{
    m_program.reset();
}

// Looks only among the channels ticked for acquisition, so selectChannels must have run and the
// channel must still be ticked. Scenarios that untick channels later keep the identifiers they got
// here. The slash before the code makes the whole last element match, not just its ending. Gives
// UnknownNodeIdentifier when there is no match.
NodeIdentifier TestScenarios::deviceNode(const QString& code) const
{
    const AcquisitionNodes selected = dataManager()->getDataSourceAcquiredNodes(IDataSourceNode::DATA);
    for (auto it = selected.cbegin(); it != selected.cend(); ++it)
        if (dataManager()->getCompleteName(it.key()).endsWith(QLatin1Char('/') + code))
            return it.key();
    return UnknownNodeIdentifier;
}

// The temporary folder's filePath only composes a name, so the subfolder is made here. Asking
// twice for one name gives the same folder again.
QString TestScenarios::folder(const QString& name) const
{
    const QString path = m_folder->filePath(name);
    QDir().mkpath(path);
    return path;
}

// Builds the reference set out of the simulator's history, so it covers what that history holds at
// the moment of the call and grows while the stream runs.
Samples TestScenarios::sentSamples(const QString& code) const
{
    Samples sent;
    for (const Vr7SimulatorRecord& record : m_simulator->sentRecords()) {
        // A damaged record did go out on the link, but the program has to drop it. Leaving it out
        // here makes any of its samples found in the program count as never sent.
        if (record.channel != code.toLatin1() || record.damaged)
            continue;
        sent.rate = record.sampleRate;
        // The same grid as in samplesOf: a record starting at 5000 ms at 20 Hz begins at index
        // 100, and its samples take 100, 101 and so on. Only the start is rounded, so the indexes
        // of one record always follow each other.
        const qint64 first = std::llround(record.startTimeMs * record.sampleRate / 1000.0);
        for (int i = 0; i < record.samples.size(); ++i)
            sent.values.insert(first + i, record.samples.at(i));
    }
    return sent;
}

// Works in one direction: each sample received must have been sent, with exactly the same value.
// Samples that never arrived do not show here, so callers also check the number of chains, the
// span or the count. The text returned describes the first fault met.
QString TestScenarios::compareWithSent(const QString& code, const Samples& got) const
{
    const Samples sent = sentSamples(code);
    // Without this an empty set would pass, as the loop below would have nothing to refuse.
    if (got.values.isEmpty())
        return QStringLiteral("%1: no sample").arg(code);
    // Compared before the samples because an index is time multiplied by rate: under two different
    // rates the same index means two different moments.
    if (got.rate != sent.rate)
        return QStringLiteral("%1: rate %2, sent %3").arg(code).arg(got.rate).arg(sent.rate);
    if (got.offGrid > 0)
        return QStringLiteral("%1: %2 sample times off the sent ones").arg(code).arg(got.offGrid);
    for (auto it = got.values.cbegin(); it != got.values.cend(); ++it) {
        if (!sent.values.contains(it.key()))
            return QStringLiteral("%1: sample %2 never sent").arg(code).arg(it.key());
        if (sent.values.value(it.key()) != it.value())
            return QStringLiteral("%1: sample %2 is %3, sent %4")
                .arg(code).arg(it.key()).arg(it.value()).arg(sent.values.value(it.key()));
    }
    return QString();
}

// Finds the menu by its French title, so the program must run with its French texts. Null while
// there is no window. Callers ask again each time instead of keeping the pointer.
QMenu* TestScenarios::recentMenu() const
{
    MainWindow* window = m_program->window();
    for (QMenu* menu : window ? window->findChildren<QMenu*>() : QList<QMenu*>())
        if (menu->title() == QStringLiteral("Sources de données récentes"))
            return menu;
    return nullptr;
}

// Files the source directly with the configuration manager, without the connection dialog.
// connectFromRecentMenu then triggers the first entry of the menu, so the source added last is
// expected at the top.
void TestScenarios::addRecentSource(const Configuration& settings)
{
    m_program->application()->getConnectionConfigurationManager()->addConfiguration(
        Driver, controller()->getVersion(Driver), QStringLiteral("VR7 simulé"), settings);
}

// Reads the simulator's port at the time of the call, so listenTcp must have succeeded before.
Configuration TestScenarios::tcpSettings() const
{
    return {{QStringLiteral("Timeout"), 5000},
            {QStringLiteral("AutoConnect"), true},
            {QStringLiteral("Protocol"), QStringLiteral("TCP/IP")},
            {QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("TCPPort"), int(m_simulator->tcpPort())}};
}

// Starts a window only if there is none, so it serves equally for a reconnection in an open
// window. The controller's state, the connect command's check mark and the device's tree are
// waited for one by one, as each may follow the others later; scenarios use all three straight
// afterwards.
void TestScenarios::connectFromRecentMenu()
{
    if (!m_program->window())
        m_program->startWindow();
    QTRY_VERIFY_WITH_TIMEOUT(recentMenu() && !recentMenu()->actions().isEmpty(), 5000);
    recentMenu()->actions().first()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->connectAction()->isChecked(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(deviceItem(channelPath(QStringLiteral("LKO"))), 5000);
}

// Ticking the box in the tree is what selects a channel for acquisition. The items must already be
// there, so call it after connectFromRecentMenu.
void TestScenarios::selectChannels(const QStringList& codes, Qt::CheckState state)
{
    for (const QString& code : codes) {
        SelectionTreeWidgetItem* item = deviceItem(channelPath(code));
        QVERIFY(item);
        item->setCheckState(0, state);
    }
}

// The command returns once the dialog has been answered, so the controller's settings can be
// checked on the next lines without waiting.
void TestScenarios::configureRecording(FormatType format, const QString& folder)
{
    m_prompter->answerDialog([format, folder](QDialog* dialog) {
        // The format's enum value serves as the row of the combo box, so the entries must stand in
        // the order of FormatType.
        child<QComboBox>(dialog, "recordingFormatComboBox")->setCurrentIndex(int(format));
        child<QLineEdit>(dialog, "recordingFolderLineEdit")->setText(folder);
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        return dialog->result();
    });
    commands()->configureRecordingAction()->trigger();
    RecordingController* recording = m_program->application()->getRecordingController();
    QCOMPARE(recording->getFormat(), format);
    QCOMPARE(recording->getFolder(), folder);
}

// Counts the records the simulator has sent, damaged ones included, not those the program has
// taken in. What the program holds may lag behind when this returns.
void TestScenarios::waitForRecords(const QString& code, int count)
{
    auto sent = [this, code] {
        int records = 0;
        for (const Vr7SimulatorRecord& record : m_simulator->sentRecords())
            records += record.channel == code.toLatin1() ? 1 : 0;
        return records;
    };
    // The target is relative to the count at the call. Clearing the history during the wait would
    // put it out of reach until that many records had been sent anew.
    const int target = sent() + count;
    QTRY_VERIFY_WITH_TIMEOUT(sent() >= target, 20000);
}

// Gives an empty map when the file did not appear among the imports. The data may still be loading
// when this returns, so callers wait for the node's points before reading them.
QMap<QString, NodeIdentifier> TestScenarios::importFile(const QString& path)
{
    QMap<QString, NodeIdentifier> nodes;
    // The imports of earlier files leave the selection, which holds only eight channels.
    for (SelectionTreeWidgetItem* root : dataManager()->getImportAvailableNodesItemsRoot())
        root->setCheckState(0, Qt::Unchecked);
    const int before = dataManager()->getImportAvailableNodesItemsRoot().size();
    m_prompter->answerFile(path);
    commands()->openFileAction()->trigger();
    // QTRY_COMPARE leaves its function with a bare return, which does not compile in a function
    // that returns a value. The lambda takes that return, and the test below repeats the condition
    // to leave importFile as well.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(dataManager()->getImportAvailableNodesItemsRoot().size(), before + 1, 10000); }();
    if (dataManager()->getImportAvailableNodesItemsRoot().size() != before + 1)
        return nodes;
    // The new file is taken to be the last root. Since the earlier ones were unticked above, the
    // import nodes selected afterwards are those of this file.
    dataManager()->getImportAvailableNodesItemsRoot().last()->setCheckState(0, Qt::Checked);
    const AcquisitionNodes selected = dataManager()->getImportAcquiredNodes(IDataSourceNode::DATA);
    for (auto it = selected.cbegin(); it != selected.cend(); ++it) {
        const QString name = dataManager()->getCompleteName(it.key());
        // Keeps the last element of the complete name, so that a name such as a/b/BDF is filed
        // under BDF.
        nodes.insert(name.section(QLatin1Char('/'), -1), it.key());
    }
    return nodes;
}

// The connect command is a toggle: triggered while checked it disconnects, while unchecked it
// connects. The first check makes sure that the trigger goes the right way.
void TestScenarios::disconnectWithTheCommand()
{
    QVERIFY(commands()->connectAction()->isChecked());
    commands()->connectAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!commands()->connectAction()->isChecked(), 5000);
}

// Goes by class name because the plug-in's page classes are not declared to this test, so a cast
// to them is impossible. The name must be that of the exact class; a base class does not match.
QWidget* TestScenarios::page(const char* className) const
{
    MainWindow* window = m_program->window();
    for (QWidget* widget : window ? window->findChildren<QWidget*>() : QList<QWidget*>())
        if (qstrcmp(widget->metaObject()->className(), className) == 0)
            return widget;
    return nullptr;
}

// For sentences that carry parameters after their name, such as PVR7CALSIN. Where a sentence
// stands without any, the scenarios look for the whole of it with contains().
bool TestScenarios::received(const QByteArray& prefix) const
{
    for (const QByteArray& sentence : m_simulator->receivedSentences())
        if (sentence.startsWith(prefix))
            return true;
    return false;
}

// Picks the calibration in the dock, finds the editor this brings up, and writes the given
// parameters over those it already shows. Parameters not named in changes keep the editor's own
// values.
void TestScenarios::chooseCalibration(ValidationWidget* validation, const QString& name,
                                      const CalibrationConfiguration& changes)
{
    child<QComboBox>(validation, "calibrationComboBox")->setCurrentText(name);
    // The editor of the former choice goes at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ICalibrationConfigurationWidget* editor = nullptr;
    // The editor's interface is not looked up by object name but by a dynamic_cast on every widget
    // of the dock. With the former editor still alive two would match, which is why the deferred
    // deletions are delivered just above.
    for (QWidget* widget : validation->findChildren<QWidget*>())
        if (auto* candidate = dynamic_cast<ICalibrationConfigurationWidget*>(widget))
            editor = candidate;
    QVERIFY(editor);
    CalibrationConfiguration configuration = editor->getConfiguration();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        configuration.insert(it.key(), it.value());
    editor->setConfiguration(configuration);
}

// Keeps failure and silence apart: a program that does not start, runs too long, crashes or exits
// with a code other than 0 gives a null array, while one that succeeds without printing gives an
// empty array that is not null. Callers must therefore test isNull(), not isEmpty().
QByteArray TestScenarios::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        // The second wait lets the killed process really end before the QProcess object is
        // destroyed.
        process.kill();
        process.waitForFinished(5000);
        return QByteArray();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QByteArray();
    const QByteArray output = process.readAllStandardOutput();
    return output.isNull() ? QByteArray("") : output;
}

// Follows the samples through the whole chain: sent by the simulator, held by the window, recorded
// in two formats one after the other, then imported back. Each stage is compared with what was
// sent, and the recordings also with what the window held.
void TestScenarios::firstStartLiveAcquisitionRecordedAndImportedBack()
{
    MainWindow* window = m_program->startWindow();

    // First start: the operator chooses the three per-user folders.
    const QString user = folder(QStringLiteral("user"));
    const QString saves = folder(QStringLiteral("saves"));
    const QString models = folder(QStringLiteral("models"));
    m_prompter->answerDialog([&](QDialog* dialog) {
        child<QLineEdit>(dialog, "importUserPathLineEdit")->setText(user);
        child<QLineEdit>(dialog, "importSavePathLineEdit")->setText(saves);
        child<QLineEdit>(dialog, "importModelsPathLineEdit")->setText(models);
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        return dialog->result();
    });
    commands()->globalSettingsAction()->trigger();
    // Constructed after the dialog has closed, so that it shows what the dialog stored. The paths
    // are compared in canonical form, which evens out links and trailing slashes but needs folders
    // that exist; folder() has created them.
    const GlobalSettings global;
    QCOMPARE(QDir(global.getUserSettingsPath()).canonicalPath(), QDir(user).canonicalPath());
    QCOMPARE(QDir(global.getSaveSettingsPath()).canonicalPath(), QDir(saves).canonicalPath());
    QCOMPARE(QDir(global.getModelsSettingsPath()).canonicalPath(), QDir(models).canonicalPath());
    QVERIFY(QFileInfo::exists(user + QStringLiteral("/healthStateValidator.properties")));

    // Connect to the simulated VR7 over TCP.
    QVERIFY(m_simulator->listenTcp());
    addRecentSource(tcpSettings());
    connectFromRecentMenu();
    QVERIFY(m_simulator->receivedSentences().contains("PVR7QID"));

    // Live acquisition of the three channels, shown as time series.
    selectChannels({QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("LKO")}, Qt::Checked);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 5000);
    // Starts the reference afresh, so that it holds the records of this acquisition.
    m_simulator->clearHistory();
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 5000);
    auto* view = window->findChild<VisualizationWidget*>();
    QVERIFY(view);
    // The identifiers are kept because deviceNode finds ticked channels only, and these are
    // unticked before the files are imported.
    QMap<QString, NodeIdentifier> live;
    for (const Channel& channel : Channels) {
        live.insert(channel.code, deviceNode(channel.code));
        QVERIFY2(live.value(channel.code) != UnknownNodeIdentifier, qPrintable(channel.code));
    }
    for (const Channel& channel : Channels) {
        QTRY_VERIFY_WITH_TIMEOUT(view->plotWidget(live.value(channel.code)), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(view->plotWidget(live.value(channel.code))->curve()->displayInfo().m_count > 0, 20000);
    }

    // Recorded to an SDS tree, then to Zelvo files.
    const QString sds = folder(QStringLiteral("sds"));
    const QString zelvo = folder(QStringLiteral("zelvo"));
    RecordingController* recording = m_program->application()->getRecordingController();
    configureRecording(MSEED_SDS, sds);
    commands()->activateRecordingAction()->trigger();
    QVERIFY(recording->isRecording());
    // LKO is counted as its records come far more rarely than the pressure ones: once three have
    // gone out, BDF has long had its share in the recording.
    waitForRecords(QStringLiteral("LKO"), 3);
    // The first recording is ended by its own command; the second is left running so that stopping
    // the acquisition has to end it.
    commands()->activateRecordingAction()->trigger();
    QVERIFY(!recording->isRecording());
    configureRecording(ZELVO_SINGLE_FILE, zelvo);
    commands()->activateRecordingAction()->trigger();
    QVERIFY(recording->isRecording());
    waitForRecords(QStringLiteral("LKO"), 3);

    // Stop, then disconnect: the recording ends with the acquisition.
    commands()->stopAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!recording->isRecording(), 5000);
    QVERIFY(!commands()->activateRecordingAction()->isChecked());
    QMap<QString, Samples> held;
    for (const Channel& channel : Channels) {
        // Copied before the channels are unticked and the source disconnected, as it serves again
        // at the end to judge the imported files.
        held.insert(channel.code, samplesOf(dataManager()->getData(live.value(channel.code))));
        const QString fault = compareWithSent(channel.code, held.value(channel.code));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(held.value(channel.code).chains, 1);
    }
    selectChannels({QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("LKO")}, Qt::Unchecked);
    disconnectWithTheCommand();

    // Imported back: one SDS day file per channel, then the Zelvo files, every sample at its
    // time as the simulator sent it, gap-free, and the two recordings one after the other.
    // The writers close their files once the recording has ended.
    QTRY_VERIFY2_WITH_TIMEOUT(filesUnder(zelvo).filter(QStringLiteral(".tmp")).isEmpty(),
                              qPrintable(filesUnder(zelvo).join(QLatin1Char(' '))), 10000);
    const QStringList sdsFiles = filesUnder(sds);
    const QStringList zelvoFiles = filesUnder(zelvo);
    QVERIFY2(sdsFiles.size() >= 3, qPrintable(sdsFiles.join(QLatin1Char(' '))));
    QVERIFY2(!zelvoFiles.isEmpty(), "no Zelvo file");
    QMap<QString, Samples> fromSds;
    QMap<QString, Samples> fromZelvo;
    // Pairs each list of files with the map that receives its samples, so both formats go through
    // the same steps.
    for (const auto& recorded : {qMakePair(sdsFiles, &fromSds), qMakePair(zelvoFiles, &fromZelvo)}) {
        for (const QString& file : recorded.first) {
            const QMap<QString, NodeIdentifier> nodes = importFile(file);
            QVERIFY2(!nodes.isEmpty(), qPrintable(file));
            for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
                QVERIFY2(live.contains(it.key()), qPrintable(file + QStringLiteral(": ") + it.key()));
                const NodeIdentifier node = it.value();
                // The import fills its containers after the command has returned: the container
                // may not be there yet, or may still be empty.
                QTRY_VERIFY_WITH_TIMEOUT(dataManager()->getData(node) && dataManager()->getData(node)->pointsCount() > 0,
                                         10000);
                // Gathers the files that hold one channel. Chains and off-grid counts add up over
                // the files, so the later check for one chain asks that a channel come from one
                // file, without a hole.
                Samples& samples = (*recorded.second)[it.key()];
                const Samples read = samplesOf(dataManager()->getData(node));
                samples.rate = read.rate;
                samples.offGrid += read.offGrid;
                samples.chains += read.chains;
                for (auto value = read.values.cbegin(); value != read.values.cend(); ++value)
                    samples.values.insert(value.key(), value.value());
            }
        }
    }
    for (const Channel& channel : Channels) {
        for (const auto& recorded : {qMakePair(QStringLiteral("SDS"), fromSds.value(channel.code)),
                                     qMakePair(QStringLiteral("Zelvo"), fromZelvo.value(channel.code))}) {
            const Samples& samples = recorded.second;
            const QString fault = compareWithSent(channel.code, samples);
            QVERIFY2(fault.isEmpty(), qPrintable(recorded.first + QStringLiteral(" ") + fault));
            // A second check on the same point, independent of the chains: a first index of 100
            // and a last of 119 span 20 samples, and the map must hold exactly 20.
            QCOMPARE(samples.chains, 1);
            // Gap-free: as many samples as the span holds.
            QCOMPARE(samples.values.lastKey() - samples.values.firstKey() + 1, qint64(samples.values.size()));
            // Every recorded sample is one the window held.
            for (auto it = samples.values.cbegin(); it != samples.values.cend(); ++it)
                QVERIFY(held.value(channel.code).values.contains(it.key()));
        }
        // The first recording was stopped before the second began, so their samples must not
        // overlap.
        QVERIFY(fromSds.value(channel.code).values.lastKey() < fromZelvo.value(channel.code).values.firstKey());
    }
}

void TestScenarios::deferredWindowAndMemoryDownloadAgree_data()
{
    QTest::addColumn<bool>("serial");
    QTest::newRow("serial") << true;
    QTest::newRow("tcp") << false;
}

// Fetches the same past hour in two ways, as a deferred acquisition and as a download from the
// memory page, then requires both to give identical samples. Runs once per link, serial and TCP.
void TestScenarios::deferredWindowAndMemoryDownloadAgree()
{
    QFETCH(bool, serial);
    Vr7SimulatorState& state = m_simulator->state();
    const QDateTime start(QDate(2014, 6, 1), QTime(10, 0), Qt::UTC);
    // The memory reaches from two hours before the start to two hours after it. The window asked
    // for is the first hour after the start, so it has data on both sides and any overrun would
    // find some.
    state.memoryBeginMs = start.addSecs(-2 * 3600).toMSecsSinceEpoch();
    state.memoryEndMs = start.addSecs(2 * 3600).toMSecsSinceEpoch();
    state.samplesPerRecord = 200;
    // Up to 256 records of 200 samples at each tick, that is 51,200 samples every 5 ms, lets an
    // hour of data pass well within the time limits below.
    state.windowRecordsPerTick = 256;
    state.streamTickMs = 5;
    if (serial) {
        // The simulator's terminal behind a fixed port name.
        QVERIFY(m_simulator->openPty());
        const QString port = m_folder->filePath(QStringLiteral("vr7"));
        QVERIFY(QFile::link(m_simulator->ptyPath(), port));
        addRecentSource({{QStringLiteral("Timeout"), 5000},
                         {QStringLiteral("AutoConnect"), true},
                         {QStringLiteral("Protocol"), QStringLiteral("RS232")},
                         {QStringLiteral("PortCom"), port},
                         {QStringLiteral("BaudRate"), 115200}});
    } else {
        QVERIFY(m_simulator->listenTcp());
        addRecentSource(tcpSettings());
    }
    connectFromRecentMenu();

    // The deferred acquisition of one hour of the past.
    selectChannels({QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("LKO")}, Qt::Checked);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 5000);
    m_simulator->clearHistory();
    auto* acquire = qobject_cast<StartAcquisitionAction*>(commands()->startAcquisitionAction());
    acquire->setAcquisitionMode(DIFFERED_TIME_ACQ_MODE);
    acquire->setStartTime(start);
    acquire->setDurationTime(QTime(1, 0));
    acquire->trigger();
    // The command belongs to the program, which outlives this scenario, so the mode is put back as
    // soon as the acquisition has been triggered.
    acquire->setAcquisitionMode(REAL_TIME_ACQ_MODE);
    // The start is waited for first: the state is OFF before the run too, so waiting for OFF alone
    // could succeed before anything had happened.
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 30000);
    QMap<QString, Samples> acquired;
    const qint64 first = start.toMSecsSinceEpoch();
    const qint64 last = start.addSecs(3600).toMSecsSinceEpoch();
    for (const Channel& channel : Channels) {
        // The last blocks may still be on their way to the containers.
        const PDataContainer container = dataManager()->getData(deviceNode(channel.code));
        QTRY_VERIFY_WITH_TIMEOUT(container && container->tEnd() >= last - 1000.0, 5000);
        Samples samples = samplesOf(container);
        const QString fault = compareWithSent(channel.code, samples);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The whole window came, gap-free.
        QCOMPARE(samples.chains, 1);
        const QString span = QStringLiteral("%1: %2 to %3, %4 samples, sent to %5")
                                 .arg(channel.code)
                                 .arg(QDateTime::fromMSecsSinceEpoch(qint64(samples.values.firstKey() * 1000.0 / samples.rate), Qt::UTC).toString(Qt::ISODateWithMs))
                                 .arg(QDateTime::fromMSecsSinceEpoch(qint64(samples.values.lastKey() * 1000.0 / samples.rate), Qt::UTC).toString(Qt::ISODateWithMs))
                                 .arg(samples.values.size())
                                 .arg(QDateTime::fromMSecsSinceEpoch(qint64(sentSamples(channel.code).values.lastKey() * 1000.0 / samples.rate), Qt::UTC).toString(Qt::ISODateWithMs));
        // Records travel whole, so the data may begin before the window and end after it; what
        // counts is that both edges are covered. At 20 Hz a sample lasts 50 ms, so the last one
        // must lie no more than 50 ms before the end.
        QVERIFY2(samples.values.firstKey() * 1000.0 / samples.rate <= first, qPrintable(span));
        QVERIFY2(samples.values.lastKey() * 1000.0 / samples.rate >= last - 1000.0 / samples.rate, qPrintable(span));
        acquired.insert(channel.code, samples);
    }

    // The memory page downloads the same hour of the same channels.
    QWidget* memory = page("VR7MemoryWidget");
    QVERIFY(memory);
    auto* tree = child<QTreeWidget>(memory, "treeWidget");
    auto* download = child<QPushButton>(memory, "downloadPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(tree->topLevelItemCount() > 0, 5000);
    child<QDateTimeEdit>(memory, "startDateTimeEdit")->setDateTime(start);
    child<QSpinBox>(memory, "durationSpinBox")->setValue(1);
    const QString output = m_folder->filePath(QStringLiteral("memory.mseed"));
    child<QLineEdit>(memory, "lineEditOutput")->setText(output);
    // The data channels and the device's log.
    const QStringList ticked{QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("LKO"), QStringLiteral("LOG")};
    for (const QString& code : ticked) {
        // The channels lie below the top level, hence the recursive search. Exactly one match is
        // required, so that the box ticked is surely the one meant.
        const QList<QTreeWidgetItem*> found = tree->findItems(code, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        found.first()->setCheckState(0, Qt::Checked);
    }
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 5000);
    // Leaves the records of the deferred acquisition out of the history, which is compared byte
    // for byte with the downloaded file below.
    m_simulator->clearHistory();
    QTest::mouseClick(download, Qt::LeftButton);
    // The button is disabled while the download runs. Seeing it disabled first proves that the
    // download began; its return then marks the end.
    QTRY_VERIFY_WITH_TIMEOUT(!download->isEnabled(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(output), 5000);
    // The file holds, in order, every record the device sent of the ticked channels, as sent.
    QByteArray expectedRecords;
    // A SEEDLink packet is an 8-byte header followed by a 512-byte miniSEED record. The file holds
    // the records alone, so the header is cut off each packet before they are joined.
    for (const Vr7SimulatorRecord& record : m_simulator->sentRecords())
        if (ticked.contains(QString::fromLatin1(record.channel)))
            expectedRecords += record.packet.mid(8);
    {
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray records = file.readAll();
        // The number of records comes first because it gives a readable failure; the comparison of
        // the bytes only says yes or no.
        QCOMPARE(records.size() / 512, expectedRecords.size() / 512);
        QVERIFY(records == expectedRecords);
    }
    selectChannels({QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("LKO")}, Qt::Unchecked);
    disconnectWithTheCommand();

    // Imported: the same samples as the deferred acquisition over the window.
    const QMap<QString, NodeIdentifier> nodes = importFile(output);
    // The keys of a QMap come sorted, so the expected codes must be listed in alphabetical order.
    QCOMPARE(QStringList(nodes.keys()), (QStringList{"BDF", "LDO", "LKO", "LOG"}));
    for (const Channel& channel : Channels) {
        const NodeIdentifier node = nodes.value(channel.code);
        const Samples& deferred = acquired.value(channel.code);
        const double period = 1000.0 / deferred.rate;
        // Index of the first sample at or after the start. With a window from 1000 to 2000 ms at
        // 20 Hz the period is 50 ms, from is 20 and to is 40 - 1 = 39, which makes 20 samples.
        const qint64 from = std::llround(std::ceil(first / period));
        // The window's end is not part of it.
        const qint64 to = std::llround(std::ceil(last / period)) - 1;
        // Cuts both sets to the window, since either may overrun it by the rest of a record.
        // lowerBound goes straight to the first index wanted, and the keys come in order, so the
        // loop can stop at the first one past the end.
        auto inWindow = [from, to](const Samples& samples) {
            QMap<qint64, double> values;
            for (auto it = samples.values.lowerBound(from); it != samples.values.cend() && it.key() <= to; ++it)
                values.insert(it.key(), it.value());
            return values;
        };
        QTRY_VERIFY_WITH_TIMEOUT(dataManager()->getData(node) && dataManager()->getData(node)->tEnd() >= last - 1000.0,
                                 10000);
        const Samples downloaded = samplesOf(dataManager()->getData(node));
        QCOMPARE(inWindow(downloaded).size(), int(to - from + 1));
        QCOMPARE(downloaded.offGrid, 0);
        // Equality of the maps covers indexes and values alike.
        QVERIFY2(inWindow(downloaded) == inWindow(deferred), qPrintable(channel.code));
    }
}

// Uses the plug-in's own pages for a station renamed, the LED switched off and a reboot. The first
// and the last make the device restart and so end the connection, which each time is waited for
// before going on.
void TestScenarios::maintenanceOfTheDevice()
{
    QVERIFY(m_simulator->listenTcp());
    addRecentSource(tcpSettings());
    connectFromRecentMenu();

    // The internal configuration changed: the device takes it and restarts; read back at
    // the next connection.
    QWidget* configuration = page("VR7InternalConfigurationWidget");
    QVERIFY(configuration);
    auto* station = child<QLineEdit>(configuration, "stationMidLineEdit");
    // The field takes its text from the device after the connection. Waiting for the known value
    // makes sure that it has been read before it is edited.
    QTRY_COMPARE_WITH_TIMEOUT(station->text(), QStringLiteral("SX"), 5000);
    station->setText(QStringLiteral("SY"));
    auto* apply = child<QPushButton>(configuration, "applyPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled(), 5000);
    m_simulator->clearHistory();
    QTest::mouseClick(apply, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->receivedSentences().contains("PVR7BOOT"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 5000);
    QCOMPARE(m_simulator->state().station, QByteArray("SY"));
    // The command must have come back to unchecked before it is triggered, as it toggles and would
    // otherwise not mean connecting.
    QTRY_VERIFY_WITH_TIMEOUT(commands()->connectAction()->isEnabled() && !commands()->connectAction()->isChecked(),
                             5000);
    commands()->connectAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 5000);
    // Fetched again after the new connection, not relying on the pointer found during the former
    // one.
    configuration = page("VR7InternalConfigurationWidget");
    QTRY_COMPARE_WITH_TIMEOUT(child<QLineEdit>(configuration, "stationMidLineEdit")->text(), QStringLiteral("SY"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(deviceItem({QStringLiteral("VR7"), QStringLiteral("NX"), QStringLiteral("SY_LX")}), 5000);

    // The LED switched off at once.
    auto* led = child<QPushButton>(configuration, "ledPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(led->isChecked() && led->isEnabled(), 5000);
    QTest::mouseClick(led, Qt::LeftButton);
    // Waits for the device's own state, so the command has really arrived and been applied before
    // the button's text is checked.
    QTRY_VERIFY_WITH_TIMEOUT(!m_simulator->state().ledEnabled, 5000);
    QCOMPARE(led->text(), QStringLiteral("Désactivée"));

    // A reboot, confirmed: the device restarts and the link goes.
    QWidget* reboot = page("VR7RebootWidget");
    QVERIFY(reboot);
    auto* restart = child<QPushButton>(reboot, "rebootVR7PushButton");
    QTRY_VERIFY_WITH_TIMEOUT(restart->isEnabled(), 5000);
    // The sentence PVR7BOOT was already received when the configuration was applied. Without
    // clearing it, the check below would succeed even if no reboot were asked for.
    m_simulator->clearHistory();
    {
        MessageBoxAnswerer yes(QMessageBox::Yes);
        QTest::mouseClick(restart, Qt::LeftButton);
        QCOMPARE(yes.text(), QStringLiteral("Etes-vous sûr de vouloir réinitialiser le VR7 ?"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->receivedSentences().contains("PVR7BOOT"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 5000);
    QVERIFY(m_program->window()->isVisible());
}

// Breaks the link by destroying the simulator in the middle of a recording, checks that nothing
// already held or recorded is lost, then reconnects and disturbs the new link with noise and
// damaged records.
void TestScenarios::linkLostThenRecoveredAndNoiseOnTheLink()
{
    QVERIFY(m_simulator->listenTcp());
    // Noted while the first simulator lives: the second must listen on the same port, as that is
    // where the recent source points.
    const quint16 port = m_simulator->tcpPort();
    addRecentSource(tcpSettings());
    connectFromRecentMenu();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 5000);
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 5000);
    const NodeIdentifier pressure = deviceNode(QStringLiteral("BDF"));
    waitForRecords(QStringLiteral("BDF"), 5);

    // Recording to a miniSEED file when the simulator dies.
    const QString records = folder(QStringLiteral("records"));
    configureRecording(MSEED_SINGLE_FILE, records);
    commands()->activateRecordingAction()->trigger();
    QVERIFY(m_program->application()->getRecordingController()->isRecording());
    waitForRecords(QStringLiteral("BDF"), 20);
    // Taken before the simulator is destroyed, since its history goes with it.
    const Samples sent = sentSamples(QStringLiteral("BDF"));
    m_simulator.reset();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_program->application()->getRecordingController()->isRecording(), 5000);
    QVERIFY(m_program->window()->isVisible());

    // The window keeps every sample it held, each the one sent.
    const Samples held = samplesOf(dataManager()->getData(pressure));
    QVERIFY(!held.values.isEmpty());
    QCOMPARE(held.chains, 1);
    // An index that was never sent gives NaN, which equals no real sample, so a sample invented by
    // the program fails just as a changed one does.
    for (auto it = held.values.cbegin(); it != held.values.cend(); ++it)
        QCOMPARE(it.value(), sent.values.value(it.key(), std::nan("")));

    // The recording holds everything received up to the loss.
    const QStringList files = filesUnder(records);
    QCOMPARE(files.size(), 1);
    const QMap<QString, NodeIdentifier> imported = importFile(files.first());
    QCOMPARE(QStringList(imported.keys()), QStringList{QStringLiteral("BDF")});
    const NodeIdentifier recorded = imported.value(QStringLiteral("BDF"));
    // Equal last indexes mean that the file reaches as far as the window did, up to the loss of
    // the link.
    QTRY_COMPARE_WITH_TIMEOUT(samplesOf(dataManager()->getData(recorded)).values.lastKey(), held.values.lastKey(), 10000);
    const Samples fromFile = samplesOf(dataManager()->getData(recorded));
    QCOMPARE(fromFile.chains, 1);
    for (auto it = fromFile.values.cbegin(); it != fromFile.values.cend(); ++it)
        QCOMPARE(it.value(), held.values.value(it.key(), std::nan("")));
    // Twenty records were waited for during the recording and half of that is asked for, which
    // leaves room for those still on their way at either end. The record size is the default one,
    // which this scenario does not change.
    QVERIFY(fromFile.values.size() >= 10 * Vr7SimulatorState().samplesPerRecord);

    // The simulator back on the same port: the recent source reconnects.
    m_simulator.reset(new Vr7Simulator);
    // A new simulator starts from its default state, so the speed set in init has to be given
    // again.
    m_simulator->state().speed = 20.0;
    m_simulator->state().streamTickMs = 20;
    QVERIFY(m_simulator->listenTcp(port));
    connectFromRecentMenu();

    // Garbage and damaged records on the link: dropped with a logged error, and the
    // acquisition goes on with every other record.
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 5000);
    m_simulator->clearHistory();
    m_simulator->state().damagedRecords = {5, 6, 12};
    // Begins to listen before the acquisition does, so that the messages about the first damaged
    // record are caught.
    LogCapture log;
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 5000);
    waitForRecords(QStringLiteral("BDF"), 8);
    m_simulator->sendRaw(QByteArray("\x13\x37garbage on the line\r\n$PVR7STAT,1,2,3*00\r\n"));
    // Looks like the start of a SEEDLink packet, but 100 bytes follow instead of a record's 512.
    // The program must find the next real packet after it.
    m_simulator->sendRaw(QByteArray("SL0000FF") + QByteArray(100, '\xA5'));
    waitForRecords(QStringLiteral("BDF"), 10);
    const NodeIdentifier again = deviceNode(QStringLiteral("BDF"));
    // The stream goes on during the check, so the program always trails a little. Coming within
    // 500 samples of the last one sent shows that it has taken in the data that followed the
    // noise.
    QTRY_VERIFY_WITH_TIMEOUT(samplesOf(dataManager()->getData(again)).values.lastKey()
                                 >= sentSamples(QStringLiteral("BDF")).values.lastKey() - 500,
                             10000);
    QCOMPARE(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON);
    QCOMPARE(controller()->getDataSourceConnectedState(), CONNECTED);
    // At least one message for each of the three damaged records. More are accepted, since the
    // noise can fail the same check.
    QVERIFY(log.count(LogLevels::Warn, QStringLiteral("Somme de contrôle de la trame SEEDLink non valide")) >= 3);
    const Samples afterNoise = samplesOf(dataManager()->getData(again));
    const QString fault = compareWithSent(QStringLiteral("BDF"), afterNoise);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // The damaged records left their holes, nothing else is missing.
    int damaged = 0;
    for (const Vr7SimulatorRecord& record : m_simulator->sentRecords())
        damaged += record.channel == "BDF" && record.damaged ? 1 : 0;
    QCOMPARE(damaged, 3);
    // Records 5 and 6 are neighbours and leave one hole, record 12 leaves another: two holes cut
    // the data into three chains. A fourth chain would mean that a good record was lost too.
    QCOMPARE(afterNoise.chains, 3);
    commands()->stopAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 5000);
}

void TestScenarios::firmwareUpdateOfTheDevice()
{
    QVERIFY(m_simulator->listenTcp());
    addRecentSource(tcpSettings());
    connectFromRecentMenu();

    // A firmware update with a test image, its progress seen to the end.
    QWidget* firmware = page("VR7FirmwareWidget");
    QVERIFY(firmware);
    QByteArray image(3000, '\0');
    // Neighbouring bytes differ: the first three are 11, 48 and 85, and index 7 gives 270, cut to
    // 14. A byte lost, doubled or shifted on the way therefore shows in the final comparison.
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    const QString imagePath = m_folder->filePath(QStringLiteral("firmware.bin"));
    {
        // The block closes the file, and so writes it out in full, before the page is told to read
        // it.
        QFile file(imagePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(image);
    }
    child<QLineEdit>(firmware, "firmwarePathLineEdit")->setText(imagePath);
    auto* install = child<QPushButton>(firmware, "uploadFirmwarePushButton");
    auto* bar = child<QProgressBar>(firmware, "uploadFirmwareProgressBar");
    QTRY_VERIFY_WITH_TIMEOUT(install->isEnabled(), 5000);
    QList<int> progress;
    // Connected before the click so that no step is missed. The values gathered must number more
    // than two and never go down, which a bar jumping straight to its end would not satisfy.
    connect(bar, &QProgressBar::valueChanged, this, [&progress](int value) { progress << value; });
    {
        MessageBoxAnswerer yes(QMessageBox::Yes);
        QTest::mouseClick(install, Qt::LeftButton);
        QCOMPARE(yes.text(), QStringLiteral("Etes-vous sur de vouloir mettre à jour le logiciel interne du VR7 ?"));
    }
    // The image travels page by page, the bar moving on to its end (a minute under the
    // sanitizers: every page is a command and its answer).
    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 100, 90000);
    QVERIFY(progress.size() > 2);
    QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
    QVERIFY(!bar->styleSheet().contains(QStringLiteral("#f00000")));
    // The device restarts on its new firmware: the link goes, the window stays.
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 5000);
    QVERIFY(m_simulator->receivedSentences().contains("PVR7CFW"));
    QVERIFY(m_program->window()->isVisible());
    // It holds the image whole, its size word written in at byte 20.
    const QByteArray installed = m_simulator->firmwareImage();
    QCOMPARE(installed.left(20), image.left(20));
    // Bytes 20 to 23 are the size word and differ from the file on purpose; everything from 24 on,
    // 2976 bytes for this image, must be unchanged. The length is given because the device's image
    // may be longer than the one sent.
    QCOMPARE(installed.mid(24, image.size() - 24), image.mid(24));
    // For 3000 bytes, 0x0BB8, the device must hold B8 0B 00 00 at that place, lowest byte first.
    QCOMPARE(qFromLittleEndian<quint32>(installed.constData() + 20), quint32(image.size()));
}

// Runs a calibration, saves its validation, writes the report, then reads the report back with
// outside programs. Without those programs it is skipped before anything is connected.
void TestScenarios::sineCalibrationValidatedAndReported()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (soffice.isEmpty() || pdftotext.isEmpty() || pdfimages.isEmpty())
        QSKIP("LibreOffice (soffice) and poppler-utils are needed to read the report back");

    QVERIFY(m_simulator->listenTcp());
    addRecentSource(tcpSettings());
    connectFromRecentMenu();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    const NodeIdentifier pressure = deviceNode(QStringLiteral("BDF"));

    // A sine of 2 Hz, twice, run from the validation dock.
    auto* validation = m_program->window()->findChild<ValidationWidget*>();
    QVERIFY(validation);
    // The frequency is given in thousandths of a hertz: 2000 stands for the 2 Hz named above.
    chooseCalibration(validation, QStringLiteral("Sinus"),
                      {{SinusCalibrationParameter::FREQUENCY_KEY, 2000}, {SinusCalibrationParameter::REPEAT_KEY, 2}});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 5000);
    CalibrationManager* calibrations = m_program->application()->getCalibrationManager();
    // Set up before the click. Two changes of state, the start and the end, must have been seen
    // before "not running" counts as finished; otherwise the wait could succeed before the run
    // began.
    QSignalSpy calibrationState(calibrations, &CalibrationManager::calibrationStateChanged);
    m_simulator->clearHistory();
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(received("PVR7CALSIN"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(calibrationState.size() >= 2 && !calibrations->isCalibrationRunning(), 30000);
    // The samples of the run are the simulator's.
    const Samples during = samplesOf(dataManager()->getData(pressure));
    const QString fault = compareWithSent(QStringLiteral("BDF"), during);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // Its validation, commented and accepted, saved from the dock.
    child<QTextEdit>(validation, "commentaryTextEdit")->setPlainText(QStringLiteral("Réponse sinus conforme"));
    child<QCheckBox>(validation, "validateCheckBox")->click();
    auto* save = child<QPushButton>(validation, "savePushButton");
    QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), 5000);
    save->click();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validation, "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    ValidationManager* validations = m_program->application()->getValidationManager();
    // The save lands in subfolders, so the whole directory is searched and only the file names are
    // compared.
    const QStringList saved = filesUnder(validations->getSaveDirectoryPath());
    QStringList names;
    for (const QString& file : saved)
        names << QFileInfo(file).fileName();
    for (const QString& expected : {QStringLiteral("validation.ini"), QStringLiteral("plot.png")})
        QVERIFY2(names.contains(expected), qPrintable(saved.join(QLatin1Char(' '))));

    // The report of that validation, written through the report command's last step.
    m_program->application()->getSaveDataController()->loadSaveNodes();
    // This dialog is never shown: it is filled with the saved validations, its first entry is
    // ticked in code, and the choice is handed to the report command directly.
    ValidationSelectionDialog choice;
    choice.setTopLevelItems(validations->getSaveAvailableNodesItemsRoot());
    choice.initialize();
    choice.findChild<QTreeWidget*>(QStringLiteral("validationTreeWidget"))->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QCOMPARE(choice.getCheckedValidation().size(), 1);
    const QString report = m_folder->filePath(QStringLiteral("rapport.rtf"));
    m_prompter->answerFile(report);
    qobject_cast<GenerateReportAction*>(commands()->generateReportAction())->writeReport(choice.getCheckedValidation());
    QVERIFY(QFileInfo::exists(report));
    // The report is opened for the operator once written. The request ends up in the prompter's
    // list, where exactly one is expected.
    QCOMPARE(m_prompter->openedUrls(), QList<QUrl>{QUrl::fromLocalFile(report)});

    // Read by a real word processor: its text and its pictures.
    const QString profile = QUrl::fromLocalFile(m_folder->filePath(QStringLiteral("profile"))).toString();
    const QByteArray converted = run(soffice,
                                     {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                                      QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                      m_folder->path(), report},
                                     120000);
    QVERIFY2(!converted.isNull(), "LibreOffice could not convert the report");
    const QString pdf = m_folder->filePath(QStringLiteral("rapport.pdf"));
    QVERIFY(QFileInfo::exists(pdf));
    // The dash makes pdftotext write to its standard output, which run() returns. Line breaks
    // become single spaces, so a phrase that the page layout splits is still found.
    const QString text = QString::fromUtf8(run(pdftotext, {pdf, QStringLiteral("-")}, 30000)).simplified();
    for (const QString& piece : {QStringLiteral("SX"), QStringLiteral("BDF"), QStringLiteral("Sinus"),
                                 QStringLiteral("Réponse sinus conforme")})
        QVERIFY2(text.contains(piece), qPrintable(QStringLiteral("\"%1\" missing from: %2").arg(piece, text)));
    const QStringList lines =
        QString::fromUtf8(run(pdfimages, {QStringLiteral("-list"), pdf}, 30000)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int pictures = 0;
    // The list starts with two heading lines, which are skipped. In each row the third field is
    // the type and the fourth the width: a row beginning "1 0 image 800" counts, while a mask or a
    // picture up to 100 pixels wide does not.
    for (const QString& line : lines.mid(2)) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        pictures += fields.size() > 4 && fields.at(2) == QLatin1String("image") && fields.at(3).toInt() > 100 ? 1 : 0;
    }
    QVERIFY2(pictures >= 1, qPrintable(lines.join(QLatin1Char('\n'))));
}

// Replaces the source in the middle of a calibration and checks that the procedure ends with it,
// that the new connection comes up and that a calibration can be run on it to the end.
void TestScenarios::sourceReplacedWhileACalibrationWaits()
{
    QVERIFY(m_simulator->listenTcp());
    addRecentSource(tcpSettings());
    connectFromRecentMenu();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);

    // A sine long enough to be waited for, then the operator picks the source again from the
    // recent list: the waiting procedure goes with its source.
    auto* validation = m_program->window()->findChild<ValidationWidget*>();
    chooseCalibration(validation, QStringLiteral("Sinus"),
                      {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}, {SinusCalibrationParameter::REPEAT_KEY, 100}});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 5000);
    CalibrationManager* calibrations = m_program->application()->getCalibrationManager();
    m_simulator->clearHistory();
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(calibrations->isCalibrationRunning(), 5000);
    // Both signs are needed: the program considers the calibration running and the device has been
    // given the command, so the replacement meets a procedure that is really waiting.
    QTRY_VERIFY_WITH_TIMEOUT(received("PVR7CALSIN"), 5000);

    recentMenu()->actions().first()->trigger();
    // The state may still read CONNECTED from the former source at this point, so the end of the
    // calibration is waited for first, as the sign that this source has gone.
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations->isCalibrationRunning(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 10000);
    QVERIFY(m_program->window()->isVisible());
    // The new source calibrates again.
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    // A single repeat this time, so that the run ends by itself within the limit below.
    chooseCalibration(validation, QStringLiteral("Sinus"),
                      {{SinusCalibrationParameter::FREQUENCY_KEY, 2000}, {SinusCalibrationParameter::REPEAT_KEY, 1}});
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 5000);
    QTest::mouseClick(execute, Qt::LeftButton);
    // Seen running before being seen finished, since "not running" is also the state before the
    // click takes effect.
    QTRY_VERIFY_WITH_TIMEOUT(calibrations->isCalibrationRunning(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations->isCalibrationRunning(), 30000);
}

// The moc output is included after this line because the test class, with its Q_OBJECT, is defined
// in this source file and not in a header.
HALVOREN_GUI_TEST_MAIN(TestScenarios)
#include "tst_scenarios.moc"
