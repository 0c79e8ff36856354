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

#include "ValidationTreeWidgetItem.h"
#include "calibration/CalibrationManager.h"
#include "io/SaveDataController.h"
#include "validation/ValidationManager.h"

#include <QAction>
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUrl>

#include <libmseed.h>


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

} // namespace

using namespace Halvoren::Core::Log;

// Calibrations run from the validation dock, their validations saved and their reports read
// back.
class TestScenarioCalibration : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ScenarioFixture::initTestCase(); }
    void init() { ScenarioFixture::init(); }
    void cleanup() { ScenarioFixture::cleanup(); }
    void cleanupTestCase() { ScenarioFixture::cleanupTestCase(); }

    void sineCalibrationValidatedAndReported();
    void validationDescribesTheRunOfItsData();
    void validationFilesCarryTheDeviceCodes_data();
    void validationFilesCarryTheDeviceCodes();
    void noiseRunWithoutStartDateSendsNothing();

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
};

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

    QVERIFY(m_simulator->listenTcp());
    addRecentSource(tcpSettings());
    connectFromRecentMenu();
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
    QVERIFY(m_simulator->listenTcp());
    addRecentSource(tcpSettings());
    connectFromRecentMenu();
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
    // Its data stays in view for its validation.
    QVERIFY(pause->isChecked());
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

    // An MLS run started and cancelled: the next run goes live, and after it nothing of it
    // can be saved; the sine record is left as it was.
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
    pressSave();
    auto warnings = m_prompter->prompts(ScriptedPrompter::Kind::Warning);
    QCOMPARE(warnings.size(), warningsBefore + 1);
    QVERIFY2(warnings.last().text.contains(QStringLiteral("L'étalonnage MLS n'a pas été mené à son terme")),
             qPrintable(warnings.last().text));
    QCOMPARE(state->text(), QStringLiteral("La validation n'a pas été enregistrée"));
    QCOMPARE(contentsOf(ini), sineIni);
    QCOMPARE(contentsOf(mseed), sineData);

    // An MLS run the plug-in refuses (about 248 days long) sends nothing and cannot be
    // saved either.
    LogCapture log;
    m_simulator->clearHistory();
    runFromTheDock(QStringLiteral("MLS"),
                   {{MLSCalibrationParameter::ORDER_KEY, 15}, {MLSCalibrationParameter::REPEAT_KEY, 65535}}, 2);
    QVERIFY(log.contains(LogLevels::ErrorToast, QStringLiteral("la séquence d'ordre 15 répétée 65535 fois durerait")));
    QVERIFY(!log.contains(LogLevels::Info, QStringLiteral("Opération d'étalonnage finie")));
    QVERIFY(!received("PVR7CAL"));
    pressSave();
    warnings = m_prompter->prompts(ScriptedPrompter::Kind::Warning);
    QCOMPARE(warnings.size(), warningsBefore + 2);
    QVERIFY(warnings.last().text.contains(QStringLiteral("L'étalonnage MLS n'a pas été mené à son terme")));
    QCOMPARE(contentsOf(ini), sineIni);

    // A freeze of the operator's own outlasts the runs.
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
    QVERIFY(m_simulator->listenTcp());
    addRecentSource(tcpSettings());
    connectFromRecentMenu();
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
    QVERIFY(m_simulator->listenTcp());
    addRecentSource(tcpSettings());
    connectFromRecentMenu();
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

HALVOREN_GUI_TEST_MAIN(TestScenarioCalibration)
#include "tst_scenario_calibration.moc"
