#include "HalvorenGuiTest.h"
#include "OwnedWorkEnd.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "dsp/DSPCurve.h"
#include "dsp/DSPSeriesData.h"
#include "dsp/DSPWidget.h"
#include "mainwindow/MainWindow.h"
#include "visualization/HalvorenCurve.h"
#include "visualization/VisualizationPlotWidget.h"
#include "visualization/VisualizationWidget.h"
#include "widgets/docks/CustomDockWidget.h"

#include "Recording/RecordingController.h"
#include "settings/GlobalSettings.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>


// First start of the program: folders chosen, the simulated VR7 connected through the
// connection dialog, its channels ticked in the selection dock, the live acquisition shown as
// time series and spectra beside a noise model, recorded to an SDS tree and to Zelvo files,
// and imported back.
class TestScenarioFirstDay : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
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
        // The stored folders are read off the window's thread first; typed before, they would
        // come over the text.
        if (!OwnedWorkEnd::wait(dialog))
            return int(QDialog::Rejected);
        child<QLineEdit>(dialog, "importUserPathLineEdit")->setText(user);
        child<QLineEdit>(dialog, "importSavePathLineEdit")->setText(saves);
        child<QLineEdit>(dialog, "importModelsPathLineEdit")->setText(models);
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        OwnedWorkEnd::wait(dialog);
        return dialog->result();
    });
    commands()->globalSettingsAction()->trigger();
    const GlobalSettings global;
    QCOMPARE(QDir(global.getUserSettingsPath()).canonicalPath(), QDir(user).canonicalPath());
    QCOMPARE(QDir(global.getSaveSettingsPath()).canonicalPath(), QDir(saves).canonicalPath());
    QCOMPARE(QDir(global.getModelsSettingsPath()).canonicalPath(), QDir(models).canonicalPath());
    QVERIFY(QFileInfo::exists(user + QStringLiteral("/healthStateValidator.properties")));

    // Connect to the simulated VR7 over TCP through the connection dialog; the connection
    // joins the recent sources.
    QVERIFY(m_simulator->listenTcp());
    connectThroughTheDialogs();
    QVERIFY(m_simulator->receivedSentences().contains("PVR7QID"));
    QTRY_COMPARE_WITH_TIMEOUT(recentMenu()->actions().size(), 1, 5000);

    // Live acquisition of the three channels ticked in the selection dock, started from the
    // dock, shown as time series.
    selectChannels({QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("LKO")}, Qt::Checked);
    auto* start = child<QToolButton>(window, "startAcquisitionToolButton");
    QVERIFY(start);
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 20000);
    m_simulator->clearHistory();
    start->click();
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
        // The view draws the plots it shows: on a first start's window the operator scrolls
        // down to the third one.
        view->findChild<QScrollArea*>(QStringLiteral("scrollArea"))
            ->ensureWidgetVisible(view->plotWidget(live.value(channel.code)));
        QTRY_VERIFY_WITH_TIMEOUT(view->plotWidget(live.value(channel.code))->curve()->displayInfo().m_count > 0, 20000);
    }

    // The spectra beside the live time series: the dock opened from the display menu, the
    // pressure's unit chosen, and its noise model beside the pressure's spectrum.
    auto* spectraDock = child<CustomDockWidget>(window, "dspDockWidget");
    QVERIFY(spectraDock);
    QVERIFY(!spectraDock->isVisible());
    spectraDock->toggleShowAction()->trigger();
    QVERIFY(spectraDock->isVisible());
    auto* spectra = qobject_cast<DSPWidget*>(spectraDock->widget());
    QVERIFY(spectra);
    const NodeIdentifier pressure = live.value(QStringLiteral("BDF"));
    QTRY_VERIFY_WITH_TIMEOUT(spectra->curve(pressure) && !spectra->curve(pressure)->unit().isEmpty(), 10000);
    const QString unit = spectra->curve(pressure)->unit();
    auto* units = child<QComboBox>(spectra, "comboBoxAvailableUnits");
    units->setCurrentIndex(units->findText(unit));
    QCOMPARE(spectra->selectedUnit(), unit);
    auto* noiseModels = child<QComboBox>(spectra, "comboBoxAvailablePatterns");
    // "None" first, then the noise models of the unit.
    QVERIFY2(noiseModels->count() > 1, qPrintable(unit));
    noiseModels->setCurrentIndex(1);
    QVERIFY(!spectra->patternCurves().isEmpty());
    for (QwtPlotCurve* model : spectra->patternCurves()) {
        QCOMPARE(model->plot(), spectra->plot());
        QVERIFY(model->dataSize() > 1);
    }
    QwtPlotCurve* spectrum = spectra->curve(pressure)->getPlotCurve();
    QTRY_VERIFY_WITH_TIMEOUT(spectrum->plot() == spectra->plot() && spectrum->dataSize() > 10, 20000);
    // Up to the pressure's last bin: at its Nyquist frequency for an even FFT length, half a
    // bin below it for an odd one.
    const double nyquist = sentSamples(QStringLiteral("BDF")).rate / 2.0;
    const double bin = spectra->curve(pressure)->seriesData()->df();
    const double last = spectrum->sample(int(spectrum->dataSize()) - 1).x();
    QVERIFY2(qFuzzyCompare(last, nyquist) || qFuzzyCompare(last, nyquist - bin / 2.0),
             qPrintable(QString::number(last)));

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
    // The writers close their files once the recording has ended, off the window's thread: a
    // Zelvo recording's temporary files ("…temp") become signal files, written aside (".tmp")
    // first. One taken before then may be converted, and removed, while it is imported.
    const auto unfinished = [&zelvo] {
        return filesUnder(zelvo).filter(QRegularExpression(QStringLiteral("(temp|\\.tmp)$")));
    };
    QTRY_VERIFY2_WITH_TIMEOUT(unfinished().isEmpty(), qPrintable(unfinished().join(QLatin1Char(' '))), 20000);
    const QStringList sdsFiles = filesUnder(sds);
    const QStringList zelvoFiles = filesUnder(zelvo);
    QVERIFY2(sdsFiles.size() >= 3, qPrintable(sdsFiles.join(QLatin1Char(' '))));
    QVERIFY2(!zelvoFiles.isEmpty(), "no Zelvo file");
    for (const QString& file : zelvoFiles)
        QVERIFY2(file.endsWith(QLatin1Char('c')), qPrintable(file));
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
