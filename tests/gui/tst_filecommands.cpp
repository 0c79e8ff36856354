/*
 * Triggers the file commands and checks what the operator is asked, what the log tells and what is
 * left on disk. One program serves the whole class, reset before a slot and its window closed
 * after it. A ScriptedPrompter answers in place of the dialogs and keeps what was asked, so
 * answers are queued before the command runs, while a LogCapture gathers the messages. Reports are
 * written in the background and end with reportGenerated, which the tests await before they look
 * at the file. The recording test builds its own controllers and ActionManager instead of using
 * the program's.
 */
#include "EventLoopStallMeter.h"
#include "FailingDisk.h"
#include "HalvorenGuiTest.h"
#include "LinkDuringTheQuestion.h"
#include "LogCapture.h"
#include "OtherProcessLock.h"
#include "ProgramFixture.h"
#include "RecordingDataManager.h"
#include "RecordingFixtures.h"
#include "ScriptedPrompter.h"
#include "dialogs/ConfigureRecordingDialog.h"

#include "actions/ActionManager.h"
#include "actions/Files/GenerateReportAction.h"
#include "actions/Files/RemoveSaveAction.h"
#include "application/HalvorenApplication.h"

#include "DataSourceController.h"
#include "Recording/RecordingController.h"
#include "io/RecordDataController.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "validation/ValidationManager.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace Halvoren::Core::Log;

// The commands of the files: opening a signal file, writing a report, removing saved
// validations, and the recording switch with its configuration.
class TestFileCommands : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

    // Goes through m_program, so it can be called only between initTestCase() and
    // cleanupTestCase().
    ActionManager* commands() const { return m_program->application()->getActionManager(); }
    DataSourceController* controller() const { return DataSourceController::instance(); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void reportIsOpenedOnlyOnceWritten();
    void reportWithoutSavedValidationSaysSo();
    void reportAnotherProgramHoldsKeepsTheWindowAnswering();
    void reportAsksAgainWhenTheTargetChangedDuringTheQuestion();
    void openFileOffersAllFilesFirst();
    void removingSavedValidationsAsksWithTheirCount_data();
    void removingSavedValidationsAsksWithTheirCount();
    void removingWithNothingSelectedSaysWhy_data();
    void removingWithNothingSelectedSaysWhy();
    void recordingSwitchShowsItsState();
};

void TestFileCommands::initTestCase()
{
    m_program.reset(new ProgramFixture);
    // A failure in initTestCase() makes Qt Test skip the slots, which would otherwise use a null
    // ActionManager.
    QVERIFY(commands());
}

void TestFileCommands::init()
{
    m_program->resetState();
}

// Qt Test also runs this after a slot that failed, so a check that returned early does not leave
// its window or data source to the next slot.
void TestFileCommands::cleanup()
{
    m_program->closeWindow();
    ProgramFixture::unloadDataSource();
}

void TestFileCommands::cleanupTestCase()
{
    m_program.reset();
}

void TestFileCommands::reportIsOpenedOnlyOnceWritten()
{
    // writeReport() belongs to the concrete class, not to QAction, hence the cast; it gives null
    // if the manager hands out another kind of action.
    auto* report = qobject_cast<GenerateReportAction*>(commands()->generateReportAction());
    QVERIFY(report);
    ValidationManager* validations = m_program->application()->getValidationManager();
    QTemporaryDir folder;

    ScriptedPrompter prompter;
    const QString path = folder.filePath(QStringLiteral("rapport.rtf"));
    prompter.answerFile(path);
    // Connected before the report starts, so the signal cannot be missed. The same spy serves the
    // second report, as wait() looks for a new emission.
    QSignalSpy generated(validations, &ValidationManager::reportGenerated);
    report->writeReport({});
    // Written off the window's thread, after the call: nothing is opened before.
    QVERIFY(prompter.openedUrls().isEmpty());
    // wait() runs the event loop, through which the result of the background writing comes back to
    // this thread.
    QVERIFY(generated.wait(30000));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("{\\rtf1"));
    QCOMPARE(prompter.openedUrls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    // The getter returns the whole path of the last report, file name included, and not just its
    // directory.
    QCOMPARE(validations->getGenerateReportDirectoryPath(), path);

    // The next report starts from that path; an unwritable one is reported and not opened.
    LogCapture log;
    // The folder "missing" does not exist, so the file cannot be created there.
    const QString unwritable = folder.filePath(QStringLiteral("missing/rapport.rtf"));
    prompter.answerFile(unwritable);
    report->writeReport({});
    // The signal comes after a failed writing too, so it marks the end of the work and not its
    // success; the log and the opened addresses tell which it was.
    QVERIFY(generated.wait(30000));
    // The text kept for a file prompt is the path it proposed: here the first report's, as the
    // second had not been written yet.
    QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::SaveFile).last().text, path);
    QCOMPARE(prompter.openedUrls().size(), 1);
    QVERIFY(log.contains(LogLevels::ErrorToast, unwritable));

    // Cancelled: nothing written, nothing opened.
    report->writeReport({});
    // No answer was queued for this third question, which counts as a cancel. There is no wait
    // either: the refusal is logged before writeReport() returns.
    QCOMPARE(prompter.openedUrls().size(), 1);
    QVERIFY(log.contains(LogLevels::Error, QStringLiteral("pas de nom de fichier de rapport")));
}

