#include "EventLoopStallMeter.h"
#include "FailingDisk.h"
#include "IFakeDataSourceControl.h"
#include "IFakeDriverControl.h"
#include "LogCapture.h"
#include "OtherProcessLock.h"
#include "SlowDisk.h"
#include "TestFileNode.h"
#include "TestSetup.h"

#include "DataManager.h"
#include "DataSourceController.h"
#include "DataSourceDriverManager.h"
#include "IDataSourceDriver.h"
#include "calibration/CalibrationManager.h"
#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "io/SaveDataController.h"
#include "io/TargetLock.h"
#include "io/mseed/SaveMSeedViewNode.h"
#include "model/pattern/DspPatternManager.h"
#include "model/pattern/IDsp.h"
#include "settings/FileSettings.h"
#include "settings/HalvorenSettings.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "validation/ValidationManager.h"
#include "visualization/IVisualization.h"
#include "visualization/VisualizationController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <libmseed.h>

#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Halvoren::Core::Log;

namespace
{
class ScopedController : public DataSourceController
{
};

// The program's views as the core sees them: one plot image per node, a spectrum image, of
// what they show (grey) or of a span (coloured), the spans asked remembered.
class TestViews : public IVisualization, public IDsp
{
public:
    using Span = QPair<double, double>;

    bool isMarkersExist(QList<NodeIdentifier>) override { return false; }
    QList<QImage> createImage(int, int) override { return {}; }
    QImage createImage(NodeIdentifier, int, int) override { return shownImage(); }
    QImage createSpanImage(const SpanChannel& channel, double tStart, double tEnd) override
    {
        const NodeIdentifier nodeId = channel.id;
        plotSpans.insert(nodeId, {tStart, tEnd});
        plotChannels.insert(nodeId, channel);
        if (!plots)
            return QImage();
        QImage image(320, 200, QImage::Format_RGB32);
        image.fill(QColor(10 * int(nodeId), 100, 200));
        return image;
    }
    QImage createImage() override { return shownImage(); }
    QImage createSpanImage(const QList<SpanChannel>& channels, double tStart, double tEnd,
                           double resolvedFrequency) override
    {
        spectraNodes.clear();
        for (const SpanChannel& channel : channels)
            spectraNodes.append(channel.id);
        spectraSpan = {tStart, tEnd};
        spectraResolvedFrequency = resolvedFrequency;
        QImage image(300, 180, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return image;
    }
    static QImage shownImage()
    {
        QImage image(50, 30, QImage::Format_RGB32);
        image.fill(Qt::gray);
        return image;
    }
    bool plots = true;
    double spectraResolvedFrequency = -1.0;
    QMap<NodeIdentifier, Span> plotSpans;
    QMap<NodeIdentifier, SpanChannel> plotChannels;
    QList<NodeIdentifier> spectraNodes;
    Span spectraSpan;
};

const double t0 = 1709622240000.0; // 2024-03-05 07:04:00 UTC
const double frequency = 10.0;

// Blocks of 20 samples at 10 Hz, two seconds each.
DataPacket block(NodeIdentifier id, int index, double sensitivity = 2.5e-06)
{
    DataPacket packet;
    packet.nodeId = id;
    packet.frequency = frequency;
    packet.timestamp = t0 + 2000.0 * index;
    packet.unit = QStringLiteral("Pa");
    packet.sensibility = sensitivity;
    for (int i = 0; i < 20; ++i)
        packet.values.append(100.0 * index + i - 7.5);
    return packet;
}

// Every record of a miniSEED file, as libmseed decodes it.
QList<DataPacket> readRecords(const QString& path, QStringList* codes = nullptr)
{
    QList<DataPacket> packets;
    MSFileParam* file = nullptr;
    MSRecord* record = nullptr;
    const QByteArray name = QFile::encodeName(path);
    while (ms_readmsr_r(&file, &record, name.constData(), 0, nullptr, nullptr, 1, 1, 0) == MS_NOERROR) {
        DataPacket packet;
        packet.timestamp = double(record->starttime / 1000);
        packet.frequency = record->samprate;
        const auto* samples = static_cast<const double*>(record->datasamples);
        if (record->sampletype == 'd' && record->reclen == 4096)
            packet.values = QVector<double>(samples, samples + record->numsamples);
        if (codes)
            *codes = QStringList{record->network, record->station, record->location, record->channel};
        packets.append(packet);
    }
    ms_readmsr_r(&file, &record, nullptr, 0, nullptr, nullptr, 0, 0, 0);
    return packets;
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}
}

// Validations made from live channels of the fake driver's source, with the real data
// manager, visualization controller and save-folder browser.
class TestValidationManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void capabilitiesFollowTheLivePlots();
    void recordOfALiveChannel();
    void savedFolderFilesAndIniText();
    void savedRecordsEqualTheRawBlocks();
    void browserFindsAndReloadsTheSave();
    void overwriteReplacesTheFolderWhole();
    void failedSaveIsReportedAndLeavesNothing();
    void killedSaveLeavesNothingForGood();
    void stationFolderHeldByAnotherProcessHoldsNoSave();
    void saveOnAFillingDiskKeepsTheEarlierOneAndSaysWhy();
    void channelWithoutDataIsRefused();
    void runNoLongerHeldIsRefused_data();
    void runNoLongerHeldIsRefused();
    void everySampleOfTheSpanIsHeld_data();
    void everySampleOfTheSpanIsHeld();
    void lastSamplesComeNoMoreOnceTheirLinkClosed_data();
    void lastSamplesComeNoMoreOnceTheirLinkClosed();
    void unsavedRunReplacedIsTold_data();
    void unsavedRunReplacedIsTold();
    void spectraResolveTheExcitedFrequency();
    void picturesNameAnOverride_data();
    void picturesNameAnOverride();
    void plotPictureNamesADisplayFilter();
    void nodeNamesStayInsideTheSaveFolder();
    void watcherFollowsTheSaveFolder();
    void watcherKeepsTheWindowAnsweringOnASlowDisk();
    void reportPathIsKeptInTheSettings();

private:
    void offerChannels(const QString& station, const QStringList& channels);
    NodeIdentifier selectChannel(int row);
    // The tree item of the first channel offered.
    SelectionTreeWidgetItem* firstChannelItem() const;
    void feed(NodeIdentifier id, int blocks);
    // A sine run over the fake source that completes, announcing its data from start to
    // end (ms after t0). The run starts an acquisition, which empties the channels.
    void completeRun(double start, double end, const CalibrationConfiguration& configuration = {},
                     const QString& name = QStringLiteral("Sinus"));
    // A run over the one channel STA/BDF, its first blocks received; the channel.
    NodeIdentifier runOnOneChannel(double start, double end, int blocks);
    // The link closed; when `reopen`, opened again with the device's tree offered anew, its
    // channel shown again as another node (the run's own node is gone from the tree).
    void closeTheLink(bool reopen);
    ValidationConfiguration panelConfiguration() const;
    // One look of the watcher at the save folder, its answer taken.
    void lookAtTheSaveFolder();
    // Saves the record and waits for the save's end: whether it was written.
    bool save(const QSharedPointer<Validation>& record);
    // Looks for an earlier save of the record and waits for the answer.
    bool earlierSaveExists(const QSharedPointer<Validation>& record);

