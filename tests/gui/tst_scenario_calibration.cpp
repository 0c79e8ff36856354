#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "RtfReportReader.h"
#include "ScenarioFixture.h"

#include "actions/ActionManager.h"
#include "actions/Files/GenerateReportAction.h"
#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"
#include "validation/ValidationSelectionDialog.h"
#include "validation/ValidationWidget.h"
#include "dsp/DSPCurve.h"
#include "dsp/DSPWidget.h"
#include "DataSourceController.h"
#include "IDataManager.h"
#include "processing/dsp/DSPComputer.h"
#include "visualization/VisualizationWidget.h"

#include "ValidationTreeWidgetItem.h"
#include "calibration/CalibrationManager.h"
#include "io/SaveDataController.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "validation/ValidationManager.h"
#include "visualization/VisualizationController.h"

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QThread>
#include <QTreeWidget>
#include <qwt_plot_curve.h>
#include <QUrl>

#include <libmseed.h>

#include <algorithm>
#include <cmath>


namespace {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct SeedCodes
{
    QString network;
    QString station;
    QString location;
    QString channel;
    bool operator==(const SeedCodes& other) const
    {
        return network == other.network && station == other.station && location == other.location
               && channel == other.channel;
    }
};

// The codes of every record of a miniSEED file, read by libmseed.
QList<SeedCodes> recordCodes(const QString& path)
{
    QList<SeedCodes> codes;
    MSFileParam* file = nullptr;
    MSRecord* record = nullptr;
    const QByteArray name = QFile::encodeName(path);
    while (ms_readmsr_r(&file, &record, name.constData(), 0, nullptr, nullptr, 1, 0, 0) == MS_NOERROR) {
        codes << SeedCodes{QString::fromLatin1(record->network), QString::fromLatin1(record->station),
                           QString::fromLatin1(record->location), QString::fromLatin1(record->channel)};
    }
    ms_readmsr_r(&file, &record, nullptr, 0, nullptr, nullptr, 0, 0, 0);
    return codes;
}

// The samples of a miniSEED file as ScenarioFixture::samplesOf gives a node's, decoded by
// libmseed.
ScenarioFixture::Samples recordSamples(const QString& path)
{
    ScenarioFixture::Samples samples;
    MSFileParam* file = nullptr;
    MSRecord* record = nullptr;
    const QByteArray name = QFile::encodeName(path);
    while (ms_readmsr_r(&file, &record, name.constData(), 0, nullptr, nullptr, 1, 1, 0) == MS_NOERROR) {
        ++samples.chains;
        samples.rate = record->samprate;
        for (int i = 0; i < record->numsamples; ++i) {
            const double time = double(record->starttime) / 1000.0 + i * 1000.0 / record->samprate;
            const qint64 index = std::llround(time * record->samprate / 1000.0);
            if (std::fabs(time - index * 1000.0 / record->samprate) > 1.0)
                ++samples.offGrid;
            double value = 0.0;
            if (record->sampletype == 'i')
                value = static_cast<const qint32*>(record->datasamples)[i];
            else if (record->sampletype == 'f')
                value = static_cast<const float*>(record->datasamples)[i];
            else if (record->sampletype == 'd')
                value = static_cast<const double*>(record->datasamples)[i];
            samples.values.insert(index, value);
        }
    }
    ms_readmsr_r(&file, &record, nullptr, 0, nullptr, nullptr, 0, 0, 0);
    return samples;
}

// The span a completed run announced, in ms since the epoch.
struct Span
{
    double start = 0.0;
    double end = 0.0;
};

// The share of a plot picture's canvas columns where the curve draws, the
// grid's dotted lines left out (a line whose pixels are dark for a quarter or more).
double curveCoverage(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // Clear of the information column on the left and of the time axis below.
    const QRect area(image.width() / 4, image.height() / 20, image.width() * 7 / 10, image.height() * 7 / 10);
    const auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 80; };
    QVector<bool> gridRow(image.height()), gridColumn(image.width());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int count = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            count += dark(x, y);
        gridRow[y] = count * 4 >= area.width();
    }
    int columns = 0;
    int drawn = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
        int count = 0;
        bool curve = false;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            count += dark(x, y);
            curve = curve || (dark(x, y) && !gridRow[y]);
        }
        if (count * 4 >= area.height())
            continue;
        ++columns;
        drawn += curve;
    }
    return columns > 0 ? double(drawn) / columns : 0.0;
}

// The pixels of that colour in the right half of a spectrum picture, clear of its legend.
int colourCount(const QImage& picture, const QColor& colour)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 2; x < image.width(); ++x)
            count += image.pixel(x, y) == colour.rgb();
    return count;
}

// The polarity run's instruction box, while it shows.
QMessageBox* instructionBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible() && box->windowTitle() == QStringLiteral("Etalonnage de la polarité"))
            return box;
    }
    return nullptr;
}

// The time just past the last sample the simulator sent on that channel, ms since the epoch.
double sentUntil(const Vr7Simulator& simulator, const QByteArray& channel)
{
    double until = 0.0;
    for (const Vr7SimulatorRecord& record : simulator.sentRecords()) {
        if (record.channel == channel && record.sampleRate > 0 && !record.damaged)
            until = std::max(until, record.startTimeMs + record.samples.size() * 1000.0 / record.sampleRate);
    }
    return until;
}

Span spanOf(const QSignalSpy& completed)
{
    if (completed.isEmpty())
        return {};
    return {double(completed.last().at(2).toDateTime().toMSecsSinceEpoch()),
            double(completed.last().at(3).toDateTime().toMSecsSinceEpoch())};
}

} // namespace

using namespace Halvoren::Core::Log;

// Calibrations run from the validation dock, their validations saved and their reports read
// back.
class TestScenarioCalibration : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void sineCalibrationValidatedAndReported();
    void validationDescribesTheRunOfItsData();
    void validationFilesCarryTheDeviceCodes_data();
    void validationFilesCarryTheDeviceCodes();
    void noiseRunWithoutStartDateSendsNothing();
    void validationOfAnotherDeviceIsRefused();
    void validationAfterAReconnection();
    void validationHoldsTheRunWhateverTheView();
    void validationPicturesDrawTheRunOutOfSight();
    void centringFreezeEndsWithTheRun_data();
    void centringFreezeEndsWithTheRun();
    void noiseRunRecordsItsWindow_data();
    void noiseRunRecordsItsWindow();
    void runWithLostRecordsIsRefusedNamingTheHole();
    void slowChannelIsRecordedOnceItsClosingRecordCame();
    void polarityRecordHoldsTheTurnOfAFrozenDevice();
    void overriddenChannelRecordAndPicturesAgree();
    void operatorEndLeavesTheCompletedRun_data();
    void operatorEndLeavesTheCompletedRun();

