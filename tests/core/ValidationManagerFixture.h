#ifndef HALVOREN_VALIDATIONMANAGERFIXTURE_H
#define HALVOREN_VALIDATIONMANAGERFIXTURE_H

#include "FileContents.h"
#include "IFakeDataSourceControl.h"
#include "IFakeDriverControl.h"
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
#include "model/pattern/DspPatternManager.h"
#include "model/pattern/IDsp.h"
#include "settings/FileSettings.h"
#include "settings/HalvorenSettings.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "validation/ValidationManager.h"
#include "visualization/IVisualization.h"
#include "visualization/VisualizationController.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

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

constexpr double t0 = 1709622240000.0; // 2024-03-05 07:04:00 UTC
constexpr double frequency = 10.0;

// Blocks of 20 samples at 10 Hz, two seconds each.
inline DataPacket block(NodeIdentifier id, int index, double sensitivity = 2.5e-06)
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

// Validations made from live channels of the fake driver's source, with the real data
// manager, visualization controller and save-folder browser. Each test program of the
// validation manager derives from it beside QObject and calls loadDriver() in its
// initTestCase(), setUp() in its init() and tearDown() in its cleanup().
class ValidationManagerFixture
{
protected:
    void loadDriver();
    void setUp();
    void tearDown();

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

inline void ValidationManagerFixture::loadDriver()
{
    DataSourceDriverManager drivers;
    drivers.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
    m_driver = qobject_cast<IFakeDriverControl*>(dynamic_cast<QObject*>(drivers.load(QStringLiteral("FakeDriver"))));
    QVERIFY(m_driver);
}

inline void ValidationManagerFixture::setUp()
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

    m_visualization = new VisualizationController;
    m_visualization->setDataManager(m_dataManager);
    m_visualization->setVisualization(m_views.data());
    m_patterns = new DspPatternManager;
    m_patterns->setDsp(m_views.data());

    m_manager = new ValidationManager;
    m_manager->setSettings(m_settings.data());
    m_manager->setSaveDirectoryPath(m_saves);
    m_manager->setDataManager(m_dataManager);
    m_manager->setSaveDataController(m_browser);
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

inline void ValidationManagerFixture::tearDown()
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
inline void ValidationManagerFixture::offerChannels(const QString& station, const QStringList& channels)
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

inline NodeIdentifier ValidationManagerFixture::selectChannel(int row)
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

// A curve drawn through the operator's display filter is not the measured one: its picture
// says so.
inline SelectionTreeWidgetItem* ValidationManagerFixture::firstChannelItem() const
{
    QTreeWidgetItem* item = m_dataManager->getDataSourceAvailableNodesItemsRoot().value(0);
    for (int level = 0; item && level < 4; ++level)
        item = item->child(0);
    return dynamic_cast<SelectionTreeWidgetItem*>(item);
}

inline void ValidationManagerFixture::feed(NodeIdentifier id, int blocks)
{
    const int points = m_dataManager->getData(id)->pointsCount();
    for (int i = 0; i < blocks; ++i)
        m_fake->sendPacket(block(id, i));
    QTRY_COMPARE_WITH_TIMEOUT(m_dataManager->getData(id)->pointsCount(), points + 20 * blocks, 5000);
}

inline NodeIdentifier ValidationManagerFixture::runOnOneChannel(double start, double end, int blocks)
{
    offerChannels("STA", {"BDF"});
    const NodeIdentifier id = selectChannel(0);
    completeRun(start, end);
    if (blocks > 0)
        feed(id, blocks);
    return id;
}

inline void ValidationManagerFixture::completeRun(double start, double end, const CalibrationConfiguration& configuration,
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

inline void ValidationManagerFixture::closeTheLink(bool reopen)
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

inline ValidationConfiguration ValidationManagerFixture::panelConfiguration() const
{
    return {{ValidationParameter::CalibrationType, QStringLiteral("Sinus")},
            {ValidationParameter::CalibrationParameters,
             QVariantMap{{"Frequency", 1000.0}, {"Amplitude", 10000.0}, {"Repeat", 10.0}, {"Digitizer", false}}},
            {ValidationParameter::SelectedPattern, QStringLiteral("IDC")},
            {ValidationParameter::Commentary, QStringLiteral("Capteur neuf,\nbonne réponse")},
            {ValidationParameter::ValidationStatus, QStringLiteral("Succès")}};
}

inline bool ValidationManagerFixture::save(const QSharedPointer<Validation>& record)
{
    QSignalSpy written(m_manager, &ValidationManager::saveWritten);
    m_manager->createSave(record);
    if (written.isEmpty() && !written.wait(30000))
        return false;
    return written.first().at(0).toBool();
}

inline bool ValidationManagerFixture::earlierSaveExists(const QSharedPointer<Validation>& record)
{
    QSignalSpy looked(m_manager, &ValidationManager::earlierSaveLooked);
    m_manager->lookForEarlierSave(record);
    if (looked.isEmpty() && !looked.wait(30000))
        return false;
    return looked.first().at(0).toBool();
}

inline void ValidationManagerFixture::lookAtTheSaveFolder()
{
    QSignalSpy checked(m_manager, &ValidationManager::savedValidationsChecked);
    m_manager->checkForModifiedValidations();
    QVERIFY(checked.wait(30000));
}

#endif // HALVOREN_VALIDATIONMANAGERFIXTURE_H
