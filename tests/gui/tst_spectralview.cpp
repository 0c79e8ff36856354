#include "DiskSituation.h"
#include "FailingDisk.h"
#include "LogCapture.h"
#include "ScriptedPrompter.h"
#include "SpectralViewInWindow.h"
#include "TestSetup.h"
#include "../core/VisualizationTestDataManager.h"

#include "dsp/DSPCurve.h"
#include "dsp/DSPSeriesData.h"
#include "dsp/DSPWidget.h"
#include "dsp/DSPWorker.h"
#include "dsp/HalvorenDspInteractor.h"
#include "dsp/HalvorenDspMarkerManager.h"
#include "qwt/HalvorenLogScaleEngine.h"
#include "qwt/HalvorenLogTransform.h"
#include "qwt/HalvorenPlotMarker.h"
#include "qwt/PlotZoomer.h"

#include "model/pattern/DspPatternManager.h"
#include "settings/FileSettings.h"
#include "settings/HalvorenSettings.h"
#include "visualization/VisualizationController.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>
#include <qwt_text.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace Halvoren::Core::Log;

namespace {

const double T0 = 1.7e12;
const QString PaTitle = QString::fromUtf8("Modèles de bruit infrason IDC (Pa)");
const QString PaPerSecondTitle = QString::fromUtf8("Modèles de bruit infrason IDC (Pa/s)");

// A sine of `sineFrequency` over a deterministic small noise, sampled at `rate`.
QVector<double> signal(int count, double rate, double sineFrequency)
{
    QVector<double> values(count);
    quint32 state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = (double(state >> 8) / double(1u << 24) - 0.5) * 0.01;
        values[i] = std::sin(2.0 * M_PI * sineFrequency * i / rate) + noise;
    }
    return values;
}

// Counts the redraws of a plot: Qwt draws every attached item once per replot.
class DrawProbe : public QwtPlotItem
{
public:
    void draw(QPainter*, const QwtScaleMap&, const QwtScaleMap&, const QRectF&) const override { ++count; }
    mutable int count = 0;
};

// Records the key presses that travel up from the view.
class KeyRecorder : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
};

} // namespace

class TestSpectralView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void freshView();
    void unitListShowsOnlyTheMatchingCurves();
    void patternListOfTheCurrentUnitWithTheShippedNoiseModels();
    void rememberedPatternSurvivesTheRefills();
    void oneRequestPerStaleVisibleCurvePerTick();
    void noRequestWhileHidden();
    void workerComputesTheLatestRequestFirst();
    void spectrumPointsLieOnTheComputerBins();
    void drawnFrequenciesFollowTheWindowLength_data();
    void drawnFrequenciesFollowTheWindowLength();
    void seriesBoundsSkipNonFiniteLevelsAndEmptyClears_data();
    void seriesBoundsSkipNonFiniteLevelsAndEmptyClears();
    void cursorsSnapStepAndStack();
    void cursorsFollowTheirFrequencyAcrossRecomputations();
    void oneReplotPerDeliveredSpectrumCursorsIncluded();
    void logAxisNeverBelowItsMinimum();
    void logHelpers();
    void imageLayout();
    void exportBySuffix_data();
    void exportBySuffix();
    void exportThatCannotBeWrittenKeepsTheFormerImage_data();
    void exportThatCannotBeWrittenKeepsTheFormerImage();
    void exportOnEveryDisk_data();
    void exportOnEveryDisk();
    void printAndCopyTheViewsImage();
    void viewKeysAreScopedAndOthersPassOn();
    void zoomKeysAsAKeyboardSendsThem_data();
    void zoomKeysAsAKeyboardSendsThem();
    void zoomsOfTheMagnifiersOutliveNewSpectra_data();
    void zoomsOfTheMagnifiersOutliveNewSpectra();
    void patternLinesTheAxesCannotHoldAreRefused_data();
    void patternLinesTheAxesCannotHoldAreRefused();

private:
    void addNode(NodeIdentifier id, const QString& unit, double frequency = 20.0, int count = 2000,
                 double sineFrequency = 2.0);
    void selectAndWaitForSpectra(const QList<NodeIdentifier>& visible);
    QPoint pixel(const QPointF& point) const;
    DspPatternManager* patterns();

    QScopedPointer<QTemporaryDir> m_folder;
    QScopedPointer<FileSettings> m_store;
    QScopedPointer<HalvorenSettings> m_settings;
    QScopedPointer<DspPatternManager> m_patterns;
    QScopedPointer<VisualizationTestDataManager> m_manager;
    QScopedPointer<VisualizationController> m_controller;
    QScopedPointer<KeyRecorder> m_parent;
    DSPWidget* m_view = nullptr;
};

void TestSpectralView::initTestCase()
{
    qRegisterMetaType<QList<NodeIdentifier>>("QList<NodeIdentifier>");
}

void TestSpectralView::init()
{
    m_folder.reset(new QTemporaryDir);
    QVERIFY(m_folder->isValid());
    m_store.reset(new FileSettings);
    m_store->loadFile(m_folder->filePath(QStringLiteral("halvoren.properties")), false);
    m_settings.reset(new HalvorenSettings);
    m_settings->setSettings(m_store.data());
    m_manager.reset(new VisualizationTestDataManager);
    m_controller.reset(new VisualizationController);
    m_controller->setDataManager(m_manager.data());
    m_parent.reset(new KeyRecorder);
    auto* layout = new QVBoxLayout(m_parent.data());
    m_view = new DSPWidget(m_parent.data());
    layout->addWidget(m_view);
    m_view->setDataManager(m_manager.data());
    m_view->setVisualizationController(m_controller.data());
    m_parent->resize(900, 500);
    m_parent->show();
    m_parent->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_parent.data()));
}

void TestSpectralView::cleanup()
{
    m_parent.reset();
    m_view = nullptr;
    m_controller.reset();
    m_manager.reset();
    m_patterns.reset();
    m_settings.reset();
    m_store.reset();
    QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 5000);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_folder.reset();
}