// No validation saved: the operator is told so, rather than shown an empty list whose
// "Exporter" stays grey.
void TestFileCommands::reportWithoutSavedValidationSaysSo()
{
    ValidationManager* validations = m_program->application()->getValidationManager();
    QTemporaryDir folder;
    // Put back at the end, because the ValidationManager belongs to the program and outlives this
    // slot.
    const QString saves = validations->getSaveDirectoryPath();
    validations->setSaveDirectoryPath(folder.path());
    // The tree of saved validations follows the new folder with a delay. Triggered earlier, the
    // command could still find those of the former folder and open its dialog.
    QTRY_VERIFY_WITH_TIMEOUT(validations->getSaveAvailableNodesItemsRoot().isEmpty(), 5000);
    LogCapture log;
    ScriptedPrompter prompter;
    // trigger() and not writeReport(): the check for saved validations comes before the choice of
    // a file.
    commands()->generateReportAction()->trigger();
    QVERIFY(prompter.prompts(ScriptedPrompter::Kind::Dialog).isEmpty());
    QVERIFY(prompter.prompts(ScriptedPrompter::Kind::SaveFile).isEmpty());
    QVERIFY(log.contains(LogLevels::WarnToast,
                         QStringLiteral("Aucune validation enregistrée dans le dossier de sauvegarde %1 : il n'y a pas "
                                        "de rapport à générer")
                             .arg(QDir::toNativeSeparators(folder.path()))));
    validations->setSaveDirectoryPath(saves);
}

// Another program holds the report for good: the window answers while the writer waits for
// it, then the cause is told and the former report stays.
void TestFileCommands::reportAnotherProgramHoldsKeepsTheWindowAnswering()
{
    auto* report = qobject_cast<GenerateReportAction*>(commands()->generateReportAction());
    QVERIFY(report);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rapport.rtf"));
    QVERIFY(FailingDisk::write(path, "rapport d'avant"));
    OtherProcessLock holder(path, OtherProcessLock::Kind::WholeFile);
    // Without the lock the report would simply be written, and the rest would not test the wait at
    // all.
    QVERIFY(holder.held());

    LogCapture log;
    ScriptedPrompter prompter;
    prompter.answerFile(path);
    // The file exists already, so the command asks before replacing it. Yes lets it go on to the
    // writer, where the lock stops it.
    prompter.answerMessage(QMessageBox::Yes);
    QSignalSpy generated(m_program->application()->getValidationManager(), &ValidationManager::reportGenerated);
    EventLoopStallMeter window;
    report->writeReport({});
    QVERIFY(generated.wait(30000));
    // Read as soon as the signal has come, so that the checks below add nothing to the longest
    // stall.
    const qint64 stall = window.longestMSecs();
    QVERIFY2(stall < EventLoopStallMeter::boundMSecs, qPrintable(QStringLiteral("the window stood still %1 ms").arg(stall)));
    QVERIFY(log.contains(LogLevels::ErrorToast, QStringLiteral("verrouillé par un autre programme")));
    QVERIFY(prompter.openedUrls().isEmpty());
    // The former bytes must be intact, so the writer may not empty the file before it knows it can
    // replace it.
    QCOMPARE(FailingDisk::read(path), QByteArray("rapport d'avant"));
}