    IFakeDriverControl* m_driver = nullptr;
    IFakeDataSourceControl* m_fake = nullptr;
    QScopedPointer<ScopedController> m_controller;
    QPointer<DataManager> m_dataManager;
    SaveDataController* m_browser = nullptr;
    VisualizationController* m_visualization = nullptr;
    DspPatternManager* m_patterns = nullptr;
    ValidationManager* m_manager = nullptr;
    CalibrationManager* m_calibrations = nullptr;
    QScopedPointer<TestViews> m_views;
    QScopedPointer<QTemporaryDir> m_folder;
    QScopedPointer<FileSettings> m_userSettings;
    QScopedPointer<HalvorenSettings> m_settings;
    QSharedPointer<TestFileNode> m_device;
    QString m_saves;
};

void TestValidationManager::initTestCase()
{
    DataSourceDriverManager drivers;
    drivers.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
    m_driver = qobject_cast<IFakeDriverControl*>(dynamic_cast<QObject*>(drivers.load(QStringLiteral("FakeDriver"))));
    QVERIFY(m_driver);
}

void TestValidationManager::init()
{
    m_folder.reset(new QTemporaryDir);
    m_saves = QFileInfo(m_folder->filePath("saves")).absoluteFilePath();
    QDir().mkpath(m_saves);
    m_userSettings.reset(new FileSettings);
    m_userSettings->loadFile(m_folder->filePath("user.properties"), false);
    m_settings.reset(new HalvorenSettings);
    m_settings->setSettings(m_userSettings.data());
    m_views.reset(new TestViews);

    m_dataManager = new DataManager;
    m_controller.reset(new ScopedController);
    m_controller->setDataManager(m_dataManager);
    m_controller->initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
    m_dataManager->setDataSourceController(m_controller.data());
    m_browser = new SaveDataController;
    m_browser->setDataManager(m_dataManager);
    m_browser->setSaveDirectoryPath(m_saves);
    m_dataManager->setSaveDataController(m_browser);
    // The selection dock's part: a save-path refresh rescans at once.
    connect(m_dataManager.data(), &IDataManager::updateSavePathRequested, m_browser, &SaveDataController::loadSaveNodes);

    m_visualization = new VisualizationController;
    m_visualization->setDataManager(m_dataManager);
    m_visualization->setVisualization(m_views.data());
    m_patterns = new DspPatternManager;
    m_patterns->setDsp(m_views.data());

    m_manager = new ValidationManager;
    m_manager->setSettings(m_settings.data());
    m_manager->setSaveDirectoryPath(m_saves);
    m_manager->setDataManager(m_dataManager);
    m_manager->setVisualizationController(m_visualization);
    m_manager->setDspPatternManager(m_patterns);
    m_calibrations = new CalibrationManager;
    m_calibrations->setDataSourceController(m_controller.data());
    m_manager->setDataSourceController(m_controller.data());
    m_manager->setCalibrationManager(m_calibrations);

    m_controller->createDataSource(QStringLiteral("FakeDriver"), false, Configuration());
    m_fake = qobject_cast<IFakeDataSourceControl*>(m_driver->lastDataSource());
    QVERIFY(m_fake);
}

void TestValidationManager::cleanup()
{
    delete m_manager;
    delete m_calibrations;
    delete m_visualization;
    delete m_patterns;
    m_controller.reset();
    QTRY_COMPARE_WITH_TIMEOUT(m_driver->liveDataSources(), 0, 5000);
    delete m_dataManager;
    QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 5000);
    QCoreApplication::sendPostedEvents();
    delete m_browser;
    m_device.reset();
}

// device / XX / station / 00 / channels, typed as the device's tree is.
void TestValidationManager::offerChannels(const QString& station, const QStringList& channels)
{
    m_device = TestFileNode::create(QStringLiteral("VR7"));
    auto network = m_device->addChild(QStringLiteral("XX"));
    network->setProperty(IDataSourceNode::NodeTypeProperty, IDataSourceNode::NETWORK);
    auto stationNode = network->addChild(station);
    stationNode->setProperty(IDataSourceNode::NodeTypeProperty, IDataSourceNode::STATION);
    auto location = stationNode->addChild(QStringLiteral("00"));
    location->setProperty(IDataSourceNode::NodeTypeProperty, IDataSourceNode::LOCALISATION);
    for (const QString& channel : channels)
        location->addChild(channel, IDataSourceNode::DATA)
            ->setProperty(IDataSourceNode::NodeTypeProperty, IDataSourceNode::CHANNEL);
    m_fake->setAvailableNodes({m_device});
    m_dataManager->updateDataSourceNodes();
}

NodeIdentifier TestValidationManager::selectChannel(int row)
{
    QTreeWidgetItem* item = m_dataManager->getDataSourceAvailableNodesItemsRoot().value(0);
    for (int level = 0; item && level < 3; ++level)
        item = item->child(0);
    item = item ? item->child(row) : nullptr;
    if (!item)
        return UnknownNodeIdentifier;
    const AcquisitionNodes before = m_dataManager->getDataSourceAcquiredNodes(IDataSourceNode::DATA);
    item->setCheckState(0, Qt::Checked);
    for (const NodeIdentifier id : m_dataManager->getDataSourceAcquiredNodes(IDataSourceNode::DATA).keys()) {
        if (!before.contains(id))
            return id;
    }
    return UnknownNodeIdentifier;
}

void TestValidationManager::feed(NodeIdentifier id, int blocks)
{
    const int points = m_dataManager->getData(id)->pointsCount();
    for (int i = 0; i < blocks; ++i)
        m_fake->sendPacket(block(id, i));
    QTRY_COMPARE_WITH_TIMEOUT(m_dataManager->getData(id)->pointsCount(), points + 20 * blocks, 5000);
}

