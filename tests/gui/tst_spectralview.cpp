#include "LogCapture.h"
#include "SpectralViewFixture.h"
#include "TestSetup.h"

#include "dsp/DSPCurve.h"
#include "dsp/DSPSeriesData.h"
#include "dsp/DSPWidget.h"
#include "dsp/DSPWorker.h"
#include "dsp/SpectrumNote.h"
#include "processing/filter/CFilterFactory.h"
#include "qwt/HalvorenLogScaleEngine.h"
#include "qwt/HalvorenLogTransform.h"
#include "qwt/PlotZoomer.h"
#include "utils/qt/OperatorLocale.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>
#include <qwt_text_label.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace Halvoren::Core::Log;

// Records as a node receives them: runs of `records` records of 112 samples at `rate`, the
// first at `start` (ms after T0), each record's sample 57 replaced by `bad` when it is not 0.
struct Records
{
    double start;
    double rate;
    int records;
    double bad;
};
Q_DECLARE_METATYPE(Records)

namespace {

const QString PaTitle = QString::fromUtf8("Modèles de bruit infrason IDC (Pa)");
const QString PaPerSecondTitle = QString::fromUtf8("Modèles de bruit infrason IDC (Pa/s)");
} // namespace

// The spectral view over the real visualization controller: what it lists (units, patterns),
// when it asks for spectra and what it draws of them, on its logarithmic axes. Its cursors,
// keys and zooms are in tst_spectralviewinteraction, its images in tst_spectralviewexport.
class TestSpectralView : public QObject, public SpectralViewFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { start(); }
    void cleanup() { stop(); }

    void freshView();
    void unitListShowsOnlyTheMatchingCurves();
    void channelWithoutRecordsHidesNoSpectrum();
    void channelReadAfterAnotherOfItsUnitIsShown_data();
    void channelReadAfterAnotherOfItsUnitIsShown();
    void amplitudeTitleStandsWholeInALowView();
    void patternListOfTheCurrentUnitWithTheShippedNoiseModels();
    void rememberedPatternSurvivesTheRefills();
    void oneRequestPerStaleVisibleCurvePerTick();
    void noRequestWhileHidden();
    void workerComputesTheLatestRequestFirst();
    void viewSaysWhatTheSpectrumCovers_data();
    void viewSaysWhatTheSpectrumCovers();
    void runsTooShortForAWindowAreNamed_data();
    void runsTooShortForAWindowAreNamed();
    void spectrumPointsLieOnTheComputerBins();
    void drawnFrequenciesFollowTheWindowLength_data();
    void drawnFrequenciesFollowTheWindowLength();
    void seriesBoundsSkipNonFiniteLevelsAndEmptyClears_data();
    void seriesBoundsSkipNonFiniteLevelsAndEmptyClears();
    void logAxisNeverBelowItsMinimum();
    void logHelpers();
    void patternLinesTheAxesCannotHoldAreRefused_data();
    void patternLinesTheAxesCannotHoldAreRefused();
};