private:
    ValidationWidget* validationDock() const { return m_program->window()->findChild<ValidationWidget*>(); }
    CalibrationManager* calibrations() const { return m_program->application()->getCalibrationManager(); }
    // Starts the calibration from the dock's execute button with the given parameters and
    // waits for as many state changes (2 for a run that starts, 1 for one refused at once).
    void runFromTheDock(const QString& name, const CalibrationConfiguration& changes, int stateChanges);
    // Presses "Enregistrer" and waits for the dock to settle.
    void pressSave();
    // The only file of that name under the save folder.
    QString savedFile(const QString& fileName) const;
    // The report of every saved validation, as RTF text.
    QByteArray reportOfTheSaves();
    // Saves of the scenarios before are no concern of the next.
    void emptyTheSaveFolder();
    // A sine of 2 Hz, twice, run to its end on the simulated device; its announced span.
    Span completedSineRun();
    // The miniSEED file saved for the channel holds exactly the samples the simulator sent on
    // it in the span.
    void verifyRecordHoldsTheSpan(const Span& span, const QString& code = QStringLiteral("BDF"));
    // The last warning shown contains that text.
    void verifyRefused(const QString& reason, int warningsBefore);
};

Span TestScenarioCalibration::completedSineRun()
{
    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    runFromTheDock(QStringLiteral("Sinus"),
                   {{SinusCalibrationParameter::FREQUENCY_KEY, 2000}, {SinusCalibrationParameter::REPEAT_KEY, 2}}, 2);
    [&] { QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 10000); }();
    const Span span = spanOf(completed);
    [&] { QVERIFY(span.end > span.start); }();
    return span;
}

void TestScenarioCalibration::verifyRecordHoldsTheSpan(const Span& span, const QString& code)
{
    QString mseed;
    for (const QString& file : filesUnder(m_program->application()->getValidationManager()->getSaveDirectoryPath()))
        if (QFileInfo(file).suffix() == QLatin1String("mseed") && QFileInfo(file).fileName().startsWith(code + '-'))
            mseed = file;
    QVERIFY(!mseed.isEmpty());
    const Samples saved = recordSamples(mseed);
    const QString fault = compareWithSent(code, saved);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Every sample of the span, and none outside it.
    const qint64 first = std::llround(std::ceil(span.start * saved.rate / 1000.0));
    const qint64 last = std::llround(std::floor(span.end * saved.rate / 1000.0));
    QCOMPARE(saved.values.firstKey(), first);
    QCOMPARE(saved.values.lastKey(), last);
    QCOMPARE(qint64(saved.values.size()), last - first + 1);
}

void TestScenarioCalibration::verifyRefused(const QString& reason, int warningsBefore)
{
    const auto warnings = m_prompter->prompts(ScriptedPrompter::Kind::Warning);
    QCOMPARE(warnings.size(), warningsBefore + 1);
    QVERIFY2(warnings.last().text.contains(reason), qPrintable(warnings.last().text));
    QCOMPARE(child<QLabel>(validationDock(), "validationStateLabel")->text(),
             QStringLiteral("La validation n'a pas été enregistrée"));
}

void TestScenarioCalibration::emptyTheSaveFolder()
{
    QDir saves(m_program->application()->getValidationManager()->getSaveDirectoryPath());
    QVERIFY(saves.removeRecursively());
    QVERIFY(saves.mkpath(QStringLiteral(".")));
}

void TestScenarioCalibration::runFromTheDock(const QString& name, const CalibrationConfiguration& changes,
                                             int stateChanges)
{
    ValidationWidget* validation = validationDock();
    QVERIFY(validation);
    chooseCalibration(validation, name, changes);
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QSignalSpy state(calibrations(), &CalibrationManager::calibrationStateChanged);
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(state.size() >= stateChanges, 30000);
    if (stateChanges > 1)
        QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning(), 30000);
}

void TestScenarioCalibration::pressSave()
{
    auto* save = child<QPushButton>(validationDock(), "savePushButton");
    QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), 20000);
    save->click();
}

QString TestScenarioCalibration::savedFile(const QString& fileName) const
{
    QStringList found;
    for (const QString& file : filesUnder(m_program->application()->getValidationManager()->getSaveDirectoryPath()))
        if (QFileInfo(file).fileName() == fileName || QFileInfo(file).suffix() == fileName)
            found << file;
    return found.size() == 1 ? found.first() : QString();
}

QByteArray TestScenarioCalibration::reportOfTheSaves()
{
    ValidationManager* validations = m_program->application()->getValidationManager();
    m_program->application()->getSaveDataController()->loadSaveNodes();
    ValidationSelectionDialog choice;
    choice.setTopLevelItems(validations->getSaveAvailableNodesItemsRoot());
    choice.initialize();
    auto* tree = choice.findChild<QTreeWidget*>(QStringLiteral("validationTreeWidget"));
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->topLevelItem(i)->setCheckState(0, Qt::Checked);
    const QString report = m_folder->filePath(QStringLiteral("rapport.rtf"));
    QFile::remove(report);
    m_prompter->answerFile(report);
    qobject_cast<GenerateReportAction*>(commands()->generateReportAction())->writeReport(choice.getCheckedValidation());
    return contentsOf(report);
}

