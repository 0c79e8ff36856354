/*
 * Exercises the callback-based prompt interface through both of its implementations. While a
 * ScriptedPrompter lives it is what Prompter::instance() returns, and it answers from its script
 * and records each prompt; once it is destroyed the interactive prompter is back. The last test
 * uses that interactive one on a slowed folder, cancels the chooser it shows and counts the slowed
 * calls made on the window's thread.
 */
#include "ScriptedPrompter.h"
#include "SlowDisk.h"
#include "TestSetup.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "utils/qt/ShownQuestions.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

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
        // The handler gets the dialog itself and its return value becomes the dialog's result; the
        // title it sets is read back further down to prove it ran on that very dialog.
        prompter.answerDialog([](QDialog* dialog) {
            dialog->setWindowTitle(QStringLiteral("vu"));
            return int(QDialog::Accepted);
        });

        IPrompter& current = Prompter::instance();
        QList<QMessageBox::StandardButton> buttons;
        const auto keep = [&buttons](QMessageBox::StandardButton button) { buttons << button; };
        // Only this question has a scripted answer. The next one falls back to No, the refusing
        // button of Yes and No, and the warning to Ok, the only button it has.
        current.message(nullptr, QMessageBox::Question, QStringLiteral("Titre"), QStringLiteral("Sûr ?"),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, keep);
        current.message(nullptr, QMessageBox::Question, QStringLiteral("Titre"), QStringLiteral("Encore ?"),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, keep);
        current.message(nullptr, QMessageBox::Warning, QStringLiteral("Titre"), QStringLiteral("Attention"),
                        QMessageBox::Ok, QMessageBox::NoButton, keep);
        QCOMPARE(buttons, (QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok}));
        QStringList paths;
        const auto keepPath = [&paths](const QString& path) { paths << path; };
        current.openFileName(nullptr, QStringLiteral("Ouvrir"), QString(), QString(), keepPath);
        current.openFileName(nullptr, QStringLiteral("Ouvrir"), QString(), QString(), keepPath);
        // With no scripted path left, the second call yields an empty path, the same answer as a
        // cancelled chooser.
        QCOMPARE(paths, (QStringList{QStringLiteral("/tmp/a.mseed"), QString()}));

        QList<int> results;
        QString seen;
        auto* first = new QDialog;
        // The callback reads the title from the dialog, so the dialog must still exist when the
        // result is delivered.
        current.open(first, [&results, &seen, first](int result) {
            results << result;
            seen = first->windowTitle();
        });
        current.open(new QDialog, [&results](int result) { results << result; });
        QCOMPARE(results, (QList<int>{QDialog::Accepted, QDialog::Rejected}));
        QCOMPARE(seen, QStringLiteral("vu"));

        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Question).size(), 2);
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Question).at(1).text, QStringLiteral("Encore ?"));
        // Three messages, two file choices and two dialogs make seven: prompts answered by default
        // are recorded like the scripted ones.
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

    void fileChoosersKeepNoStateFileOnASlowHome_data()
    {
        // The number selects the call in the switch of the test: 0 opens, 1 saves, and 2 reaches
        // the default branch, which chooses a folder.
        QTest::addColumn<int>("chooser");
        QTest::newRow("open a file") << 0;
        QTest::newRow("save a file") << 1;
        QTest::newRow("choose a folder") << 2;
    }

    // Qt's file chooser reads and writes a state file of its own in the user's configuration
    // folder as it opens and closes: on a slow home the window stood still for seconds. The
    // operator's choosers, opened and cancelled, touch nothing there on the window's thread.
    void fileChoosersKeepNoStateFileOnASlowHome()
    {
        QFETCH(int, chooser);
        // The user's configuration folder, where Qt keeps its own state.
        const QString home = QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope,
                                                 QStringLiteral("halvoren-test")).fileName())
                                 .absolutePath();
        QVERIFY(QDir().mkpath(home));
        // QtProject.conf is where Qt's file dialog keeps its state. It is written before the disk
        // is slowed, so this preparation is not counted.
        QFile former(home + QStringLiteral("/QtProject.conf"));
        QVERIFY(former.open(QIODevice::WriteOnly));
        former.write("[FileDialog]\nviewMode=Detail\n");
        former.close();
        const QTemporaryDir start;
        IPrompter& prompter = Prompter::instance();

        const SlowDisk disk(home, 500, 1000);
        const QString caption = QStringLiteral("Choisir");
        int answers = 0;
        // A non-empty start value, so that an empty path at the end can only come from the
        // callback.
        QString chosen = QStringLiteral("rien");
        const auto keep = [&answers, &chosen](const QString& path) {
            ++answers;
            chosen = path;
        };
        switch (chooser) {
        case 0:
            prompter.openFileName(nullptr, caption, start.path(), QString(), keep);
            break;
        case 1:
            // The save callback carries a second string that this test ignores; the lambda drops
            // it so that the three choosers share one way of counting answers.
            prompter.saveFileName(nullptr, caption, start.path(), QString(),
                                  [&keep](const QString& path, const QString&) { keep(path); });
            break;
        default:
            prompter.existingFolder(nullptr, caption, start.path(), keep);
            break;
        }
        // Shown, the window's thread going on; cancelled.
        QDialog* shown = ShownQuestions::instance().current();
        QVERIFY(shown);
        // The call has returned with the chooser still open and unanswered: the answer comes
        // through the callback, not from a nested wait.
        QCOMPARE(answers, 0);
        shown->reject();
        QCOMPARE(answers, 1);
        QVERIFY(chosen.isEmpty());
        // The count is read only after the question has left the list, so that what the chooser
        // does while closing is included.
        QTRY_VERIFY(ShownQuestions::instance().isEmpty());
        QCOMPARE(disk.slowedCallsOnThisThread(), 0);
    }
};

HALVOREN_TEST_MAIN(TestPrompter)
#include "tst_prompter.moc"