void TestSpectralView::initTestCase()
{
    qRegisterMetaType<QList<NodeIdentifier>>("QList<NodeIdentifier>");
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

// A slow channel that has sent no record yet has no unit: it offers none, and the live
// channel's unit stays chosen and shown. The view says the channel waits for its first
// samples, under whichever unit is chosen, until they bring its unit.
void TestSpectralView::channelWithoutRecordsHidesNoSpectrum()
{
    m_manager->addNode(1, VisualizationTestDataManager::Live);
    addNode(2, QStringLiteral("Pa"));
    selectAndWaitForSpectra({2});
    auto* units = m_view->findChild<QComboBox*>(QStringLiteral("comboBoxAvailableUnits"));
    QCOMPARE(units->count(), 1);
    QCOMPARE(m_view->selectedUnit(), QStringLiteral("Pa"));
    QVERIFY(m_view->curve(2)->isVisible());
    QVERIFY(!m_view->curve(1)->isVisible());
    const QString waiting =
        m_manager->getCompleteName(1) + QStringLiteral(" : pas encore d'échantillon reçu, unité encore inconnue");
    QTRY_VERIFY2_WITH_TIMEOUT(m_view->notes().contains(waiting), qPrintable(m_view->notes().join(QLatin1Char('\n'))),
                              5000);

    // Its first record brings its unit, offered beside the chosen one.
    m_manager->addSamples(1, T0, 1.0, signal(112, 1.0, 0.05), QStringLiteral("Pa/s"));
    m_controller->plotDataChanged(1);
    QTRY_COMPARE_WITH_TIMEOUT(units->count(), 2, 5000);
    QCOMPARE(m_view->selectedUnit(), QStringLiteral("Pa"));
    QVERIFY(m_view->curve(2)->isVisible());
    QVERIFY2(!m_view->notes().contains(waiting), qPrintable(m_view->notes().join(QLatin1Char('\n'))));
}

// Files read one after the other: each curve is made as its node is ticked, before its
// samples come, with no unit. When they come in a unit already offered the list stays as it
// was, and the curve is shown all the same; every curve of the chosen unit has its spectrum.
void TestSpectralView::channelReadAfterAnotherOfItsUnitIsShown_data()
{
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<int>("shown");
    QTest::newRow("two files of one unit") << QStringList{"Pa", "Pa"} << 2;
    QTest::newRow("three files of one unit") << QStringList{"Pa", "Pa", "Pa"} << 3;
    QTest::newRow("five files of two units") << QStringList{"Pa", "V", "Pa", "V", "Pa"} << 3;
}

void TestSpectralView::channelReadAfterAnotherOfItsUnitIsShown()
{
    QFETCH(QStringList, units);
    QFETCH(int, shown);
    addNode(1, units.first());
    selectAndWaitForSpectra({1});
    for (int i = 1; i < units.size(); ++i) {
        const NodeIdentifier id = NodeIdentifier(i + 1);
        m_manager->addNode(id, VisualizationTestDataManager::File);
        m_manager->select();
        QVERIFY(m_view->curve(id));
        QVERIFY(!m_view->curve(id)->isVisible());
        m_manager->addSamples(id, T0, 20.0, signal(2000, 20.0, 2.0), units[i]);
        m_controller->plotDataChanged(id);
    }
    QCOMPARE(m_view->selectedUnit(), units.first());
    int visible = 0;
    for (int i = 0; i < units.size(); ++i) {
        const QSharedPointer<DSPCurve> curve = m_view->curve(NodeIdentifier(i + 1));
        QTRY_COMPARE_WITH_TIMEOUT(curve->isVisible(), units[i] == units.first(), 5000);
        if (!curve->isVisible())
            continue;
        ++visible;
        QTRY_VERIFY_WITH_TIMEOUT(curve->getPlotCurve()->dataSize() > 0, 10000);
        QCOMPARE(curve->getPlotCurve()->plot(), m_view->plot());
    }
    QCOMPARE(visible, shown);
}

// The dock as low as a 1280×720 screen leaves it: the amplitude axis still holds its title
// whole (it read "D [dB Pa/s /").
void TestSpectralView::amplitudeTitleStandsWholeInALowView()
{
    addNode(1, QStringLiteral("Pa/s"));
    selectAndWaitForSpectra({1});
    m_parent->resize(900, 60);
    QwtPlot* plot = m_view->plot();
    const QwtScaleWidget* axis = plot->axisWidget(QwtPlot::yLeft);
    const double titleLength = plot->axisTitle(QwtPlot::yLeft).textSize(axis->font()).width();
    QVERIFY(plot->axisTitle(QwtPlot::yLeft).text().contains(QStringLiteral("dB Pa/s")));
    QTRY_VERIFY2(axis->height() >= titleLength,
                 qPrintable(QStringLiteral("%1 px for a title of %2 px").arg(axis->height()).arg(titleLength)));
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

void TestSpectralView::viewSaysWhatTheSpectrumCovers_data()
{
    QTest::addColumn<QList<Records>>("runs");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QString>("note"); // empty: none

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double record = 112 * 1000.0 / 20.0;
    QTest::newRow("unbroken") << QList<Records>{{0.0, 20.0, 20, 0.0}} << true << QString();
    QTest::newRow("one gap") << QList<Records>{{0.0, 20.0, 10, 0.0}, {10 * record + 10000.0, 20.0, 10, 0.0}}
                             << true << QStringLiteral("moyenne de 2 segments continus, sans les trous entre eux");
    QTest::newRow("several gaps")
        << QList<Records>{{0.0, 20.0, 6, 0.0}, {7 * record, 20.0, 6, 0.0}, {14 * record, 20.0, 6, 0.0}} << true
        << QStringLiteral("moyenne de 3 segments continus");
    // 60 s at 100 Hz, then 134 s at 20 Hz right after: the 20-Hz part covers most of the view.
    QTest::newRow("rate change")
        << QList<Records>{{0.0, 100.0, 54, 0.0}, {54 * 1120.0, 20.0, 24, 0.0}} << true
        << QStringLiteral("spectre à 20 Hz seulement, données à 100 Hz écartées du 14/11/2023 22:13:20.000 au "
                          "22:14:20.480 UTC");
    QTest::newRow("dead input") << QList<Records>{{0.0, 20.0, 20, 0.0}} << false
                                << QStringLiteral("pas de spectre, le signal est nul sur toute la plage affichée");
    QTest::newRow("NaN in every record")
        << QList<Records>{{0.0, 20.0, 40, nan}} << false
        << QStringLiteral("pas de spectre, toutes les fenêtres contiennent des valeurs non finies (NaN ou infini)");
    QTest::newRow("display filter") << QList<Records>{{0.0, 20.0, 20, 0.0}} << true
                                    << QStringLiteral("valeurs passées par le filtre d'affichage");
    QTest::newRow("infinity in one record")
        << QList<Records>{{0.0, 20.0, 40, 0.0}, {40 * record, 20.0, 1, inf}, {41 * record, 20.0, 40, 0.0}} << true
        << QStringLiteral("fenêtres écartées, valeurs non finies (NaN ou infini)");
    // Three runs averaged, three too short for a window (3.36 s, 2.24 s, 2.24 s at 100 Hz):
    // only the short ones are named, not the whole view, each to the end of its last sample.
    QTest::newRow("runs too short for a window")
        << QList<Records>{{0.0, 100.0, 3, 0.0},      {10000.0, 100.0, 54, 0.0}, {80000.0, 100.0, 36, 0.0},
                          {125000.0, 100.0, 2, 0.0}, {130000.0, 100.0, 54, 0.0}, {195000.0, 100.0, 2, 0.0}}
        << true
        << QStringLiteral("moyenne de 3 segments continus, sans les trous entre eux ; 3 segments plus courts qu'une "
                          "fenêtre écartés du 14/11/2023 22:13:20.000 au 22:13:23.360 UTC, du 14/11/2023 "
                          "22:15:25.000 au 22:15:27.240 UTC, du 14/11/2023 22:16:35.000 au 22:16:37.240 UTC");
}

void TestSpectralView::viewSaysWhatTheSpectrumCovers()
{
    QFETCH(QList<Records>, runs);
    QFETCH(bool, drawn);
    QFETCH(QString, note);
    const bool dead = QTest::currentDataTag() == QByteArray("dead input");

    m_manager->addNode(1, VisualizationTestDataManager::File);
    for (const Records& run : runs) {
        for (int r = 0; r < run.records; ++r) {
            QVector<double> samples = dead ? QVector<double>(112, 0.0) : signal(112, run.rate, 2.0);
            if (run.bad != 0.0)
                samples[57] = run.bad;
            m_manager->addSamples(1, T0 + run.start + r * 112 * 1000.0 / run.rate, run.rate, samples);
        }
    }
    if (QTest::currentDataTag() == QByteArray("display filter")) {
        FilteringParameters lowPass;
        lowPass.fmax = 1.0;
        const PDataContainer data = m_manager->getData(1);
        DataContainer::WriteLocker writer(*data);
        data->setFilter(CFilterFactory().createFilter(lowPass));
    }
    m_manager->select();
    emit m_manager->dataChanged(1);
    QVERIFY(m_view->curve(1));
    if (drawn)
        QTRY_VERIFY_WITH_TIMEOUT(m_view->curve(1)->getPlotCurve()->dataSize() > 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->isBusyIndicatorShown() && !m_view->curve(1)->needRecompute(), 10000);
    if (note.isEmpty()) {
        QCOMPARE(m_view->notes(), QStringList());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_view->notes().size(), 1, 10000);
    const QString shown = m_view->notes().first();
    QVERIFY2(shown.startsWith(QStringLiteral("VR7/XX/STA_00/voie1 : ")), qPrintable(shown));
    QVERIFY2(shown.contains(note), qPrintable(shown));
    // Under the canvas, wrapped, where they hide none of the curves.
    QwtPlot* plot = m_view->plot();
    QVERIFY(plot->itemList(QwtPlotItem::Rtti_PlotTextLabel).isEmpty());
    const QString whole = m_view->notes().join(QLatin1Char('\n'));
    QVERIFY(plot->footer().text() == whole || plot->footerLabel()->toolTip() == whole);
    plot->updateLayout();
    QVERIFY(plot->footerLabel()->height() > 0);
    QVERIFY(plot->footerLabel()->geometry().top() >= plot->canvas()->geometry().bottom());
    if (!drawn)
        QCOMPARE(m_view->curve(1)->getPlotCurve()->dataSize(), size_t(0));
}

// The runs left out for being shorter than a window, in both languages' plural forms: a few
// by their spans, from the first sample to the end of the last one, more by their count and
// total length.
void TestSpectralView::runsTooShortForAWindowAreNamed_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("runs");
    QTest::addColumn<double>("lastSample"); // ms after the run's first sample, at 100 Hz
    QTest::addColumn<QString>("note");
    const QString one = QStringLiteral("du 14/11/2023 22:13:20.000 au 22:13:22.500 UTC");
    const QString two = QStringLiteral("du 14/11/2023 22:13:30.000 au 22:13:32.500 UTC");
    QTest::newRow("one run, French") << "fr" << 1 << 2490.0
                                     << QStringLiteral("1 segment plus court qu'une fenêtre écarté %1").arg(one);
    QTest::newRow("two runs, French")
        << "fr" << 2 << 2490.0 << QStringLiteral("2 segments plus courts qu'une fenêtre écartés %1, %2").arg(one, two);
    QTest::newRow("five runs, French")
        << "fr" << 5 << 2490.0 << QStringLiteral("5 segments plus courts qu'une fenêtre écartés, 12,5 s en tout");
    QTest::newRow("one run of whole seconds, French")
        << "fr" << 1 << 2990.0
        << QStringLiteral("1 segment plus court qu'une fenêtre écarté du 14/11/2023 22:13:20 au 22:13:23 UTC");
    QTest::newRow("one run shorter than a second, French")
        << "fr" << 1 << 390.0
        << QStringLiteral("1 segment plus court qu'une fenêtre écarté du 14/11/2023 22:13:20.000 au 22:13:20.400 UTC");
    QTest::newRow("one run, English")
        << "en" << 1 << 2490.0
        << QStringLiteral("1 run shorter than one window left out from 14/11/2023 22:13:20.000 to 22:13:22.500 UTC");
    QTest::newRow("five runs, English")
        << "en" << 5 << 2490.0 << QStringLiteral("5 runs shorter than one window left out, 12.5 s in all");
}

void TestSpectralView::runsTooShortForAWindowAreNamed()
{
    QFETCH(QString, language);
    QFETCH(int, runs);
    QFETCH(double, lastSample);
    QFETCH(QString, note);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(HALVOREN_STAGE_DIR "/i18n/halvoren-gui_%1.qm").arg(language)));
    QCoreApplication::installTranslator(&translator);
    OperatorLocale::speak(language);
    DSPResult result;
    result.resultCode = DSPResult::NO_ERROR;
    // Runs at 100 Hz, 10 s apart.
    for (int r = 0; r < runs; ++r)
        result.shortRuns.append({T0 + r * 10000.0, T0 + r * 10000.0 + lastSample, 100.0});
    const QString shown = SpectrumNote::of(result, QStringLiteral("voie1"));
    QCoreApplication::removeTranslator(&translator);
    OperatorLocale::speak(QString());
    QVERIFY2(shown.startsWith(QStringLiteral("voie1")) && shown.endsWith(QStringLiteral(": ") + note), qPrintable(shown));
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
    // The two requests passed over stay so: a request made now (10 %: 101 bins) is the next
    // and last one computed.
    worker->enqueueDSPJob(DSPWorker::DSPJob{T0, tend, 0.1, 0.5, false});
    QTRY_COMPARE_WITH_TIMEOUT(computed, 4, 5000);
    QCOMPARE(worker->lastResult().data.size(), 101);
    QTRY_VERIFY_WITH_TIMEOUT(!worker->isWorking(), 5000);
    QCoreApplication::processEvents();
    QCOMPARE(computed, 4);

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