void TestScenarioCalibration::sineCalibrationValidatedAndReported()
{
    if (!RtfReportReader::isAvailable())
        QSKIP("LibreOffice (soffice) and poppler-utils are needed to read the report back");

    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    const NodeIdentifier pressure = deviceNode(QStringLiteral("BDF"));

    // A sine of 2 Hz, twice, run from the validation dock.
    auto* validation = m_program->window()->findChild<ValidationWidget*>();
    QVERIFY(validation);
    chooseCalibration(validation, QStringLiteral("Sinus"),
                      {{SinusCalibrationParameter::FREQUENCY_KEY, 2000}, {SinusCalibrationParameter::REPEAT_KEY, 2}});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    CalibrationManager* calibrations = m_program->application()->getCalibrationManager();
    QSignalSpy calibrationState(calibrations, &CalibrationManager::calibrationStateChanged);
    m_simulator->clearHistory();
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(received("PVR7CALSIN"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(calibrationState.size() >= 2 && !calibrations->isCalibrationRunning(), 30000);
    // The samples of the run are the simulator's.
    const Samples during = samplesOf(dataManager()->getData(pressure));
    const QString fault = compareWithSent(QStringLiteral("BDF"), during);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // Its validation, commented and accepted, saved from the dock.
    child<QTextEdit>(validation, "commentaryTextEdit")->setPlainText(QStringLiteral("Réponse sinus conforme"));
    child<QCheckBox>(validation, "validateCheckBox")->click();
    auto* save = child<QPushButton>(validation, "savePushButton");
    QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), 20000);
    save->click();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validation, "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    ValidationManager* validations = m_program->application()->getValidationManager();
    const QStringList saved = filesUnder(validations->getSaveDirectoryPath());
    QStringList names;
    for (const QString& file : saved)
        names << QFileInfo(file).fileName();
    for (const QString& expected : {QStringLiteral("validation.ini"), QStringLiteral("plot.png")})
        QVERIFY2(names.contains(expected), qPrintable(saved.join(QLatin1Char(' '))));

    // The report of that validation, written through the report command's last step.
    m_program->application()->getSaveDataController()->loadSaveNodes();
    ValidationSelectionDialog choice;
    choice.setTopLevelItems(validations->getSaveAvailableNodesItemsRoot());
    choice.initialize();
    choice.findChild<QTreeWidget*>(QStringLiteral("validationTreeWidget"))->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QCOMPARE(choice.getCheckedValidation().size(), 1);
    const QString report = m_folder->filePath(QStringLiteral("rapport.rtf"));
    m_prompter->answerFile(report);
    qobject_cast<GenerateReportAction*>(commands()->generateReportAction())->writeReport(choice.getCheckedValidation());
    QVERIFY(QFileInfo::exists(report));
    QCOMPARE(m_prompter->openedUrls(), QList<QUrl>{QUrl::fromLocalFile(report)});

    // Read by a real word processor: its text and its pictures.
    const QString pdf = RtfReportReader::convertToPdf(report, m_folder->path());
    QVERIFY2(!pdf.isEmpty(), "LibreOffice could not convert the report");
    const QString text = RtfReportReader::text(pdf);
    for (const QString& piece : {QStringLiteral("SX"), QStringLiteral("BDF"), QStringLiteral("Sinus"),
                                 QStringLiteral("Réponse sinus conforme")})
        QVERIFY2(text.contains(piece), qPrintable(QStringLiteral("\"%1\" missing from: %2").arg(piece, text)));
    // At least one picture of the spectrum, not only the small ones of the page's frame.
    QVERIFY(RtfReportReader::imageCount(pdf, 101) >= 1);
}

void TestScenarioCalibration::validationDescribesTheRunOfItsData()
{
    emptyTheSaveFolder();
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    ValidationWidget* validation = validationDock();
    QVERIFY(validation);
    QAction* pause = commands()->pauseVisuAction();
    auto* state = child<QLabel>(validation, "validationStateLabel");

    // A sine of 0.5 Hz and 30 Pa, once, run to its end, validated and saved.
    runFromTheDock(QStringLiteral("Sinus"),
                   {{SinusCalibrationParameter::FREQUENCY_KEY, 500},
                    {SinusCalibrationParameter::AMPLITUDE_KEY, 5000},
                    {SinusCalibrationParameter::REPEAT_KEY, 1}},
                   2);
    QVERIFY(received("PVR7CALSIN"));
    // Its record is taken from the run's data: the plots follow the live data again.
    QVERIFY(!pause->isChecked());
    child<QTextEdit>(validation, "commentaryTextEdit")->setPlainText(QStringLiteral("Réponse sinus conforme"));
    child<QCheckBox>(validation, "validateCheckBox")->click();
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(state->text(), QStringLiteral("La validation a été enregistrée"), 10000);
    const QString ini = savedFile(QStringLiteral("validation.ini"));
    const QString mseed = savedFile(QStringLiteral("mseed"));
    QVERIFY(!ini.isEmpty() && !mseed.isEmpty());
    const QByteArray sineIni = contentsOf(ini);
    const QByteArray sineData = contentsOf(mseed);
    for (const char* line : {"CalibrationType = Sinus\n", "Frequency = 0.5 Hz\n", "Amplitude = 30 Pa\n",
                             "Repeat = 1 répétitions\n", "ValidationState = Succès\n"})
        QVERIFY2(sineIni.contains(line), sineIni.constData());

    // The report gives the values the operator entered, with their units.
    const QByteArray report = reportOfTheSaves();
    for (const char* piece : {"Frequency:  0.5 Hz", "Amplitude:  30 Pa"})
        QVERIFY2(report.contains(piece), piece);

    // Saving it again asks first, naming the record it would replace; refused, it stays.
    child<QTextEdit>(validation, "commentaryTextEdit")->setPlainText(QStringLiteral("Revue"));
    m_prompter->answerMessage(QMessageBox::No);
    pressSave();
    const auto questions = m_prompter->prompts(ScriptedPrompter::Kind::Question);
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions.first().text.contains(QStringLiteral("(étalonnage Sinus commencé le ")),
             qPrintable(questions.first().text));
    QCOMPARE(contentsOf(ini), sineIni);

    // An MLS run started and cancelled: the next run goes live, and after it the sine run is
    // still the one to save; asked whether to replace its record, the operator keeps it.
    chooseCalibration(validation, QStringLiteral("MLS"),
                      {{MLSCalibrationParameter::ORDER_KEY, 10}, {MLSCalibrationParameter::REPEAT_KEY, 2}});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(received("PVR7CALMLS") && calibrations()->isCalibrationRunning(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!pause->isChecked(), 5000);
    QTest::mouseClick(child<QAbstractButton>(validation, "cancelToolButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning(), 20000);
    QVERIFY(!pause->isChecked());
    // The cancel stopped the stream; its end comes once the records on their way are in.
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);
    const int warningsBefore = m_prompter->prompts(ScriptedPrompter::Kind::Warning).size();
    m_prompter->answerMessage(QMessageBox::No);
    pressSave();
    auto warnings = m_prompter->prompts(ScriptedPrompter::Kind::Warning);
    QCOMPARE(warnings.size(), warningsBefore);
    QCOMPARE(m_prompter->prompts(ScriptedPrompter::Kind::Question).size(), 2);
    QVERIFY(m_prompter->prompts(ScriptedPrompter::Kind::Question).last().text.contains(
        QStringLiteral("(étalonnage Sinus commencé le ")));
    QCOMPARE(state->text(), QStringLiteral("La validation n'a pas été enregistrée"));
    QCOMPARE(contentsOf(ini), sineIni);
    QCOMPARE(contentsOf(mseed), sineData);

    // An MLS run the plug-in refuses (about 248 days long) sends nothing and leaves the sine
    // run the one to save.
    // The time series stays where it was, with the data it held: its time axis and its
    // samples. Its amplitude axis follows what the display draws, which may still be taking
    // the cancelled run's last records.
    VisualizationController* plots = m_program->application()->getVisualizationController();
    const NodeIdentifier pressure = deviceNode(QStringLiteral("BDF"));
    const Samples heldBefore = samplesOf(dataManager()->getData(pressure));
    QVERIFY(!heldBefore.values.isEmpty());
    QCoreApplication::sendPostedEvents();
    const QRectF viewBefore = plots->getCurrentView(pressure);
    LogCapture log;
    m_simulator->clearHistory();
    runFromTheDock(QStringLiteral("MLS"),
                   {{MLSCalibrationParameter::ORDER_KEY, 15}, {MLSCalibrationParameter::REPEAT_KEY, 65535}}, 2);
    QCoreApplication::processEvents();
    const QRectF viewAfter = plots->getCurrentView(pressure);
    QCOMPARE(viewAfter.left(), viewBefore.left());
    QCOMPARE(viewAfter.right(), viewBefore.right());
    QCOMPARE(samplesOf(dataManager()->getData(pressure)).values, heldBefore.values);
    QVERIFY(log.contains(LogLevels::ErrorToast, QStringLiteral("la séquence d'ordre 15 répétée 65535 fois durerait")));
    QVERIFY(!log.contains(LogLevels::Info, QStringLiteral("Opération d'étalonnage finie")));
    QVERIFY(!received("PVR7CAL"));
    m_prompter->answerMessage(QMessageBox::No);
    pressSave();
    QCOMPARE(m_prompter->prompts(ScriptedPrompter::Kind::Warning).size(), warningsBefore);
    QCOMPARE(m_prompter->prompts(ScriptedPrompter::Kind::Question).size(), 3);
    QCOMPARE(contentsOf(ini), sineIni);

    // A freeze of the operator's own outlasts the runs (set once the acquisition runs, as
    // an acquisition's start releases any freeze).
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 20000);
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    pause->trigger();
    QVERIFY(pause->isChecked());
    runFromTheDock(QStringLiteral("Sinus"), {{SinusCalibrationParameter::FREQUENCY_KEY, 2000}}, 2);
    QVERIFY(pause->isChecked());
}