DspPatternManager* TestSpectralView::patterns()
{
    if (!m_patterns) {
        // The shipped noise models, and one pattern of another unit.
        const QString folder = m_folder->filePath(QStringLiteral("pattern"));
        QDir().mkpath(folder);
        for (const char* name : {"idc-noise-Pa.txt", "idc-noise-Pa-per-s.txt"})
            QFile::copy(QStringLiteral(HALVOREN_STAGE_DIR "/models/pattern/") + QLatin1String(name),
                        folder + QLatin1Char('/') + QLatin1String(name));
        QFile volts(folder + QStringLiteral("/volts.txt"));
        volts.open(QIODevice::WriteOnly);
        volts.write("Title = \"Bruit du numériseur\"\nSigUnit = \"V\"\n1 = \"plancher\"\n[Data]\n0.01 -150\n10 -140\n");
        volts.close();
        m_patterns.reset(new DspPatternManager);
        m_patterns->setSettings(m_settings.data());
        m_patterns->initialize(folder);
    }
    return m_patterns.data();
}

void TestSpectralView::addNode(NodeIdentifier id, const QString& unit, double frequency, int count,
                               double sineFrequency)
{
    m_manager->addNode(id, VisualizationTestDataManager::File);
    m_manager->addSamples(id, T0, frequency, signal(count, frequency, sineFrequency), unit);
}