NodeIdentifier TestValidationManager::runOnOneChannel(double start, double end, int blocks)
{
    offerChannels("STA", {"BDF"});
    const NodeIdentifier id = selectChannel(0);
    completeRun(start, end);
    if (blocks > 0)
        feed(id, blocks);
    return id;
}

void TestValidationManager::completeRun(double start, double end, const CalibrationConfiguration& configuration,
                                        const QString& name)
{
    if (m_controller->getDataSourceConnectedState() != CONNECTED) {
        m_fake->changeConnectionState(CONNECTED);
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceConnectedState(), CONNECTED, 5000);
    }
    QSignalSpy completed(m_calibrations, &CalibrationManager::calibrationCompleted);
    QSignalSpy answered(m_controller.data(), &DataSourceController::dataSourceCalibrationStateChanged);
    QVERIFY(m_calibrations->executeCalibration(name, configuration));
    // The fake source answers the command with a start of its own: the run's start follows it.
    QTRY_VERIFY_WITH_TIMEOUT(m_calibrations->isCalibrationRunning() && !answered.isEmpty(), 5000);
    m_fake->changeCalibrationState(CALIBRATION_ON, t0 + start);
    m_fake->changeCalibrationState(CALIBRATION_OFF, t0 + end);
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 5000);
}

void TestValidationManager::closeTheLink(bool reopen)
{
    // The source's own state changes at once; the program learns it from the news the
    // source sends, which is what the operator's next click comes after.
    QSignalSpy told(m_controller.data(), &IDataSourceController::dataSourceConnectionStateChanged);
    m_fake->changeConnectionState(DISCONNECTED);
    QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty() && m_controller->getDataSourceConnectedState() == DISCONNECTED, 5000);
    if (!reopen)
        return;
    told.clear();
    m_fake->changeConnectionState(CONNECTED);
    QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty() && m_controller->getDataSourceConnectedState() == CONNECTED, 5000);
    offerChannels("STA", {"BDF"});
    selectChannel(0);
}

ValidationConfiguration TestValidationManager::panelConfiguration() const
{
    return {{ValidationParameter::CalibrationType, QStringLiteral("Sinus")},
            {ValidationParameter::CalibrationParameters,
             QVariantMap{{"Frequency", 1000.0}, {"Amplitude", 10000.0}, {"Repeat", 10.0}, {"Digitizer", false}}},
            {ValidationParameter::SelectedPattern, QStringLiteral("IDC")},
            {ValidationParameter::Commentary, QStringLiteral("Capteur neuf,\nbonne réponse")},
            {ValidationParameter::ValidationStatus, QStringLiteral("Succès")}};
}

bool TestValidationManager::save(const QSharedPointer<Validation>& record)
{
    QSignalSpy written(m_manager, &ValidationManager::saveWritten);
    m_manager->createSave(record);
    if (written.isEmpty() && !written.wait(30000))
        return false;
    return written.first().at(0).toBool();
}

bool TestValidationManager::earlierSaveExists(const QSharedPointer<Validation>& record)
{
    QSignalSpy looked(m_manager, &ValidationManager::earlierSaveLooked);
    m_manager->lookForEarlierSave(record);
    if (looked.isEmpty() && !looked.wait(30000))
        return false;
    return looked.first().at(0).toBool();
}

void TestValidationManager::lookAtTheSaveFolder()
{
    QSignalSpy checked(m_manager, &ValidationManager::savedValidationsChecked);
    m_manager->checkForModifiedValidations();
    QVERIFY(checked.wait(30000));
}

void TestValidationManager::capabilitiesFollowTheLivePlots()
{
    QVERIFY(!m_manager->canRegister());
    QVERIFY(m_manager->createValidations(panelConfiguration()).isEmpty());
    QSignalSpy register_(m_manager, &ValidationManager::canRegisterChanged);
    QSignalSpy saveable(m_manager, &ValidationManager::canValidationBeSaved);
    offerChannels("STA", {"BDF", "LDO"});
    selectChannel(0);
    QTRY_VERIFY_WITH_TIMEOUT(register_.count() > 0, 5000);
    QVERIFY(m_manager->canRegister());
    QVERIFY(m_manager->canExecuteCalibration());
    // The record is the last completed run's: the plots shown do not make it stale.
    QCOMPARE(saveable.count(), 0);
}

void TestValidationManager::recordOfALiveChannel()
{
    offerChannels("STA", {"BDF", "LDO"});
    const NodeIdentifier bdf = selectChannel(0);
    const NodeIdentifier ldo = selectChannel(1);
    completeRun(1000, 3000);
    feed(bdf, 3);
    // Until the other channel's records of the run came, there is nothing to record.
    QVERIFY(m_manager->createValidations(panelConfiguration()).isEmpty());
    QVERIFY(m_manager->saveRefusal().contains(QStringLiteral("/LDO")));
    for (int i = 0; i < 2; ++i)
        m_fake->sendPacket(block(ldo, i, 1.0));
    QTRY_COMPARE_WITH_TIMEOUT(m_dataManager->getData(ldo)->pointsCount(), 40, 5000);
    // The record is the run's, wherever the operator's view went meanwhile.
    m_visualization->setView(QDateTime::fromMSecsSinceEpoch(qint64(t0) + 4000),
                             QDateTime::fromMSecsSinceEpoch(qint64(t0) + 5900));

    const QList<QSharedPointer<Validation> > records = m_manager->createValidations(panelConfiguration());
    QCOMPARE(records.size(), 2);
    const QSharedPointer<Validation> record = records.first();
    QCOMPARE(record->getNodeIdentifier(), bdf);
    QCOMPARE(records.at(1)->getNodeIdentifier(), ldo);
    QCOMPARE(record->getTStart(), t0 + 1000);
    QCOMPARE(record->getTEnd(), t0 + 3000);
    QCOMPARE(record->getFileName(), m_saves + "/STA/20240305.0704.STA.BDF/validation.ini");
    QCOMPARE(record->getValidationParamters().value(ValidationParameter::Sensitivity).toDouble(), 2.5e-06);
    QCOMPARE(record->getValidationParamters().value(ValidationParameter::Unit).toString(), QStringLiteral("Pa"));
    // A channel whose blocks carry a sensitivity of 1.
    QCOMPARE(records.at(1)->getValidationParamters().value(ValidationParameter::Sensitivity).toDouble(), 1.0);
    QCOMPARE(record->getDspImage().size(), QSize(300, 180));
    QCOMPARE(record->getVisuImage().size(), QSize(320, 200));
    QVERIFY(record->getVisuImage() != records.at(1)->getVisuImage());
    // The pictures are drawn from the run's channels over its span, not taken from the views.
    const TestViews::Span span(t0 + 1000, t0 + 3000);
    QCOMPARE(m_views->plotSpans.value(bdf), span);
    QCOMPARE(m_views->plotSpans.value(ldo), span);
    // Of the run's own samples, under the name its channel had.
    QCOMPARE(m_views->plotChannels.value(bdf).data, m_dataManager->getData(bdf));
    QCOMPARE(m_views->plotChannels.value(bdf).name, m_dataManager->getCompleteName(bdf));
    // The last record's spectra: its own channel first, whose unit they are drawn in.
    QCOMPARE(m_views->spectraNodes, (QList<NodeIdentifier>{ldo, bdf}));
    QCOMPARE(m_views->spectraSpan, span);
    QVERIFY(!earlierSaveExists(record));
}