void TestScenarioCalibration::validationFilesCarryTheDeviceCodes_data()
{
    QTest::addColumn<QByteArray>("station");
    QTest::addColumn<QByteArray>("location");

    QTest::newRow("SX LX") << QByteArray("SX") << QByteArray("LX");
    QTest::newRow("five letters") << QByteArray("ABCDE") << QByteArray("L9");
}

void TestScenarioCalibration::validationFilesCarryTheDeviceCodes()
{
    QFETCH(QByteArray, station);
    QFETCH(QByteArray, location);
    emptyTheSaveFolder();

    m_simulator->state().station = station;
    m_simulator->state().location = location;
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    runFromTheDock(QStringLiteral("Sinus"),
                   {{SinusCalibrationParameter::FREQUENCY_KEY, 2000}, {SinusCalibrationParameter::REPEAT_KEY, 1}}, 2);
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validationDock(), "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);

    const QString mseed = savedFile(QStringLiteral("mseed"));
    QVERIFY(!mseed.isEmpty());
    const QList<SeedCodes> codes = recordCodes(mseed);
    QVERIFY(!codes.isEmpty());
    const SeedCodes expected{QStringLiteral("NX"), QString::fromLatin1(station), QString::fromLatin1(location),
                             QStringLiteral("BDF")};
    for (const SeedCodes& record : codes)
        QVERIFY2(record == expected, qPrintable(QStringLiteral("%1.%2.%3.%4").arg(record.network, record.station,
                                                                                 record.location, record.channel)));
    const QByteArray stationLine = "Station: " + station + " (localisation " + location + ")";
    QVERIFY2(reportOfTheSaves().contains(stationLine), stationLine.constData());
}

void TestScenarioCalibration::noiseRunWithoutStartDateSendsNothing()
{
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    LogCapture log;
    m_simulator->clearHistory();
    // The editor's start date is empty until the operator sets one.
    runFromTheDock(QStringLiteral("Bruit capteur bouché"), {}, 1);
    QVERIFY(log.contains(LogLevels::ErrorToast, QStringLiteral("la date de début de la fenêtre n'est pas renseignée")));
    QTest::qWait(500);
    QVERIFY2(!received("TIME") && !received("BYE") && !received("HELLO"),
             m_simulator->receivedSentences().join(' ').constData());
    QVERIFY(!calibrations()->isCalibrationRunning());
}

void TestScenarioCalibration::validationOfAnotherDeviceIsRefused()
{
    emptyTheSaveFolder();
    m_simulator->state().station = "SX";
    m_simulator->state().location = "LX";
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    completedSineRun();

    // Device B, another source, acquiring.
    QScopedPointer<Vr7Simulator> deviceA(m_simulator.take());
    m_simulator.reset(new Vr7Simulator);
    m_simulator->state() = deviceA->state();
    m_simulator->state().station = "ABCDE";
    m_simulator->state().location = "L9";
    QVERIFY(m_simulator->listenTcp());
    // Chosen among the recent sources while A is connected: the entry chosen is rebuilt away
    // during the change, and must not be read afterwards.
    addRecentSource(tcpSettings());
    recentMenu()->actions().first()->trigger();
    QVERIFY(controller()->isDataSourceActive());
    // Then through the source command, as the operator selects a source.
    connectThroughTheDialogs();
    selectForAcquisition({QStringLiteral("BDF")});
    commands()->startAcquisitionAction()->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(samplesOf(dataManager()->getData(deviceNode(QStringLiteral("BDF")))).values.size() > 200,
                             20000);

    const int warnings = m_prompter->prompts(ScriptedPrompter::Kind::Warning).size();
    pressSave();
    verifyRefused(QStringLiteral("La source de données a changé depuis l'étalonnage"), warnings);
    QVERIFY(!received("PVR7CAL"));
    QVERIFY(filesUnder(m_program->application()->getValidationManager()->getSaveDirectoryPath()).isEmpty());
}