void TestSpectralView::selectAndWaitForSpectra(const QList<NodeIdentifier>& visible)
{
    m_manager->select();
    // The samples are in: the controller sets each new plot's view, as at the intake.
    for (NodeIdentifier id : m_controller->getVisualizedNodeIds())
        emit m_manager->dataChanged(id);
    for (NodeIdentifier id : visible) {
        QVERIFY(m_view->curve(id));
        QTRY_VERIFY_WITH_TIMEOUT(m_view->curve(id)->getPlotCurve()->dataSize() > 0, 10000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->isBusyIndicatorShown(), 10000);
}

QPoint TestSpectralView::pixel(const QPointF& point) const
{
    const QwtPlot* plot = m_view->plot();
    return QPointF(plot->transform(QwtPlot::xBottom, point.x()), plot->transform(QwtPlot::yLeft, point.y())).toPoint();
}

void TestSpectralView::freshView()
{
    const QwtScaleDiv x = m_view->plot()->axisScaleDiv(QwtPlot::xBottom);
    QCOMPARE(x.lowerBound(), 0.001);
    QCOMPARE(x.upperBound(), 1.0);
    QVERIFY(dynamic_cast<HalvorenLogScaleEngine*>(m_view->plot()->axisScaleEngine(QwtPlot::xBottom)));
    QCOMPARE(m_view->plot()->axisScaleDiv(QwtPlot::yLeft).upperBound(), 1.0);
    QCOMPARE(m_view->plot()->axisTitle(QwtPlot::yLeft).text(), QString::fromUtf8("DSP [dB USI / \u221AHz]"));
    auto* units = m_view->findChild<QComboBox*>(QStringLiteral("comboBoxAvailableUnits"));
    auto* patternList = m_view->findChild<QComboBox*>(QStringLiteral("comboBoxAvailablePatterns"));
    QCOMPARE(units->count(), 0);
    QCOMPARE(patternList->count(), 1);
    QCOMPARE(patternList->itemText(0), QStringLiteral("Aucun"));

    QWidget* panel = m_view->findChild<QWidget*>(QStringLiteral("widgetDSPParameters"));
    QVERIFY(!panel->isVisible());
    m_view->findChild<QToolButton*>(QStringLiteral("toolButtonDSPParameters"))->click();
    QVERIFY(panel->isVisible());
    auto* duration = m_view->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxWindowDuration"));
    QCOMPARE(duration->value(), 5.0);
    QCOMPARE(duration->decimals(), 0);
    QCOMPARE(m_view->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxWindowOverlap"))->value(), 50.0);

    // Nothing drawn: the default zoom.
    const QRectF base = m_view->zoomer()->zoomBase();
    QCOMPARE(base, QRectF(0.001, 0.0, 1.0, 1.0));
}

void TestSpectralView::unitListShowsOnlyTheMatchingCurves()
{
    addNode(1, QStringLiteral("V"));
    addNode(2, QStringLiteral("Pa"));
    selectAndWaitForSpectra({2});
    auto* units = m_view->findChild<QComboBox*>(QStringLiteral("comboBoxAvailableUnits"));
    QCOMPARE(units->count(), 2);
    QCOMPARE(units->itemText(0), QStringLiteral("Pa"));
    QCOMPARE(units->itemText(1), QStringLiteral("V"));
    QCOMPARE(m_view->selectedUnit(), QStringLiteral("Pa"));
    QVERIFY(m_view->curve(2)->isVisible());
    QCOMPARE(m_view->curve(2)->getPlotCurve()->plot(), m_view->plot());
    QVERIFY(!m_view->curve(1)->isVisible());
    QVERIFY(!m_view->curve(1)->getPlotCurve()->plot());
    // The hidden curve was never computed.
    QCOMPARE(m_view->curve(1)->getPlotCurve()->dataSize(), size_t(0));
    QVERIFY(m_view->plot()->axisTitle(QwtPlot::yLeft).text().contains(QStringLiteral("dB Pa")));
    QCOMPARE(m_view->curve(2)->getPlotCurve()->title().text(), QStringLiteral("VR7/XX/STA_00/voie2"));

    // A third node in Pa: the list stays, the curve is shown at once.
    QSignalSpy unitChanges(units, qOverload<int>(&QComboBox::currentIndexChanged));
    addNode(3, QStringLiteral("Pa"));
    selectAndWaitForSpectra({2, 3});
    QCOMPARE(unitChanges.count(), 0);
    QVERIFY(m_view->curve(3)->isVisible());

    // The Pa nodes go: V alone is left and chosen, once.
    m_manager->dropNode(2);
    m_manager->dropNode(3);
    LogCapture log;
    selectAndWaitForSpectra({1});
    QVERIFY(!m_view->curve(2));
    QCOMPARE(units->count(), 1);
    QCOMPARE(m_view->selectedUnit(), QStringLiteral("V"));
    QCOMPARE(unitChanges.count(), 1);
    QVERIFY(m_view->curve(1)->isVisible());
    QVERIFY(log.contains(LogLevels::Debug, QStringLiteral("selection de la 1ère unité : V")));
    QVERIFY(m_view->plot()->axisTitle(QwtPlot::yLeft).text().contains(QStringLiteral("dB V")));
}

void TestSpectralView::patternListOfTheCurrentUnitWithTheShippedNoiseModels()
{
    m_view->setDspPatternManager(patterns());
    addNode(1, QStringLiteral("Pa"));
    addNode(2, QStringLiteral("Pa/s"));
    selectAndWaitForSpectra({1});

    auto* patternList = m_view->findChild<QComboBox*>(QStringLiteral("comboBoxAvailablePatterns"));
    QCOMPARE(patternList->count(), 2);
    QCOMPARE(patternList->itemText(0), QStringLiteral("Aucun"));
    QCOMPARE(patternList->itemText(1), PaTitle);

    // The operator picks the noise models: two black curves, the next two line styles.
    patternList->setCurrentIndex(1);
    const QList<QwtPlotCurve*> models = m_view->patternCurves();
    QCOMPARE(models.size(), 2);
    QCOMPARE(models.at(0)->title().text(), QStringLiteral("IDC low noise model"));
    QCOMPARE(models.at(1)->title().text(), QStringLiteral("IDC high noise model"));
    QCOMPARE(models.at(0)->pen().color(), QColor(Qt::black));
    QCOMPARE(models.at(0)->pen().style(), Qt::SolidLine);
    QCOMPARE(models.at(1)->pen().style(), Qt::DashLine);
    QCOMPARE(models.at(0)->plot(), m_view->plot());
    QCOMPARE(m_patterns->getSettingsPatternName(), PaTitle);
    QCOMPARE(m_patterns->getActiveDspPatternName(), PaTitle);
    QVERIFY(models.at(0)->dataSize() > 50);
    // The default zoom covers the models, which reach far below the spectrum's levels.
    QVERIFY(m_view->zoomer()->zoomBase().contains(models.at(1)->boundingRect().center()));

    // The other unit has its own models; the Pa ones give way to the placeholder.
    auto* units = m_view->findChild<QComboBox*>(QStringLiteral("comboBoxAvailableUnits"));
    units->setCurrentIndex(units->findText(QStringLiteral("Pa/s")));
    QTRY_VERIFY_WITH_TIMEOUT(m_view->curve(2)->getPlotCurve()->dataSize() > 0, 10000);
    QCOMPARE(patternList->count(), 2);
    QCOMPARE(patternList->itemText(1), PaPerSecondTitle);
    QCOMPARE(patternList->currentIndex(), 0);
    QVERIFY(m_view->patternCurves().isEmpty());
    QVERIFY(!m_view->curve(1)->isVisible());
    QVERIFY(m_view->curve(2)->isVisible());

    // Choosing the placeholder is the operator's choice too.
    patternList->setCurrentIndex(1);
    QCOMPARE(m_patterns->getSettingsPatternName(), PaPerSecondTitle);
    patternList->setCurrentIndex(0);
    QVERIFY(m_patterns->getSettingsPatternName().isEmpty());
    QCOMPARE(m_patterns->getActiveDspPatternName(), QStringLiteral("Aucun"));
}

void TestSpectralView::rememberedPatternSurvivesTheRefills()
{
    patterns()->setSettingsPatternName(PaTitle);
    // Start-up: the window hands the manager over before any curve exists.
    m_view->setDspPatternManager(patterns());
    QCOMPARE(m_patterns->getSettingsPatternName(), PaTitle);

    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    QCOMPARE(m_patterns->getSettingsPatternName(), PaTitle);

    // Shown again (the dock opened), the view restores it.
    m_view->hide();
    m_view->show();
    auto* patternList = m_view->findChild<QComboBox*>(QStringLiteral("comboBoxAvailablePatterns"));
    QCOMPARE(patternList->currentText(), PaTitle);
    QCOMPARE(m_view->patternCurves().size(), 2);
}

void TestSpectralView::oneRequestPerStaleVisibleCurvePerTick()
{
    addNode(1, QStringLiteral("Pa"));
    addNode(2, QStringLiteral("Pa"));
    addNode(3, QStringLiteral("V"));
    selectAndWaitForSpectra({1, 2});

    // Many changes within one tick: one request per visible curve, with the new window.
    LogCapture log;
    auto* duration = m_view->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxWindowDuration"));
    duration->setValue(10.0);
    m_controller->plotDataChanged(1);
    m_controller->plotDataChanged(2);
    QVERIFY(m_view->curve(1)->needRecompute());
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->curve(1)->needRecompute() && !m_view->curve(2)->needRecompute(), 5000);
    QCOMPARE(log.count(LogLevels::Debug, QStringLiteral("worker: enqueu du job")), 2);
    // The hidden V curve stays stale, never asked.
    QVERIFY(m_view->curve(3)->needRecompute());
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->isBusyIndicatorShown(), 10000);
    // A window of 10 % of 2000 points: 101 bins.
    QCOMPARE(m_view->curve(1)->getPlotCurve()->dataSize(), size_t(101));

    // Only the node whose view moved is recomputed.
    log.clear();
    m_controller->plotDataChanged(2);
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->curve(2)->needRecompute(), 5000);
    QVERIFY(!m_view->curve(1)->needRecompute());
    QCOMPARE(log.count(LogLevels::Debug, QStringLiteral("worker: enqueu du job")), 1);

    // A change for a node the view does not show only warns.
    m_controller->plotDataChanged(99);
    QVERIFY(log.contains(LogLevels::Warn, QStringLiteral("Impossible de calculer la DSP")));
}

void TestSpectralView::noRequestWhileHidden()
{
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    m_view->hide();
    LogCapture log;
    m_controller->plotDataChanged(1);
    // Several of the view's ticks pass: the curve stays stale.
    QTimer ticks;
    ticks.setInterval(25);
    QSignalSpy ticked(&ticks, &QTimer::timeout);
    ticks.start();
    QTRY_VERIFY_WITH_TIMEOUT(ticked.count() >= 8, 5000);
    QVERIFY(m_view->curve(1)->needRecompute());
    QCOMPARE(log.count(LogLevels::Debug, QStringLiteral("worker: enqueu du job")), 0);
    m_view->show();
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->curve(1)->needRecompute(), 5000);
    QCOMPARE(log.count(LogLevels::Debug, QStringLiteral("worker: enqueu du job")), 1);
}

