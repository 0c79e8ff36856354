#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "QuitQuestion.h"
#include "ScriptedPrompter.h"
#include "SlowDisk.h"

#include "actions/ActionManager.h"
#include "actions/Files/GenerateReportAction.h"
#include "actions/Visualization/PlotImageOutput.h"
#include "application/HalvorenApplication.h"
#include "connection/ConnectionWidget.h"
#include "mainwindow/MainWindow.h"

#include "io/SaveDataController.h"
#include "io/mseed/SaveMSeedViewNode.h"
#include "log/LoggerFactory.h"
#include "utils/qt/FilesBeingWritten.h"
#include "utils/qt/OffWindowWork.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

using namespace Halvoren::Core::Log;

// The main window closed while the program writes files off the window's thread on a slow
// disk (an image, the connection's log, a report): the window stays while they are written,
// a box names them, and the window goes once they are written, their end told; or the
// operator quits without waiting from that box, and what is cut short is told before the
// window goes.

namespace {

enum class Writer
{
    Image,
    LogExport,
    TwoLogExports,
    Report
};

} // namespace

Q_DECLARE_METATYPE(Writer)

class TestQuitDuringFileWrite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_program.reset(new ProgramFixture); }

    void cleanupTestCase() { m_program.reset(); }

    void cleanup() { m_program->closeWindow(); }

    void closeDuringTheWriteWaitsOrTells_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("givenUp");
        QTest::newRow("image, waited for") << Writer::Image << QStringList{"vue.png"} << false;
        QTest::newRow("image, given up") << Writer::Image << QStringList{"vue.png"} << true;
        QTest::newRow("log export, waited for") << Writer::LogExport << QStringList{"logs.txt"} << false;
        QTest::newRow("report, waited for") << Writer::Report << QStringList{"rapport.rtf"} << false;
        // The second export waits for the first one's end: giving up drops it, and says so.
        QTest::newRow("two log exports, given up")
            << Writer::TwoLogExports << QStringList{"logs.txt", "logs2.txt"} << true;
    }

    void closeDuringTheWriteWaitsOrTells()
    {
        QFETCH(Writer, writer);
        QFETCH(QStringList, names);
        QFETCH(bool, givenUp);

        MainWindow* window = m_program->startWindow();
        QTemporaryDir folder;
        QStringList files;
        for (const QString& name : names)
            files << QDir::toNativeSeparators(folder.filePath(name));
        ScriptedPrompter prompter;
        for (const QString& file : qAsConst(files))
            prompter.answerFile(file);
        HALVOREN_LOG(LoggerFactory::instance().getLogger(QStringLiteral("TestQuitDuringFileWrite")), LogLevels::Info,
                     QStringLiteral("une ligne du journal"));
        LogCapture log;
        // Long enough that the box shows before the first file is written, even on a loaded machine.
        QScopedPointer<SlowDisk> disk(new SlowDisk(folder.path(), 1500, 3000));

        switch (writer) {
        case Writer::Image: {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::red);
            PlotImageOutput::exportImage(image, QString(), window);
            break;
        }
        case Writer::LogExport:
        case Writer::TwoLogExports: {
            auto* button = window->findChild<ConnectionWidget*>()->findChild<QAbstractButton*>(
                QStringLiteral("saveLogButton"));
            QVERIFY(button);
            for (int i = 0; i < names.size(); ++i)
                button->click();
            break;
        }
        case Writer::Report:
            qobject_cast<GenerateReportAction*>(m_program->application()->getActionManager()->generateReportAction())
                ->writeReport({});
            break;
        }
        QVERIFY(!FilesBeingWritten::works().isEmpty());
        QVERIFY2(!window->close(), "the window closed while its files were written");
        QVERIFY(window->isVisible());

        QMessageBox* box = QuitQuestion::shown(window);
        QVERIFY(box);
        // The settings save the close asked for may still be told too, on a loaded machine.
        QVERIFY2(box->text().contains(QStringLiteral("Les fichiers suivants sont en cours d'écriture : HALVOREN se "
                                                     "fermera dès qu'ils seront écrits.")),
                 qPrintable(box->text()));
        // The first file is being written, the others wait for it: each line says which.
        const QStringList lines = box->text().split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(QStringLiteral("%1 (en cours d'écriture)").arg(files.first())), qPrintable(box->text()));
        for (const QString& file : files.mid(1))
            QVERIFY2(lines.contains(QStringLiteral("%1 (attend son tour)").arg(file)), qPrintable(box->text()));
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("Ne pas quitter"));

        if (givenUp) {
            QAbstractButton* giveUp = QuitQuestion::button(box, QStringLiteral("Quitter sans attendre"));
            QVERIFY(giveUp);
            // The user's store, where what is given up is kept for the next start, on a
            // stalling network home: the window's thread does not wait for it.
            const QString storeFolder = QFileInfo(storeFile()).absolutePath();
            QVERIFY(QDir().mkpath(storeFolder));
            SlowDisk home(storeFolder, 1500, 1500);
            giveUp->click();
            // Told before the window goes, in the log and its banner.
            QVERIFY(!window->isVisible());
            QCOMPARE(home.slowedCallsOnThisThread(), 0);
            QCOMPARE(log.count(LogLevels::WarnToast,
                               QStringLiteral("Le fichier %1, en cours d'écriture à la fermeture de HALVOREN")
                                   .arg(files.first())),
                     1);
            QCOMPARE(log.count(LogLevels::ErrorToast, QStringLiteral("abandonnés à la fermeture de HALVOREN")),
                     files.size() - 1);
            for (const QString& dropped : files.mid(1))
                QVERIFY(log.contains(LogLevels::ErrorToast, dropped));
            // The file being written ends on its own (the folder goes with the row).
            QTRY_VERIFY_WITH_TIMEOUT(FilesBeingWritten::works().isEmpty(), 60000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 60000);
            QVERIFY(FilesBeingWritten::works().isEmpty());
            // Each end told (a report is opened) before the window went.
            for (const QString& file : qAsConst(files)) {
                if (writer == Writer::Report)
                    QVERIFY(prompter.openedUrls().contains(QUrl::fromLocalFile(file)));
                else
                    QVERIFY2(log.contains(LogLevels::InfoToast, file + QStringLiteral(" enregistr")), qPrintable(file));
            }
            QCOMPARE(log.count(LogLevels::ErrorToast), 0);
        }
        // The window's thread never waited for the disk.
        QCOMPARE(disk->slowedCallsOnThisThread(), 0);
        disk.reset();
        for (const QString& file : qAsConst(files)) {
            if (givenUp && file != files.first())
                QVERIFY2(!QFileInfo::exists(file), qPrintable(file + " written after the give-up"));
            else
                QVERIFY2(QFileInfo(file).isFile(), qPrintable(file + " not written"));
        }
        m_program->closeWindow();
        // What the quit gave up is told once more by the next start, and by none after.
        QStringList givenUpTexts;
        if (givenUp)
            givenUpTexts << QStringLiteral("Le fichier %1, en cours d'écriture à la fermeture de HALVOREN, s'achève sans "
                                           "que son issue soit vérifiée")
                                .arg(files.first());
        if (givenUp && files.size() > 1)
            givenUpTexts << QStringLiteral("Fichiers non écrits, abandonnés à la fermeture de HALVOREN : %1")
                                .arg(files.mid(1).join(QStringLiteral(", ")));
        for (const int start : {1, 2}) {
            LogCapture next;
            m_program->startWindow();
            QCOMPARE(next.count(LogLevels::WarnToast, QStringLiteral("À la dernière fermeture de HALVOREN")),
                     start == 1 ? givenUpTexts.size() : 0);
            for (const QString& text : qAsConst(givenUpTexts))
                QCOMPARE(next.count(LogLevels::WarnToast, QStringLiteral("À la dernière fermeture de HALVOREN : ") + text),
                         start == 1 ? 1 : 0);
        }
        m_program->closeWindow();
    }

    // Removals of saved validations on a slow disk, the one running and the one waiting its
    // turn, are named as removals in the quit's box; given up, the waiting one's validation stays.
    void closeDuringARemovalNamesTheRemoval_data()
    {
        QTest::addColumn<bool>("givenUp");
        QTest::newRow("waited for") << false;
        QTest::newRow("given up") << true;
    }

    void closeDuringARemovalNamesTheRemoval()
    {
        QFETCH(bool, givenUp);
        MainWindow* window = m_program->startWindow();
        QTemporaryDir saves;
        SaveDataController* browser = m_program->application()->getSaveDataController();
        const QString formerFolder = browser->getSaveDirectoryPath();
        browser->setSaveDirectoryPath(saves.path());
        QStringList files;
        QList<DataSourceNode> nodes;
        for (const QString& station : {QStringLiteral("STA"), QStringLiteral("STB")}) {
            const QString folder = saves.path() + QLatin1Char('/') + station + QStringLiteral("/20140312.1030.") + station
                + QStringLiteral(".BDF");
            QVERIFY(QDir().mkpath(folder));
            QFile file(folder + QStringLiteral("/BDF-10-30.mseed"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            files << file.fileName();
            auto node = QSharedPointer<SaveMSeedViewNode>::create(QStringLiteral("BDF-10-30"));
            node->setCompletFileName(file.fileName());
            nodes << node;
        }
        LogCapture log;
        // Listing a folder takes seconds: the box shows while the first removal runs.
        QScopedPointer<SlowDisk> disk(new SlowDisk(saves.path(), 0, 0, 2000));
        for (const DataSourceNode& node : qAsConst(nodes))
            browser->removeValidation(QList<DataSourceNode>{node});
        // A reading of the folder asked before may run first.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(FilesBeingWritten::works().cbegin(), FilesBeingWritten::works().cend(),
                                             [](const OffWindowWork* work) { return work->isRemoving(); }),
                                 20000);
        QVERIFY2(!window->close(), "the window closed while validations were removed");

        QMessageBox* box = QuitQuestion::shown(window);
        QVERIFY(box);
        const QStringList lines = box->text().split(QLatin1Char('\n'));
        QVERIFY2(box->text().contains(QStringLiteral("Les fichiers suivants sont en cours d'écriture ou de suppression")),
                 qPrintable(box->text()));
        QVERIFY2(lines.contains(QStringLiteral("%1 (suppression en cours)").arg(files.first())), qPrintable(box->text()));
        QVERIFY2(lines.contains(QStringLiteral("%1 (suppression qui attend son tour)").arg(files.last())),
                 qPrintable(box->text()));
        QVERIFY2(!box->text().contains(QStringLiteral("(en cours d'écriture)")), qPrintable(box->text()));
        QVERIFY(box->informativeText().contains(QStringLiteral("abandonne les suppressions qui attendent leur tour")));

        if (givenUp) {
            QVERIFY(QuitQuestion::choose(box, QStringLiteral("Quitter sans attendre")));
            QVERIFY(!window->isVisible());
            QCOMPARE(log.count(LogLevels::WarnToast, QStringLiteral("La suppression de %1, en cours").arg(files.first())), 1);
            QCOMPARE(log.count(LogLevels::WarnToast, QStringLiteral("Suppressions abandonnées")), 1);
            QVERIFY(log.contains(LogLevels::WarnToast, files.last()));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(FilesBeingWritten::works().isEmpty(), 60000);
        disk.reset();
        QVERIFY(!QFileInfo::exists(files.first()));
        QCOMPARE(QFileInfo::exists(files.last()), givenUp);
        browser->setSaveDirectoryPath(formerFolder);
        // What the quit gave up is told once more by the next start, and by none after.
        for (const int start : {1, 2}) {
            LogCapture next;
            m_program->startWindow();
            QCOMPARE(next.count(LogLevels::WarnToast,
                                QStringLiteral("À la dernière fermeture de HALVOREN : Suppressions abandonnées à la "
                                               "fermeture de HALVOREN, ces validations restent : %1")
                                    .arg(files.last())),
                     givenUp && start == 1 ? 1 : 0);
        }
        m_program->closeWindow();
    }

private:
    // The user's store of what an end leaves for the next start.
    static QString storeFile()
    {
        return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"), QStringLiteral("HALVOREN"))
            .fileName();
    }

    QScopedPointer<ProgramFixture> m_program;
};

HALVOREN_GUI_TEST_MAIN(TestQuitDuringFileWrite)

#include "tst_quitduringfilewrite.moc"
