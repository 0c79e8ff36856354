#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "SlowDisk.h"
#include "WindowSystemClose.h"

#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "mainwindow/MainWindow.h"

#include "utils/qt/FilesBeingWritten.h"
#include "utils/qt/ShownQuestions.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

// The program's questions, asked as the operator meets them (the real boxes and choosers),
// while the window system closes the main window (its title bar's button, Alt+F4, a window
// manager's close): the close comes to the window on every platform, waits for the answer,
// then for what the answer started, and the window goes. While a question shows, the rest of
// the window takes no click and no key.

namespace {

enum class Question
{
    MessageAnsweredNo,
    Dialog,
    ChooserThenWrite,
    ChooserCancelled
};

} // namespace

Q_DECLARE_METATYPE(Question)

class TestCloseDuringQuestion : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

    template <typename Widget>
    Widget* child(const char* name) const
    {
        return m_program->window()->findChild<Widget*>(QString::fromLatin1(name));
    }

private slots:
    void initTestCase() { m_program.reset(new ProgramFixture); }
    void cleanupTestCase() { m_program.reset(); }
    void cleanup() { m_program->closeWindow(); }

    void closeWaitsForTheAnswerAndWhatItStarted_data()
    {
        QTest::addColumn<Question>("question");
        QTest::newRow("message box, answered No") << Question::MessageAnsweredNo;
        QTest::newRow("dialog, closed") << Question::Dialog;
        // The answer starts a write on a slow disk: the window goes once it is written.
        QTest::newRow("file chooser, then the write") << Question::ChooserThenWrite;
        QTest::newRow("file chooser, cancelled") << Question::ChooserCancelled;
    }

    void closeWaitsForTheAnswerAndWhatItStarted()
    {
        QFETCH(Question, question);
        MainWindow* window = m_program->startWindow();
        QTemporaryDir folder;
        const QString file = QDir::toNativeSeparators(folder.filePath(QStringLiteral("logs.txt")));
        // Long enough that the write is under way when the close comes back.
        QScopedPointer<SlowDisk> disk(new SlowDisk(folder.path(), 1000, 1000));

        bool answerActed = false;
        bool visibleAsTheAnswerActed = false;
        switch (question) {
        case Question::MessageAnsweredNo:
            Prompter::instance().ask(window, QStringLiteral("Question"), QStringLiteral("Continuer ?"),
                                     QMessageBox::No, [&](bool yes) {
                                         answerActed = !yes;
                                         visibleAsTheAnswerActed = window->isVisible();
                                     });
            break;
        case Question::Dialog:
            window->findChild<QAction*>(QStringLiteral("actionAbout"))->trigger();
            break;
        case Question::ChooserThenWrite:
        case Question::ChooserCancelled:
            child<QAbstractButton>("saveLogButton")->click();
            break;
        }
        QDialog* shown = ShownQuestions::instance().current();
        QVERIFY(shown);
        QVERIFY(shown->isVisible());

        // Twice, as people do when nothing seems to happen.
        QVERIFY2(!WindowSystemClose::of(window), "the window closed under its question");
        QVERIFY(!WindowSystemClose::of(window));
        QVERIFY(window->isVisible());
        QVERIFY2(shown->isVisible(), "the question went with the close");
        QCOMPARE(ShownQuestions::instance().current(), shown);

        switch (question) {
        case Question::MessageAnsweredNo:
            qobject_cast<QMessageBox*>(shown)->button(QMessageBox::No)->click();
            QVERIFY(answerActed);
            QVERIFY2(visibleAsTheAnswerActed, "the window went before the answer was acted on");
            break;
        case Question::Dialog:
            shown->reject();
            break;
        case Question::ChooserThenWrite: {
            auto* chooser = qobject_cast<QFileDialog*>(shown);
            QVERIFY(chooser);
            auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(file);
            QMetaObject::invokeMethod(chooser, "accept");
            QVERIFY2(!FilesBeingWritten::works().isEmpty(), "the answer started no write");
            break;
        }
        case Question::ChooserCancelled:
            shown->reject();
            break;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 30000);
        QVERIFY(ShownQuestions::instance().isEmpty());
        // What the answer started ended before the window went.
        QVERIFY(FilesBeingWritten::works().isEmpty());
        QCOMPARE(QFileInfo(file).isFile(), question == Question::ChooserThenWrite);
        QCOMPARE(disk->slowedCallsOnThisThread(), 0);
    }

    // What a modal question refused: the window's buttons, keys and shortcuts do nothing while
    // the question shows; the question takes its own.
    void theWindowTakesNoInputWhileAQuestionShows()
    {
        MainWindow* window = m_program->startWindow();
        QAction shortcut(window);
        shortcut.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        window->addAction(&shortcut);
        int shortcuts = 0;
        connect(&shortcut, &QAction::triggered, this, [&shortcuts] { ++shortcuts; });
        window->activateWindow();
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(shortcuts, 1);

        QList<bool> answers;
        Prompter::instance().ask(window, QStringLiteral("Question"), QStringLiteral("Continuer ?"), QMessageBox::No,
                                 [&answers](bool yes) { answers << yes; });
        QDialog* shown = ShownQuestions::instance().current();
        QVERIFY(shown);

        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(shortcuts, 1);
        // A click on a button of the window asks nothing more.
        QTest::mouseClick(child<QAbstractButton>("saveLogButton"), Qt::LeftButton);
        QCOMPARE(ShownQuestions::instance().current(), shown);
        QVERIFY(answers.isEmpty());

        // The question's own key: Escape answers No.
        QTest::keyClick(shown, Qt::Key_Escape);
        QCOMPARE(answers, QList<bool>{false});
        QTRY_VERIFY(ShownQuestions::instance().isEmpty());
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(shortcuts, 2);
    }

    // A question's own pop-up has no parent widget (a file chooser's completion list): the
    // names typed while it shows reach the chooser, and Escape closes the list only.
    void aQuestionsPopUpTakesItsKeys()
    {
        MainWindow* window = m_program->startWindow();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const char* name : {"commandes.txt", "commandes-bis.txt"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QString chosen = QStringLiteral("(none)");
        Prompter::instance().openFileName(window, QStringLiteral("Fichier de commandes"), folder.path(), QString(),
                                          [&chosen](const QString& path) { chosen = path; });
        auto* chooser = qobject_cast<QFileDialog*>(ShownQuestions::instance().current());
        QVERIFY(chooser);
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_C);
        // The list comes once the chooser's model has read the folder, on a thread of its own:
        // seconds on a loaded machine.
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget(), 30000);
        QWidget* list = QApplication::activePopupWidget();
        QVERIFY(!list->parentWidget());
        QTest::keyClicks(list, QStringLiteral("ommandes.txt"));
        QCOMPARE(name->text(), QStringLiteral("commandes.txt"));
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(ShownQuestions::instance().current(), chooser);
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_COMPARE(chosen, folder.filePath(QStringLiteral("commandes.txt")));
        QTRY_VERIFY(ShownQuestions::instance().isEmpty());
    }
};

HALVOREN_GUI_TEST_MAIN(TestCloseDuringQuestion)
#include "tst_closeduringquestion.moc"