void TestSpectralView::workerComputesTheLatestRequestFirst()
{
    PDataContainer container(new DataContainer);
    DataPacket packet;
    packet.nodeId = 1;
    packet.timestamp = T0;
    packet.frequency = 20.0;
    packet.unit = QStringLiteral("Pa");
    packet.sensibility = 1.0;
    packet.values = signal(2000, 20.0, 2.0);
    container->addPacket(packet);

    // Stopped and deleted on every way out, so that no pool thread outlives the test.
    const auto stopAndDelete = [](DSPWorker* worker) {
        worker->stopWork();
        worker->waitFinished();
        delete worker;
    };
    std::unique_ptr<DSPWorker, decltype(stopAndDelete)> owner(new DSPWorker, stopAndDelete);
    DSPWorker* worker = owner.get();
    worker->setDataContainer(container);
    const double tend = container->tEnd();
    // Counted in this thread through queued calls: a spy would be appended to from the pool thread.
    int computed = 0;
    connect(worker, &DSPWorker::dspComputed, this, [&computed] { ++computed; });
    QCOMPARE(worker->lastResult().resultCode, DSPResult::NO_DATA);
    QVERIFY(!worker->isWorking());
    // A request made before the loop first waits is computed.
    DSPWorker::DSPJob job{T0, tend, 0.1, 0.5, false};
    worker->enqueueDSPJob(job);
    worker->start();
    QTRY_COMPARE_WITH_TIMEOUT(computed, 1, 5000);
    QCOMPARE(worker->lastResult().data.size(), 101);

    // The container held by a writer keeps the next computation waiting on its read lock.
    {
        DataContainer::WriteLocker writer(*container);
        worker->enqueueDSPJob(DSPWorker::DSPJob{T0, tend, 0.1, 0.5, false});
        QTRY_VERIFY_WITH_TIMEOUT(worker->isWorking(), 5000);
        for (double window : {0.2, 0.3, 0.05})
            worker->enqueueDSPJob(DSPWorker::DSPJob{T0, tend, window, 0.5, false});
    }
    // The second request, then only the newest of the three others (5 %: 51 bins).
    QTRY_COMPARE_WITH_TIMEOUT(computed, 3, 5000);
    QCOMPARE(worker->lastResult().resultCode, DSPResult::NO_ERROR);
    QCOMPARE(worker->lastResult().data.size(), 51);
    QTest::qWait(300);
    QCOMPARE(computed, 3);
    QVERIFY(!worker->isWorking());

    // A stop wakes the idle loop, which returns.
    int finished = 0;
    connect(worker, &RunnableObject::workFinished, this, [&finished] { ++finished; });
    worker->stopWork();
    QTRY_COMPARE_WITH_TIMEOUT(finished, 1, 5000);
}

void TestSpectralView::spectrumPointsLieOnTheComputerBins()
{
    DSPSeriesData series;
    QCOMPARE(series.size(), size_t(0));
    QVERIFY(series.boundingRect().isNull());
    series.setResult({-3.0, 5.0, 1.0}, 25.0);
    QCOMPARE(series.size(), size_t(3));
    QCOMPARE(series.sample(0), QPointF(0.0, -3.0));
    QCOMPARE(series.sample(1), QPointF(25.0, 5.0));
    // Bins 25 Hz apart (a 4-point FFT at 100 Hz): the last one at half the sampling frequency.
    QCOMPARE(series.sample(2), QPointF(50.0, 1.0));
    QCOMPARE(series.sample(7), QPointF(175.0, 0.0));
    QCOMPARE(series.boundingRect(), QRectF(2.5, -3.0, 50.0, 8.0));

    // Through a real curve and the core's computer: a 2 Hz sine peaks at the 2 Hz point.
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    QwtPlotCurve* curve = m_view->curve(1)->getPlotCurve();
    QCOMPARE(curve->dataSize(), size_t(51));
    QCOMPARE(curve->sample(50).x(), 10.0);
    size_t peak = 0;
    for (size_t i = 1; i < curve->dataSize(); ++i) {
        if (curve->sample(i).y() > curve->sample(peak).y())
            peak = i;
    }
    QCOMPARE(curve->sample(peak).x(), 2.0);
}

void TestSpectralView::drawnFrequenciesFollowTheWindowLength_data()
{
    // Sampled at 100 Hz, the default window of 5 % of the points in view: the FFT length N
    // is the window's share of the points, truncated, as often odd as even.
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("fftLength");
    QTest::addColumn<double>("sine");
    QTest::newRow("N = 25, 20 Hz") << 500 << 25 << 20.0;
    QTest::newRow("N = 25 from 519 points, near Nyquist") << 519 << 25 << 47.5;
    QTest::newRow("N = 26, 20 Hz") << 520 << 26 << 20.0;
    QTest::newRow("N = 101, near Nyquist") << 2020 << 101 << 49.3;
    QTest::newRow("N = 100, 20 Hz") << 2000 << 100 << 20.0;
}

void TestSpectralView::drawnFrequenciesFollowTheWindowLength()
{
    QFETCH(int, points);
    QFETCH(int, fftLength);
    QFETCH(double, sine);
    const double rate = 100.0;
    addNode(1, QStringLiteral("Pa"), rate, points, sine);
    selectAndWaitForSpectra({1});

    // Bin k of an N-point FFT lies at k × fe / N, up to the last bin N / 2, truncated: below
    // fe / 2 when N is odd.
    const double bin = rate / fftLength;
    const QwtPlotCurve* curve = m_view->curve(1)->getPlotCurve();
    QCOMPARE(curve->dataSize(), size_t(fftLength / 2 + 1));
    QCOMPARE(curve->sample(0).x(), 0.0);
    QCOMPARE(curve->sample(1).x(), bin);
    QCOMPARE(curve->sample(int(curve->dataSize()) - 1).x(), (fftLength / 2) * bin);

    size_t peak = 1;
    for (size_t i = 1; i < curve->dataSize(); ++i) {
        if (curve->sample(i).y() > curve->sample(peak).y())
            peak = i;
    }
    const double drawn = curve->sample(peak).x();
    QVERIFY2(std::abs(drawn - sine) <= bin / 2.0,
             qPrintable(QStringLiteral("peak drawn at %1 Hz, bin %2 Hz").arg(drawn).arg(bin)));
    QCOMPARE(drawn, std::round(sine / bin) * bin);
}

