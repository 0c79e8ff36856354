#include "HalvorenGuiTest.h"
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
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUrl>


// A sine calibration run from the validation dock, its validation saved and its report
// read back by LibreOffice.
class TestScenarioCalibration : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ScenarioFixture::initTestCase(); }
    void init() { ScenarioFixture::init(); }
    void cleanup() { ScenarioFixture::cleanup(); }
    void cleanupTestCase() { ScenarioFixture::cleanupTestCase(); }

    void sineCalibrationValidatedAndReported();
};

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

HALVOREN_GUI_TEST_MAIN(TestScenarioCalibration)
#include "tst_scenario_calibration.moc"
