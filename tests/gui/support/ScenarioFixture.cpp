#include "ScenarioFixture.h"

#include "utils/qt/LeftAtEnd.h"

#include "ProgramFixture.h"

#include "actions/ActionManager.h"
#include "actions/CreateDataSourceAction.h"
#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"
#include "utils/qt/LeftAtEnd.h"

#include "ConnectionConfigurationManager.h"
#include "ICalibrationConfigurationWidget.h"
#include "IDataManager.h"
#include "Recording/RecordingController.h"
#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "validation/ValidationWidget.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

ScenarioFixture::ScenarioFixture() = default;

ScenarioFixture::~ScenarioFixture() = default;

ActionManager* ScenarioFixture::commands() const
{
    return m_program->application()->getActionManager();
}

QStringList ScenarioFixture::channelPath(const QString& code) const
{
    const Vr7SimulatorState& device = m_simulator->state();
    return {QStringLiteral("VR7"), QString::fromLatin1(device.network),
            QString::fromLatin1(device.station + '_' + device.location), code};
}

SelectionTreeWidgetItem* ScenarioFixture::findItem(const QList<SelectionTreeWidgetItem*>& roots, const QStringList& path)
{
    QTreeWidgetItem* current = nullptr;
    for (SelectionTreeWidgetItem* root : roots)
        if (root->text(0) == path.first())
            current = root;
    for (int level = 1; current && level < path.size(); ++level) {
        QTreeWidgetItem* child = nullptr;
        for (int row = 0; row < current->childCount(); ++row)
            if (current->child(row)->text(0) == path.at(level))
                child = current->child(row);
        current = child;
    }
    return dynamic_cast<SelectionTreeWidgetItem*>(current);
}

QStringList ScenarioFixture::filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

ScenarioFixture::Samples ScenarioFixture::samplesOf(const PDataContainer& container)
{
    Samples samples;
    if (!container)
        return samples;
    DataContainer::ReadLocker lock(*container);
    const QList<ContinuousDataPacket*> chains = container->packets();
    samples.chains = chains.size();
    for (ContinuousDataPacket* chain : chains) {
        for (const Data& block : chain->datas()) {
            samples.rate = block.fe();
            const QVector<double> raw = block.getRawValues();
            for (int i = 0; i < raw.size(); ++i) {
                const double time = block.tStart() + i * 1000.0 / block.fe();
                const qint64 index = std::llround(time * block.fe() / 1000.0);
                if (std::fabs(time - index * 1000.0 / block.fe()) > 1.0)
                    ++samples.offGrid;
                samples.values.insert(index, raw.at(i));
            }
        }
    }
    return samples;
}

void ScenarioFixture::initTestCase()
{
    initTestCase({});
}

void ScenarioFixture::initTestCase(const std::function<void(const TestInstallation&)>& prepare)
{
    m_program.reset(new ProgramFixture([&prepare](const TestInstallation& installation) {
        installation.useStagedVr7Driver();
        if (prepare)
            prepare(installation);
    }));
    QVERIFY(controller()->getPlugins().contains(Driver));
}

void ScenarioFixture::init()
{
    m_program->resetState();
    // A calibration stop an earlier test left owed to the simulated device (kept with the
    // plug-in's settings) is no concern of the next.
    // Nor is what an earlier test's quit gave up, told by the next start.
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"), QStringLiteral("HALVOREN"));
    store.remove(QStringLiteral("VR7OwedCalibrationStops"));
    store.remove(LeftAtEnd::Group);
    m_folder.reset(new QTemporaryDir);
    QVERIFY(m_folder->isValid());
    m_prompter.reset(new ScriptedPrompter);
    resetSimulator();
}

void ScenarioFixture::resetSimulator()
{
    m_simulator.reset(new Vr7Simulator);
    // Twenty seconds of data a second: a pressure record every 50 ms, an environment record
    // every 500 ms, a log record every half second.
    m_simulator->state().speed = 20.0;
    m_simulator->state().streamTickMs = 20;
    m_simulator->state().environmentSampleRate = 10.0;
}

void ScenarioFixture::cleanup()
{
    m_program->closeWindow();
    ProgramFixture::unloadDataSource();
    QCoreApplication::sendPostedEvents();
    m_simulator.reset();
    m_prompter.reset();
    m_folder.reset();
}