void TestSpectralView::seriesBoundsSkipNonFiniteLevelsAndEmptyClears_data()
{
    QTest::addColumn<QVector<double>>("levels");
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<int>("size");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QRectF previous(0.5, -10.0, 10.0, 20.0);
    QTest::newRow("minus infinity left out") << QVector<double>{-inf, -20.0, -30.0} << QRectF(0.5, -30.0, 10.0, 10.0) << 3;
    QTest::newRow("NaN left out") << QVector<double>{-20.0, nan, -5.0} << QRectF(0.5, -20.0, 10.0, 15.0) << 3;
    QTest::newRow("nothing finite keeps the last bounds") << QVector<double>{-inf, nan} << previous << 2;
    QTest::newRow("empty clears") << QVector<double>{} << previous << 0;
}

void TestSpectralView::seriesBoundsSkipNonFiniteLevelsAndEmptyClears()
{
    QFETCH(QVector<double>, levels);
    QFETCH(QRectF, bounds);
    QFETCH(int, size);
    DSPSeriesData series;
    series.setResult({-10.0, 10.0, 0.0}, 5.0);
    series.setResult(levels, 5.0);
    QCOMPARE(series.size(), size_t(size));
    QCOMPARE(series.boundingRect(), bounds);
    QVERIFY(std::isfinite(series.boundingRect().height()));
}

void TestSpectralView::cursorsSnapStepAndStack()
{
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    QwtPlotCurve* curve = m_view->curve(1)->getPlotCurve();
    QWidget* canvas = m_view->plot()->canvas();
    HalvorenDspMarkerManager* markers = m_view->markerManager();

    // A click beside the curve adds a cursor on its nearest point, active.
    const QPointF target = curve->sample(20);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, pixel(target) + QPoint(0, 3));
    QCOMPARE(markers->markers().size(), 1);
    HalvorenPlotMarker* first = markers->markers().first();
    QCOMPARE(first->getValue(), target);
    QCOMPARE(markers->getActiveMarker(), first);
    QCOMPARE(first->label().text(), QStringLiteral("%1\n%2").arg(target.x(), 0, 'g', -1).arg(target.y(), 0, 'g', -1));
    QCOMPARE(m_view->interactor()->currentState(), HalvorenDspInteractor::PASSIVE);
    QCOMPARE(m_view->zoomer()->zoomRectIndex(), 0u);

    // Keys step it along its curve.
    QTest::keyClick(m_view, Qt::Key_Right);
    QCOMPARE(first->getValue(), curve->sample(21));
    QTest::keyClick(m_view, Qt::Key_Left);
    QTest::keyClick(m_view, Qt::Key_Left);
    QCOMPARE(first->getValue(), curve->sample(19));

    // Priorities 1, 2, 3; raising the first gives it 4; removing it brings the top back.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, pixel(curve->sample(30)));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, pixel(curve->sample(40)));
    QCOMPARE(markers->markers().size(), 3);
    QList<double> priorities;
    for (HalvorenPlotMarker* marker : markers->markers())
        priorities.append(marker->getPriority());
    std::sort(priorities.begin(), priorities.end());
    QCOMPARE(priorities, (QList<double>{1.0, 2.0, 3.0}));
    markers->setPrior(first);
    QCOMPARE(first->getPriority(), 4.0);
    markers->setActiveMarker(first);
    QTest::keyClick(m_view, Qt::Key_Delete);
    QCOMPARE(markers->markers().size(), 2);
    QVERIFY(!markers->getActiveMarker());
    HalvorenPlotMarker* added = markers->addMarker(pixel(curve->sample(10)));
    QCOMPARE(added->getPriority(), 4.0);

    // Stepping stops at the last point, and at point 1 on the left.
    markers->setActiveMarker(added);
    const size_t last = curve->dataSize() - 1;
    markers->moveMarker(added, pixel(curve->sample(last)));
    LogCapture log;
    QCOMPARE(markers->moveMarkerToNextPoint(added), QPointF());
    QCOMPARE(added->getValue(), curve->sample(last));
    QVERIFY(log.contains(LogLevels::Debug, QStringLiteral("Dernier point atteint")));
    markers->moveMarker(added, pixel(curve->sample(1)));
    QCOMPARE(added->getValue(), curve->sample(1));
    QCOMPARE(markers->moveMarkerToPreviousPoint(added), QPointF());
    QVERIFY(log.contains(LogLevels::Debug, QStringLiteral("Premier point atteint")));

    // Left press outside the canvas, or the focus leaving, clears the active cursor.
    QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, QPoint(m_view->width() - 5, 8));
    QVERIFY(!markers->getActiveMarker());

    // With no visible curve, no cursor.
    auto* units = m_view->findChild<QComboBox*>(QStringLiteral("comboBoxAvailableUnits"));
    Q_UNUSED(units);
    m_view->curve(1)->setVisible(false);
    QVERIFY(!markers->addMarker(pixel(curve->sample(5))));
    QVERIFY(log.contains(LogLevels::Error, QStringLiteral("Aucune courbe attachée au données de la DSP")));
}

