#include "HalvorenGuiTest.h"
#include "FailingDisk.h"
#include "TestInstallation.h"

#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// The program closed while its settings are saved on a slow disk (1 s an open, 2 s a flush:
// one save lasts longer than the end's own bound), as its entry runs it, in processes of its
// own: the quit waits for the save with a box saying so, or the operator gives the change up
// from that box; either way the program ends whole, the change stored or told, and nothing of
// the write is left beside the file.
class TestQuitDuringSettingsSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quitDuringASlowSaveEndsWithTheChangeStoredOrTold_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("storedForSure");
        QTest::newRow("waited for") << "wait" << true;
        QTest::newRow("closed twice before the box shows") << "twice" << true;
        QTest::newRow("given up") << "give-up" << false;
    }

    void quitDuringASlowSaveEndsWithTheChangeStoredOrTold()
    {
        QFETCH(QString, answer);
        QFETCH(bool, storedForSure);

        const int quits = 5;
        struct Quit
        {
            TestInstallation installation;
            QTemporaryDir home;
            QProcess program;
            QString recordingFolder;
        };
        std::vector<std::unique_ptr<Quit>> runs;
        for (int i = 0; i < quits; ++i) {
            runs.push_back(std::make_unique<Quit>());
            Quit& run = *runs.back();
            run.recordingFolder = QStringLiteral("/data/station %1").arg(i);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), run.home.path());
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            run.program.setProcessEnvironment(environment);
            run.program.start(QStringLiteral(HALVOREN_QUITTING_PROGRAM),
                              {run.installation.root(), run.recordingFolder, answer});
        }
        for (int i = 0; i < quits; ++i) {
            Quit& run = *runs[size_t(i)];
            // A save takes about fifteen of the disk's seconds; the machine may be loaded.
            QVERIFY2(run.program.waitForFinished(180000), qPrintable(QString("quit %1 did not end").arg(i)));
            // The program's own lines, without the logging library's.
            QString output;
            for (const QString& line : QString::fromUtf8(run.program.readAllStandardOutput()).split('\n')) {
                if (!line.isEmpty() && !line.startsWith("log4cplus:"))
                    output += line + '\n';
            }
            const QString errors = QString::fromUtf8(run.program.readAllStandardError());
            const QString what = QString("quit %1:\n%2\n%3").arg(i).arg(output, errors.right(3000));
            QVERIFY2(run.program.exitStatus() == QProcess::NormalExit && run.program.exitCode() == 0, qPrintable(what));
            QVERIFY2(output.endsWith("window closed\napplication ended\n"), qPrintable(what));
            // Told in the window, in the program's language, before it went.
            QVERIFY2(output.startsWith("shown: Les préférences sont en cours d'enregistrement"), qPrintable(what));
            const QByteArray stored = FailingDisk::read(run.installation.path("bin/halvoren.properties"));
            const bool changed = stored.contains("recordingFolder=" + run.recordingFolder.toUtf8() + "\n");
            if (storedForSure)
                QVERIFY2(changed, qPrintable(what + "\n" + stored));
            else
                QVERIFY2(output.contains("answered: Quitter sans attendre\n"), qPrintable(what));
            // The former file or the new one, whole, and nothing of the write beside it.
            QVERIFY2(stored.startsWith("[General]\n") && stored.endsWith("\n"), stored.constData());
            QCOMPARE(FailingDisk::entries(run.installation.path("bin")), QStringList{"halvoren.properties"});
            // The change given up is told once more by the next start, and by none after (the
            // first quit's: each start takes seconds).
            const QList<int> starts = i == 0 ? QList<int>{1, 2} : QList<int>{};
            for (const int start : starts) {
                QProcess next;
                next.setProcessEnvironment(run.program.processEnvironment());
                next.start(QStringLiteral(HALVOREN_QUITTING_PROGRAM),
                           {run.installation.root(), run.recordingFolder, QStringLiteral("start")});
                QVERIFY2(next.waitForFinished(180000), qPrintable(QString("start %1 did not end").arg(start)));
                const QString told = QString::fromUtf8(next.readAllStandardOutput());
                const int expected = !storedForSure && start == 1 ? 1 : 0;
                QVERIFY2(told.count(QStringLiteral("told: ")) == expected, qPrintable(told + "\n" + what));
                if (expected)
                    QVERIFY2(told.contains(QStringLiteral("told: À la dernière fermeture de HALVOREN : Fichier de "
                                                          "préférences "))
                                 && told.contains(QStringLiteral("halvoren.properties : les derniers changements ne "
                                                                 "sont pas enregistrés")),
                             qPrintable(told + "\n" + what));
            }
        }
    }
};

HALVOREN_GUI_TEST_MAIN(TestQuitDuringSettingsSave)
#include "tst_quitduringsettingssave.moc"
