#include "CalibrationScenarioFixture.h"
#include "HalvorenGuiTest.h"
#include "KeyboardOperator.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "RtfReportReader.h"
#include "TypedNumberCases.h"

#include "actions/ActionManager.h"
#include "actions/Files/GenerateReportAction.h"
#include "application/HalvorenApplication.h"
#include "Recording/RecordingController.h"
#include "mainwindow/MainWindow.h"
#include "validation/ValidationSelectionDialog.h"
#include "validation/ValidationWidget.h"
#include "widgets/docks/CustomDockWidget.h"
#include "dsp/DSPCurve.h"
#include "dsp/DSPWidget.h"
#include "dsp/SpanSpectrumPicture.h"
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
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <qwt_plot_curve.h>
#include <QUrl>


#include <algorithm>
#include <cmath>
#include <functional>

namespace {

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

} // namespace

using namespace Halvoren::Core::Log;
using namespace KeyboardOperator;

// Sine runs from the validation dock: their validations saved under the device's codes,
// with their pictures and reports, refused when their data are gone or damaged.
class TestScenarioCalibrationSine : public CalibrationScenarioFixture
{
    Q_OBJECT

    // Connected, the dock's sine chosen (one repetition), and its frequency cell's editor open.
    void openTheSineFrequencyCell(ValidationWidget*& validation, QTableWidget*& table, QAbstractSpinBox*& frequency)
    {
        connectOverTcp();
        selectChannels({QStringLiteral("BDF")}, Qt::Checked);
        validation = m_program->window()->findChild<ValidationWidget*>();
        QVERIFY(validation);
        chooseCalibration(validation, QStringLiteral("Sinus"), {{SinusCalibrationParameter::REPEAT_KEY, 1}});
        table = validation->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
        QVERIFY(table);
        table->editItem(table->item(0, 1));
        frequency = qobject_cast<QAbstractSpinBox*>(table->indexWidget(table->model()->index(0, 1)));
    }

private Q_SLOTS:
    void sineCalibrationValidatedAndReported();
    void frequencyTypedWithTheOtherMarkReachesTheDeviceAsMeant();
    void refusedFrequencyIsNeverSent_data();
    void refusedFrequencyIsNeverSent();
    void validationDescribesTheRunOfItsData();
    void keyboardRunsAndSavesASineValidation();
    void tabReachesWhatTheConnectionAndTheChoiceAdded();
    void spaceOnTheRunsStopStartsNoOtherRun();
    void spaceOnTheStopOfARunningSineStartsNoOtherRun_data();
    void spaceOnTheStopOfARunningSineStartsNoOtherRun();
    void validationFilesCarryTheDeviceCodes_data();
    void validationFilesCarryTheDeviceCodes();
    void validationOfAnotherDeviceIsRefused();
    void runCompletedDuringTheOverwriteQuestionStaysToSave();
    void validationHoldsTheRunWhateverTheView();
    void validationPicturesDrawTheRunOutOfSight();
    void centringFreezeEndsWithTheRun_data();
    void centringFreezeEndsWithTheRun();
    void runWithLostRecordsIsRefusedNamingTheHoles();
    void slowChannelIsRecordedOnceItsClosingRecordCame();
    void overriddenChannelRecordAndPicturesAgree();
    void unansweredSineStartIsBannered();
};

void TestScenarioCalibrationSine::sineCalibrationValidatedAndReported()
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
    SaveDataController* browser = m_program->application()->getSaveDataController();
    QSignalSpy rescanned(browser, &SaveDataController::saveNodesLoaded);
    browser->loadSaveNodes();
    QVERIFY(rescanned.wait(10000));
    ValidationSelectionDialog choice;
    choice.setTopLevelItems(validations->getSaveAvailableNodesItemsRoot());
    choice.initialize();
    choice.findChild<QTreeWidget*>(QStringLiteral("validationTreeWidget"))->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QCOMPARE(choice.getCheckedValidation().size(), 1);
    const QString report = m_folder->filePath(QStringLiteral("rapport.rtf"));
    m_prompter->answerFile(report);
    qobject_cast<GenerateReportAction*>(commands()->generateReportAction())->writeReport(choice.getCheckedValidation());
    // Written off the window's thread, then opened.
    QTRY_COMPARE_WITH_TIMEOUT(m_prompter->openedUrls(), QList<QUrl>{QUrl::fromLocalFile(report)}, 30000);
    QVERIFY(QFileInfo::exists(report));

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