void TestSpectralView::cursorsFollowTheirFrequencyAcrossRecomputations()
{
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    QwtPlotCurve* curve = m_view->curve(1)->getPlotCurve();
    HalvorenDspMarkerManager* markers = m_view->markerManager();
    // 51 bins of 0.2 Hz: cursors at 1.0 Hz and 1.2 Hz.
    HalvorenPlotMarker* onEven = markers->addMarker(pixel(curve->sample(5)));
    HalvorenPlotMarker* onOdd = markers->addMarker(pixel(curve->sample(6)));
    QCOMPARE(onEven->getValue().x(), 1.0);
    QCOMPARE(onOdd->getValue().x(), 1.2);

    // Twice the window: 0.1 Hz bins. Each cursor keeps its own frequency.
    auto* duration = m_view->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxWindowDuration"));
    duration->setValue(10.0);
    QTRY_COMPARE_WITH_TIMEOUT(curve->dataSize(), size_t(101), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(qFuzzyCompare(onOdd->getValue().x(), 1.2), 5000);
    QVERIFY(qFuzzyCompare(onEven->getValue().x(), 1.0));
    QCOMPARE(onOdd->getValue(), curve->sample(12));

    // 0.25 Hz bins: 1.0 Hz has its point, 1.2 Hz goes to the first point above, 1.25 Hz.
    duration->setValue(4.0);
    QTRY_COMPARE_WITH_TIMEOUT(curve->dataSize(), size_t(41), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(qFuzzyCompare(onOdd->getValue().x(), 1.25), 5000);
    QVERIFY(qFuzzyCompare(onEven->getValue().x(), 1.0));
    // And back: they return to the frequencies where they were placed.
    duration->setValue(5.0);
    QTRY_COMPARE_WITH_TIMEOUT(curve->dataSize(), size_t(51), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(qFuzzyCompare(onEven->getValue().x(), 1.0), 5000);
    QVERIFY(qFuzzyCompare(onOdd->getValue().x(), 1.2));
}

void TestSpectralView::oneReplotPerDeliveredSpectrumCursorsIncluded()
{
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    QwtPlotCurve* curve = m_view->curve(1)->getPlotCurve();
    for (int i : {5, 15, 25})
        m_view->markerManager()->addMarker(pixel(curve->sample(size_t(i))));
    // Each redraw paints at once, so the probe counts the redraws asked for, which a
    // deferred paint would merge.
    qobject_cast<QwtPlotCanvas*>(m_view->plot()->canvas())->setPaintAttribute(QwtPlotCanvas::ImmediatePaint, true);
    DrawProbe* probe = new DrawProbe;
    probe->attach(m_view->plot());
    QSignalSpy delivered(m_view->curve(1).data(), &DSPCurve::curveChanged);
    const auto settledDraws = [probe] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return probe->count;
    };

    int before = settledDraws();
    m_controller->plotDataChanged(1);
    QVERIFY(delivered.wait(5000));
    QCOMPARE(probe->count, before + 1);

    // A changed window moves the points and the cursors: still one redraw. (Zoomed, so that
    // new tick labels do not resize the canvas, which repaints it once more on its own.)
    m_view->zoomer()->zoom(QRectF(0.1, -80.0, 5.0, 100.0));
    before = settledDraws();
    const QPointF cursorBefore = m_view->markerManager()->markers().first()->getValue();
    m_view->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxWindowDuration"))->setValue(10.0);
    QVERIFY(delivered.wait(5000));
    QCOMPARE(delivered.count(), 2);
    QCOMPARE(curve->dataSize(), size_t(101));
    QCOMPARE(probe->count, before + 1);
    QVERIFY(qFuzzyCompare(m_view->markerManager()->markers().first()->getValue().x(), cursorBefore.x()));
}

void TestSpectralView::logAxisNeverBelowItsMinimum()
{
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    // The lowest drawn frequency is a tenth of a bin (0.02 Hz): the axis starts there.
    QVERIFY(qFuzzyCompare(m_view->fmin(), 0.02));
    QVERIFY(qFuzzyCompare(m_view->plot()->axisScaleDiv(QwtPlot::xBottom).lowerBound(), 0.02));
    auto* zoomOutX = m_view->findChild<QToolButton*>(QStringLiteral("toolButtonZoomOutX"));
    for (int i = 0; i < 10; ++i) {
        zoomOutX->click();
        QVERIFY(m_view->plot()->axisScaleDiv(QwtPlot::xBottom).lowerBound() >= m_view->fmin());
    }
    // The default zoom brings the drawn range back.
    m_view->findChild<QToolButton*>(QStringLiteral("toolButtonDefaultZoom"))->click();
    QVERIFY(qFuzzyCompare(m_view->plot()->axisScaleDiv(QwtPlot::xBottom).lowerBound(), 0.02));
    QVERIFY(qFuzzyCompare(m_view->plot()->axisScaleDiv(QwtPlot::xBottom).upperBound(), 10.02));
}

void TestSpectralView::logHelpers()
{
    HalvorenLogScaleEngine engine;
    QCOMPARE(engine.divideScale(0.01, 100.0, 10, 5).lowerBound(), 0.01);
    engine.setFMin(0.5);
    QCOMPARE(engine.divideScale(0.01, 100.0, 10, 5).lowerBound(), 0.5);
    QCOMPARE(engine.divideScale(2.0, 100.0, 10, 5).lowerBound(), 2.0);

    HalvorenLogTransform transform;
    transform.setLogMin(1e-6);
    QCOMPARE(transform.bounded(1e-9), 1e-6);
    QCOMPARE(transform.bounded(0.0), 1e-6);
    QCOMPARE(transform.bounded(3.0), 3.0);
    QScopedPointer<QwtTransform> copy(transform.copy());
    QCOMPARE(copy->bounded(1e-9), 1e-6);
}

void TestSpectralView::imageLayout()
{
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    const int legendWidth = m_view->findChild<QwtLegend*>(QStringLiteral("legend"))->width();
    QVERIFY(legendWidth > 0);
    const QImage image = m_view->createImage(800, 500);
    QCOMPARE(image.size(), QSize(800, 500));
    const QRgb window = m_view->palette().color(QPalette::Window).rgb();
    // Margins: 10 px at the top, left and bottom, 20 px at the right of the plot.
    QCOMPARE(image.pixel(5, 250), window);
    QCOMPARE(image.pixel(400, 5), window);
    QCOMPARE(image.pixel(400, 495), window);
    QCOMPARE(image.pixel(790, 250), window);
    // The plot fills (L + 10, 10) to (790 − 10 − … ): its white canvas lies in the middle.
    const QImage plotArea = image.copy(legendWidth + 10, 10, 800 - legendWidth - 30, 480);
    int white = 0;
    for (int y = 0; y < plotArea.height(); y += 4)
        for (int x = 0; x < plotArea.width(); x += 4)
            white += plotArea.pixel(x, y) == qRgb(255, 255, 255);
    QVERIFY(white > plotArea.width() * plotArea.height() / 16 / 3);
    // The IDsp image takes the view's own size.
    QCOMPARE(m_view->createImage().size(), m_view->size());
}

void TestSpectralView::exportBySuffix_data()
{
    // As the time-series view's export: the suffix chooses the format, and a name without
    // an image suffix gets the chosen filter's, PNG by default.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << "spectre.png" << "spectre.png" << QByteArray("png");
    QTest::newRow("jpg") << "spectre.jpg" << "spectre.jpg" << QByteArray("jpeg");
    QTest::newRow("no suffix") << "spectre" << "spectre.png" << QByteArray("png");
    QTest::newRow("unknown suffix") << "spectre.v2" << "spectre.v2.png" << QByteArray("png");
}

void TestSpectralView::exportBySuffix()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    ScriptedPrompter prompter;
    prompter.answerFile(m_folder->filePath(answer));
    m_view->findChild<QToolButton*>(QStringLiteral("toolButtonSaveAsImage"))->click();
    const QString file = m_folder->filePath(written);
    QImageReader reader(file);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), m_view->size());
    const QList<ScriptedPrompter::Prompt> asked = prompter.prompts(ScriptedPrompter::Kind::SaveFile);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("Export de la visualistion"));
    QCOMPARE(asked.first().filter, QStringLiteral("Image png(*.png);;Image jpg (*.jpg)"));

    // A cancelled chooser writes nothing.
    QFile::remove(file);
    m_view->findChild<QToolButton*>(QStringLiteral("toolButtonSaveAsImage"))->click();
    QVERIFY(!QFile::exists(file));
}

