#include "SimulatedVr7Acquisition.h"
#include "Screenshots.h"
#include "SpectralViewInWindow.h"
#include "TestCore.h"
#include "TestSetup.h"

#include "Vr7Simulator.h"

#include "dsp/DSPCurve.h"
#include "dsp/DSPSeriesData.h"
#include "dsp/DSPWidget.h"

#include "DataManager.h"
#include "data/DataContainer.h"
#include "model/pattern/DspPatternManager.h"
#include "settings/FileSettings.h"
#include "settings/HalvorenSettings.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "visualization/VisualizationController.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_text_label.h>

// The spectral view on a real X server: the spectrum of the simulated VR7's pressure
// channel, acquired live through the staged plug-in, beside the shipped low and high noise
// models; its picture is left in <build>/screenshots/spectralview.png for review. Its zoom
// keys typed on the X server's keyboard, as an operator types them.

class TestSpectralViewXvfb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void pressureChannelBesideTheNoiseModels();
    void zoomKeysTypedOnTheKeyboard_data();
    void zoomKeysTypedOnTheKeyboard();

private:
    QScopedPointer<QTemporaryDir> m_folder;
    QScopedPointer<FileSettings> m_store;
    QScopedPointer<HalvorenSettings> m_settings;
    QScopedPointer<TestCore> m_core;
    QScopedPointer<SimulatedVr7Acquisition> m_vr7;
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
    m_core.reset(new TestCore);
    m_vr7.reset(new SimulatedVr7Acquisition(m_core->controller()));
    m_vr7->simulator().state().environmentSampleRate = 10.0;
    // The pressure sensor (not its time derivative) feeds the digitizer: samples in Pa.
    m_vr7->simulator().state().adcEntry = "1";
    m_visualization.reset(new VisualizationController);
    m_visualization->setDataManager(m_core->dataManager());
    m_patterns.reset(new DspPatternManager);
    m_patterns->setSettings(m_settings.data());
    m_patterns->initialize(QStringLiteral(HALVOREN_STAGE_DIR "/models/pattern"));
    m_view.reset(new DSPWidget);
    m_view->setDataManager(m_core->dataManager());
    m_view->setVisualizationController(m_visualization.data());
    m_view->setDspPatternManager(m_patterns.data());
    m_patterns->setDsp(m_view.data());
}

void TestSpectralViewXvfb::cleanup()
{
    m_patterns->setDsp(nullptr);
    m_view.reset();
    m_visualization.reset();
    QVERIFY(m_core->shutDown());
    m_vr7.reset();
    m_core.reset();
    m_patterns.reset();
    m_settings.reset();
    m_store.reset();
}

void TestSpectralViewXvfb::pressureChannelBesideTheNoiseModels()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_view->resize(1000, 520);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.data()));

    QVERIFY(m_vr7->connectOverTcp({"VR7", "NX", "SX_LX", "BDF"}));
    m_vr7->item({"VR7", "NX", "SX_LX", "BDF"})->setCheckState(0, Qt::Checked);
    QTRY_COMPARE_WITH_TIMEOUT(m_visualization->getVisualizedNodeIds().size(), 1, 5000);
    const NodeIdentifier pressure = m_visualization->getVisualizedNodeIds().first();
    QVERIFY(m_view->curve(pressure));

    QVERIFY(m_vr7->startRealTime());
    const PDataContainer data = m_core->dataManager()->getData(pressure);
    // Live: the spectrum follows what arrives; a few minutes of samples at 100 Hz.
    QTRY_VERIFY_WITH_TIMEOUT(data->pointsCount() > 20000, 30000);
    QVERIFY(m_vr7->stopAcquisition());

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
    // Up to the last bin: at the Nyquist frequency for an even FFT length, half a bin below
    // it for an odd one.
    const double bin = m_view->curve(pressure)->seriesData()->df();
    const double last = spectrum->sample(spectrum->dataSize() - 1).x();
    QVERIFY2(qFuzzyCompare(last, 50.0) || qFuzzyCompare(last, 50.0 - bin / 2.0), qPrintable(QString::number(last)));
    QCOMPARE(spectrum->plot(), m_view->plot());

    const QString folder = QStringLiteral(HALVOREN_SCREENSHOT_DIR);
    const QImage picture = m_view->grab().toImage();
    QVERIFY(!Screenshots::save(picture, folder, QStringLiteral("spectralview")).isEmpty());
    QVERIFY(Screenshots::sampledColours(picture, 5) > 10);
    // The image a validation stores is the view's.
    const QImage stored = m_patterns->createImage();
    QCOMPARE(stored.size(), m_view->size());
    QVERIFY(stored.save(folder + QStringLiteral("/spectralview-image.png")));

    // Notes as long as three files of short runs and a display filter give: under the canvas
    // in a small picture too, where they hide none of the curves, one line each there
    // (spectralview-notes.png).
    const QString runs = QString::fromUtf8("3 segments plus courts qu'une fenêtre écartés du 15/12/2026 10:00:00 au "
                                           "10:00:03 UTC, du 15/12/2026 10:02:05 au 10:02:07 UTC, du 15/12/2026 "
                                           "10:03:15 au 10:03:17 UTC ; valeurs passées par le filtre d'affichage");
    m_view->setPictureNote(QStringList{runs, runs, runs}.join(QLatin1Char('\n')));
    const QImage noted = m_view->createImage(822, 290);
    QVERIFY(noted.save(folder + QStringLiteral("/spectralview-notes.png")));
    QwtPlot* plot = m_view->plot();
    // Back on screen, the whole notes are in the footer or, cut there, in its tool tip.
    const QString whole = m_view->notes().join(QLatin1Char('\n'));
    QVERIFY(whole.endsWith(runs));
    QVERIFY(plot->footer().text() == whole || plot->footerLabel()->toolTip() == whole);
    QVERIFY(plot->footerLabel()->geometry().top() >= plot->canvas()->geometry().bottom());
    m_view->setPictureNote(QString());

    QVERIFY(m_vr7->disconnectSource());
}

void TestSpectralViewXvfb::zoomKeysTypedOnTheKeyboard_data()
{
    SpectralViewInWindow::addKeyRows();
}

void TestSpectralViewXvfb::zoomKeysTypedOnTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, xdotool);
    QFETCH(SpectralViewInWindow::SpectralZoom, zoom);
    QFETCH(SpectralViewInWindow::Command, command);
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QString typist = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(!typist.isEmpty(), "xdotool is missing (scripts/packages.txt)");

    SpectralViewInWindow window;
    QVERIFY(window.showWithSpectrum());
    // Real key presses through the X server's keyboard map, to the focused window.
    const auto typed = [&typist](QWidget*, int, Qt::KeyboardModifiers, const QString& keys) {
        QCOMPARE(QProcess::execute(typist, {QStringLiteral("key"), keys}), 0);
    };
    window.checkKey(typed, key, Qt::KeyboardModifiers(modifiers), xdotool, zoom, command, true);
}

HALVOREN_TEST_MAIN(TestSpectralViewXvfb)
#include "tst_spectralview_xvfb.moc"