void TestValidationManager::savedFolderFilesAndIniText()
{
    runOnOneChannel(0, 5900, 3);
    const QSharedPointer<Validation> record = m_manager->createValidations(panelConfiguration()).first();
    QVERIFY(save(record));
    QVERIFY(earlierSaveExists(record));

    const QString folder = m_saves + "/STA/20240305.0704.STA.BDF";
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    QCOMPARE(files, (QStringList{"BDF-07-04.mseed", "dsp.png", "plot.png", "validation.ini"}));
    // Nothing of the writing is left beside it.
    QCOMPARE(QDir(m_saves + "/STA").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"20240305.0704.STA.BDF"});
    QCOMPARE(readText(folder + "/validation.ini"),
             QStringLiteral("CalibrationType = Sinus\nValidationState = Succès\nSensitivity = 2.5e-06\nUnit = Pa\n\n"
                            "[Commentaries]\nCapteur neuf,\nbonne réponse\n\n"
                            "[CalibrationParameters]\nAmplitude = 10000\nDigitizer = false\nFrequency = 1000\n"
                            "Repeat = 10\n\n"));
    QCOMPARE(QImage(folder + "/dsp.png").size(), QSize(300, 180));
    QCOMPARE(QImage(folder + "/plot.png").pixelColor(5, 5), record->getVisuImage().pixelColor(5, 5));
}

void TestValidationManager::savedRecordsEqualTheRawBlocks()
{
    // The run's span touches blocks 1 and 2 only, each in part.
    const NodeIdentifier id = runOnOneChannel(2500, 4100, 4);
    const QSharedPointer<Validation> record = m_manager->createValidations(panelConfiguration()).first();
    QVERIFY(save(record));

    // The samples of the span, from 2.5 s to 4.1 s, and no others.
    QStringList codes;
    const QList<DataPacket> records = readRecords(m_saves + "/STA/20240305.0704.STA.BDF/BDF-07-04.mseed", &codes);
    QCOMPARE(records.size(), 2);
    QCOMPARE(codes, (QStringList{"XX", "STA", "00", "BDF"}));
    QCOMPARE(records.at(0).values, block(id, 1).values.mid(5));
    QCOMPARE(records.at(0).timestamp, t0 + 2500);
    QCOMPARE(records.at(1).values, block(id, 2).values.mid(0, 2));
    QCOMPARE(records.at(1).timestamp, t0 + 4000);
    for (const DataPacket& written : records)
        QCOMPARE(written.frequency, frequency);
}

void TestValidationManager::browserFindsAndReloadsTheSave()
{
    const NodeIdentifier id = runOnOneChannel(0, 3900, 2);
    QSignalSpy rescanned(m_browser, &SaveDataController::saveNodesLoaded);
    QVERIFY(save(m_manager->createValidations(panelConfiguration()).first()));

    // The save's refresh rescans the save folder.
    QVERIFY(rescanned.wait(10000));
    QTreeWidgetItem* item = nullptr;
    for (SelectionTreeWidgetItem* root : m_dataManager->getSaveAvailableNodesItemsRoot())
        item = root->text(0) == "2024" ? root : item;
    for (const char* name : {"03", "05", "STA", "BDF-07-04"}) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; item && i < item->childCount(); ++i)
            next = item->child(i)->text(0) == name ? item->child(i) : next;
        item = next;
    }
    QVERIFY(item);
    const DataSourceNode viewNode = static_cast<SelectionTreeWidgetItem*>(item)->getDataSourceNode();

    // A rescan keeps the very node the selection refers to.
    m_browser->loadSaveNodes();
    QVERIFY(rescanned.wait(10000));
    QCOMPARE(static_cast<SelectionTreeWidgetItem*>(item)->getDataSourceNode(), viewNode);

    item->setCheckState(0, Qt::Checked);
    const AcquisitionNodes saved = m_dataManager->getSaveAcquiredNodes(IDataSourceNode::DATA);
    QCOMPARE(saved.size(), 1);
    const PDataContainer reloaded = m_dataManager->getData(saved.firstKey());
    QTRY_COMPARE_WITH_TIMEOUT(reloaded->pointsCount(), 40, 5000);
    const PDataContainer live = m_dataManager->getData(id);
    reloaded->lockForRead();
    live->lockForRead();
    for (int i = 0; i < 40; ++i)
        QCOMPARE(reloaded->packets().first()->value(i), live->packets().first()->value(i));
    QCOMPARE(reloaded->packets().first()->datas().first().defaultSensitivity(), 2.5e-06);
    live->unlock();
    reloaded->unlock();
    QCOMPARE(reloaded->defaultUnit(), QStringLiteral("Pa"));
}

void TestValidationManager::overwriteReplacesTheFolderWhole()
{
    const NodeIdentifier id = runOnOneChannel(0, 7900, 4);
    QVERIFY(save(m_manager->createValidations(panelConfiguration()).first()));
    const QString folder = m_saves + "/STA/20240305.0704.STA.BDF";
    QCOMPARE(readRecords(folder + "/BDF-07-04.mseed").size(), 4);

    // Same minute, a narrower run, no plot image this time.
    m_views->plots = false;
    completeRun(0, 1900);
    feed(id, 4);
    const QSharedPointer<Validation> second = m_manager->createValidations(panelConfiguration()).first();
    QVERIFY(earlierSaveExists(second));
    QVERIFY(save(second));
    QCOMPARE(readRecords(folder + "/BDF-07-04.mseed").size(), 1);
    // No stale picture beside the new data.
    QVERIFY(!QFile::exists(folder + "/plot.png"));
    QVERIFY(QFile::exists(folder + "/dsp.png"));
}