void TestScenarioCalibration::validationAfterAReconnection()
{
    emptyTheSaveFolder();
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    const Span span = completedSineRun();

    // The link closed and opened again: the run's samples are still held, and recorded.
    disconnectWithTheCommand();
    commands()->connectAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(deviceItem(channelPath(QStringLiteral("BDF"))), 5000);
    // The channel shown again, as the operator finds it.
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validationDock(), "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    verifyRecordHoldsTheSpan(span);
    const QByteArray ini = contentsOf(savedFile(QStringLiteral("validation.ini")));

    // A new acquisition released them (the device may send again the end of its buffer):
    // nothing more can be recorded of that run.
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 20000);
    commands()->startAcquisitionAction()->trigger();
    // The first sample held on the channel, whatever node stands for it now.
    const auto firstHeld = [this] {
        double first = 0.0;
        const AcquisitionNodes nodes = dataManager()->getDataSourceAcquiredNodes(IDataSourceNode::DATA);
        for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
            const Samples held = samplesOf(dataManager()->getData(it.key()));
            if (dataManager()->getCompleteName(it.key()).endsWith(QStringLiteral("/BDF")) && !held.values.isEmpty())
                first = std::max(first, held.values.firstKey() * 1000.0 / held.rate);
        }
        return first;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(firstHeld() > span.start,
                              qPrintable(QStringLiteral("first held sample at %1 ms, run ended at %2 ms, acquisition %3")
                                             .arg(firstHeld(), 0, 'f', 0)
                                             .arg(span.end, 0, 'f', 0)
                                             .arg(int(controller()->getDataSourceAcquisitionState()))),
                              20000);
    child<QTextEdit>(validationDock(), "commentaryTextEdit")->setPlainText(QStringLiteral("Revue"));
    const int warnings = m_prompter->prompts(ScriptedPrompter::Kind::Warning).size();
    pressSave();
    verifyRefused(QStringLiteral("ne sont plus toutes disponibles"), warnings);
    QCOMPARE(contentsOf(savedFile(QStringLiteral("validation.ini"))), ini);
}

void TestScenarioCalibration::validationHoldsTheRunWhateverTheView()
{
    emptyTheSaveFolder();
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    ValidationWidget* validation = validationDock();
    const Span span = completedSineRun();

    // The plots follow the live data again for 20 s of it, then the operator records the run.
    QVERIFY(!commands()->pauseVisuAction()->isChecked());
    const NodeIdentifier pressure = deviceNode(QStringLiteral("BDF"));
    QTRY_VERIFY_WITH_TIMEOUT(samplesOf(dataManager()->getData(pressure)).values.lastKey()
                                 > (span.end + 20000.0) * samplesOf(dataManager()->getData(pressure)).rate / 1000.0,
                             30000);
    child<QTextEdit>(validation, "commentaryTextEdit")->setPlainText(QStringLiteral("Réponse sinus conforme"));
    child<QCheckBox>(validation, "validateCheckBox")->click();
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validation, "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    verifyRecordHoldsTheSpan(span);
    QVERIFY(contentsOf(savedFile(QStringLiteral("validation.ini"))).contains("ValidationState = Succès\n"));

    // A second run has not been judged: its record says so, with the comment kept.
    emptyTheSaveFolder();
    const Span second = completedSineRun();
    QVERIFY(second.start > span.end);
    QVERIFY(!child<QCheckBox>(validation, "validateCheckBox")->isChecked());
    QVERIFY(!child<QCheckBox>(validation, "failureCheckBox")->isChecked());
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validation, "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    const QByteArray ini = contentsOf(savedFile(QStringLiteral("validation.ini")));
    QVERIFY2(ini.contains("ValidationState = Indéterminé\n"), ini.constData());
    QVERIFY2(ini.contains("Réponse sinus conforme"), ini.constData());
    verifyRecordHoldsTheSpan(second);
}

void TestScenarioCalibration::validationPicturesDrawTheRunOutOfSight()
{
    emptyTheSaveFolder();
    // The temperature at 1 Hz in records of 8 s: they come after the run has ended.
    m_simulator->state().environmentSampleRate = 1.0;
    m_simulator->state().samplesPerRecord = 8;
    QVERIFY(m_simulator->listenTcp());
    addRecentSource(tcpSettings());
    connectFromRecentMenu();
    selectChannels({QStringLiteral("BDF"), QStringLiteral("LKO")}, Qt::Checked);
    const NodeIdentifier pressure = deviceNode(QStringLiteral("BDF"));
    const NodeIdentifier temperature = deviceNode(QStringLiteral("LKO"));
    // Neither the time series nor the spectra are in sight during the run and the save.
    auto* series = m_program->window()->findChild<VisualizationWidget*>();
    auto* spectra = m_program->window()->findChild<DSPWidget*>();
    QVERIFY(series && spectra);
    QTRY_VERIFY_WITH_TIMEOUT(spectra->curve(pressure) && spectra->curve(temperature), 20000);
    series->hide();
    spectra->hide();

    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    runFromTheDock(QStringLiteral("Sinus"),
                   {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}, {SinusCalibrationParameter::REPEAT_KEY, 20}}, 2);
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 30000);
    ValidationManager* validations = m_program->application()->getValidationManager();
    QTRY_VERIFY_WITH_TIMEOUT(validations->saveRefusal().isEmpty(), 30000);
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validationDock(), "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);

    QMap<QString, QString> folders;
    for (const QString& file : filesUnder(validations->getSaveDirectoryPath()))
        folders.insert(QFileInfo(file).dir().dirName().section(QLatin1Char('.'), -1), QFileInfo(file).path());
    QCOMPARE(folders.keys(), (QStringList{"BDF", "LKO"}));
    const QDir screenshots(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    QDir().mkpath(screenshots.path());
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
        const QImage plot(it.value() + QStringLiteral("/plot.png"));
        const QImage dsp(it.value() + QStringLiteral("/dsp.png"));
        QVERIFY(!plot.isNull() && !dsp.isNull());
        plot.save(screenshots.filePath(QStringLiteral("validation-plot-%1.png").arg(it.key())));
        dsp.save(screenshots.filePath(QStringLiteral("validation-dsp-%1.png").arg(it.key())));
        // The run's samples across the plot, not an empty box.
        const double coverage = curveCoverage(plot);
        QVERIFY2(coverage > 0.5, qPrintable(QStringLiteral("%1: curve in %2 of the columns").arg(it.key()).arg(coverage)));
        // The pressure's spectrum, in the colour the spectral view gives it (22 samples of the
        // temperature are too few for a window of a tenth of them).
        if (it.key() == QLatin1String("BDF")) {
            const NodeIdentifier node = pressure;
            const QColor colour = spectra->curve(node)->getPlotCurve()->pen().color();
            QVERIFY2(colourCount(dsp, colour) > 50, qPrintable(QStringLiteral("%1: no %2 spectrum (%3)")
                                                                   .arg(it.key())
                                                                   .arg(node)
                                                                   .arg(colour.name())));
        }
    }
}

