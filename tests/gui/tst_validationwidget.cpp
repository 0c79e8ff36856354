#include "EventLoopStallMeter.h"
#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "NestedLoopProbe.h"
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"
#include "SlowDisk.h"
#include "TestSources.h"

#include "actions/ActionManager.h"
#include "actions/Files/GenerateReportAction.h"
#include "validation/ValidationSelectionDialog.h"
#include "validation/ValidationWidget.h"

#include "DataSourceController.h"
#include "IDataManager.h"
#include "IFakeDataSourceControl.h"
#include "ValidationTreeWidgetItem.h"
#include "calibration/CalibrationManager.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "io/SaveDataController.h"
#include "validation/ValidationManager.h"
#include "visualization/VisualizationController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtNumeric>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

using namespace Halvoren::Core::Log;

// The validation panel over the program's own managers, recording validations of the fake
// driver's live channels into the installation's save folder, and the dialog that picks
// saved validations for a report.

namespace {

const double t0 = 1709622240000.0; // 2024-03-05 07:04:00 UTC
// The label while a save goes on.
const QString savingText = QStringLiteral("Enregistrement de la validation en cours");

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestValidationWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_program.reset(new ProgramFixture); }

    void cleanupTestCase() { m_program.reset(); }

    void init()
    {
        m_widget.reset(new ValidationWidget);
        m_widget->setDataSourceController(DataSourceController::instance());
        m_widget->setValidationManager(m_program->application()->getValidationManager());
        m_widget->setCalibrationManager(m_program->application()->getCalibrationManager());
        m_saves = m_program->application()->getValidationManager()->getSaveDirectoryPath();
    }

    void cleanup()
    {
        m_widget.reset();
        ProgramFixture::unloadDataSource();
        QDir(m_saves).removeRecursively();
        QDir().mkpath(m_saves);
        m_fake = nullptr;
    }

    void freshPanel()
    {
        QVERIFY(!button("savePushButton")->isEnabled());
        QVERIFY(!button("generateReportPushButton")->isEnabled());
        QVERIFY(!m_widget->findChild<QAbstractButton*>("executeToolButton")->isEnabled());
        QVERIFY(m_widget->findChild<QAbstractButton*>("cancelToolButton")->isEnabled());
        QCOMPARE(stateText(), QStringLiteral("La validation n'a pas été enregistrée"));
        // Before any recording, an edit leaves the label as it is.
        comment()->setPlainText(QStringLiteral("note"));
        QCOMPARE(stateText(), QStringLiteral("La validation n'a pas été enregistrée"));
    }

    void verdictBoxesExcludeEachOther()
    {
        QCheckBox* validated = m_widget->findChild<QCheckBox*>("validateCheckBox");
        QCheckBox* failed = m_widget->findChild<QCheckBox*>("failureCheckBox");
        failed->click();
        validated->click();
        QVERIFY(validated->isChecked());
        QVERIFY(!failed->isChecked());
        validated->click();
        QVERIFY(!validated->isChecked());
        QVERIFY(!failed->isChecked());
    }

    void everyChannelRecordedThenOverwriteAskedBothWays()
    {
        const QList<NodeIdentifier> channels = liveChannels();
        QCOMPARE(channels.size(), 2);
        QTRY_VERIFY(button("savePushButton")->isEnabled());
        completedSineRun();

        ScriptedPrompter prompter;
        comment()->setPlainText(QStringLiteral("Capteur neuf"));
        m_widget->findChild<QCheckBox*>("validateCheckBox")->click();
        saveAndWait();
        QVERIFY2(prompter.prompts().isEmpty(), qPrintable(prompter.prompts().value(0).text));
        QCOMPARE(stateText(), QStringLiteral("La validation a été enregistrée"));
        const QString bdf = m_saves + "/STA/20240305.0704.STA.BDF/validation.ini";
        const QString ldo = m_saves + "/STA/20240305.0704.STA.LDO/validation.ini";
        QVERIFY(readText(bdf).contains(QStringLiteral("Capteur neuf")));
        QVERIFY(readText(bdf).contains(QStringLiteral("Succès")));
        // The record names the run whose data it holds, not the editor's choice.
        QVERIFY(readText(bdf).startsWith(QStringLiteral("CalibrationType = Sinus\n")));
        QVERIFY(readText(bdf).contains(QStringLiteral("\nFrequency = 500\n")));
        QVERIFY(QFile::exists(ldo));

        // Recording again without a change writes nothing and asks nothing, and says so once,
        // in the banner.
        {
            LogCapture log;
            saveAndWait();
            QVERIFY(prompter.prompts().isEmpty());
            QCOMPARE(log.count(LogLevels::InfoToast,
                               QStringLiteral("La validation a déjà été enregistrée et n'a pas changé depuis")),
                     1);
            QCOMPARE(log.count(LogLevels::InfoToast) + log.count(LogLevels::WarnToast)
                         + log.count(LogLevels::ErrorToast),
                     1);
        }

        // Changed: both saves exist; Yes for the first channel, No for the second.
        comment()->setPlainText(QStringLiteral("Capteur revu"));
        QCOMPARE(stateText(), QStringLiteral("La validation a été modifiée"));
        prompter.answerMessage(QMessageBox::Yes);
        prompter.answerMessage(QMessageBox::No);
        saveAndWait();
        const auto questions = prompter.prompts(ScriptedPrompter::Kind::Question);
        QCOMPARE(questions.size(), 2);
        QCOMPARE(questions.first().title, QStringLiteral("Sauvegarde de la validation"));
        QCOMPARE(questions.first().text,
                 QStringLiteral("Une sauvegarde existe déjà pour la validation %1 (étalonnage Sinus commencé le "
                                "05/03/2024 07:04 UTC). Voulez-vous l'écraser ?")
                     .arg(bdf));
        // Return keeps the earlier save: overwriting it takes a click.
        QCOMPARE(questions.first().defaultButton, QMessageBox::No);
        QVERIFY(readText(bdf).contains(QStringLiteral("Capteur revu")));
        QVERIFY(readText(ldo).contains(QStringLiteral("Capteur neuf")));
        // One channel was left as it was: the validation is not recorded as a whole, and the
        // earlier save the operator kept is named.
        QCOMPARE(stateText(), QStringLiteral("La validation n'a été enregistrée qu'en partie : la sauvegarde "
                                             "précédente est conservée pour %1")
                                  .arg(ldo));

        prompter.answerMessage(QMessageBox::Yes);
        prompter.answerMessage(QMessageBox::Yes);
        saveAndWait();
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Question).size(), 4);
        QVERIFY(readText(ldo).contains(QStringLiteral("Capteur revu")));
        QCOMPARE(stateText(), QStringLiteral("La validation a été enregistrée"));
    }

    // The save folder on a disk with network-like delays: the window answers while the save
    // looks for earlier saves, describes them and writes, the questions come as before, and
    // neither Enregistrer nor the run's start begins anything until the save's end is told.
    void saveOnASlowDiskKeepsTheWindowAnswering()
    {
        ScriptedPrompter prompter;
        QVERIFY(savedOnce());
        comment()->setPlainText(QStringLiteral("Capteur revu"));

        m_widget->findChild<QComboBox*>("calibrationComboBox")->setCurrentText(QStringLiteral("Sinus"));
        QAbstractButton* start = m_widget->findChild<QAbstractButton*>("executeToolButton");
        QTRY_VERIFY(start->isEnabled());
        QScopedPointer<SlowDisk> disk(new SlowDisk(m_saves, 50, 200, 200));
        prompter.answerMessage(QMessageBox::Yes);
        prompter.answerMessage(QMessageBox::Yes);
        int looks = 0;
        bool offeredWhileSaving = false;
        QStringList labelsWhileSaving;
        QTimer during;
        during.setInterval(20);
        connect(&during, &QTimer::timeout, [&] {
            ++looks;
            labelsWhileSaving.append(stateText());
            // The save's end sets the label: what follows is no longer during the save.
            if (stateText() != savingText) {
                during.stop();
                return;
            }
            offeredWhileSaving = offeredWhileSaving || button("savePushButton")->isEnabled() || start->isEnabled();
            // Another save asked meanwhile starts nothing.
            m_widget->saveCalibration();
        });
        during.start();
        EventLoopStallMeter window;
        {
            const NestedLoopProbe probe;
            button("savePushButton")->click();
            // The click only started the save: nothing could enter the panel halfway.
            QVERIFY2(!probe.fired(), "the save ran an event loop inside the click");
            QCOMPARE(stateText(), savingText);
        }
        waitForTheSaveEnd();
        QTRY_VERIFY(!during.isActive());
        const qint64 stall = window.longestMSecs();
        QVERIFY2(stall < EventLoopStallMeter::boundMSecs,
                 qPrintable(QStringLiteral("the window stood still %1 ms").arg(stall)));
        QVERIFY(disk->slowedCalls() > 0);
        QCOMPARE(disk->slowedCallsOnThisThread(), 0);
        disk.reset();

        QVERIFY(looks > 1);
        QVERIFY(!offeredWhileSaving);
        labelsWhileSaving.removeDuplicates();
        QCOMPARE(labelsWhileSaving, (QStringList{savingText, QStringLiteral("La validation a été enregistrée")}));
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Question).size(), 2);
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Question).first().text,
                 QStringLiteral("Une sauvegarde existe déjà pour la validation %1 (étalonnage Sinus commencé le "
                                "05/03/2024 07:04 UTC). Voulez-vous l'écraser ?")
                     .arg(m_saves + "/STA/20240305.0704.STA.BDF/validation.ini"));
        QCOMPARE(stateText(), QStringLiteral("La validation a été enregistrée"));
        QVERIFY(button("savePushButton")->isEnabled());
        QVERIFY(start->isEnabled());
        for (const char* channel : {"BDF", "LDO"})
            QVERIFY(readText(m_saves + "/STA/20240305.0704.STA." + channel + "/validation.ini")
                        .contains(QStringLiteral("Capteur revu")));
    }

    // While a first save writes on a slowed disk, the save folder's periodic look runs, the
    // view moves and another channel of the device is shown: none of them concerns the record,
    // which is told saved, and stays so at the next looks.
    void otherEventsDuringASaveLeaveTheRecordSaved()
    {
        ScriptedPrompter prompter;
        QCOMPARE(liveChannels({QStringLiteral("HDF")}).size(), 2);
        QTRY_VERIFY(button("savePushButton")->isEnabled());
        completedSineRun();
        comment()->setPlainText(QStringLiteral("Capteur neuf"));

        ValidationManager* validations = m_program->application()->getValidationManager();
        VisualizationController* views = m_program->application()->getVisualizationController();
        QScopedPointer<SlowDisk> disk(new SlowDisk(m_saves, 50, 200, 200));
        bool sentWhileSaving = false;
        QTimer during;
        during.setInterval(20);
        connect(&during, &QTimer::timeout, [&] {
            // Enregistrer waits while the save writes.
            if (sentWhileSaving || button("savePushButton")->isEnabled())
                return;
            sentWhileSaving = true;
            validations->checkForModifiedValidations();
            views->setView(QDateTime::fromMSecsSinceEpoch(qint64(t0) + 1000),
                           QDateTime::fromMSecsSinceEpoch(qint64(t0) + 2000));
            TestSources::sourceItem({"VR7", "XX", "STA", "00", "HDF"})->setCheckState(0, Qt::Checked);
        });
        during.start();
        button("savePushButton")->click();
        waitForTheSaveEnd();
        during.stop();
        QVERIFY(sentWhileSaving);
        QCOMPARE(disk->slowedCallsOnThisThread(), 0);
        disk.reset();
        QVERIFY2(prompter.prompts().isEmpty(), qPrintable(prompter.prompts().value(0).text));
        QCOMPARE(stateText(), QStringLiteral("La validation a été enregistrée"));

        // A look begun after the save, once what was sent during it is all taken.
        QSignalSpy looked(validations, &ValidationManager::savedValidationsChecked);
        validations->checkForModifiedValidations();
        QTRY_VERIFY_WITH_TIMEOUT(!looked.isEmpty(), 30000);
        QCOMPARE(stateText(), QStringLiteral("La validation a été enregistrée"));

        // The saved record's files gone, it is to be saved again.
        QVERIFY(QDir(m_saves + "/STA").removeRecursively());
        looked.clear();
        validations->checkForModifiedValidations();
        QTRY_VERIFY_WITH_TIMEOUT(!looked.isEmpty(), 30000);
        QCOMPARE(stateText(), QStringLiteral("La validation a été modifiée"));
        saveAndWait();
        QCOMPARE(stateText(), QStringLiteral("La validation a été enregistrée"));
    }

    void nothingRecordedWithoutACompletedRun()
    {
        liveChannels();
        QTRY_VERIFY(button("savePushButton")->isEnabled());
        ScriptedPrompter prompter;
        saveAndWait();
        auto warnings = prompter.prompts(ScriptedPrompter::Kind::Warning);
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(warnings.first().text,
                 QStringLiteral("Aucun étalonnage n'a été mené à son terme : il n'y a pas de validation à enregistrer."));
        QCOMPARE(stateText(), QStringLiteral("La validation n'a pas été enregistrée"));
        QVERIFY(QDir(m_saves).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

        // A run that starts and does not complete leaves the earlier completed one to record:
        // here the failed run's own acquisition released its samples, which the refusal says.
        completedSineRun();
        CalibrationManager* calibrations = m_program->application()->getCalibrationManager();
        QSignalSpy answered(DataSourceController::instance(), &DataSourceController::dataSourceCalibrationStateChanged);
        QVERIFY(calibrations->executeCalibration(QStringLiteral("MLS"), {{QStringLiteral("Order"), 10}}));
        // The fake source answers the command with a start of its own; the end comes after it.
        QTRY_VERIFY(calibrations->isCalibrationRunning() && !answered.isEmpty());
        m_fake->changeCalibrationState(CALIBRATION_OFF, qQNaN());
        QTRY_VERIFY(!calibrations->isCalibrationRunning());
        saveAndWait();
        warnings = prompter.prompts(ScriptedPrompter::Kind::Warning);
        QCOMPARE(warnings.size(), 2);
        QVERIFY2(warnings.last().text.contains(QStringLiteral("ne sont plus toutes disponibles")),
                 qPrintable(warnings.last().text));
        QVERIFY(!warnings.last().text.contains(QStringLiteral("MLS")));
        QVERIFY(QDir(m_saves).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void failedWritesAreReported()
    {
        liveChannels();
        QTRY_VERIFY(button("savePushButton")->isEnabled());
        completedSineRun();
        // The station's folder cannot be made: a file stands in its place.
        QFile blocker(m_saves + "/STA");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        ScriptedPrompter prompter;
        comment()->setPlainText(QStringLiteral("Capteur neuf"));
        saveAndWait();
        QVERIFY(stateText() != QStringLiteral("La validation a été enregistrée"));
        const auto warnings = prompter.prompts(ScriptedPrompter::Kind::Warning)
                              + prompter.prompts(ScriptedPrompter::Kind::Critical);
        QVERIFY(!warnings.isEmpty());
        QVERIFY(warnings.last().text.contains(QStringLiteral("20240305.0704.STA.BDF")));
    }

    // The report is offered as soon as a save is told done, not at the save folder's next
    // periodic scan: the scan is asked at the save's end (the periodic one is stopped here).
    void reportOfferedOnceTheSaveEnds()
    {
        ValidationManager* validations = m_program->application()->getValidationManager();
        auto* watcher = validations->findChild<QTimer*>();
        QVERIFY(watcher);
        watcher->stop();
        const auto restart = qScopeGuard([watcher] { watcher->start(); });
        QSignalSpy checked(validations, &ValidationManager::savedValidationsChecked);
        validations->checkForModifiedValidations();
        QVERIFY(checked.wait(20000));
        QVERIFY(!button("generateReportPushButton")->isEnabled());

        QVERIFY(savedOnce());
        QTRY_VERIFY_WITH_TIMEOUT(button("generateReportPushButton")->isEnabled(), 20000);
    }

    void reportExportedFromTheSelectionDialog()
    {
        ScriptedPrompter prompter;
        QVERIFY(savedOnce());
        // The report is offered once the save folder's periodic scan sees the saved file: on a
        // loaded machine with sanitizers that can take longer than the default five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(button("generateReportPushButton")->isEnabled(), 20000);

        ValidationManager* validations = m_program->application()->getValidationManager();
        // The selection dock's part: the saved-validation tree is rescanned.
        SaveDataController* browser = m_program->application()->getSaveDataController();
        QSignalSpy rescanned(browser, &SaveDataController::saveNodesLoaded);
        browser->loadSaveNodes();
        QVERIFY(rescanned.wait(10000));
        const QList<SelectionTreeWidgetItem*> roots = validations->getSaveAvailableNodesItemsRoot();
        QVERIFY(!roots.isEmpty());
        ValidationSelectionDialog dialog;
        dialog.setTopLevelItems(roots);
        dialog.initialize();
        QPushButton* exportButton =
            dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
        QCOMPARE(exportButton->text(), QStringLiteral("Exporter"));
        QVERIFY(!exportButton->isEnabled());

        // Checking the top branch checks every validation under it.
        QTreeWidget* tree = dialog.findChild<QTreeWidget*>("validationTreeWidget");
        tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
        QVERIFY(exportButton->isEnabled());
        const QList<ValidationTreeWidgetItem*> checked = dialog.getCheckedValidation();
        QCOMPARE(checked.size(), 2);
        for (ValidationTreeWidgetItem* item : checked) {
            QCOMPARE(item->childCount(), 0);
            QVERIFY(item->getSaveNode());
        }
        tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        QVERIFY(!exportButton->isEnabled());
        tree->topLevelItem(0)->setCheckState(0, Qt::Checked);

        QTemporaryDir reports;
        const QString report = reports.filePath(QStringLiteral("rapport.rtf"));
        validations->setGenerateReportDirectoryPath(report);
        QSignalSpy generated(validations, &ValidationManager::reportGenerated);
        validations->generateReport(dialog.getCheckedValidation());
        QVERIFY(generated.wait(30000));
        QVERIFY(QFile::exists(report));
        const QString text = readText(report);
        QVERIFY(text.contains(QStringLiteral("Capteur neuf")));
        QVERIFY(text.contains(QStringLiteral("STA")));
    }

    void reportWaitsForTheSaveOrTheReportUnderWay_data()
    {
        QTest::addColumn<bool>("whileReporting");
        QTest::newRow("a save of the validation") << false;
        QTest::newRow("a report") << true;
    }

    // While a save or a report is under way, the panel's report button is off and
    // the menu's command says why it does nothing; both come back at the end.
    void reportWaitsForTheSaveOrTheReportUnderWay()
    {
        QFETCH(bool, whileReporting);
        ScriptedPrompter prompter;
        QVERIFY(savedOnce());
        QTRY_VERIFY_WITH_TIMEOUT(button("generateReportPushButton")->isEnabled(), 20000);
        ValidationManager* validations = m_program->application()->getValidationManager();
        auto* report = qobject_cast<GenerateReportAction*>(
            m_program->application()->getActionManager()->generateReportAction());
        QVERIFY(report);
        m_widget->setGenerateReportAction(report);

        QTemporaryDir reports;
        QSignalSpy generated(validations, &ValidationManager::reportGenerated);
        if (whileReporting) {
            prompter.answerFile(reports.filePath(QStringLiteral("rapport.rtf")));
            report->writeReport({});
        } else {
            comment()->setPlainText(QStringLiteral("Capteur revu"));
            prompter.answerMessage(QMessageBox::Yes);
            prompter.answerMessage(QMessageBox::Yes);
            button("savePushButton")->click();
            QCOMPARE(stateText(), savingText);
        }
        QVERIFY(!button("generateReportPushButton")->isEnabled());
        {
            LogCapture log;
            const int dialogs = prompter.prompts(ScriptedPrompter::Kind::Dialog).size();
            report->trigger();
            QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Dialog).size(), dialogs);
            QCOMPARE(log.count(LogLevels::WarnToast, QStringLiteral("le rapport pourra être demandé à sa fin")), 1);
        }

        if (whileReporting)
            QVERIFY(generated.wait(30000));
        else
            waitForTheSaveEnd();
        QTRY_VERIFY_WITH_TIMEOUT(button("generateReportPushButton")->isEnabled(), 20000);
        QCOMPARE(generated.size(), whileReporting ? 1 : 0);
        m_widget->setGenerateReportAction(nullptr);
    }

    void selectionDialogWithoutValidationsOffersNothing()
    {
        ValidationSelectionDialog dialog;
        dialog.setTopLevelItems({});
        dialog.initialize();
        QVERIFY(dialog.getCheckedValidation().isEmpty());
        QVERIFY(!dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
    }

private:
    QPushButton* button(const char* name) const { return m_widget->findChild<QPushButton*>(QLatin1String(name)); }
    QTextEdit* comment() const { return m_widget->findChild<QTextEdit*>("commentaryTextEdit"); }
    QString stateText() const { return m_widget->findChild<QLabel*>("validationStateLabel")->text(); }
    // The save goes on after the click, off the window's thread; its end sets the label.
    void waitForTheSaveEnd() { QTRY_VERIFY_WITH_TIMEOUT(stateText() != savingText, 30000); }
    void saveAndWait()
    {
        button("savePushButton")->click();
        waitForTheSaveEnd();
    }

    // A sine run of the calibration manager that went through to its end, over the data of
    // the live channels.
    void completedSineRun()
    {
        QVERIFY(TestSources::completeCalibrationRun(m_fake, m_program->application()->getCalibrationManager(),
                                                    t0 + 500, t0 + 3500, {{QStringLiteral("Frequency"), 500}}));
        QVERIFY(TestSources::feedAcquiredChannels(m_fake, t0, m_program->application()->getVisualizationController()));
    }

    // A validation of the live channels after a completed sine run, commented and saved.
    bool savedOnce()
    {
        if (liveChannels().isEmpty() || !QTest::qWaitFor([this] { return button("savePushButton")->isEnabled(); }))
            return false;
        completedSineRun();
        comment()->setPlainText(QStringLiteral("Capteur neuf"));
        saveAndWait();
        return !QTest::currentTestFailed() && stateText() == QStringLiteral("La validation a été enregistrée");
    }

    // The fake source offers VR7 / XX / STA / 00 / BDF and LDO, both selected and fed with
    // four seconds of samples, which the plots' view covers, and the channels `others` unselected.
    QList<NodeIdentifier> liveChannels(const QStringList& others = {})
    {
        m_fake = TestSources::connectFakeSource();
        if (!TestSources::offer(m_fake, {TestSources::device(QStringLiteral("VR7"), QStringLiteral("XX"),
                                                             QStringLiteral("STA"), 0,
                                                             QStringList{"BDF", "LDO"} + others)}))
            return {};
        for (const char* channel : {"BDF", "LDO"})
            TestSources::sourceItem({"VR7", "XX", "STA", "00", QLatin1String(channel)})->setCheckState(0, Qt::Checked);
        if (!TestSources::feedAcquiredChannels(m_fake, t0, m_program->application()->getVisualizationController()))
            return {};
        return DataSourceController::instance()->getDataManager()->getDataSourceAcquiredNodes(IDataSourceNode::DATA).keys();
    }

    QScopedPointer<ProgramFixture> m_program;
    QScopedPointer<ValidationWidget> m_widget;
    IFakeDataSourceControl* m_fake = nullptr;
    QString m_saves;
};

HALVOREN_GUI_TEST_MAIN(TestValidationWidget)

#include "tst_validationwidget.moc"