// Under a French locale the operator types 0.5 with the keypad's point in the dock's
// frequency cell: the device is asked for 0.5 Hz (500 mHz), not 5 Hz.
void TestScenarioCalibrationSine::frequencyTypedWithTheOtherMarkReachesTheDeviceAsMeant()
{
    TypedNumberCases::RowSettings french(QStringLiteral("fr_FR"), QStringLiteral("fr"));
    ValidationWidget* validation = nullptr;
    QTableWidget* table = nullptr;
    QAbstractSpinBox* frequency = nullptr;
    openTheSineFrequencyCell(validation, table, frequency);
    QVERIFY(frequency);
    TypedNumberCases::typeAndReturn(frequency, QStringLiteral("0.5"));
    QTRY_COMPARE(table->item(0, 1)->data(Qt::DisplayRole).toDouble(), 0.5);

    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    m_simulator->clearHistory();
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(received("PVR7CALSINSTART"), 20000);
    QByteArray start;
    for (const QByteArray& sentence : m_simulator->receivedSentences())
        if (sentence.startsWith("PVR7CALSINSTART"))
            start = sentence;
    QVERIFY2(start.startsWith("PVR7CALSINSTART,500,"), start.constData());
    QTest::mouseClick(child<QAbstractButton>(validation, "cancelToolButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning(), 20000);
}

void TestScenarioCalibrationSine::refusedFrequencyIsNeverSent_data()
{
    QTest::addColumn<QString>("ending");
    for (const char* ending : {"Return", "Tab", "the run button"})
        QTest::newRow(ending) << ending;
}

// Three decimals where the cell keeps two: the cell keeps the text, the run refuses naming
// the parameter, and the simulated VR7 hears of no sine, least of all the former one, until
// the text is mended; then it hears the sine typed the second time.
void TestScenarioCalibrationSine::refusedFrequencyIsNeverSent()
{
    QFETCH(QString, ending);
    TypedNumberCases::RowSettings french(QStringLiteral("fr_FR"), QStringLiteral("fr"));
    ValidationWidget* validation = nullptr;
    QTableWidget* table = nullptr;
    QAbstractSpinBox* frequency = nullptr;
    openTheSineFrequencyCell(validation, table, frequency);
    QVERIFY(frequency);
    const double former = table->item(0, 1)->data(Qt::DisplayRole).toDouble();
    frequency->setFocus();
    frequency->selectAll();
    QTest::keyClicks(frequency, QStringLiteral("0,125"));
    if (ending == QLatin1String("Return"))
        QTest::keyClick(frequency, Qt::Key_Return);
    else if (ending == QLatin1String("Tab"))
        QTest::keyClick(frequency, Qt::Key_Tab);

    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    const int warningsBefore = m_prompter->prompts(ScriptedPrompter::Kind::Warning).size();
    m_simulator->clearHistory();
    QTest::mouseClick(execute, Qt::LeftButton);
    verifyRefused(QStringLiteral("Fréquence : « 0,125 » a plus de 2 décimales."), warningsBefore);
    QCOMPARE(table->item(0, 1)->data(Qt::DisplayRole).toDouble(), former);
    QVERIFY(!calibrations()->isCalibrationRunning());

    // The second try, as the refusal sends the operator back to the cell: 0,5 typed, and
    // the sine the device hears first is that one (a refused run sent would come before it).
    table->editItem(table->item(0, 1));
    frequency = qobject_cast<QAbstractSpinBox*>(table->indexWidget(table->model()->index(0, 1)));
    QVERIFY(frequency);
    frequency->setFocus();
    frequency->selectAll();
    QTest::keyClicks(frequency, QStringLiteral("0,5"));
    if (ending == QLatin1String("Return"))
        QTest::keyClick(frequency, Qt::Key_Return);
    else if (ending == QLatin1String("Tab"))
        QTest::keyClick(frequency, Qt::Key_Tab);
    QTest::mouseClick(execute, Qt::LeftButton);
    QCOMPARE(m_prompter->prompts(ScriptedPrompter::Kind::Warning).size(), warningsBefore + 1);
    QTRY_VERIFY_WITH_TIMEOUT(received("PVR7CALSIN"), 20000);
    QList<QByteArray> sines;
    for (const QByteArray& sentence : m_simulator->receivedSentences())
        if (sentence.startsWith("PVR7CALSIN"))
            sines << sentence;
    QVERIFY2(sines.first().startsWith("PVR7CALSINSTART,500,"), sines.first().constData());
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning(), 30000);
}

void TestScenarioCalibrationSine::validationDescribesTheRunOfItsData()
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

    // The report gives the values the operator entered, with their units, under the French
    // names of the parameters ("Fréquence", whose é the RTF text escapes).
    const QByteArray report = reportOfTheSaves();
    for (const char* piece : {"quence : 0,5 Hz", "Amplitude : 30 Pa"})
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
    // The operator's "Non" kept the earlier save, which he is told.
    QCOMPARE(state->text(), QStringLiteral("La validation n'a pas été enregistrée : la sauvegarde précédente est "
                                           "conservée"));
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
    // Refused before anything was sent: one line, at WARN, with its banner.
    QVERIFY(log.contains(LogLevels::WarnToast, QStringLiteral("la séquence d'ordre 15 répétée 65535 fois durerait")));
    QVERIFY(!log.contains(LogLevels::Info, QStringLiteral("Opération d'étalonnage finie")));
    QVERIFY(!log.contains(LogLevels::Info, QStringLiteral("Opération d'étalonnage démarrée")));
    for (const LogCapture::Entry& entry : log.entries())
        QVERIFY2(entry.level < LogLevels::Warn || entry.level == LogLevels::WarnToast, qPrintable(entry.message));
    QCOMPARE(log.count(LogLevels::WarnToast), 1);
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

// From the keyboard: Space ticks the channel in the selection tree, presses the dock's run
// button, ticks "Validé" and presses "Enregistrer", each taken by the focused control rather
// than by the plots' pause; the validation saved is the run's, with its comment and report.
void TestScenarioCalibrationSine::keyboardRunsAndSavesASineValidation()
{
    emptyTheSaveFolder();
    connectOverTcp();
    MainWindow* window = m_program->window();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QAction* pause = commands()->pauseVisuAction();
    // Space on a focused control leaves the plots' pause as it was (a run's centring freezes
    // them by itself).
    const auto pressSpace = [&](QWidget* control) {
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        const bool paused = pause->isChecked();
        QTest::keyClick(control, Qt::Key_Space);
        QCOMPARE(pause->isChecked(), paused);
    };

    SelectionTreeWidgetItem* pressure = deviceItem(channelPath(QStringLiteral("BDF")));
    QVERIFY(pressure);
    QTreeWidget* tree = pressure->treeWidget();
    tree->setCurrentItem(pressure);
    pressSpace(tree);
    QCOMPARE(pressure->checkState(0), Qt::Checked);
    QVERIFY(!QTest::currentTestFailed());

    ValidationWidget* validation = validationDock();
    QVERIFY(validation);
    chooseCalibration(validation, QStringLiteral("Sinus"),
                      {{SinusCalibrationParameter::FREQUENCY_KEY, 500}, {SinusCalibrationParameter::REPEAT_KEY, 1}});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QSignalSpy state(calibrations(), &CalibrationManager::calibrationStateChanged);
    m_simulator->clearHistory();
    pressSpace(execute);
    QTRY_VERIFY_WITH_TIMEOUT(received("PVR7CALSINSTART,500,"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(state.size() >= 2 && !calibrations()->isCalibrationRunning(), 90000);

    auto* comment = child<QTextEdit>(validation, "commentaryTextEdit");
    comment->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(comment, QStringLiteral("Saisi au clavier"));
    pressSpace(child<QCheckBox>(validation, "validateCheckBox"));
    QVERIFY(child<QCheckBox>(validation, "validateCheckBox")->isChecked());
    auto* save = child<QPushButton>(validation, "savePushButton");
    QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), 20000);
    pressSpace(save);
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validation, "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    const QByteArray ini = contentsOf(savedFile(QStringLiteral("validation.ini")));
    for (const char* line : {"Frequency = 0.5 Hz\n", "ValidationState = Succès\n", "Saisi au clavier"})
        QVERIFY2(ini.contains(line), ini.constData());
    QVERIFY(reportOfTheSaves().contains("Saisi au clavier"));
}

// Made after the window was built, a device's page in the selection dock and a calibration's
// parameters in the validation dock are where Tab goes from the control shown before them:
// the page's filter and tree right after the dock's tabs, the table right after the run's
// buttons, then the comment.
void TestScenarioCalibrationSine::tabReachesWhatTheConnectionAndTheChoiceAdded()
{
    connectOverTcp();
    MainWindow* window = m_program->window();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    const auto focusName = [] {
        QWidget* focus = QApplication::focusWidget();
        return focus ? QStringLiteral("%1 (%2)").arg(focus->objectName(), focus->metaObject()->className())
                     : QStringLiteral("nothing");
    };

    // The device's page, from the dock's tabs.
    SelectionTreeWidgetItem* pressure = deviceItem(channelPath(QStringLiteral("BDF")));
    QVERIFY(pressure);
    QTreeWidget* tree = pressure->treeWidget();
    auto* tabs = child<QTabWidget>(window, "SelectionTabWidget");
    QCOMPARE(tabs->currentWidget(), tree->parentWidget());
    tabs->tabBar()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(tabs->tabBar()->hasFocus());
    press(Qt::Key_Tab);
    QVERIFY2(tabs->currentWidget()->isAncestorOf(QApplication::focusWidget()), qPrintable(focusName()));
    if (!tree->hasFocus())
        press(Qt::Key_Tab);
    QVERIFY2(tree->hasFocus(), qPrintable(focusName()));

    // The sine's table, from the run's buttons, and on to the comment.
    ValidationWidget* validation = validationDock();
    QVERIFY(validation);
    CustomDockWidget* validationDockWidget = nullptr;
    for (QWidget* up = validation; up && !validationDockWidget; up = up->parentWidget())
        validationDockWidget = qobject_cast<CustomDockWidget*>(up);
    QVERIFY(validationDockWidget);
    if (!validation->isVisible())
        validationDockWidget->toggleShowAction()->trigger();
    chooseCalibration(validation, QStringLiteral("Sinus"), {{SinusCalibrationParameter::REPEAT_KEY, 1}});
    QTableWidget* table = nullptr;
    QTRY_VERIFY(table = [validation]() -> QTableWidget* {
        for (QTableWidget* shown : validation->findChildren<QTableWidget*>(QStringLiteral("tableWidget")))
            if (shown->isVisible())
                return shown;
        return nullptr;
    }());
    auto* cancel = child<QAbstractButton>(validation, "cancelToolButton");
    cancel->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(cancel->hasFocus());
    press(Qt::Key_Tab);
    QVERIFY2(table->hasFocus(), qPrintable(focusName()));
    press(Qt::Key_Tab);
    QVERIFY2(child<QTextEdit>(validation, "commentaryTextEdit")->hasFocus(), qPrintable(focusName()));
}

// ▶ then ■ of the validation dock pressed by Space: ▶, disabled by its run, leaves the focus
// where the operator came from, not on ■; after ■ a second Space starts no other run.
void TestScenarioCalibrationSine::spaceOnTheRunsStopStartsNoOtherRun()
{
    connectOverTcp();
    MainWindow* window = m_program->window();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    SelectionTreeWidgetItem* pressure = deviceItem(channelPath(QStringLiteral("BDF")));
    QVERIFY(pressure);
    pressure->setCheckState(0, Qt::Checked);
    ValidationWidget* validation = validationDock();
    QVERIFY(validation);
    CustomDockWidget* validationDockWidget = nullptr;
    for (QWidget* up = validation; up && !validationDockWidget; up = up->parentWidget())
        validationDockWidget = qobject_cast<CustomDockWidget*>(up);
    QVERIFY(validationDockWidget);
    if (!validation->isVisible())
        validationDockWidget->toggleShowAction()->trigger();
    QTRY_VERIFY(validation->isVisible());
    // A run long enough to be stopped.
    chooseCalibration(validation, QStringLiteral("Sinus"),
                      {{SinusCalibrationParameter::FREQUENCY_KEY, 500}, {SinusCalibrationParameter::REPEAT_KEY, 200}});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    auto* cancel = child<QAbstractButton>(validation, "cancelToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    const auto harmless = [](QWidget* focus) {
        return focus && focus->isVisible() && focus->isEnabled() && !qobject_cast<QPushButton*>(focus)
               && !qobject_cast<QToolButton*>(focus);
    };
    const auto focusName = [] {
        QWidget* focus = QApplication::focusWidget();
        return focus ? QStringLiteral("%1 (%2)").arg(focus->objectName(), focus->metaObject()->className())
                     : QStringLiteral("nothing");
    };

    auto* choice = child<QComboBox>(validation, "calibrationComboBox");
    choice->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(choice->hasFocus());
    QVERIFY(KeyboardOperator::tabTo(execute));
    m_simulator->clearHistory();
    QTest::keyClick(execute, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(received("PVR7CALSINSTART,500,"), 20000);
    // ▶ is disabled once the run is known started, which may come after the device's answer;
    // the focus is then moved on once the window's events are through.
    QTRY_VERIFY_WITH_TIMEOUT(!execute->isEnabled(), 20000);
    QTRY_VERIFY2(harmless(QApplication::focusWidget()), qPrintable(focusName()));

    QVERIFY(KeyboardOperator::tabTo(cancel));
    QTest::keyClick(cancel, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QCoreApplication::processEvents();
    // ■ stays enabled and keeps it: a second press stops nothing more.
    QVERIFY2(cancel->hasFocus() || harmless(QApplication::focusWidget()), qPrintable(focusName()));
    m_simulator->clearHistory();
    KeyboardOperator::press(Qt::Key_Space);
    QCoreApplication::processEvents();
    QVERIFY(!calibrations()->isCalibrationRunning());
    QVERIFY(!received("PVR7CALSINSTART"));
}

void TestScenarioCalibrationSine::spaceOnTheStopOfARunningSineStartsNoOtherRun_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("click on the start") << QStringLiteral("click");
    QTest::newRow("Space on the start") << QStringLiteral("space");
    QTest::newRow("Return on the start") << QStringLiteral("return");
}

// A sine running, however it was started: Space on ■ stops it, and the focus then rests where
// a key starts nothing; ▶, enabled again by the stop, is not where it goes, so a second Space
// sends nothing to the device.
void TestScenarioCalibrationSine::spaceOnTheStopOfARunningSineStartsNoOtherRun()
{
    QFETCH(QString, start);
    connectOverTcp();
    MainWindow* window = m_program->window();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    ValidationWidget* validation = validationDock();
    QVERIFY(validation);
    CustomDockWidget* validationDockWidget = nullptr;
    for (QWidget* up = validation; up && !validationDockWidget; up = up->parentWidget())
        validationDockWidget = qobject_cast<CustomDockWidget*>(up);
    QVERIFY(validationDockWidget);
    if (!validation->isVisible())
        validationDockWidget->toggleShowAction()->trigger();
    QTRY_VERIFY(validation->isVisible());
    chooseCalibration(validation, QStringLiteral("Sinus"),
                      {{SinusCalibrationParameter::FREQUENCY_KEY, 500}, {SinusCalibrationParameter::REPEAT_KEY, 200}});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    auto* cancel = child<QAbstractButton>(validation, "cancelToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    const auto focusName = [] {
        QWidget* focus = QApplication::focusWidget();
        return focus ? QStringLiteral("%1 (%2)").arg(focus->objectName(), focus->metaObject()->className())
                     : QStringLiteral("nothing");
    };

    m_simulator->clearHistory();
    if (start == QLatin1String("click")) {
        QTest::mouseClick(execute, Qt::LeftButton);
    } else {
        child<QComboBox>(validation, "calibrationComboBox")->setFocus(Qt::TabFocusReason);
        QVERIFY(KeyboardOperator::tabTo(execute));
        QTest::keyClick(execute, start == QLatin1String("space") ? Qt::Key_Space : Qt::Key_Return);
    }
    QTRY_VERIFY_WITH_TIMEOUT(received("PVR7CALSINSTART,500,"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(calibrations()->isCalibrationRunning() && !execute->isEnabled(), 20000);

    QVERIFY(KeyboardOperator::tabTo(cancel));
    KeyboardOperator::press(Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    // The stop's own sentence, which may reach the device after the run is known stopped.
    QTRY_VERIFY_WITH_TIMEOUT(received("PVR7CALSTOP"), 20000);
    QCoreApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    // ■ keeps it (a second press stops nothing more), else a control where a key starts nothing.
    QVERIFY2(focus == cancel || (focus && !qobject_cast<QPushButton*>(focus) && !qobject_cast<QToolButton*>(focus)),
             qPrintable(focusName()));

    m_simulator->clearHistory();
    QSignalSpy calibrationState(calibrations(), &CalibrationManager::calibrationStateChanged);
    KeyboardOperator::press(Qt::Key_Space);
    // A run started would have changed the manager's state well within this bound.
    QVERIFY(!calibrationState.wait(3000));
    QVERIFY(!calibrations()->isCalibrationRunning());
    const QList<QByteArray> sent = m_simulator->receivedSentences();
    for (const QByteArray& sentence : sent)
        QVERIFY2(!sentence.startsWith("PVR7CAL"), sentence.constData());
}

void TestScenarioCalibrationSine::validationFilesCarryTheDeviceCodes_data()
{
    QTest::addColumn<QByteArray>("station");
    QTest::addColumn<QByteArray>("location");

    QTest::newRow("SX LX") << QByteArray("SX") << QByteArray("LX");
    QTest::newRow("five letters") << QByteArray("ABCDE") << QByteArray("L9");
}

void TestScenarioCalibrationSine::validationFilesCarryTheDeviceCodes()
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
    const QByteArray stationLine = "Station : " + station + " (localisation " + location + ")";
    QVERIFY2(reportOfTheSaves().contains(stationLine), stationLine.constData());
}

void TestScenarioCalibrationSine::validationOfAnotherDeviceIsRefused()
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

// Enregistrer during a run asks whether to replace the last run's record; the run completes
// while the question is open. The answer concerns the record it named: the run that completed
// meanwhile is not in it, and stays to record.
void TestScenarioCalibrationSine::runCompletedDuringTheOverwriteQuestionStaysToSave()
{
    emptyTheSaveFolder();
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    completedSineRun();
    ValidationWidget* validation = validationDock();
    auto* state = child<QLabel>(validation, "validationStateLabel");
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(state->text(), QStringLiteral("La validation a été enregistrée"), 10000);

    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    chooseCalibration(validation, QStringLiteral("MLS"),
                      {{MLSCalibrationParameter::ORDER_KEY, 10}, {MLSCalibrationParameter::REPEAT_KEY, 2}});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(received("PVR7CALMLS") && calibrations()->isCalibrationRunning(), 20000);
    child<QTextEdit>(validation, "commentaryTextEdit")->setPlainText(QStringLiteral("Revue du sinus"));
    m_prompter->answerMessageAfter([&completed] { QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 60000); },
                                   QMessageBox::Yes);
    pressSave();
    QCOMPARE(completed.size(), 1);
    QCOMPARE(m_prompter->prompts(ScriptedPrompter::Kind::Question).size(), 1);
    QVERIFY(state->text() != QStringLiteral("La validation a été enregistrée"));

    // The MLS run is recorded at the next press, beside the sine's record.
    ValidationManager* validations = m_program->application()->getValidationManager();
    QTRY_VERIFY2_WITH_TIMEOUT(validations->saveRefusal().isEmpty(), qPrintable(validations->saveRefusal()), 20000);
    m_prompter->answerMessage(QMessageBox::Yes);
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(state->text(), QStringLiteral("La validation a été enregistrée"), 10000);
    QStringList kinds;
    for (const QString& file : filesUnder(validations->getSaveDirectoryPath())) {
        if (QFileInfo(file).fileName() == QLatin1String("validation.ini"))
            kinds << QString::fromUtf8(contentsOf(file).split('\n').first());
    }
    QVERIFY2(kinds.contains(QStringLiteral("CalibrationType = MLS")), qPrintable(kinds.join(QLatin1Char(','))));
}

void TestScenarioCalibrationSine::validationHoldsTheRunWhateverTheView()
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

void TestScenarioCalibrationSine::validationPicturesDrawTheRunOutOfSight()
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

void TestScenarioCalibrationSine::centringFreezeEndsWithTheRun_data()
{
    QTest::addColumn<QString>("operatorFreeze");

    QTest::newRow("none") << QString();
    QTest::newRow("pause button") << QStringLiteral("pause");
    QTest::newRow("zoom") << QStringLiteral("zoom");
}

void TestScenarioCalibrationSine::centringFreezeEndsWithTheRun()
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

// Records the device sent damaged are dropped: the run's record would lack their samples.
// The refusal says how many holes there are and names the first.
void TestScenarioCalibrationSine::runWithLostRecordsIsRefusedNamingTheHoles()
{
    emptyTheSaveFolder();
    for (int record = 5; record <= 2000; record += 5)
        m_simulator->state().damagedRecords.append(record);
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    runFromTheDock(QStringLiteral("Sinus"),
                   {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}, {SinusCalibrationParameter::REPEAT_KEY, 10}}, 2);
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 30000);
    const Span span = spanOf(completed);
    // The records after the span's end are in.
    QTRY_VERIFY_WITH_TIMEOUT(sentUntil(*m_simulator, "BDF") > span.end + 2000.0, 20000);
    // The holes within the run: runs of damaged records of the channel.
    QList<Vr7SimulatorRecord> records;
    for (const Vr7SimulatorRecord& record : m_simulator->sentRecords()) {
        if (record.channel != "BDF" || record.sampleRate <= 0)
            continue;
        const double end = record.startTimeMs + record.samples.size() * 1000.0 / record.sampleRate;
        if (end > span.start && record.startTimeMs <= span.end)
            records.append(record);
    }
    std::sort(records.begin(), records.end(), [](const Vr7SimulatorRecord& a, const Vr7SimulatorRecord& b) {
        return a.startTimeMs < b.startTimeMs;
    });
    int holes = 0;
    for (int i = 0; i < records.size(); ++i)
        holes += records.at(i).damaged && (i == 0 || !records.at(i - 1).damaged);
    QVERIFY2(holes > 1, qPrintable(QString::number(holes)));

    const int warnings = m_prompter->prompts(ScriptedPrompter::Kind::Warning).size();
    pressSave();
    verifyRefused(QStringLiteral("Il manque des échantillons en %1 endroits, le premier du ").arg(holes), warnings);
    QVERIFY(m_prompter->prompts(ScriptedPrompter::Kind::Warning).last().text.contains(QStringLiteral("/BDF")));
    QVERIFY(filesUnder(m_program->application()->getValidationManager()->getSaveDirectoryPath()).isEmpty());
}

// The temperature at 1 Hz in records of 8 s: its record waits for the closing one, then
// holds every sample of the span.
void TestScenarioCalibrationSine::slowChannelIsRecordedOnceItsClosingRecordCame()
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
        QVERIFY2(refusal.contains(QStringLiteral("Il manque les échantillons du ")), qPrintable(refusal));
    QTRY_VERIFY2_WITH_TIMEOUT(validations->saveRefusal().isEmpty(), qPrintable(validations->saveRefusal()), 30000);
    QVERIFY(sentUntil(*m_simulator, "LKO") > span.end);
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validationDock(), "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    verifyRecordHoldsTheSpan(span, QStringLiteral("LKO"));
    verifyRecordHoldsTheSpan(span, QStringLiteral("BDF"));
}

