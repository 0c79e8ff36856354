#include "TestSetup.h"

#include "Vr7Simulator.h"

#include "dsp/DSPCurve.h"
#include "dsp/DSPWidget.h"

#include "DataManager.h"
#include "DataSourceController.h"
#include "data/DataContainer.h"
#include "model/pattern/DspPatternManager.h"
#include "settings/FileSettings.h"
#include "settings/HalvorenSettings.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "visualization/VisualizationController.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>
#include <QThreadPool>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>

// The spectral view on a real X server: the spectrum of the simulated VR7's pressure
// channel, acquired live through the staged plug-in, beside the shipped low and high noise
// models; its picture is left in <build>/screenshots/spectralview.png for review.

namespace {

class ScopedController : public DataSourceController
{
public:
    ScopedController() = default;
    ~ScopedController() override = default;
};

} // namespace

class TestSpectralViewXvfb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void pressureChannelBesideTheNoiseModels();

private:
    SelectionTreeWidgetItem* item(const QStringList& path) const;

    QScopedPointer<QTemporaryDir> m_folder;
    QScopedPointer<FileSettings> m_store;
    QScopedPointer<HalvorenSettings> m_settings;
    QScopedPointer<Vr7Simulator> m_simulator;
    QScopedPointer<DataManager> m_dataManager;
    QScopedPointer<ScopedController> m_controller;
    QScopedPointer<VisualizationController> m_visualization;
    QScopedPointer<DspPatternManager> m_patterns;
    QScopedPointer<DSPWidget> m_view;
};

void TestSpectralViewXvfb::init()
{
    m_folder.reset(new QTemporaryDir);
    m_store.reset(new FileSettings);
    m_store->loadFile(m_folder->filePath(QStringLiteral("halvoren.properties")), false);
    m_settings.reset(new HalvorenSettings);
    m_settings->setSettings(m_store.data());
    m_simulator.reset(new Vr7Simulator);
    m_simulator->state().speed = 20.0;
    m_simulator->state().streamTickMs = 20;
    m_simulator->state().environmentSampleRate = 10.0;
    // The pressure sensor (not its time derivative) feeds the digitizer: samples in Pa.
    m_simulator->state().adcEntry = "1";
    m_dataManager.reset(new DataManager);
    m_controller.reset(new ScopedController);
    m_controller->setDataManager(m_dataManager.data());
    m_dataManager->setDataSourceController(m_controller.data());
    m_controller->initialize(QStringLiteral(HALVOREN_STAGE_DIR "/plugins"));
    m_visualization.reset(new VisualizationController);
    m_visualization->setDataManager(m_dataManager.data());
    m_patterns.reset(new DspPatternManager);
    m_patterns->setSettings(m_settings.data());
    m_patterns->initialize(QStringLiteral(HALVOREN_STAGE_DIR "/models/pattern"));
    m_view.reset(new DSPWidget);
    m_view->setDataManager(m_dataManager.data());
    m_view->setVisualizationController(m_visualization.data());
    m_view->setDspPatternManager(m_patterns.data());
    m_patterns->setDsp(m_view.data());
}

void TestSpectralViewXvfb::cleanup()
{
    m_patterns->setDsp(nullptr);
    m_view.reset();
    m_visualization.reset();
    m_controller.reset();
    m_dataManager.reset();
    QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 5000);
    QCoreApplication::sendPostedEvents();
    m_simulator.reset();
    m_patterns.reset();
    m_settings.reset();
    m_store.reset();
}

SelectionTreeWidgetItem* TestSpectralViewXvfb::item(const QStringList& path) const
{
    QTreeWidgetItem* current = nullptr;
    for (SelectionTreeWidgetItem* root : m_dataManager->getDataSourceAvailableNodesItemsRoot()) {
        if (root->text(0) == path.first())
            current = root;
    }
    for (int level = 1; current && level < path.size(); ++level) {
        QTreeWidgetItem* child = nullptr;
        for (int row = 0; row < current->childCount(); ++row) {
            if (current->child(row)->text(0) == path.at(level))
                child = current->child(row);
        }
        current = child;
    }
    return dynamic_cast<SelectionTreeWidgetItem*>(current);
}

