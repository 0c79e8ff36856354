#include "ScriptedPrompter.h"
#include "SlowDisk.h"
#include "TestSetup.h"
#include "dialogs/Prompter.h"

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

    void fileChoosersKeepNoStateFileOnASlowHome_data()
    {
        QTest::addColumn<int>("chooser");
        QTest::newRow("open a file") << 0;
        QTest::newRow("open files") << 1;
        QTest::newRow("save a file") << 2;
        QTest::newRow("choose a folder") << 3;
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
        QFile former(home + QStringLiteral("/QtProject.conf"));
        QVERIFY(former.open(QIODevice::WriteOnly));
        former.write("[FileDialog]\nviewMode=Detail\n");
        former.close();
        const QTemporaryDir start;
        IPrompter& prompter = Prompter::instance();

        // Cancelled once shown.
        QTimer cancel;
        cancel.setInterval(20);
        connect(&cancel, &QTimer::timeout, this, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        cancel.start();
        const SlowDisk disk(home, 500, 1000);
        const QString caption = QStringLiteral("Choisir");
        switch (chooser) {
        case 0:
            QVERIFY(prompter.openFileName(nullptr, caption, start.path(), QString()).isEmpty());
            break;
        case 1:
            QVERIFY(prompter.openFileNames(nullptr, caption, start.path(), QString()).isEmpty());
            break;
        case 2:
            QVERIFY(prompter.saveFileName(nullptr, caption, start.path(), QString()).isEmpty());
            break;
        default:
            QVERIFY(prompter.existingFolder(nullptr, caption, start.path()).isEmpty());
            break;
        }
        QCOMPARE(disk.slowedCallsOnThisThread(), 0);
    }
};

HALVOREN_TEST_MAIN(TestPrompter)
#include "tst_prompter.moc"