void TestScenarioCalibration::centringFreezeEndsWithTheRun_data()
{
    QTest::addColumn<QString>("operatorFreeze");

    QTest::newRow("none") << QString();
    QTest::newRow("pause button") << QStringLiteral("pause");
    QTest::newRow("zoom") << QStringLiteral("zoom");
}

void TestScenarioCalibration::centringFreezeEndsWithTheRun()
{
    QFETCH(QString, operatorFreeze);
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    QAction* pause = commands()->pauseVisuAction();
    VisualizationController* plots = m_program->application()->getVisualizationController();
    const NodeIdentifier pressure = deviceNode(QStringLiteral("BDF"));
    const auto lastHeld = [this, pressure] {
        const Samples held = samplesOf(dataManager()->getData(pressure));
        return held.values.isEmpty() ? 0.0 : held.values.lastKey() * 1000.0 / held.rate;
    };

    // A sine long enough for the operator to act during it.
    ValidationWidget* validation = validationDock();
    chooseCalibration(validation, QStringLiteral("Sinus"),
                      {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}, {SinusCalibrationParameter::REPEAT_KEY, 20}});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    QSignalSpy zooms(plots, &IVisualizationController::zoomAdded);
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(calibrations()->isCalibrationRunning(), 20000);
    // The run's acquisition started (which releases any freeze) and its data comes.
    QTRY_VERIFY_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState() == ACQUISITION_ON && lastHeld() > 0.0,
                             20000);
    QVERIFY(completed.isEmpty());
    QVERIFY(!pause->isChecked());
    if (operatorFreeze == QLatin1String("pause")) {
        pause->trigger();
    } else if (operatorFreeze == QLatin1String("zoom")) {
        const QRectF view = plots->getCurrentView(pressure);
        plots->addZoom(pressure, QRectF(view.left(), view.top(), view.width() / 2, view.height()));
    }
    QCOMPARE(pause->isChecked(), !operatorFreeze.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 30000);

    // The run centred the plots on its data.
    const Span span = spanOf(completed);
    QCOMPARE(zooms.size(), operatorFreeze == QLatin1String("zoom") ? 2 : 1);
    if (operatorFreeze.isEmpty()) {
        // Its end lifts the centring's freeze: the plots follow the live data again.
        QVERIFY(!pause->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(plots->getCurrentView(pressure).right() > span.end + 5000.0, 20000);
        return;
    }
    // The operator's own freeze outlasts the run, on the run's data.
    QVERIFY(pause->isChecked());
    const QRectF frozen = plots->getCurrentView(pressure);
    QCOMPARE(frozen.left(), span.start);
    QCOMPARE(frozen.right(), span.end);
    QTRY_VERIFY_WITH_TIMEOUT(lastHeld() > span.end + 5000.0, 20000);
    QCoreApplication::processEvents();
    QCOMPARE(plots->getCurrentView(pressure), frozen);
    QVERIFY(pause->isChecked());
}

void TestScenarioCalibration::noiseRunRecordsItsWindow_data()
{
    QTest::addColumn<int>("startFromNowSeconds");
    QTest::addColumn<int>("durationSeconds");

    QTest::newRow("window in the past") << -900 << 20;
    QTest::newRow("window running into the present") << -4 << 8;
}

// A noise run is the window of the device's memory: its record spans the window and holds
// exactly its samples.
void TestScenarioCalibration::noiseRunRecordsItsWindow()
{
    QFETCH(int, startFromNowSeconds);
    QFETCH(int, durationSeconds);
    emptyTheSaveFolder();
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);

    QDateTime start = QDateTime::currentDateTimeUtc().addSecs(startFromNowSeconds);
    start.setTime(QTime(start.time().hour(), start.time().minute(), start.time().second()));
    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    runFromTheDock(QStringLiteral("Bruit capteur bouché"),
                   {{NoiseSensorCalibrationParameter::STARTDATE_KEY, start},
                    {NoiseSensorCalibrationParameter::DURATION_KEY, QTime(0, 0).addSecs(durationSeconds)}},
                   2);
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 30000);
    // The window as the run was given it: the editor's own reading of the date is the run's.
    const CalibrationConfiguration given = completed.first().at(1).value<CalibrationConfiguration>();
    const double windowStart = double(given.value(NoiseSensorCalibrationParameter::STARTDATE_KEY)
                                          .toDateTime()
                                          .toMSecsSinceEpoch());
    const double windowEnd = windowStart
        + given.value(NoiseSensorCalibrationParameter::DURATION_KEY).toTime().msecsSinceStartOfDay();
    const Span span = spanOf(completed);
    QCOMPARE(span.start, windowStart);
    // The window holds no sample at its end itself.
    QCOMPARE(span.end, windowEnd - 1.0);

    ValidationManager* validations = m_program->application()->getValidationManager();
    QTRY_VERIFY2_WITH_TIMEOUT(validations->saveRefusal().isEmpty(), qPrintable(validations->saveRefusal()), 20000);
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validationDock(), "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    verifyRecordHoldsTheSpan(span);
}

// Records the device sent damaged are dropped: the run's record would lack their samples.
void TestScenarioCalibration::runWithLostRecordsIsRefusedNamingTheHole()
{
    emptyTheSaveFolder();
    for (int record = 5; record <= 2000; record += 5)
        m_simulator->state().damagedRecords.append(record);
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    const Span span = completedSineRun();
    // Lost within the run, not only around it.
    int lost = 0;
    for (const Vr7SimulatorRecord& record : m_simulator->sentRecords())
        lost += record.damaged && record.channel == "BDF" && record.startTimeMs > span.start
                && record.startTimeMs < span.end;
    QVERIFY(lost > 0);

    const int warnings = m_prompter->prompts(ScriptedPrompter::Kind::Warning).size();
    pressSave();
    verifyRefused(QStringLiteral("Il manque les échantillons de "), warnings);
    QVERIFY(m_prompter->prompts(ScriptedPrompter::Kind::Warning).last().text.contains(QStringLiteral("/BDF")));
    QVERIFY(filesUnder(m_program->application()->getValidationManager()->getSaveDirectoryPath()).isEmpty());
}