void ScenarioFixture::cleanupTestCase()
{
    m_program.reset();
}

NodeIdentifier ScenarioFixture::deviceNode(const QString& code) const
{
    const AcquisitionNodes selected = dataManager()->getDataSourceAcquiredNodes(IDataSourceNode::DATA);
    for (auto it = selected.cbegin(); it != selected.cend(); ++it)
        if (dataManager()->getCompleteName(it.key()).endsWith(QLatin1Char('/') + code))
            return it.key();
    return UnknownNodeIdentifier;
}

QString ScenarioFixture::folder(const QString& name) const
{
    const QString path = m_folder->filePath(name);
    QDir().mkpath(path);
    return path;
}

ScenarioFixture::Samples ScenarioFixture::sentSamples(const QString& code) const
{
    Samples sent;
    for (const Vr7SimulatorRecord& record : m_simulator->sentRecords()) {
        if (record.channel != code.toLatin1() || record.damaged)
            continue;
        sent.rate = record.sampleRate;
        const qint64 first = std::llround(record.startTimeMs * record.sampleRate / 1000.0);
        for (int i = 0; i < record.samples.size(); ++i)
            sent.values.insert(first + i, record.samples.at(i));
    }
    return sent;
}

QString ScenarioFixture::compareWithSent(const QString& code, const Samples& got) const
{
    const Samples sent = sentSamples(code);
    if (got.values.isEmpty())
        return QStringLiteral("%1: no sample").arg(code);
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

QMenu* ScenarioFixture::recentMenu() const
{
    MainWindow* window = m_program->window();
    for (QMenu* menu : window ? window->findChildren<QMenu*>() : QList<QMenu*>())
        if (menu->title() == QStringLiteral("Sources de données récentes"))
            return menu;
    return nullptr;
}

void ScenarioFixture::addRecentSource(const Configuration& settings)
{
    m_program->application()->getConnectionConfigurationManager()->addConfiguration(
        Driver, controller()->getVersion(Driver), QStringLiteral("VR7 simulé"), settings);
}

Configuration ScenarioFixture::tcpSettings() const
{
    return {{QStringLiteral("Timeout"), AnswerTimeoutMs},
            {QStringLiteral("AutoConnect"), true},
            {QStringLiteral("Protocol"), QStringLiteral("TCP/IP")},
            {QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("TCPPort"), int(m_simulator->tcpPort())}};
}

void ScenarioFixture::startWindow()
{
    // The laptop screen the window is made for: the offscreen screen's 800 x 600 would put the
    // tool bar's progress in its overflow and the device pages' buttons out of their view.
    m_program->startWindow()->resize(1280, 720);
}

void ScenarioFixture::connectFromRecentMenu()
{
    if (!m_program->window())
        startWindow();
    // The menu is rebuilt on a queued call once the list changed: until then its first entry is
    // the former newest source (a pseudo-terminal's number another program may have taken since).
    const auto newest = [this]() -> QAction* {
        const QList<ConfigurationObject> recent =
            m_program->application()->getConnectionConfigurationManager()->getConnectionConfigurationInfos();
        QMenu* menu = recentMenu();
        auto* entry = menu && !menu->actions().isEmpty()
                          ? qobject_cast<CreateDataSourceAction*>(menu->actions().first())
                          : nullptr;
        return entry && !recent.isEmpty() && entry->configuration().config == recent.first().config ? entry
                                                                                                    : nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(newest(), 5000);
    chooseRecentSource(newest());
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->connectAction()->isChecked(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(deviceItem(channelPath(QStringLiteral("LKO"))), 5000);
}

void ScenarioFixture::chooseRecentSource(QAction* entry)
{
    QSignalSpy unloaded(controller(), &DataSourceController::dataSourceUnloaded);
    entry->trigger();
    // Bounded by the command's time-out and the controller's own bound, with a margin.
    if (controller()->isDataSourceUnloading())
        QVERIFY(unloaded.wait(30000));
}

void ScenarioFixture::connectOverTcp()
{
    QVERIFY(m_simulator->listenTcp());
    addRecentSource(tcpSettings());
    connectFromRecentMenu();
}

void ScenarioFixture::connectThroughTheDialogs()
{
    if (!m_program->window())
        startWindow();
    const int port = m_simulator->tcpPort();
    m_prompter->answerDialog([port](QDialog* dialog) {
        auto* protocol = child<QComboBox>(dialog, "protocolComboBox");
        protocol->setCurrentIndex(protocol->findText(QStringLiteral("TCP/IP")));
        auto* address = child<QLineEdit>(dialog, "ipAddressLineEdit");
        address->setFocus();
        address->home(false);
        // A dot jumps to the next group of the address mask, as when typed.
        QTest::keyClicks(address, QStringLiteral("127.0.0.1"));
        child<QSpinBox>(dialog, "tcpPortSpinBox")->setValue(port);
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        return dialog->result();
    });
    commands()->selectDataSourceAction()->trigger();
    // The only driver installed: its connection is asked for at once, without a choice of driver.
    const QList<ScriptedPrompter::Prompt> dialogs = m_prompter->prompts(ScriptedPrompter::Kind::Dialog);
    QVERIFY(!dialogs.isEmpty());
    QCOMPARE(dialogs.last().text, QStringLiteral("ConnectionConfigurationPluginDialog"));
    QVERIFY(controller()->isDataSourceActive());
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->connectAction()->isChecked(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(deviceItem(channelPath(QStringLiteral("LKO"))), 5000);
}

void ScenarioFixture::selectChannels(const QStringList& codes, Qt::CheckState state)
{
    MainWindow* window = m_program->window();
    QVERIFY(window);
    auto* dock = window->findChild<QDockWidget*>(QStringLiteral("selectionDockWidget"));
    QVERIFY(dock);
    for (const QString& code : codes) {
        SelectionTreeWidgetItem* item = deviceItem(channelPath(code));
        QVERIFY2(item, qPrintable(code));
        QTreeWidget* tree = item->treeWidget();
        QVERIFY2(tree && dock->isAncestorOf(tree), qPrintable(code + QStringLiteral(" is not in the selection dock")));
        if (item->checkState(0) == state)
            continue;
        tree->scrollToItem(item);
        QStyleOptionViewItem option;
        option.initFrom(tree->viewport());
        option.rect = tree->visualItemRect(item);
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
        QVERIFY2(item->checkState(0) == state, qPrintable(code));
    }
}

void ScenarioFixture::selectForAcquisition(const QStringList& codes)
{
    selectChannels(codes, Qt::Checked);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 20000);
}

void ScenarioFixture::configureRecording(FormatType format, const QString& folder)
{
    m_prompter->answerDialog([format, folder](QDialog* dialog) {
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

void ScenarioFixture::waitForRecords(const QString& code, int count)
{
    auto sent = [this, code] {
        int records = 0;
        for (const Vr7SimulatorRecord& record : m_simulator->sentRecords())
            records += record.channel == code.toLatin1() ? 1 : 0;
        return records;
    };
    const int target = sent() + count;
    QTRY_VERIFY_WITH_TIMEOUT(sent() >= target, 20000);
}

QMap<QString, NodeIdentifier> ScenarioFixture::importFile(const QString& path)
{
    QMap<QString, NodeIdentifier> nodes;
    // The imports of earlier files leave the selection, which holds only eight channels.
    for (SelectionTreeWidgetItem* root : dataManager()->getImportAvailableNodesItemsRoot())
        root->setCheckState(0, Qt::Unchecked);
    const int before = dataManager()->getImportAvailableNodesItemsRoot().size();
    m_prompter->answerFile(path);
    commands()->openFileAction()->trigger();
    [&] { QTRY_COMPARE_WITH_TIMEOUT(dataManager()->getImportAvailableNodesItemsRoot().size(), before + 1, 10000); }();
    if (dataManager()->getImportAvailableNodesItemsRoot().size() != before + 1)
        return nodes;
    dataManager()->getImportAvailableNodesItemsRoot().last()->setCheckState(0, Qt::Checked);
    const AcquisitionNodes selected = dataManager()->getImportAcquiredNodes(IDataSourceNode::DATA);
    for (auto it = selected.cbegin(); it != selected.cend(); ++it) {
        const QString name = dataManager()->getCompleteName(it.key());
        nodes.insert(name.section(QLatin1Char('/'), -1), it.key());
    }
    return nodes;
}

void ScenarioFixture::connectOverTheSerialLink()
{
    QVERIFY(m_simulator->openPty());
    addRecentSource({{QStringLiteral("Timeout"), AnswerTimeoutMs},
                     {QStringLiteral("AutoConnect"), true},
                     {QStringLiteral("Protocol"), QStringLiteral("RS232")},
                     {QStringLiteral("PortCom"), m_simulator->ptyPath()}});
    connectFromRecentMenu();
}

void ScenarioFixture::connectOver(const QString& link)
{
    if (link == QLatin1String("tcp"))
        connectOverTcp();
    else
        connectOverTheSerialLink();
}

void ScenarioFixture::endByTheOperator(const QString& end)
{
    if (end == QLatin1String("stop")) {
        commands()->stopAcquisitionAction()->trigger();
    } else if (end == QLatin1String("disconnection")) {
        disconnectWithTheCommand();
    } else if (end == QLatin1String("switch")) {
        chooseRecentSource(recentMenu()->actions().first());
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 20000);
    } else {
        // The window closes (or asks first), and the source is unloaded.
        m_program->window()->close();
        controller()->destroyActiveDataSource();
        QTRY_VERIFY_WITH_TIMEOUT(!controller()->isDataSourceActive(), 30000);
    }
}

void ScenarioFixture::disconnectWithTheCommand()
{
    QVERIFY(commands()->connectAction()->isChecked());
    commands()->connectAction()->trigger();
    // Bounded by the answers the device is sent before its link closes (its stop's), with a margin.
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 4 * AnswerTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!commands()->connectAction()->isChecked(), 5000);
}

QWidget* ScenarioFixture::page(const char* className) const
{
    MainWindow* window = m_program->window();
    for (QWidget* widget : window ? window->findChildren<QWidget*>() : QList<QWidget*>())
        if (qstrcmp(widget->metaObject()->className(), className) == 0)
            return widget;
    return nullptr;
}

void ScenarioFixture::downloadFromTheMemoryPage(const QStringList& channels, const QDateTime& start,
                                                const QString& output)
{
    QWidget* memory = page("VR7MemoryWidget");
    QVERIFY(memory);
    auto* tree = child<QTreeWidget>(memory, "treeWidget");
    auto* button = child<QPushButton>(memory, "downloadPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(tree->topLevelItemCount() > 0, 20000);
    child<QDateTimeEdit>(memory, "startDateTimeEdit")->setDateTime(start);
    child<QSpinBox>(memory, "durationSpinBox")->setValue(1);
    child<QLineEdit>(memory, "lineEditOutput")->setText(output);
    // A tick asks the device's time, as the operator's does: asked before the download's own.
    const int mark = m_simulator->receivedSentences().size();
    bool ticked = false;
    for (QTreeWidgetItem* item : tree->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive)) {
        if (item->childCount() != 0)
            continue;
        const Qt::CheckState state = channels.contains(item->text(0)) ? Qt::Checked : Qt::Unchecked;
        ticked = ticked || (state == Qt::Checked && item->checkState(0) != Qt::Checked);
        item->setCheckState(0, state);
    }
    if (ticked)
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->receivedSentences().mid(mark).contains("PVR7QPPS"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 20000);
    m_simulator->clearHistory();
    QTest::mouseClick(button, Qt::LeftButton);
}

bool ScenarioFixture::received(const QByteArray& prefix) const
{
    for (const QByteArray& sentence : m_simulator->receivedSentences())
        if (sentence.startsWith(prefix))
            return true;
    return false;
}

void ScenarioFixture::chooseCalibration(ValidationWidget* validation, const QString& name,
                                      const CalibrationConfiguration& changes)
{
    child<QComboBox>(validation, "calibrationComboBox")->setCurrentText(name);
    // The editor of the former choice goes at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ICalibrationConfigurationWidget* editor = nullptr;
    for (QWidget* widget : validation->findChildren<QWidget*>())
        if (auto* candidate = dynamic_cast<ICalibrationConfigurationWidget*>(widget))
            editor = candidate;
    QVERIFY(editor);
    CalibrationConfiguration configuration = editor->getConfiguration();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        configuration.insert(it.key(), it.value());
    editor->setConfiguration(configuration);
}