// The answer holds for what the name stood for when asked, not for a link put there meanwhile.
void TestFileCommands::reportAsksAgainWhenTheTargetChangedDuringTheQuestion()
{
    auto* report = qobject_cast<GenerateReportAction*>(commands()->generateReportAction());
    QVERIFY(report);
    LinkDuringTheQuestion target(QStringLiteral("rapport.rtf"));
    ScriptedPrompter prompter;
    target.script(prompter);
    report->writeReport({});
    // An empty text means that the expectations held; otherwise it says what went wrong, and
    // QVERIFY2 prints it.
    const QString failure = target.failure(prompter);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(prompter.openedUrls().isEmpty());
}

void TestFileCommands::openFileOffersAllFilesFirst()
{
    ScriptedPrompter prompter;
    // No answer is queued, so no file gets opened: the test looks only at how the question was
    // put.
    commands()->openFileAction()->trigger();
    const QList<ScriptedPrompter::Prompt> asked = prompter.prompts(ScriptedPrompter::Kind::OpenFile);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("Ouvrir un fichier signal..."));
    // SDS day files have no suffix: the first choice shows every file.
    QCOMPARE(asked.first().filter.split(QStringLiteral(";;")),
             (QStringList{"Tous (*)", "Zelvo (*.00c *.00a *.00 *.a *.bra)", "mini SEED (*.seed *.mseed)"}));
}

void TestFileCommands::removingSavedValidationsAsksWithTheirCount_data()
{
    QTest::addColumn<bool>("overridden");
    QTest::addColumn<bool>("filtered");

    // An overridden validation shows a unit and a sensitivity line, a filtered one a filter
    // line: information lines, not validations.
    QTest::newRow("plain") << false << false;
    QTest::newRow("overridden") << true << false;
    QTest::newRow("filtered") << false << true;
    QTest::newRow("both") << true << true;
}

// Builds 2026/14/BDF, 2026/14/LKO and 2025/BDF, then compares the number in the question with the
// selection. The third validation sits directly under its year, with no day between, so the count
// cannot rest on a fixed depth in the tree.
void TestFileCommands::removingSavedValidationsAsksWithTheirCount()
{
    QFETCH(bool, overridden);
    QFETCH(bool, filtered);

    auto* remove = qobject_cast<RemoveSaveAction*>(commands()->removeSaveAction());
    QVERIFY(remove);
    // A year holding two validations of one day, and a second year holding one.
    QTreeWidget tree;
    tree.setSelectionMode(QAbstractItemView::MultiSelection);
    const auto node = [](QTreeWidgetItem* parent, const QString& name) {
        return new SelectionTreeWidgetItem(parent, {name}, nullptr);
    };
    auto* year = new SelectionTreeWidgetItem({QStringLiteral("2026")}, nullptr);
    auto* otherYear = new SelectionTreeWidgetItem({QStringLiteral("2025")}, nullptr);
    // Items built with a parent attach themselves to it; the two years have none, so the tree
    // takes them over here and deletes the whole hierarchy.
    tree.addTopLevelItems({year, otherYear});
    SelectionTreeWidgetItem* day = node(year, QStringLiteral("14"));
    SelectionTreeWidgetItem* first = node(day, QStringLiteral("BDF"));
    for (SelectionTreeWidgetItem* validation : {first, node(day, QStringLiteral("LKO")), node(otherYear, QStringLiteral("BDF"))}) {
        // Unit and sensitivity are filled in for all rows and only the flags differ, so a value
        // without its flag must not produce a line.
        OverridingParameters overriding;
        overriding.isOverriddenUnit = overridden;
        overriding.unit = QStringLiteral("hPa");
        overriding.isOverriddenSensitivity = overridden;
        overriding.sensitivity = 2.5e-3;
        validation->setOverridingParameters(overriding);
        FilteringParameters filtering;
        filtering.isFilteringEnabled = filtered;
        filtering.filterType = LowPass;
        filtering.fmax = 5.0;
        validation->setFilteringParameter(filtering);
        // Makes sure the information lines really exist as children, since the count could not go
        // wrong without them: 0 for a plain validation, 2 + 1 = 3 when both flags are set.
        QCOMPARE(validation->childCount(), (overridden ? 2 : 0) + (filtered ? 1 : 0));
    }
    remove->setTreeWidget(&tree);

    ScriptedPrompter prompter;
    remove->trigger();
    QVERIFY2(prompter.prompts(ScriptedPrompter::Kind::Question).isEmpty(), "nothing selected, nothing asked");

    // The year and one of its own validations: two validations, counted once each.
    year->setSelected(true);
    // The year already covers BDF and LKO, so selecting BDF as well must still give 2, not 3. In
    // the "both" row these two validations carry 6 information lines, which must stay out of the
    // count as well.
    first->setSelected(true);
    // Refusing keeps the tree whole for the next question.
    prompter.answerMessage(QMessageBox::No);
    remove->trigger();
    const QList<ScriptedPrompter::Prompt> asked = prompter.prompts(ScriptedPrompter::Kind::Question);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().text.startsWith(QStringLiteral("2 validation(s)")), qPrintable(asked.first().text));

    // Added to the selection, not replacing it: the 2 validations of 2026 and the one of 2025 make
    // 3.
    otherYear->setSelected(true);
    remove->trigger();
    QVERIFY2(prompter.prompts(ScriptedPrompter::Kind::Question).last().text.startsWith(QStringLiteral("3 validation(s)")),
             qPrintable(prompter.prompts(ScriptedPrompter::Kind::Question).last().text));
    // The tree is local while the action lives on in the program, so the action must let go of it
    // before it is destroyed.
    remove->setTreeWidget(nullptr);
}