// The temperature at 1 Hz in records of 8 s: its record waits for the closing one, then
// holds every sample of the span.
void TestScenarioCalibration::slowChannelIsRecordedOnceItsClosingRecordCame()
{
    emptyTheSaveFolder();
    m_simulator->state().speed = 1.0;
    m_simulator->state().environmentSampleRate = 1.0;
    m_simulator->state().samplesPerRecord = 8;
    connectOverTcp();
    selectChannels({QStringLiteral("BDF"), QStringLiteral("LKO")}, Qt::Checked);
    const Span span = completedSineRun();
    ValidationManager* validations = m_program->application()->getValidationManager();
    const QString refusal = validations->saveRefusal();
    // The last records of both channels may still be coming: the first channel short of its
    // span is named.
    if (sentUntil(*m_simulator, "LKO") <= span.end)
        QVERIFY2(refusal.contains(QStringLiteral("Il manque les échantillons de ")), qPrintable(refusal));
    QTRY_VERIFY2_WITH_TIMEOUT(validations->saveRefusal().isEmpty(), qPrintable(validations->saveRefusal()), 30000);
    QVERIFY(sentUntil(*m_simulator, "LKO") > span.end);
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validationDock(), "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    verifyRecordHoldsTheSpan(span, QStringLiteral("LKO"));
    verifyRecordHoldsTheSpan(span, QStringLiteral("BDF"));
}

// The device freezes while the operator turns the sensor over, and delivers late: the run
// ends at his confirmation on the device's clock, and its record holds the turn or is
// refused until it does.
void TestScenarioCalibration::polarityRecordHoldsTheTurnOfAFrozenDevice()
{
    emptyTheSaveFolder();
    // The device's clock runs as ours.
    m_simulator->state().speed = 1.0;
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    ValidationWidget* validation = validationDock();
    chooseCalibration(validation, QStringLiteral("Polarité"), {});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(instructionBox(), 20000);
    // The box belongs to the main window, which keeps it above itself.
    QCOMPARE(instructionBox()->parentWidget(), static_cast<QWidget*>(m_program->window()));
    QVERIFY(instructionBox()->isWindow());
    QTRY_VERIFY_WITH_TIMEOUT(sentUntil(*m_simulator, "BDF") > 0.0, 20000);

    m_simulator->state().frozen = true;
    const double frozenAt = double(QDateTime::currentMSecsSinceEpoch());
    const double lastEnd = sentUntil(*m_simulator, "BDF");
    // A freeze lasts by nature: nothing comes to wait for.
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentMSecsSinceEpoch() - frozenAt > 2000, 5000);
    const double confirmedAt = double(QDateTime::currentMSecsSinceEpoch());
    const QDir screenshots(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    QDir().mkpath(screenshots.path());
    instructionBox()->grab().save(screenshots.filePath(QStringLiteral("polarity-box.png")));
    instructionBox()->button(QMessageBox::Ok)->click();
    m_simulator->thaw();
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 20000);
    const Span span = spanOf(completed);
    const double confirmation = lastEnd + (confirmedAt - frozenAt);
    QVERIFY2(span.end >= confirmation - 500.0,
             qPrintable(QStringLiteral("the run ends %1 ms before the confirmation").arg(confirmation - span.end)));

    // Until the late records are in, the record is refused; then it holds the turn.
    ValidationManager* validations = m_program->application()->getValidationManager();
    const QString refusal = validations->saveRefusal();
    QVERIFY2(refusal.isEmpty() || refusal.contains(QStringLiteral("pas encore toutes reçues")), qPrintable(refusal));
    QTRY_VERIFY2_WITH_TIMEOUT(validations->saveRefusal().isEmpty(), qPrintable(validations->saveRefusal()), 30000);
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validation, "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    verifyRecordHoldsTheSpan(span);
    QVERIFY(contentsOf(savedFile(QStringLiteral("validation.ini"))).startsWith("CalibrationType = Polarité\n"));
}

// A sine of 1 Hz on a 20 Hz channel whose unit and sensitivity the operator overrode: the
// record keeps the device's, its pictures say what they are drawn in, and its spectrum
// resolves the run's frequency.
void TestScenarioCalibration::overriddenChannelRecordAndPicturesAgree()
{
    emptyTheSaveFolder();
    m_simulator->state().sampleRate = "20";
    m_simulator->state().samplesPerRecord = 20;
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    SelectionTreeWidgetItem* channel = deviceItem(channelPath(QStringLiteral("BDF")));
    QVERIFY(channel);
    OverridingParameters overriding;
    overriding.isOverriddenUnit = true;
    overriding.unit = QStringLiteral("mPa");
    overriding.isOverriddenSensitivity = true;
    overriding.sensitivity = 0.02945;
    channel->setOverridingParameters(overriding);

    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    runFromTheDock(QStringLiteral("Sinus"),
                   {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}, {SinusCalibrationParameter::REPEAT_KEY, 10}}, 2);
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 30000);
    ValidationManager* validations = m_program->application()->getValidationManager();
    QTRY_VERIFY2_WITH_TIMEOUT(validations->saveRefusal().isEmpty(), qPrintable(validations->saveRefusal()), 20000);
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validationDock(), "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    // The device's unit and sensitivity, not the operator's.
    const QByteArray ini = contentsOf(savedFile(QStringLiteral("validation.ini")));
    QVERIFY2(!ini.contains("Unit = mPa") && !ini.contains("Sensitivity = 0.02945"), ini.constData());
    const Span span = spanOf(completed);
    verifyRecordHoldsTheSpan(span);

    // The spectrum dsp.png draws, computed as the picture computes it: the line of the run's
    // 1 Hz at its place, in bins fine enough to tell it from its neighbours (the live view's
    // window of 13 samples has bins of 1.5 Hz).
    auto* spectra = m_program->window()->findChild<DSPWidget*>();
    QVERIFY(spectra);
    DSPComputer computer;
    computer.setDataContainer(DataSourceController::instance()->getDataManager()->getData(deviceNode(QStringLiteral("BDF"))));
    computer.computeDSP(span.start, span.end, spectra->spanWindowSize(span.start, span.end, 1.0),
                        child<QDoubleSpinBox>(spectra, "doubleSpinBoxWindowOverlap")->value() / 100.0,
                        child<QCheckBox>(spectra, "checkBoxSmoothing")->isChecked());
    const DSPResult spectrum = computer.result();
    QCOMPARE(spectrum.resultCode, DSPResult::NO_ERROR);
    const double binHz = spectrum.fe / spectrum.fftLength;
    const auto peak = std::max_element(spectrum.data.cbegin(), spectrum.data.cend());
    const double peakHz = double(peak - spectrum.data.cbegin()) * binHz;
    QVERIFY2(binHz <= 0.3 && std::abs(peakHz - 1.0) <= binHz,
             qPrintable(QStringLiteral("peak at %1 Hz in bins of %2 Hz").arg(peakHz).arg(binHz)));

    const QDir screenshots(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    QDir().mkpath(screenshots.path());
    for (const char* name : {"plot.png", "dsp.png"}) {
        const QImage picture(savedFile(QString::fromLatin1(name)));
        QVERIFY(!picture.isNull());
        picture.save(screenshots.filePath(QStringLiteral("validation-override-%1").arg(QLatin1String(name))));
        // The note below the picture names both scales: a light strip with dark text.
        int dark = 0;
        for (int y = picture.height() - 12; y < picture.height(); ++y)
            for (int x = 0; x < picture.width() / 2; ++x)
                dark += qGray(picture.pixel(x, y)) < 100;
        QVERIFY2(dark > 10, name);
    }
}