void TestValidationManager::failedSaveIsReportedAndLeavesNothing()
{
    runOnOneChannel(0, 1900, 1);
    // The station folder cannot be made: a file holds its name.
    QFile blocker(m_saves + "/STA");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LogCapture log;
    QSignalSpy refresh(m_dataManager.data(), &IDataManager::updateSavePathRequested);
    QVERIFY(!save(m_manager->createValidations(panelConfiguration()).first()));
    QVERIFY(log.contains(LogLevels::ErrorToast, "Echec de la sauvegarde de la validation"));
    QVERIFY(log.contains(LogLevels::ErrorToast, "un élément du chemin n'est pas un dossier"));
    QCOMPARE(refresh.count(), 0);
    QCOMPARE(QDir(m_saves).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"STA"});

    // Nor does the watcher take the failed save for a saved one.
    QSignalSpy report(m_manager, &ValidationManager::canGenerateReportChanged);
    lookAtTheSaveFolder();
    QCOMPARE(report.count(), 0);
    QVERIFY(!m_manager->canGenerateReport());
}

void TestValidationManager::killedSaveLeavesNothingForGood()
{
    runOnOneChannel(0, 1900, 1);
    // Beside: a save of another run killed an hour ago, one another process is still writing,
    // one another save has only just made, and the user's own folder named like one.
    const QString station = m_saves + "/STA";
    const QString killed = station + "/.20240305.0600.STA.BDF.halvoren-writing";
    const QString living = station + "/.20240305.0500.STA.BDF.halvoren-writing";
    const QString young = station + "/.20240305.0400.STA.BDF.halvoren-writing";
    const QString users = station + "/.mes-notes.writing";
    // Named with the writer's mark, but the user's: only the save's own files go from it.
    const QString usersMarked = station + "/.x.halvoren-writing";
    for (const QString& made : {killed, living, young, users, usersMarked})
        QVERIFY(QDir().mkpath(made));
    QVERIFY(FailingDisk::write(killed + "/validation.ini", "Sensitivity = 1\n"));
    QVERIFY(FailingDisk::write(killed + "/.plot.png.halvoren-k1ll3d00.part", "\x89PNG"));
    QVERIFY(FailingDisk::write(users + "/notes.txt", "à garder\n"));
    QVERIFY(FailingDisk::write(usersMarked + "/notes.txt", "à garder aussi\n"));
    QVERIFY(FailingDisk::write(usersMarked + "/dsp.png", "\x89PNG"));
    const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const QString& aged : {killed, living, users, usersMarked})
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(aged).constData(), anHourAgo, 0), 0);
    const int held = ::open(QFile::encodeName(living).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);

    const bool saved = save(m_manager->createValidations(panelConfiguration()).first());
    ::close(held);
    QVERIFY(saved);
    QCOMPARE(FailingDisk::entries(station),
             (QStringList{".20240305.0400.STA.BDF.halvoren-writing", ".20240305.0500.STA.BDF.halvoren-writing",
                          ".mes-notes.writing", ".x.halvoren-writing", "20240305.0704.STA.BDF"}));
    QCOMPARE(FailingDisk::read(users + "/notes.txt"), QByteArray("à garder\n"));
    QCOMPARE(FailingDisk::entries(usersMarked), QStringList{"notes.txt"});
    QCOMPARE(FailingDisk::read(usersMarked + "/notes.txt"), QByteArray("à garder aussi\n"));
}

// Another program holds the station folder locked for as long as it likes: the save does not
// wait for it. Against the same save of a free folder, on the same machine at the same load,
// it takes longer by less than the wait a writer gives a file another program holds.
void TestValidationManager::stationFolderHeldByAnotherProcessHoldsNoSave()
{
    runOnOneChannel(0, 1900, 1);
    const QString station = m_saves + "/STA";
    QVERIFY(QDir().mkpath(station));
    const auto timedSave = [this](bool* saved) {
        QElapsedTimer took;
        took.start();
        *saved = save(m_manager->createValidations(panelConfiguration()).first());
        return took.elapsed();
    };
    bool saved = false;
    const qint64 free = timedSave(&saved);
    QVERIFY(saved);
    QVERIFY(QDir(station + "/20240305.0704.STA.BDF").removeRecursively());

    const OtherProcessLock holder(station, OtherProcessLock::Kind::WholeFile);
    QVERIFY(holder.held());
    const qint64 held = timedSave(&saved);
    QVERIFY(saved);
    QVERIFY2(held - free < TargetLock::writerWaitMSecs,
             qPrintable(QString("the held folder's save took %1 ms, the free one's %2 ms").arg(held).arg(free)));
    QCOMPARE(FailingDisk::entries(station), QStringList{"20240305.0704.STA.BDF"});
}

void TestValidationManager::saveOnAFillingDiskKeepsTheEarlierOneAndSaysWhy()
{
    runOnOneChannel(0, 7900, 4);
    QVERIFY(save(m_manager->createValidations(panelConfiguration()).first()));
    const QString folder = m_saves + "/STA/20240305.0704.STA.BDF";
    const QStringList files = FailingDisk::entries(folder);
    QMap<QString, QByteArray> earlier;
    for (const QString& file : files)
        earlier.insert(file, FailingDisk::read(folder + '/' + file));

    // The record's text goes through; its first 4096-byte record does not.
    LogCapture log;
    bool saved = true;
    {
        FailingDisk::SizeLimit limit(2048);
        saved = save(m_manager->createValidations(panelConfiguration()).first());
    }
    QVERIFY(!saved);
    QCOMPARE(log.count(LogLevels::ErrorToast), 1);
    QVERIFY(log.contains(LogLevels::ErrorToast, "BDF-07-04.mseed"));
    QVERIFY2(log.contains(LogLevels::ErrorToast, "taille de fichier maximale atteinte"),
             qPrintable(log.entries().last().message));
    QCOMPARE(FailingDisk::entries(folder), files);
    for (const QString& file : files)
        QCOMPARE(FailingDisk::read(folder + '/' + file), earlier.value(file));
    QCOMPARE(FailingDisk::entries(m_saves + "/STA"), QStringList{"20240305.0704.STA.BDF"});
}

