#include "ScriptedPrompter.h"
#include "TestSetup.h"
#include "dialogs/Prompter.h"

#include <QDialog>

// The prompt layer every widget test relies on: scripted answers in order, defaults when
// none is left, and the interactive prompter back once the script ends.
class TestPrompter : public QObject
{
    Q_OBJECT

private slots:
    void scriptedAnswersAreTakenInOrderThenDefaults()
    {
        ScriptedPrompter prompter;
        prompter.answerMessage(QMessageBox::Yes);
        prompter.answerFile(QStringLiteral("/tmp/a.mseed"));
        prompter.answerDialog([](QDialog* dialog) {
            dialog->setWindowTitle(QStringLiteral("vu"));
            return int(QDialog::Accepted);
        });

        IPrompter& current = Prompter::instance();
        QCOMPARE(current.question(nullptr, QStringLiteral("Titre"), QStringLiteral("Sûr ?")), QMessageBox::Yes);
        QCOMPARE(current.question(nullptr, QStringLiteral("Titre"), QStringLiteral("Encore ?")), QMessageBox::No);
        QCOMPARE(current.warning(nullptr, QStringLiteral("Titre"), QStringLiteral("Attention")), QMessageBox::Ok);
        QCOMPARE(current.openFileName(nullptr, QStringLiteral("Ouvrir"), QString(), QString()),
                 QStringLiteral("/tmp/a.mseed"));
        QVERIFY(current.openFileName(nullptr, QStringLiteral("Ouvrir"), QString(), QString()).isEmpty());

        QDialog dialog;
        QCOMPARE(current.execDialog(&dialog), int(QDialog::Accepted));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("vu"));
        QCOMPARE(current.execDialog(&dialog), int(QDialog::Rejected));

        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Question).size(), 2);
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Question).at(1).text, QStringLiteral("Encore ?"));
        QCOMPARE(prompter.prompts().size(), 7);
    }

    void endOfScriptRestoresTheInteractivePrompter()
    {
        IPrompter* interactive = &Prompter::instance();
        {
            ScriptedPrompter prompter;
            QVERIFY(&Prompter::instance() == &prompter);
        }
        QVERIFY(&Prompter::instance() == interactive);
    }
};

HALVOREN_TEST_MAIN(TestPrompter)
#include "tst_prompter.moc"
