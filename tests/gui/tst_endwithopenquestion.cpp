#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"

#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"
#include "utils/qt/QuestionBoxes.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QtTest>

// A logout's or a shutdown's signal while the window asks the operator something (a file
// chooser, a question box): the question ends unanswered and the window closes at once, well
// within the time a session manager waits, not at the end's own bound.
class TestEndWithOpenQuestion : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

private Q_SLOTS:
    void initTestCase() { m_program.reset(new ProgramFixture); }
    void cleanupTestCase() { m_program.reset(); }

    // One end per process: the application stays ending.
    void windowClosesDespiteItsOpenQuestions()
    {
        MainWindow* window = m_program->startWindow();
        QVERIFY(window->isVisible());
        int chooserAnswers = 0;
        QString chosen = QStringLiteral("none");
        QuestionBoxes::file(window, QStringLiteral("Ouvrir un fichier signal..."), QString(), QString(),
                            QFileDialog::AcceptOpen, QFileDialog::ExistingFile,
                            [&](const QString& path, const QString&) {
                                ++chooserAnswers;
                                chosen = path;
                            });
        int boxAnswers = 0;
        QuestionBoxes::message(window, QMessageBox::Question, QStringLiteral("Fichier existant"),
                               QStringLiteral("Voulez-vous le remplacer ?"), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No, [&](QMessageBox::StandardButton) { ++boxAnswers; });
        QTRY_VERIFY(window->findChild<QFileDialog*>() && window->findChild<QFileDialog*>()->isVisible());

        HalvorenApplication::instance()->endWithoutQuestion(QStringLiteral("Signal SIGTERM reçu"));
        // The end's own bound is 45 s; a session manager waits less.
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
        QCOMPARE(chooserAnswers, 1);
        QVERIFY(chosen.isEmpty());
        QCOMPARE(boxAnswers, 1);
    }
};

HALVOREN_GUI_TEST_MAIN(TestEndWithOpenQuestion)
#include "tst_endwithopenquestion.moc"