void TestValidationManager::channelWithoutDataIsRefused()
{
    const NodeIdentifier id = runOnOneChannel(0, 1900, 0);
    LogCapture log;
    QVERIFY(m_manager->createValidations(panelConfiguration()).isEmpty());
    QVERIFY(log.contains(LogLevels::Warn, "ne sont plus toutes disponibles"));

    // A record whose data went between its making and its save.
    feed(id, 1);
    const QSharedPointer<Validation> record = m_manager->createValidations(panelConfiguration()).value(0);
    QVERIFY(record);
    m_dataManager->getData(id)->clear();
    QVERIFY(!save(record));
    QVERIFY(log.contains(LogLevels::WarnToast, "qui ne contient pas de donnée"));
    QVERIFY(QDir(m_saves).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(!save(QSharedPointer<Validation>()));
}

void TestValidationManager::runNoLongerHeldIsRefused_data()
{
    QTest::addColumn<QString>("afterTheRun");
    QTest::addColumn<QString>("reason");

    QTest::newRow("held") << QString() << QString();
    QTest::newRow("another source") << "source" << "La source de données a changé depuis l'étalonnage";
    QTest::newRow("a new acquisition") << "acquisition" << "ne sont plus toutes disponibles";
    // A later run that fails leaves the completed one to record, but the acquisition it
    // started released its samples.
    QTest::newRow("run failed") << "failed" << "ne sont plus toutes disponibles";
}

void TestValidationManager::runNoLongerHeldIsRefused()
{
    QFETCH(QString, afterTheRun);
    QFETCH(QString, reason);
    const NodeIdentifier id = runOnOneChannel(0, 3900, 2);

    if (afterTheRun == "source") {
        // Another device's source, whose channel would get the same codes.
        m_controller->createDataSource(QStringLiteral("FakeDriver"), false, Configuration());
        QTRY_VERIFY_WITH_TIMEOUT(m_driver->liveDataSources() == 1, 5000);
    } else if (afterTheRun == "acquisition") {
        m_controller->startAcquisition(ParamAcquisitionData());
        m_fake->sendPacket(block(id, 60));
        QTRY_COMPARE_WITH_TIMEOUT(m_dataManager->getData(id)->pointsCount(), 20, 5000);
    } else if (afterTheRun == "failed") {
        // Ended once the source has answered the command, as in completeRun().
        QSignalSpy answered(m_controller.data(), &DataSourceController::dataSourceCalibrationStateChanged);
        QVERIFY(m_calibrations->executeCalibration(QStringLiteral("MLS"), {}));
        QTRY_VERIFY_WITH_TIMEOUT(m_calibrations->isCalibrationRunning() && !answered.isEmpty(), 5000);
        m_fake->changeCalibrationState(CALIBRATION_OFF, qQNaN());
        QTRY_VERIFY_WITH_TIMEOUT(!m_calibrations->isCalibrationRunning(), 5000);
    }

    LogCapture log;
    const QList<QSharedPointer<Validation> > records = m_manager->createValidations(panelConfiguration());
    QCOMPARE(m_manager->saveRefusal().isEmpty(), reason.isEmpty());
    QVERIFY2(m_manager->saveRefusal().contains(reason), qPrintable(m_manager->saveRefusal()));
    QCOMPARE(records.size(), reason.isEmpty() ? 1 : 0);
    if (!reason.isEmpty())
        QVERIFY(log.contains(LogLevels::Warn, reason));
}

void TestValidationManager::everySampleOfTheSpanIsHeld_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<QList<int> >("blocks");
    QTest::addColumn<QString>("hole");

    // Blocks of two seconds at 10 Hz from t0 (07:04:00).
    QTest::newRow("whole") << 0.0 << 3900.0 << QList<int>{0, 1} << QString();
    QTest::newRow("span ends between samples") << 50.0 << 3950.0 << QList<int>{0, 1} << QString();
    QTest::newRow("block lost in the middle")
        << 0.0 << 5900.0 << QList<int>{0, 2} << "du 05/03/2024 07:04:02.000 au 05/03/2024 07:04:03.900";
    // Within the containers' continuity tolerance of the last sample held, not held.
    QTest::newRow("last sample still coming")
        << 0.0 << 4000.0 << QList<int>{0, 1} << "du 05/03/2024 07:04:04.000 au 05/03/2024 07:04:04.000";
    QTest::newRow("first sample missing")
        << -100.0 << 3900.0 << QList<int>{0, 1} << "du 05/03/2024 07:03:59.900 au 05/03/2024 07:03:59.900";
    // Every hole counted, the first named.
    QTest::newRow("two blocks lost")
        << 0.0 << 9900.0 << QList<int>{0, 2, 4}
        << "Il manque des échantillons en 2 endroits, le premier du 05/03/2024 07:04:02.000 au 05/03/2024 07:04:03.900";
    QTest::newRow("nothing held yet")
        << 0.0 << 3900.0 << QList<int>{} << "du 05/03/2024 07:04:00.000 au 05/03/2024 07:04:03.900";
}

// A record holds every sample of its run's span, or is refused counting its holes and
// naming the first.
void TestValidationManager::everySampleOfTheSpanIsHeld()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(QList<int>, blocks);
    QFETCH(QString, hole);
    offerChannels("STA", {"BDF"});
    const NodeIdentifier id = selectChannel(0);
    completeRun(start, end);
    for (int index : blocks)
        m_fake->sendPacket(block(id, index));
    QTRY_COMPARE_WITH_TIMEOUT(m_dataManager->getData(id)->pointsCount(), 20 * blocks.size(), 5000);

    const QString refusal = m_manager->saveRefusal();
    QCOMPARE(refusal.isEmpty(), hole.isEmpty());
    QVERIFY2(refusal.contains(hole), qPrintable(refusal));
    if (!hole.isEmpty()) {
        QVERIFY2(refusal.contains("ne sont plus toutes disponibles, ou pas encore toutes reçues"), qPrintable(refusal));
        QVERIFY(m_manager->createValidations(panelConfiguration()).isEmpty());
        return;
    }
    const QList<QSharedPointer<Validation> > records = m_manager->createValidations(panelConfiguration());
    QCOMPARE(records.size(), 1);
    QVERIFY(save(records.first()));
}