// A sine of 1 Hz on a 20 Hz channel whose unit and sensitivity the operator overrode: the
// record keeps the device's, its pictures say what they are drawn in, and its spectrum
// resolves the run's frequency.
void TestScenarioCalibrationSine::overriddenChannelRecordAndPicturesAgree()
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
    computer.computeDSP(span.start, span.end, SpanSpectrumPicture::windowSize(spectra->windowPercent() / 100.0, span.start, span.end, 1.0),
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

// The device streams, but leaves the sine's start unanswered: the operator reads the banner
// and the run's end, once each, as for the other runs' unanswered starts.
void TestScenarioCalibrationSine::unansweredSineStartIsBannered()
{
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 20000);
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    m_simulator->state().answerOverrides.insert("PVR7CALSINSTART", QByteArray());
    m_simulator->clearHistory();
    LogCapture log;
    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    runFromTheDock(QStringLiteral("Sinus"),
                   {{SinusCalibrationParameter::FREQUENCY_KEY, 2000}, {SinusCalibrationParameter::REPEAT_KEY, 2}}, 2);
    QVERIFY(completed.isEmpty());
    // The device is told to stop, in case it took the start all the same.
    QTRY_VERIFY_WITH_TIMEOUT(received("PVR7CALSTOP"), 10000);
    QCoreApplication::processEvents();
    // The one OK that followed the stop may be the start's, come late: nothing says the stop
    // was taken, and it stays owed to the device. Told once.
    verifyToldByTheBannerAndOneLine(log, QStringLiteral("Le VR7 n'a pas répondu à temps à la commande de démarrage "
                                                        "de l'étalonnage, et sa seule réponse venue après l'arrêt "
                                                        "peut être celle du démarrage"));
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"),
                       QStringLiteral("HALVOREN"));
    settings.beginGroup(QStringLiteral("VR7OwedCalibrationStops"));
    QVERIFY(!settings.childGroups().isEmpty());
    // The live stream goes on.
    QCOMPARE(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON);
}

HALVOREN_GUI_TEST_MAIN(TestScenarioCalibrationSine)
#include "tst_scenario_calibration_sine.moc"
