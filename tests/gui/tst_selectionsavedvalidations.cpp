#include "SelectionDockFixture.h"

using namespace Halvoren::Core::Log;

// The selection dock's tab of saved validations: listed from the save folder, the description
// pane showing only a validation still listed.
class TestSelectionSavedValidations : public QObject, private SelectionDockFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { startProgram(); }
    void cleanupTestCase() { endProgram(); }
    void init() { openDock(); }
    void cleanup() { closeDock(); }

    void savedValidationsHaveATabOfTheirOwn()
    {
        const QString saves = m_folder->filePath("saves");
        writeValidation(saves, QStringLiteral("STA"), QStringLiteral("premier essai"));
        QCOMPARE(tabTexts(), QStringList{QStringLiteral("Fichiers")});

        child<QToolButton>("loadValidationRepositoryToolButton")->click();
        QTRY_COMPARE_WITH_TIMEOUT(tabTexts(), (QStringList{QStringLiteral("Fichiers"), QStringLiteral("Sauvegardes")}),
                                  10000);
        QTreeWidget* savedTree = child<QTreeWidget>("saveTreeWidget");
        QTreeWidgetItem* validation = savedTree->topLevelItem(0);
        while (validation && validation->childCount() > 0 &&
               dynamic_cast<SelectionTreeWidgetItem*>(validation->child(0)))
            validation = validation->child(0);
        QVERIFY(validation);
        savedTree->setCurrentItem(validation);
        QVERIFY(child<QTextEdit>("validationDescriptionTextEdit")->toPlainText().contains(QStringLiteral("premier essai")));

        // A search that names no station hides the whole tree; an empty one shows it.
        QTest::keyClicks(child<QLineEdit>("saveSearchBoxLineEdit"), QStringLiteral("nothing"));
        QVERIFY(savedTree->topLevelItem(0)->isHidden());
        child<QLineEdit>("saveSearchBoxLineEdit")->clear();
        QVERIFY(!savedTree->topLevelItem(0)->isHidden());

        // Deleting the last validation removes the tab; a new one brings it back, last.
        ScriptedPrompter prompter;
        prompter.answerMessage(QMessageBox::Yes);
        validation->setSelected(true);
        child<QToolButton>("removeSelectedValidationToolButton")->click();
        QTRY_COMPARE_WITH_TIMEOUT(tabTexts(), QStringList{QStringLiteral("Fichiers")}, 10000);
        QVERIFY(!QFileInfo::exists(saves + QStringLiteral("/STA/20140312.1030.STA.BDF/validation.ini")));

        writeValidation(saves, QStringLiteral("STB"), QStringLiteral("second essai"));
        connectSource();
        child<QToolButton>("loadValidationRepositoryToolButton")->click();
        QTRY_COMPARE_WITH_TIMEOUT(tabTexts().last(), QStringLiteral("Sauvegardes"), 10000);
        QCOMPARE(tabTexts().size(), 3);
    }

    // Another program saves into the folder of a program started without any saved validation:
    // the tab comes without ⟳ nor a restart, and goes once that program removes it.
    void anotherProgramsSaveBringsTheTab()
    {
        const QString saves = m_folder->filePath("saves");
        QTRY_COMPARE_WITH_TIMEOUT(tabTexts(), QStringList{QStringLiteral("Fichiers")}, 10000);
        writeValidation(saves, QStringLiteral("STA"), QStringLiteral("essai d'un autre programme"));
        // The program looks at its save folder every few seconds.
        QTRY_COMPARE_WITH_TIMEOUT(tabTexts(), (QStringList{QStringLiteral("Fichiers"), QStringLiteral("Sauvegardes")}),
                                  20000);
        QVERIFY(QDir(saves + QStringLiteral("/STA")).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(tabTexts(), QStringList{QStringLiteral("Fichiers")}, 20000);
    }

    void removalLeavesOnlyListedValidationsDescribed_data()
    {
        // What is selected when ⊗ is clicked, the STC validation being the one described.
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("removes");
        QTest::addColumn<QString>("describedAfter");

        QTest::newRow("the described validation") << "STC validation" << true << QString();
        QTest::newRow("its station") << "STC station" << true << QString();
        QTest::newRow("another validation") << "STD validation" << true << "essai de STC";
        // Ticked validations are shown, not selected: nothing is removed, which is told.
        QTest::newRow("validations ticked only") << "nothing, both ticked" << false << "essai de STC";
    }

    // The description pane shows only a validation still listed: the one removed goes with it.
    // (Stations of their own: an earlier test's save folder held STA and STB.)
    void removalLeavesOnlyListedValidationsDescribed()
    {
        QFETCH(QString, selected);
        QFETCH(bool, removes);
        QFETCH(QString, describedAfter);

        QTreeWidget* savedTree = saveAndListValidations({QStringLiteral("STC"), QStringLiteral("STD")});
        const auto validationOf = [savedTree](const QString& station) { return savedValidationOf(savedTree, station); };
        QTRY_VERIFY_WITH_TIMEOUT(validationOf(QStringLiteral("STC")) && validationOf(QStringLiteral("STD")), 10000);
        QTextEdit* pane = child<QTextEdit>("validationDescriptionTextEdit");
        savedTree->setCurrentItem(validationOf(QStringLiteral("STC")));
        QVERIFY(pane->toPlainText().contains(QStringLiteral("essai de STC")));

        savedTree->clearSelection();
        if (selected == QStringLiteral("STC validation"))
            validationOf(QStringLiteral("STC"))->setSelected(true);
        else if (selected == QStringLiteral("STC station"))
            validationOf(QStringLiteral("STC"))->parent()->setSelected(true);
        else if (selected == QStringLiteral("STD validation"))
            validationOf(QStringLiteral("STD"))->setSelected(true);
        else
            for (const QString station : {QStringLiteral("STC"), QStringLiteral("STD")}) {
                validationOf(station)->setCheckState(0, Qt::Checked);
                QCOMPARE(validationOf(station)->checkState(0), Qt::Checked);
            }

        LogCapture log;
        ScriptedPrompter prompter;
        prompter.answerMessage(QMessageBox::Yes);
        QSignalSpy rescanned(m_program->application()->getSaveDataController(), &SaveDataController::saveNodesLoaded);
        // The save folder is being read again when ⊗ is clicked: what that reading finds of the
        // folder before the removal must not bring the removed validation back.
        child<QToolButton>("loadValidationRepositoryToolButton")->click();
        child<QToolButton>("removeSelectedValidationToolButton")->click();
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Question).size(), removes ? 1 : 0);
        QCOMPARE(log.count(LogLevels::WarnToast, QStringLiteral("Aucune validation sélectionnée")), removes ? 0 : 1);
        // Where the removal leaves the tree at once, and after the save folder is read again.
        const auto shownAgainstExpected = [&](const char* when) {
            const QString text = pane->toPlainText();
            const bool expected = describedAfter.isEmpty() ? text.isEmpty() : text.contains(describedAfter);
            return expected ? QString() : QStringLiteral("%1: the pane shows \"%2\"").arg(QLatin1String(when), text);
        };
        QString failure = shownAgainstExpected("at once");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        if (!removes)
            return;
        QTRY_VERIFY_WITH_TIMEOUT(!rescanned.isEmpty(), 20000);
        failure = shownAgainstExpected("after the save folder's reading");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(bool(validationOf(QStringLiteral("STC"))), describedAfter == QStringLiteral("essai de STC"));
        QCOMPARE(bool(validationOf(QStringLiteral("STD"))), selected != QStringLiteral("STD validation"));
    }

    // A row above validations shows the description of the first one under it. That one removed,
    // the row, current meanwhile, describes a validation still listed once the folder is read.
    void rowAboveARemovedValidationDescribesOneListed()
    {
        QTreeWidget* savedTree = saveAndListValidations({QStringLiteral("STE"), QStringLiteral("STF")});
        const auto leafDescribedAs = [savedTree](const QString& wanted) {
            return savedValidation(savedTree, [&wanted](const QString& description) { return description == wanted; });
        };
        const auto listedOf = [savedTree](const QString& station) { return savedValidationOf(savedTree, station); };
        QTRY_VERIFY_WITH_TIMEOUT(listedOf(QStringLiteral("STE")) && listedOf(QStringLiteral("STF")), 10000);
        QTreeWidgetItem* day = listedOf(QStringLiteral("STE"))->parent()->parent();
        QTextEdit* pane = child<QTextEdit>("validationDescriptionTextEdit");
        savedTree->setCurrentItem(day);
        const QString removedDescription = pane->toPlainText();
        QTreeWidgetItem* described = leafDescribedAs(removedDescription);
        QVERIFY2(described, qPrintable(removedDescription));
        savedTree->clearSelection();
        described->setSelected(true);

        ScriptedPrompter prompter;
        prompter.answerMessage(QMessageBox::Yes);
        QSignalSpy rescanned(m_program->application()->getSaveDataController(), &SaveDataController::saveNodesLoaded);
        child<QToolButton>("removeSelectedValidationToolButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rescanned.isEmpty(), 20000);
        QCOMPARE(savedTree->currentItem(), day);
        QVERIFY(!leafDescribedAs(removedDescription));
        QVERIFY2(pane->toPlainText() != removedDescription, qPrintable(pane->toPlainText()));
        QCOMPARE(pane->toPlainText(), day->toolTip(0));
        QVERIFY(leafDescribedAs(pane->toPlainText()));
    }
};

HALVOREN_GUI_TEST_MAIN(TestSelectionSavedValidations)
#include "tst_selectionsavedvalidations.moc"