void TestValidationManager::lastSamplesComeNoMoreOnceTheirLinkClosed_data()
{
    QTest::addColumn<double>("end");
    QTest::addColumn<QList<int> >("blocks");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("cause");

    const QString coming = QStringLiteral("ne sont plus toutes disponibles, ou pas encore toutes reçues");
    const QString closed = QStringLiteral("ne sont pas toutes arrivées avant la fermeture de la liaison qui les apportait");
    // Blocks of two seconds at 10 Hz from t0 (07:04:00).
    QTest::newRow("last block still coming") << 3900.0 << QList<int>{0} << "open" << coming;
    QTest::newRow("last block, link closed") << 3900.0 << QList<int>{0} << "closed" << closed;
    QTest::newRow("last block, link opened again") << 3900.0 << QList<int>{0} << "reopened" << closed;
    // Nothing came of the channel since the run, and nothing released its samples: they
    // will not come either.
    QTest::newRow("nothing yet, link closed") << 3900.0 << QList<int>{} << "closed" << closed;
    QTest::newRow("nothing yet, link opened again") << 3900.0 << QList<int>{} << "reopened" << closed;
    // A new acquisition emptied the container: the samples came, and went.
    QTest::newRow("emptied by a new acquisition, link closed")
        << 3900.0 << QList<int>{0, 1} << "acquisition, closed" << coming;
    // A block lost on the way is no more to come on an open link than on a closed one.
    QTest::newRow("block lost, link closed") << 5900.0 << QList<int>{0, 2} << "closed" << coming;
}

// The samples of a run that its link had not brought when it closed will not come: the
// refusal says so, instead of having the operator wait for them.
void TestValidationManager::lastSamplesComeNoMoreOnceTheirLinkClosed()
{
    QFETCH(double, end);
    QFETCH(QList<int>, blocks);
    QFETCH(QString, link);
    QFETCH(QString, cause);
    offerChannels("STA", {"BDF"});
    const NodeIdentifier id = selectChannel(0);
    completeRun(0, end);
    for (int index : blocks)
        m_fake->sendPacket(block(id, index));
    QTRY_COMPARE_WITH_TIMEOUT(m_dataManager->getData(id)->pointsCount(), 20 * blocks.size(), 5000);
    if (link.startsWith(QLatin1String("acquisition"))) {
        m_controller->startAcquisition(ParamAcquisitionData());
        QTRY_COMPARE_WITH_TIMEOUT(m_dataManager->getData(id)->pointsCount(), 0, 5000);
    }
    if (link != QLatin1String("open"))
        closeTheLink(link == QLatin1String("reopened"));

    const QString refusal = m_manager->saveRefusal();
    QVERIFY2(refusal.contains(cause), qPrintable(refusal));
    QVERIFY2(refusal.contains(QStringLiteral("Il manque les échantillons du ")), qPrintable(refusal));
    LogCapture log;
    QVERIFY(m_manager->createValidations(panelConfiguration()).isEmpty());
    QVERIFY(log.contains(LogLevels::Warn, cause));
}

void TestValidationManager::unsavedRunReplacedIsTold_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved") << true;
    QTest::newRow("left unsaved") << false;
}

// Only the last completed run can be recorded: the operator hears of one he did not save
// when the next takes its place.
void TestValidationManager::unsavedRunReplacedIsTold()
{
    QFETCH(bool, saved);
    LogCapture log;
    runOnOneChannel(0, 3900, 2);
    if (saved) {
        const QList<QSharedPointer<Validation> > records = m_manager->createValidations(panelConfiguration());
        QCOMPARE(records.size(), 1);
        QVERIFY(save(records.first()));
    }
    QCOMPARE(log.count(LogLevels::InfoToast), 0);
    completeRun(4000, 7900);
    QCOMPARE(log.count(LogLevels::InfoToast, "L'étalonnage précédent (05/03/2024 07:04:00.000 - 05/03/2024 "
                                             "07:04:03.900 UTC) n'a pas été enregistré"),
             saved ? 0 : 1);
}

void TestValidationManager::spectraResolveTheExcitedFrequency()
{
    offerChannels("STA", {"BDF"});
    const NodeIdentifier id = selectChannel(0);
    // A sine of 1 Hz (given in mHz): the record's spectra resolve it.
    completeRun(0, 3900, {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}});
    feed(id, 2);
    QCOMPARE(m_manager->createValidations(panelConfiguration()).size(), 1);
    QCOMPARE(m_views->spectraResolvedFrequency, 1.0);

    // An MLS excites a broad band.
    completeRun(0, 3900, {{MLSCalibrationParameter::ORDER_KEY, 5}}, QStringLiteral("MLS"));
    feed(id, 2);
    QCOMPARE(m_manager->createValidations(panelConfiguration()).size(), 1);
    QCOMPARE(m_views->spectraResolvedFrequency, 0.0);
}

void TestValidationManager::picturesNameAnOverride_data()
{
    QTest::addColumn<bool>("reconnected");

    QTest::newRow("channel shown") << false;
    // The run's node is gone from the source's tree: its samples still say what they are
    // drawn in.
    QTest::newRow("after a reconnection") << true;
}