void TestFileCommands::removingWithNothingSelectedSaysWhy_data()
{
    QTest::addColumn<bool>("informationLineSelected");

    // (Validations ticked only: tst_selectionwidget, over the program's data manager.)
    QTest::newRow("nothing selected") << false;
    // A unit line under a validation is no validation.
    QTest::newRow("an information line selected") << true;
}

// The command removes nothing and asks nothing; it says why, once, in the banner.
void TestFileCommands::removingWithNothingSelectedSaysWhy()
{
    QFETCH(bool, informationLineSelected);

    auto* remove = qobject_cast<RemoveSaveAction*>(commands()->removeSaveAction());
    QVERIFY(remove);
    QTreeWidget tree;
    tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* year = new SelectionTreeWidgetItem({QStringLiteral("2026")}, nullptr);
    tree.addTopLevelItem(year);
    auto* validation = new SelectionTreeWidgetItem(year, {QStringLiteral("BDF")}, nullptr);
    new SelectionTreeWidgetItem(year, {QStringLiteral("LKO")}, nullptr);
    OverridingParameters overriding;
    overriding.isOverriddenUnit = true;
    overriding.unit = QStringLiteral("hPa");
    validation->setOverridingParameters(overriding);
    // Guards the next step: without an information line child(0) would be null. The unit is the
    // only override set, so its line is the first child.
    QVERIFY(validation->childCount() > 0);
    if (informationLineSelected)
        validation->child(0)->setSelected(true);
    remove->setTreeWidget(&tree);

    // Starts after the tree is built and handed over, so the counts below cover the trigger alone.
    LogCapture log;
    ScriptedPrompter prompter;
    remove->trigger();
    QVERIFY(prompter.prompts(ScriptedPrompter::Kind::Question).isEmpty());
    QCOMPARE(log.count(LogLevels::WarnToast, QStringLiteral("Aucune validation sélectionnée")), 1);
    // Summed over the three toast levels, so no second message may come along at another level.
    QCOMPARE(log.count(LogLevels::InfoToast) + log.count(LogLevels::WarnToast) + log.count(LogLevels::ErrorToast), 1);
    // Both validations must still be under their year.
    QCOMPARE(year->childCount(), 2);
    remove->setTreeWidget(nullptr);
}