void TestSpectralView::exportThatCannotBeWrittenKeepsTheFormerImage_data()
{
    // Told as the time-series view's export is, in the program's language.
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("cause");
    QTest::newRow("disk filling during the write") << "fills" << "taille de fichier maximale atteinte";
}

void TestSpectralView::exportThatCannotBeWrittenKeepsTheFormerImage()
{
    QFETCH(QString, disk);
    QFETCH(QString, cause);
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    const QString folder = m_folder->filePath(QStringLiteral("images"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/dsp.png");
    const QByteArray former("spectre d'avant");
    QVERIFY(FailingDisk::write(path, former));

    LogCapture log;
    ScriptedPrompter prompter;
    prompter.answerFile(path);
    {
        QScopedPointer<FailingDisk::SizeLimit> limit(disk == "fills" ? new FailingDisk::SizeLimit(1024) : nullptr);
        m_view->findChild<QToolButton*>(QStringLiteral("toolButtonSaveAsImage"))->click();
    }
    QCOMPARE(log.count(LogLevels::Error) + log.count(LogLevels::ErrorToast), 1);
    QVERIFY(log.contains(LogLevels::ErrorToast, path));
    QVERIFY2(log.contains(LogLevels::ErrorToast, cause), qPrintable(log.entries().last().message));
    QCOMPARE(FailingDisk::read(path), former);
    QCOMPARE(FailingDisk::entries(folder), QStringList{QStringLiteral("dsp.png")});
}

void TestSpectralView::exportOnEveryDisk_data()
{
    DiskSituation::addRows(DiskSituation::AlsoNodes);
}

void TestSpectralView::exportOnEveryDisk()
{
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    const DiskSituation disk(m_folder->path(), QStringLiteral("dsp.png"), QByteArray("spectre d'avant"));
    if (!disk.unavailable().isEmpty())
        QSKIP(qPrintable(disk.unavailable()));
    LogCapture log;
    ScriptedPrompter prompter;
    prompter.answerFile(disk.path());
    disk.run([this] { m_view->findChild<QToolButton*>(QStringLiteral("toolButtonSaveAsImage"))->click(); });
    QStringList told;
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.level == LogLevels::Error || entry.level == LogLevels::ErrorToast)
            told << entry.message;
    }
    disk.verify(told.isEmpty(), told, [](const QByteArray& content) { return content.startsWith("\x89PNG"); });
}

void TestSpectralView::printAndCopyTheViewsImage()
{
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});

    // One landscape page, at the page's size less 30 px on each side.
    const QString pdf = m_folder->filePath(QStringLiteral("spectre.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    ScriptedPrompter prompter;
    prompter.answerDialog([&printer](QDialog* dialog) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
        if (!preview)
            return int(QDialog::Rejected);
        Q_EMIT preview->paintRequested(&printer);
        return int(QDialog::Accepted);
    });
    m_view->findChild<QToolButton*>(QStringLiteral("toolButtonPrint"))->click();
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QCOMPARE(content.count("/Type /Page\n") + content.count("/Type /Page\r"), 1);

    m_view->findChild<QToolButton*>(QStringLiteral("toolButtonCopyToClipboad"))->click();
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(copied, m_view->createImage());
}

void TestSpectralView::viewKeysAreScopedAndOthersPassOn()
{
    // The window's commands hold the same keys for the time-series view.
    QAction windowZoom(m_parent.data());
    windowZoom.setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Plus));
    m_parent->addAction(&windowZoom);
    QSignalSpy windowZooms(&windowZoom, &QAction::triggered);
    QLineEdit elsewhere(m_parent.data());
    m_parent->layout()->addWidget(&elsewhere);

    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    const QwtScaleDiv before = m_view->plot()->axisScaleDiv(QwtPlot::xBottom);

    // Focus in the view: its own zoom, not the window's.
    QTest::mouseClick(m_view->plot()->canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    m_view->markerManager()->removeAllMarkers();
    QVERIFY(m_view->hasFocus());
    QTest::keyClick(m_view, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(windowZooms.count(), 0);
    const QwtScaleDiv zoomed = m_view->plot()->axisScaleDiv(QwtPlot::xBottom);
    QVERIFY(zoomed.range() < before.range());

    // Keys it has no use for travel on (the Control key of that click did too), and so do
    // the arrows without an active cursor.
    QCOMPARE(m_parent->keys, QList<int>{Qt::Key_Control});
    m_parent->keys.clear();
    QTest::keyClick(m_view, Qt::Key_A);
    QTest::keyClick(m_view, Qt::Key_Left);
    QCOMPARE(m_parent->keys, (QList<int>{Qt::Key_A, Qt::Key_Left}));

    // Focus elsewhere in the window: the window's command has the key.
    elsewhere.setFocus();
    QTest::keyClick(&elsewhere, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(windowZooms.count(), 1);
    QCOMPARE(m_view->plot()->axisScaleDiv(QwtPlot::xBottom).range(), zoomed.range());
}

void TestSpectralView::zoomKeysAsAKeyboardSendsThem_data()
{
    SpectralViewInWindow::addKeyRows();
}

void TestSpectralView::zoomKeysAsAKeyboardSendsThem()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, xdotool);
    QFETCH(SpectralViewInWindow::SpectralZoom, zoom);
    QFETCH(SpectralViewInWindow::Command, command);

    SpectralViewInWindow window;
    QVERIFY(window.showWithSpectrum());
    const auto synthetic = [](QWidget* focused, int key, Qt::KeyboardModifiers modifiers, const QString&) {
        QTest::keyClick(focused, Qt::Key(key), modifiers);
    };
    // Offscreen there is no keyboard map: Qt's own shortcut map takes a shifted "+" for
    // Shift and "+", which no command holds. Under Xvfb the window's "+" has it.
    window.checkKey(synthetic, key, Qt::KeyboardModifiers(modifiers), xdotool, zoom, command,
                    !(modifiers & Qt::ShiftModifier));
}