// The record keeps the device's unit and sensitivity, as stored files expect; pictures drawn
// in the operator's say so below them.
void TestValidationManager::picturesNameAnOverride()
{
    QFETCH(bool, reconnected);
    offerChannels("STA", {"BDF"});
    const NodeIdentifier id = selectChannel(0);
    completeRun(0, 3900);
    feed(id, 2);
    const auto pictures = [this] {
        const QSharedPointer<Validation> record = m_manager->createValidations(panelConfiguration()).value(0);
        return record ? qMakePair(record->getVisuImage(), record->getDspImage()) : qMakePair(QImage(), QImage());
    };
    const auto asDrawn = pictures();
    QCOMPARE(asDrawn.first.size(), QSize(320, 200));
    QCOMPARE(asDrawn.second.size(), QSize(300, 180));

    SelectionTreeWidgetItem* channel = firstChannelItem();
    QVERIFY(channel);
    OverridingParameters overriding;
    overriding.isOverriddenUnit = true;
    overriding.unit = QStringLiteral("mPa");
    overriding.isOverriddenSensitivity = true;
    overriding.sensitivity = 2.5e-03;
    m_dataManager->setOverridingParameters(channel, overriding);
    if (reconnected)
        closeTheLink(true);

    LogCapture log;
    const QSharedPointer<Validation> record = m_manager->createValidations(panelConfiguration()).value(0);
    QVERIFY(record);
    for (const LogCapture::Entry& entry : log.entries())
        QVERIFY2(entry.level < LogLevels::Warn, qPrintable(entry.message));
    const ValidationConfiguration saved = record->getValidationParamters();
    QCOMPARE(saved.value(ValidationParameter::Unit).toString(), QStringLiteral("Pa"));
    QCOMPARE(saved.value(ValidationParameter::Sensitivity).toDouble(), 2.5e-06);
    // Both pictures, whole, with a note below them.
    for (const QImage& picture : {record->getVisuImage(), record->getDspImage()}) {
        const QSize original = picture.width() == 320 ? QSize(320, 200) : QSize(300, 180);
        QCOMPARE(picture.width(), original.width());
        QVERIFY(picture.height() > original.height());
        int dark = 0;
        for (int y = original.height(); y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                dark += qGray(picture.pixel(x, y)) < 128;
        QVERIFY(dark > 20);
        // Said in the file too, beside the picture's own title.
        QVERIFY2(picture.text(QStringLiteral("Description"))
                     .startsWith(QStringLiteral("Tracé en mPa avec la sensibilité 0.0025 choisies par l'opérateur ; "
                                                "données enregistrées en Pa avec la sensibilité 2.5e-06")),
                 qPrintable(picture.text(QStringLiteral("Description"))));
    }
    QVERIFY(save(record));
    QVERIFY(readText(m_saves + "/STA/20240305.0704.STA.BDF/validation.ini").contains("Unit = Pa\n"));
}

// A curve drawn through the operator's display filter is not the measured one: its picture
// says so.
SelectionTreeWidgetItem* TestValidationManager::firstChannelItem() const
{
    QTreeWidgetItem* item = m_dataManager->getDataSourceAvailableNodesItemsRoot().value(0);
    for (int level = 0; item && level < 4; ++level)
        item = item->child(0);
    return dynamic_cast<SelectionTreeWidgetItem*>(item);
}

void TestValidationManager::plotPictureNamesADisplayFilter()
{
    offerChannels("STA", {"BDF"});
    const NodeIdentifier id = selectChannel(0);
    completeRun(0, 3900);
    feed(id, 2);
    QSharedPointer<Validation> record = m_manager->createValidations(panelConfiguration()).value(0);
    QVERIFY(record);
    QCOMPARE(record->getVisuImage().size(), QSize(320, 200));
    QVERIFY(record->getVisuImage().text(QStringLiteral("Description")).isEmpty());

    SelectionTreeWidgetItem* channel = firstChannelItem();
    QVERIFY(channel);
    FilteringParameters lowPass;
    lowPass.isFilteringEnabled = true;
    lowPass.fmax = 1.0;
    m_dataManager->setFilteringParameters(channel, lowPass);
    record = m_manager->createValidations(panelConfiguration()).value(0);
    QVERIFY(record);
    const QImage plot = record->getVisuImage();
    QCOMPARE(plot.width(), 320);
    QVERIFY(plot.height() > 200);
    QCOMPARE(plot.text(QStringLiteral("Description")),
             QStringLiteral("Courbe tracée à travers le filtre d'affichage choisi par l'opérateur"));
}

void TestValidationManager::nodeNamesStayInsideTheSaveFolder()
{
    offerChannels("a/../../b", {".."});
    const NodeIdentifier id = selectChannel(0);
    completeRun(0, 1900);
    feed(id, 1);
    const QSharedPointer<Validation> record = m_manager->createValidations(panelConfiguration()).first();
    QCOMPARE(record->getFileName(), m_saves + "/a_.._.._b/20240305.0704.a_.._.._b.__/validation.ini");
    QVERIFY(save(record));
    QVERIFY(QFile::exists(m_saves + "/a_.._.._b/20240305.0704.a_.._.._b.__/__-07-04.mseed"));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"saves"});
}

void TestValidationManager::watcherFollowsTheSaveFolder()
{
    QSignalSpy report(m_manager, &ValidationManager::canGenerateReportChanged);
    QSignalSpy saveable(m_manager, &ValidationManager::canValidationBeSaved);
    lookAtTheSaveFolder();
    QCOMPARE(report.count(), 0);
    // Nothing saved since start-up: no saved record's files to miss.
    QCOMPARE(saveable.count(), 0);

    // A validation reached through a link is not counted.
    QTemporaryDir outside;
    QDir().mkpath(outside.path() + "/v");
    QFile linked(outside.path() + "/v/BDF-00-00.mseed");
    QVERIFY(linked.open(QIODevice::WriteOnly));
    linked.close();
    QDir().mkpath(m_saves + "/LNK");
    QVERIFY(QFile::link(outside.path() + "/v", m_saves + "/LNK/20240101.0000.LNK.BDF"));
    lookAtTheSaveFolder();
    QCOMPARE(report.count(), 0);

    runOnOneChannel(0, 1900, 1);
    QVERIFY(save(m_manager->createValidations(panelConfiguration()).first()));
    saveable.clear();
    lookAtTheSaveFolder();
    QCOMPARE(report.count(), 1);
    QVERIFY(m_manager->canGenerateReport());
    QCOMPARE(saveable.count(), 0);

    QVERIFY(QDir(m_saves + "/STA").removeRecursively());
    lookAtTheSaveFolder();
    QCOMPARE(report.count(), 2);
    QVERIFY(!m_manager->canGenerateReport());
    QCOMPARE(saveable.count(), 1);
}

// The save folder on a disk that takes a second to list a folder: the window answers while
// the watcher reads it, and the answer comes.
void TestValidationManager::watcherKeepsTheWindowAnsweringOnASlowDisk()
{
    runOnOneChannel(0, 1900, 1);
    QVERIFY(save(m_manager->createValidations(panelConfiguration()).first()));
    QSignalSpy report(m_manager, &ValidationManager::canGenerateReportChanged);
    SlowDisk disk(m_saves, 50, 200, 1000);
    EventLoopStallMeter window;
    lookAtTheSaveFolder();
    QCOMPARE(report.count(), 1);
    QVERIFY(m_manager->canGenerateReport());
    const qint64 stall = window.longestMSecs();
    QVERIFY2(stall < EventLoopStallMeter::boundMSecs, qPrintable(QStringLiteral("the window stood still %1 ms").arg(stall)));
    QVERIFY(disk.slowedCalls() >= 3);
    QCOMPARE(disk.slowedCallsOnThisThread(), 0);
}

void TestValidationManager::reportPathIsKeptInTheSettings()
{
    QCOMPARE(m_manager->getGenerateReportDirectoryPath(), QStringLiteral("rapport.rtf"));
    m_manager->setGenerateReportDirectoryPath("rapport.rtf");
    QVERIFY(!m_userSettings->isValueDefined("generateRapportFileName"));
    m_manager->setGenerateReportDirectoryPath(m_folder->filePath("r.rtf"));
    QCOMPARE(m_settings->getGenerateRapportFileName(), m_folder->filePath("r.rtf"));
    LogCapture log;
    m_manager->setSettings(nullptr);
    QVERIFY(log.contains(LogLevels::Error, "son pointeur vaut null"));
}

HALVOREN_TEST_MAIN(TestValidationManager)
#include "tst_validationmanager.moc"