void TestSpectralViewXvfb::pressureChannelBesideTheNoiseModels()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_view->resize(1000, 520);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.data()));

    QVERIFY(m_simulator->listenTcp());
    Configuration settings;
    settings.insert(QStringLiteral("Timeout"), 5000);
    settings.insert(QStringLiteral("Protocol"), QStringLiteral("TCP/IP"));
    settings.insert(QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1"));
    settings.insert(QStringLiteral("TCPPort"), int(m_simulator->tcpPort()));
    m_controller->createDataSource(QStringLiteral("VR7 Driver"), false, settings);
    m_controller->connectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceConnectedState(), CONNECTED, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(item({"VR7", "NX", "SX_LX", "BDF"}), 5000);
    item({"VR7", "NX", "SX_LX", "BDF"})->setCheckState(0, Qt::Checked);
    QTRY_COMPARE_WITH_TIMEOUT(m_visualization->getVisualizedNodeIds().size(), 1, 5000);
    const NodeIdentifier pressure = m_visualization->getVisualizedNodeIds().first();
    QVERIFY(m_view->curve(pressure));

    ParamAcquisitionData realTime;
    realTime.mode = REAL_TIME_ACQ_MODE;
    realTime.startDateTime = QDateTime::currentDateTimeUtc();
    m_controller->startAcquisition(realTime);
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceAcquisitionState(), ACQUISITION_ON, 5000);
    const PDataContainer data = m_dataManager->getData(pressure);
    // Live: the spectrum follows what arrives; a few minutes of samples at 100 Hz.
    QTRY_VERIFY_WITH_TIMEOUT(data->pointsCount() > 20000, 30000);
    m_controller->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceAcquisitionState(), ACQUISITION_OFF, 5000);

    // The pressure unit is chosen, and with it the pressure noise models.
    QCOMPARE(m_view->selectedUnit(), QStringLiteral("Pa"));
    auto* patterns = m_view->findChild<QComboBox*>(QStringLiteral("comboBoxAvailablePatterns"));
    const int models = patterns->findText(QString::fromUtf8("Modèles de bruit infrason IDC (Pa)"));
    QVERIFY(models > 0);
    patterns->setCurrentIndex(models);
    QCOMPARE(m_view->patternCurves().size(), 2);

    // The last spectrum covers the samples of the final view.
    m_visualization->plotDataChanged(pressure);
    QwtPlotCurve* spectrum = m_view->curve(pressure)->getPlotCurve();
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->curve(pressure)->needRecompute() && !m_view->curve(pressure)->isComputingDSP()
                                 && spectrum->dataSize() > 10 && !m_view->isBusyIndicatorShown(),
                             20000);
    QCOMPARE(spectrum->sample(spectrum->dataSize() - 1).x(), 50.0);
    QCOMPARE(spectrum->plot(), m_view->plot());

    const QString folder = QStringLiteral(HALVOREN_SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/spectralview.png");
    QFile::remove(file);
    const QImage picture = m_view->grab().toImage();
    QVERIFY(picture.save(file));
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 5)
        for (int x = 0; x < picture.width(); x += 5)
            colours.insert(picture.pixel(x, y));
    QVERIFY(colours.size() > 10);
    // The image a validation stores is the view's.
    const QImage stored = m_patterns->createImage();
    QCOMPARE(stored.size(), m_view->size());
    QVERIFY(stored.save(folder + QStringLiteral("/spectralview-image.png")));

    m_controller->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceConnectedState(), DISCONNECTED, 5000);
}

HALVOREN_TEST_MAIN(TestSpectralViewXvfb)
#include "tst_spectralview_xvfb.moc"
