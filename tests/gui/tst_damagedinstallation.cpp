/*
 * Starts the program once on an installation damaged in several ways, then checks the window, the
 * log and the help action. The fixture made in initTestCase() is shared by both tests and lasts
 * until cleanupTestCase(). The log configuration names two files, one that cannot be created and
 * one that can, so complaints about the first can be read in the second.
 */
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"
#include "mainwindow/MainWindow.h"

#include "i18n/I18NManager.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>

// A damaged installation still gives the operator a working window, and the log says what
// is wrong: a malformed user settings file, a log folder that cannot be written, no
// translations folder.
class TestDamagedInstallation : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

    // Gives an empty string when the log cannot be opened, so the checks on its content fail
    // instead of passing unnoticed.
    QString logText() const
    {
        QFile log(m_program->installation().path(QStringLiteral("kept.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // Must match the path of the "unwritable" appender in the configuration below. a-file is a
    // plain file, so no folder can be created under it, even with CreateDirs on.
    QString unwritableLog() const { return m_program->installation().path(QStringLiteral("a-file/logs/halvoren.log")); }

private slots:
    void initTestCase()
    {
        m_program.reset(new ProgramFixture([](const TestInstallation& installation) {
            // The section header is never closed and control bytes follow, which is what the "est
            // mal formé" message answers.
            installation.writeFile(QStringLiteral("bin/halvoren.properties"), "[General\n\x01\x02=\n[=]\n");
            installation.writeFile(QStringLiteral("a-file"), "not a folder");
            QDir(installation.path(QStringLiteral("i18n"))).removeRecursively();
            installation.writeFile(QStringLiteral("config/log4cplus.properties"),
                                   "log4cplus.rootLogger=DEBUG, unwritable, kept\n"
                                   "log4cplus.appender.unwritable=log4cplus::FileAppender\n"
                                   "log4cplus.appender.unwritable.File=${HALVOREN_TEST_INSTALLATION}/a-file/logs/halvoren.log\n"
                                   "log4cplus.appender.unwritable.CreateDirs=true\n"
                                   "log4cplus.appender.unwritable.layout=log4cplus::SimpleLayout\n"
                                   "log4cplus.appender.kept=log4cplus::FileAppender\n"
                                   "log4cplus.appender.kept.File=${HALVOREN_TEST_INSTALLATION}/kept.log\n"
                                   "log4cplus.appender.kept.layout=log4cplus::SimpleLayout\n");
            // log4cplus replaces ${HALVOREN_TEST_INSTALLATION} from the environment, so the
            // variable must be set before the configuration is read.
            qputenv("HALVOREN_TEST_INSTALLATION", installation.root().toUtf8());
        }));
    }

    void cleanupTestCase() { m_program.reset(); }

    void theWindowOpensAndTheLogSaysWhatIsDamaged()
    {
        MainWindow* window = m_program->startWindow();
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Halvoren 1.0.2"));
        QVERIFY(window->findChild<QDockWidget*>(QStringLiteral("selectionDockWidget"))->isVisible());

        const QString log = logText();
        QVERIFY2(log.contains(QStringLiteral("Impossible d'écrire le journal %1").arg(unwritableLog())), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("est mal formé")));
        QVERIFY(log.contains(QStringLiteral("Impossible de charger la langue fr")));
    }

    void withoutAnyLanguageHelpOpensTheFrenchManual()
    {
        // States the precondition: with the translations folder gone no language is loaded, so the
        // manual cannot be chosen by the current language and French is the fallback.
        QVERIFY(m_program->application()->getI18Manager()->getCurrentLanguage().code.isEmpty());
        m_program->installation().writeFile(QStringLiteral("manuals/halvoren-mu_fr.pdf"), "%PDF-1.4\n");
        MainWindow* window = m_program->startWindow();
        // Has to exist before the action is triggered, as the address that help opens is read back
        // from it.
        ScriptedPrompter prompter;
        window->findChild<QAction*>(QStringLiteral("actionHelp"))->trigger();
        QCOMPARE(prompter.openedUrls(), QList<QUrl>{QUrl::fromLocalFile(
                                            m_program->installation().path(QStringLiteral("manuals/halvoren-mu_fr.pdf")))});
    }
};

HALVOREN_GUI_TEST_MAIN(TestDamagedInstallation)
#include "tst_damagedinstallation.moc"
