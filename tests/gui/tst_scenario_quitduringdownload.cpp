#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "MessageBoxAnswerer.h"
#include "ProgramFixture.h"
#include "QuitQuestion.h"
#include "ScenarioFixture.h"
#include "SimulatedVr7Memory.h"

#include "actions/ActionManager.h"
#include "mainwindow/MainWindow.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

using namespace Halvoren::Core::Log;
using SimulatedVr7Memory::utcMs;

// The operator ends the program, or the download itself, while the device's memory is
// downloaded over a file he agreed to replace: the quit is asked, the download named in its
// box as the files written are, and his answer holds; the former file is replaced only by a
// whole download, one stopped short keeps its records under a name of its own, told, and told
// again by the next start when the quit stopped it.
class TestScenarioQuitDuringDownload : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void downloadEndsOnlyAsTheOperatorSays_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("answer");
        for (const char* end : {"menu", "window manager"})
            for (const char* answer : {"Ne pas quitter", "Quitter sans attendre"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(end), QLatin1String(answer))))
                    << end << answer;
        QTest::newRow("stop command") << "stop" << QString();
    }

    void downloadEndsOnlyAsTheOperatorSays()
    {
        QFETCH(QString, end);
        QFETCH(QString, answer);
        SimulatedVr7Memory::fill(m_simulator->state(), utcMs(0, 0), utcMs(0, 0) + 61 * 60 * 1000,
                                 SimulatedVr7Memory::PressureOnly);
        // Slow enough that the end comes halfway.
        m_simulator->state().windowRecordsPerTick = 1;
        connectOverTcp();
        const QString output = m_folder->filePath(QStringLiteral("memory.mseed"));
        const QString partial = m_folder->filePath(QStringLiteral("memory (partiel).mseed"));
        {
            QFile former(output);
            QVERIFY(former.open(QIODevice::WriteOnly));
            former.write("former download");
        }
        {
            // "Fichier existant … Voulez-vous le remplacer ?": yes, for the whole download.
            MessageBoxAnswerer replace(QMessageBox::Yes);
            downloadFromTheMemoryPage({QStringLiteral("BDF")}, QDateTime::fromMSecsSinceEpoch(utcMs(0, 0), Qt::UTC),
                                      output);
            // The question waits for its answer without holding the window.
            QTRY_VERIFY_WITH_TIMEOUT(replace.text().contains(QStringLiteral("Voulez-vous le remplacer")), 10000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->sentRecords().size() >= 3, 20000);
        LogCapture log;
        MainWindow* window = m_program->window();

        if (end == QLatin1String("stop")) {
            commands()->stopAcquisitionAction()->trigger();
        } else {
            QuitQuestion::ask(window, end);
            // Asked: the window stays, its box naming the download.
            QVERIFY(window->isVisible());
            QMessageBox* box = QuitQuestion::shown(window);
            QVERIFY(box);
            QVERIFY2(box->text().contains(
                         QStringLiteral("Téléchargement de la mémoire du VR7 dans %1 (en cours)").arg(output)),
                     qPrintable(box->text()));
            QCOMPARE(box->defaultButton()->text(), QStringLiteral("Ne pas quitter"));
            QVERIFY(QuitQuestion::choose(box, answer));
        }

        if (answer == QLatin1String("Ne pas quitter")) {
            // The download goes on to its end, and the whole window replaces the former file.
            QVERIFY(window->isVisible());
            m_simulator->state().windowRecordsPerTick = 256;
            QTRY_VERIFY_WITH_TIMEOUT(log.contains(LogLevels::InfoToast, QStringLiteral("Téléchargement terminé : ")),
                                     60000);
            QVERIFY(window->isVisible());
            QFile file(output);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.size(), qint64(1800 * 512));
            QVERIFY(!QFile::exists(partial));
            return;
        }
        if (end != QLatin1String("stop"))
            QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
        // Stopped short: the former file byte for byte, the records beside it, told.
        const QString head = QStringLiteral("Téléchargement arrêté à la demande : ");
        QString told;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const LogCapture::Entry& entry : log.entries())
                    if (entry.message.startsWith(head) && entry.level == LogLevels::InfoToast)
                        told = entry.message;
                return !told.isEmpty();
            }(),
            20000);
        QFile former(output);
        QVERIFY(former.open(QIODevice::ReadOnly));
        QCOMPARE(former.readAll(), QByteArray("former download"));
        QFile kept(partial);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const qint64 records = kept.size() / 512;
        QVERIFY(records >= 1);
        QCOMPARE(kept.size() % 512, 0);
        QVERIFY2(told.contains(QStringLiteral("%1 enregistrements écrits dans le fichier partiel %2 (BDF : ")
                                   .arg(records)
                                   .arg(partial)),
                 qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral(" ; %1 n'a pas été remplacé ; ").arg(output)), qPrintable(told));

        // Told as the window went, the partial file is told once more by the next start, where
        // the operator looks, and by none after; a download stopped by ■ was told in the window.
        const QString again = QStringLiteral("À la dernière fermeture de HALVOREN : ") + told;
        for (const int start : {1, 2}) {
            LogCapture next;
            m_program->startWindow();
            QCOMPARE(next.count(LogLevels::WarnToast, again), end != QLatin1String("stop") && start == 1 ? 1 : 0);
            QCOMPARE(next.count(-1, QStringLiteral("À la dernière fermeture de HALVOREN")),
                     end != QLatin1String("stop") && start == 1 ? 1 : 0);
        }
    }
};

HALVOREN_GUI_TEST_MAIN(TestScenarioQuitDuringDownload)
#include "tst_scenario_quitduringdownload.moc"