void TestSpectralView::zoomsOfTheMagnifiersOutliveNewSpectra_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("frequency zoom button") << "toolButtonZoomInX" << 0 << 0 << true;
    QTest::newRow("level zoom button") << "toolButtonZoomOutY" << 0 << 0 << false;
    QTest::newRow("Ctrl and + typed with Shift") << "" << int(Qt::Key_Plus)
                                                 << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
    QTest::newRow("-") << "" << int(Qt::Key_Minus) << 0 << false;
}

// While acquiring, every new spectrum moves the default zoom: a zoom of the operator's stays
// until the default zoom is asked for.
void TestSpectralView::zoomsOfTheMagnifiersOutliveNewSpectra()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, horizontal);
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    const auto axes = [this] {
        const QwtScaleDiv x = m_view->plot()->axisScaleDiv(QwtPlot::xBottom);
        const QwtScaleDiv y = m_view->plot()->axisScaleDiv(QwtPlot::yLeft);
        return QRectF(QPointF(x.lowerBound(), y.lowerBound()), QPointF(x.upperBound(), y.upperBound()));
    };
    const QRectF base = axes();

    m_view->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(m_view->hasFocus());
    if (!button.isEmpty())
        m_view->findChild<QToolButton*>(button)->click();
    else
        QTest::keyClick(m_view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const QRectF zoomed = axes();
    QVERIFY(horizontal ? zoomed.width() != base.width() : zoomed.height() != base.height());

    // Three new spectra, each of more samples (the levels move), as an acquisition brings them.
    QSignalSpy delivered(m_view->curve(1).data(), &DSPCurve::curveChanged);
    for (int spectrum = 1; spectrum <= 3; ++spectrum) {
        m_manager->addSamples(1, T0 + 100000.0 * spectrum, 20.0, signal(2000, 20.0, 2.0 + spectrum), QStringLiteral("Pa"));
        emit m_manager->dataChanged(1);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), spectrum, 10000);
        QCOMPARE(axes(), zoomed);
    }
    QVERIFY(m_view->zoomer()->zoomBase() != base);

    // Esc returns to the newest default zoom.
    QTest::keyClick(m_view, Qt::Key_Escape);
    QCOMPARE(axes(), m_view->zoomer()->zoomBase());
    QVERIFY(axes() != zoomed);
    // And the plot at its base follows the next spectrum again.
    m_manager->addSamples(1, T0 + 400000.0, 20.0, signal(2000, 20.0, 1.0), QStringLiteral("Pa"));
    emit m_manager->dataChanged(1);
    QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), 4, 10000);
    QCOMPARE(axes(), m_view->zoomer()->zoomBase());
}

void TestSpectralView::patternLinesTheAxesCannotHoldAreRefused_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("infinite level") << QByteArray("1 inf");
    QTest::newRow("level of no power") << QByteArray("5 1e308");
    QTest::newRow("frequency not a number") << QByteArray("nan -50");
    QTest::newRow("negative frequency") << QByteArray("-1 -50");
    QTest::newRow("zero frequency") << QByteArray("0 -50");
}

void TestSpectralView::patternLinesTheAxesCannotHoldAreRefused()
{
    QFETCH(QByteArray, line);
    // The same pattern twice, once with the odd line among its points.
    const QString folder = m_folder->filePath(QStringLiteral("odd"));
    QVERIFY(QDir().mkpath(folder));
    const QByteArray header = "SigUnit = \"Pa\"\n1 = \"plancher\"\n[Data]\n0.1 -120\n1 -100\n";
    for (const auto& pattern : {qMakePair(QByteArray("sound"), QByteArray()), qMakePair(QByteArray("odd"), line)}) {
        QFile file(folder + QLatin1Char('/') + QString::fromLatin1(pattern.first) + QStringLiteral(".txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Title = \"" + pattern.first + "\"\n" + header + pattern.second + "\n10 -90\n");
    }
    m_patterns.reset(new DspPatternManager);
    m_patterns->setSettings(m_settings.data());
    m_patterns->initialize(folder);
    m_view->setDspPatternManager(m_patterns.data());
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    auto* patternList = m_view->findChild<QComboBox*>(QStringLiteral("comboBoxAvailablePatterns"));
    const auto axes = [this] {
        const QwtScaleDiv x = m_view->plot()->axisScaleDiv(QwtPlot::xBottom);
        const QwtScaleDiv y = m_view->plot()->axisScaleDiv(QwtPlot::yLeft);
        return QRectF(QPointF(x.lowerBound(), y.lowerBound()), QPointF(x.upperBound(), y.upperBound()));
    };

    patternList->setCurrentIndex(patternList->findText(QStringLiteral("sound")));
    QCOMPARE(m_view->patternCurves().size(), 1);
    const QRectF sound = axes();

    LogCapture log;
    patternList->setCurrentIndex(patternList->findText(QStringLiteral("odd")));
    QCOMPARE(m_view->patternCurves().size(), 1);
    QCOMPARE(m_view->patternCurves().first()->dataSize(), size_t(3));
    QCOMPARE(axes(), sound);
    // The warning names the file and the line (the seventh).
    QCOMPARE(log.count(LogLevels::Warn, QStringLiteral("Gabarit %1, ligne 7 ignorée").arg(folder + QStringLiteral("/odd.txt"))),
             1);
}

HALVOREN_TEST_MAIN(TestSpectralView)
#include "tst_spectralview.moc"