void TestScenarioCalibration::operatorEndLeavesTheCompletedRun_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("end");

    for (const char* kind : {"Sinus", "MLS", "Polarité", "Bruit capteur bouché"}) {
        for (const char* end : {"disconnection", "stop"})
            QTest::addRow("%s, %s", kind, end) << QString::fromUtf8(kind) << QString::fromLatin1(end);
    }
    QTest::newRow("Polarité, box cancelled") << QStringLiteral("Polarité") << QStringLiteral("box");
    QTest::newRow("MLS, start refused") << QStringLiteral("MLS") << QStringLiteral("refused");
}

// The operator's own end of a run is a cancel, told at INFO, and leaves no completed run:
// the one before stays the one to record, as it does after a start refused before anything
// was sent. A noise run's window acquisition releases the former run's samples: its record
// is refused then.
void TestScenarioCalibration::operatorEndLeavesTheCompletedRun()
{
    QFETCH(QString, kind);
    QFETCH(QString, end);
    emptyTheSaveFolder();
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    const Span span = completedSineRun();
    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    ValidationWidget* validation = validationDock();
    LogCapture log;

    // The history keeps the run's samples: what is sent from now on is told apart by count.
    const int sentBefore = m_simulator->receivedSentences().size();
    const auto sentSince = [this, sentBefore](const QByteArray& prefix) {
        const QList<QByteArray> sentences = m_simulator->receivedSentences().mid(sentBefore);
        return std::any_of(sentences.cbegin(), sentences.cend(),
                           [&prefix](const QByteArray& sentence) { return sentence.startsWith(prefix); });
    };
    if (end == QLatin1String("refused")) {
        runFromTheDock(kind, {{MLSCalibrationParameter::ORDER_KEY, 15}, {MLSCalibrationParameter::REPEAT_KEY, 65535}},
                       2);
        QVERIFY(!sentSince("PVR7CAL"));
    } else {
        CalibrationConfiguration parameters;
        if (kind == QLatin1String("Sinus"))
            parameters = {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}, {SinusCalibrationParameter::REPEAT_KEY, 20}};
        else if (kind == QLatin1String("MLS"))
            parameters = {{MLSCalibrationParameter::ORDER_KEY, 10}, {MLSCalibrationParameter::REPEAT_KEY, 2}};
        else if (kind.startsWith(QLatin1String("Bruit"))) {
            QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-2);
            start.setTime(QTime(start.time().hour(), start.time().minute(), start.time().second()));
            parameters = {{NoiseSensorCalibrationParameter::STARTDATE_KEY, start},
                          {NoiseSensorCalibrationParameter::DURATION_KEY, QTime(0, 1)}};
        }
        chooseCalibration(validation, kind, parameters);
        auto* execute = child<QAbstractButton>(validation, "executeToolButton");
        QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
        QTest::mouseClick(execute, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(calibrations()->isCalibrationRunning(), 20000);
        // Under way on the device.
        if (kind == QLatin1String("Sinus"))
            QTRY_VERIFY_WITH_TIMEOUT(sentSince("PVR7CALSIN"), 20000);
        else if (kind == QLatin1String("MLS"))
            QTRY_VERIFY_WITH_TIMEOUT(sentSince("PVR7CALMLS"), 20000);
        else if (kind == QStringLiteral("Polarité"))
            QTRY_VERIFY_WITH_TIMEOUT(instructionBox(), 20000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(sentSince("TIME"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState() == ACQUISITION_ON, 20000);

        if (end == QLatin1String("disconnection"))
            disconnectWithTheCommand();
        else if (end == QLatin1String("stop"))
            commands()->stopAcquisitionAction()->trigger();
        else
            instructionBox()->button(QMessageBox::Cancel)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning()
                                     && calibrations()->findChildren<QThread*>().isEmpty(),
                                 20000);
        QVERIFY(log.contains(LogLevels::Info, QStringLiteral("Opération d'étalonnage annulée")));
        QTRY_VERIFY_WITH_TIMEOUT(!instructionBox(), 5000);
    }
    QVERIFY(completed.isEmpty());
    QVERIFY(!log.contains(LogLevels::Info, QStringLiteral("Opération d'étalonnage finie")));
    // The operator's end is no failure; a refusal is told by its banner.
    for (const char* failure : {"Erreur détectée lors de l'opération d'étalonnage", "Une erreur est survenue",
                                "interrompu l'étalonnage", "Opération de calibration en échec", "Perte de connexion"})
        QVERIFY2(end == QLatin1String("refused") || !log.contains(LogLevels::Error, QString::fromUtf8(failure)),
                 failure);
    QVERIFY(!log.contains(LogLevels::ErrorToast, QStringLiteral("a été perdue pendant l'étalonnage")));

    if (end == QLatin1String("disconnection")) {
        commands()->connectAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(deviceItem(channelPath(QStringLiteral("BDF"))), 5000);
        selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    }
    const int warnings = m_prompter->prompts(ScriptedPrompter::Kind::Warning).size();
    pressSave();
    if (kind.startsWith(QLatin1String("Bruit"))) {
        verifyRefused(QStringLiteral("ne sont plus toutes disponibles"), warnings);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validation, "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    verifyRecordHoldsTheSpan(span);
    QVERIFY(contentsOf(savedFile(QStringLiteral("validation.ini"))).startsWith("CalibrationType = Sinus\n"));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioCalibration)
#include "tst_scenario_calibration.moc"
