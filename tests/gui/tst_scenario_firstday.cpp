#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"
#include "visualization/HalvorenCurve.h"
#include "visualization/VisualizationPlotWidget.h"
#include "visualization/VisualizationWidget.h"

#include "Recording/RecordingController.h"
#include "settings/GlobalSettings.h"

#include <QAction>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>


// First start of the program: folders chosen, a live acquisition of the simulated VR7 shown,
// recorded to an SDS tree and to Zelvo files, and imported back.
class TestScenarioFirstDay : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ScenarioFixture::initTestCase(); }
    void init() { ScenarioFixture::init(); }
    void cleanup() { ScenarioFixture::cleanup(); }
    void cleanupTestCase() { ScenarioFixture::cleanupTestCase(); }

    void firstStartLiveAcquisitionRecordedAndImportedBack();
};

void TestScenarioFirstDay::firstStartLiveAcquisitionRecordedAndImportedBack()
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
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 20000);
    m_simulator->clearHistory();
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    auto* view = window->findChild<VisualizationWidget*>();
    QVERIFY(view);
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
    waitForRecords(QStringLiteral("LKO"), 3);
    commands()->activateRecordingAction()->trigger();
    QVERIFY(!recording->isRecording());
    configureRecording(ZELVO_SINGLE_FILE, zelvo);
    commands()->activateRecordingAction()->trigger();
    QVERIFY(recording->isRecording());
    waitForRecords(QStringLiteral("LKO"), 3);

    // Stop, then disconnect: the recording ends with the acquisition.
    commands()->stopAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!recording->isRecording(), 20000);
    QVERIFY(!commands()->activateRecordingAction()->isChecked());
    QMap<QString, Samples> held;
    for (const Channel& channel : Channels) {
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
    for (const auto& recorded : {qMakePair(sdsFiles, &fromSds), qMakePair(zelvoFiles, &fromZelvo)}) {
        for (const QString& file : recorded.first) {
            const QMap<QString, NodeIdentifier> nodes = importFile(file);
            QVERIFY2(!nodes.isEmpty(), qPrintable(file));
            for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
                QVERIFY2(live.contains(it.key()), qPrintable(file + QStringLiteral(": ") + it.key()));
                const NodeIdentifier node = it.value();
                QTRY_VERIFY_WITH_TIMEOUT(dataManager()->getData(node) && dataManager()->getData(node)->pointsCount() > 0,
                                         10000);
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
            QCOMPARE(samples.chains, 1);
            // Gap-free: as many samples as the span holds.
            QCOMPARE(samples.values.lastKey() - samples.values.firstKey() + 1, qint64(samples.values.size()));
            // Every recorded sample is one the window held.
            for (auto it = samples.values.cbegin(); it != samples.values.cend(); ++it)
                QVERIFY(held.value(channel.code).values.contains(it.key()));
        }
        QVERIFY(fromSds.value(channel.code).values.lastKey() < fromZelvo.value(channel.code).values.firstKey());
    }
}

HALVOREN_GUI_TEST_MAIN(TestScenarioFirstDay)
#include "tst_scenario_firstday.moc"