// Follows one switch through start, write error, recovery and stop, then opens the configuration
// twice. The file standing in the folder's place causes the error, and removing it allows the
// recovery.
void TestFileCommands::recordingSwitchShowsItsState()
{
    QTemporaryDir dir;
    // A file where the record folder should be: nothing can be written under it.
    const QString folder = dir.filePath(QStringLiteral("recording"));
    QFile blocker(folder);
    // Opening for writing creates the empty file; as long as it exists, no folder can be made at
    // the same path.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    RecordingDataManager data;
    const RecordingFixtures::Tree tree = RecordingFixtures::deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QStringLiteral("00"), QStringLiteral("PDF"));
    data.setAcquiredNodes(IDataSourceNode::NodeFeatures(IDataSourceNode::DATA | IDataSourceNode::HEALTHSTATE),
                          {{1, tree.channel}});
    // The objects are declared in order of dependence. Being destroyed in reverse, the manager
    // goes before the recording controller, that one before recordData, and recordData before
    // data, so none outlives what it points to.
    RecordDataController recordData;
    recordData.setDataManager(&data);
    RecordingController recording;
    recording.setRecordDataController(&recordData);
    recording.setFormat(MSEED_SINGLE_FILE);
    recording.setFolder(folder);
    ActionManager manager(nullptr);
    manager.setRecordingController(&recording);
    QAction* recordSwitch = manager.activateRecordingAction();
    QAction* configure = manager.configureRecordingAction();
    // QIcon has no comparison, so the rendered pictures are compared. pixmap() draws the Off state
    // unless told otherwise, so this picture also serves while the switch is checked.
    const QImage normal = recordSwitch->icon().pixmap(32).toImage();
    LogCapture log;

    // Starting succeeds although the folder is unusable; the error appears once a packet has to be
    // written.
    recordSwitch->trigger();
    QVERIFY(recording.isRecording());
    QVERIFY(recordSwitch->isChecked());
    // The configuration is closed off while recording, so folder and format cannot change under
    // the files being written.
    QVERIFY(!configure->isEnabled());

    // Files that cannot be written: the switch shows the recording in error, then well again.
    const double start = RecordingFixtures::utcMs(QStringLiteral("2024-05-02T05:30:00"));
    // The id 1 is the one given to the channel node in setAcquiredNodes() above, which ties the
    // packet to that channel.
    recordData.dataRecord(RecordingFixtures::packet(1, start, 100));
    QTRY_VERIFY_WITH_TIMEOUT(recording.isRecordingInError(), 5000);
    QVERIFY(recordSwitch->toolTip().contains(QStringLiteral("erreur")));
    QVERIFY(recordSwitch->icon().pixmap(32).toImage() != normal);
    QVERIFY(QFile::remove(folder));
    // Removing the file is not enough: the error clears when a further packet is written. It
    // starts 1000 ms after the first.
    recordData.dataRecord(RecordingFixtures::packet(1, start + 1000.0, 100));
    QTRY_VERIFY_WITH_TIMEOUT(!recording.isRecordingInError(), 5000);
    QCOMPARE(recordSwitch->icon().pixmap(32).toImage(), normal);

    recordSwitch->trigger();
    QVERIFY(!recording.isRecording());
    QVERIFY(!recordSwitch->isChecked());
    QVERIFY(configure->isEnabled());

    // The configuration dialog shows the controller's values; cancelled it changes nothing,
    // accepted it hands the operator's choice back.
    QTemporaryDir other;
    ScriptedPrompter prompter;
    QString shownFolder;
    // The callback runs inside trigger(), so the locals it captures by reference are still alive.
    // It edits the folder before refusing, otherwise the test could not tell a dropped edit from
    // no edit.
    prompter.answerDialog([&shownFolder, &other](QDialog* dialog) {
        auto* configuration = qobject_cast<ConfigureRecordingDialog*>(dialog);
        shownFolder = configuration->getFolder();
        configuration->setFolder(other.path());
        return int(QDialog::Rejected);
    });
    configure->trigger();
    QCOMPARE(shownFolder, recording.getFolder());
    // The folder typed into the refused dialog must not have reached the controller.
    QCOMPARE(recording.getFolder(), folder);
    // Folder and format both differ from the current values, so the two checks at the end fail if
    // either is not handed back.
    prompter.answerDialog([&other](QDialog* dialog) {
        auto* configuration = qobject_cast<ConfigureRecordingDialog*>(dialog);
        configuration->setFolder(other.path());
        configuration->setFormat(MSEED_SDS);
        return int(QDialog::Accepted);
    });
    configure->trigger();
    QCOMPARE(recording.getFolder(), other.path());
    QCOMPARE(recording.getFormat(), MSEED_SDS);
}

HALVOREN_GUI_TEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
