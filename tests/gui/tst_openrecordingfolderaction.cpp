/*
 * Triggers the folder action against a temporary home and checks the traces it leaves: the folder
 * on disk, the addresses handed to the desktop and the errors logged. HOME points at that
 * temporary home from initTestCase to cleanupTestCase, and the default recording folder follows
 * it. Each test empties the home first, so rows do not depend on their order. The prompter, the
 * controller's folder and the log capture are all in place before the trigger.
 */
#include "LogCapture.h"
#include "ScriptedPrompter.h"
#include "TestSetup.h"
#include "Recording/RecordingController.h"
#include "actions/Records/OpenRecordingFolderAction.h"
#include "settings/HalvorenSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Halvoren::Core::Log;

// The Acquisition panel's folder button: the folder shown in the desktop's file browser, the
// default one made first on a fresh home, a folder that went away told in red.
class TestOpenRecordingFolderAction : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // HOME as it stood before the tests, put back by cleanupTestCase.
    QByteArray m_formerHome;

private slots:
    void initTestCase()
    {
        // A fresh home: the documents folder holds no recordings yet.
        QVERIFY(m_home.isValid());
        // Read before the next line overwrites it.
        m_formerHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // Later tests create folders, and even a plain file, at places derived from the default
        // folder. If that folder lay outside the temporary home, this fails and Qt Test runs none
        // of them.
        QVERIFY(HalvorenSettings::defaultRecordingFolder().startsWith(m_home.path()));
    }

    void cleanupTestCase() { qputenv("HOME", m_formerHome); }

    void theFolderIsShown_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("existsBefore");
        QTest::addColumn<bool>("desktopOpens");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("error");

        // Qt Test calls data methods after initTestCase, so this is already the default folder of
        // the temporary home.
        const QString defaultFolder = HalvorenSettings::defaultRecordingFolder();
        QTest::newRow("default, not made yet") << defaultFolder << false << true << true << QString();
        // The same folder with a trailing slash must still be known as the default one, and so be
        // made.
        QTest::newRow("default written otherwise") << defaultFolder + QStringLiteral("/") << false << true << true
                                                   << QString();
        QTest::newRow("default, made") << defaultFolder << true << true << true << QString();
        const QString chosen = m_home.filePath(QStringLiteral("chosen"));
        QTest::newRow("chosen") << chosen << true << true << true << QString();
        // A folder the operator chose is not made again when it has gone: it stays missing and
        // nothing reaches the desktop, though the desktop would have opened it.
        QTest::newRow("chosen, gone") << chosen << false << true << false
                                      << QStringLiteral("Initialisation: Impossible d'ouvrir le répertoire %1 car "
                                                        "il n'est pas valide")
                                             .arg(chosen);
        // Here opened is true beside an error: the column tells that the folder exists and was
        // handed to the desktop, not that the desktop managed to show it.
        QTest::newRow("the desktop refuses")
            << chosen << true << false << true
            << QStringLiteral("Initialisation: Impossible d'ouvrir le répertoire %1").arg(chosen);
    }

    void theFolderIsShown()
    {
        QFETCH(QString, folder);
        QFETCH(bool, existsBefore);
        QFETCH(bool, desktopOpens);
        QFETCH(bool, opened);
        QFETCH(QString, error);

        // Takes away the home directory itself with what earlier rows left in it, which is why it
        // is made again on the next line.
        QDir(m_home.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_home.path()));
        if (existsBefore)
            QVERIFY(QDir().mkpath(folder));

        ScriptedPrompter prompter;
        prompter.setOpenUrlResult(desktopOpens);
        RecordingController controller;
        controller.setFolder(folder);
        OpenRecordingFolderAction action(nullptr);
        action.setRecordingController(&controller);
        LogCapture log;
        action.trigger();

        // Checked after the trigger, so it covers both sides: a default folder must have been
        // made, a chosen one that is gone must not.
        QCOMPARE(QFileInfo(folder).isDir(), opened);
        // canonicalFilePath() drops a trailing slash and resolves links, so both spellings of the
        // default folder expect one address. It gives an empty text for a missing path, hence the
        // empty list when nothing is to be opened.
        const QList<QUrl> urls = opened ? QList<QUrl>{QUrl::fromLocalFile(QFileInfo(folder).canonicalFilePath())}
                                        : QList<QUrl>();
        QCOMPARE(prompter.openedUrls(), urls);
        if (error.isEmpty())
            QVERIFY(!log.contains(LogLevels::Error));
        else
            QVERIFY(log.contains(LogLevels::Error, error));
    }

    // A home where the default folder cannot be made: said in red, with the folder, nothing opened.
    void theDefaultFolderThatCannotBeMade()
    {
        QDir(m_home.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_home.path()));
        // With a default folder of /h/a/b this gives /h/a, the directory that is to hold it.
        const QString documents = QFileInfo(HalvorenSettings::defaultRecordingFolder()).dir().absolutePath();
        QVERIFY(QDir().mkpath(QFileInfo(documents).absolutePath()));
        // An empty file now stands where that directory should be. In the example /h is made and
        // /h/a is a file, so /h/a/b cannot be created, whatever the rights of the user running the
        // test.
        QFile blocking(documents);
        QVERIFY(blocking.open(QIODevice::WriteOnly));
        blocking.close();

        ScriptedPrompter prompter;
        RecordingController controller;
        controller.setFolder(HalvorenSettings::defaultRecordingFolder());
        OpenRecordingFolderAction action(nullptr);
        action.setRecordingController(&controller);
        LogCapture log;
        action.trigger();
        QVERIFY(prompter.openedUrls().isEmpty());
        QVERIFY(log.contains(LogLevels::Error, HalvorenSettings::defaultRecordingFolder()));
    }
};

// Supplies main(); the .moc include below brings in the code for the Q_OBJECT class defined here.
HALVOREN_TEST_MAIN(TestOpenRecordingFolderAction)

#include "tst_openrecordingfolderaction.moc"
