#include "FailingDisk.h"
#include "FunctionThread.h"
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "Screenshots.h"
#include "ShippedLoggingScenarioFixture.h"

#include "log/LoggerFactory.h"
#include "mainwindow/MainWindow.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QToolBar>

using namespace Halvoren::Core::Log;

// The program's own log file, as shipped, on a disk that fills up while the program logs from
// the GUI thread and from a worker thread: the banner and the log dock tell it once, with the
// cause, and once the disk takes lines again the file marks the lines it lost. The picture of
// the banner is left in <build>/screenshots/log-file-full.png for review.
class TestScenarioLogFileFullXvfb : public ShippedLoggingScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void fullDiskIsToldOnceAndTheGapMarked();

private:
    // Rows of the connection dock's log whose message contains the text.
    static int dockRows(QTableView* log, const QString& text);
};

int TestScenarioLogFileFullXvfb::dockRows(QTableView* log, const QString& text)
{
    const QAbstractItemModel* model = log->model();
    int rows = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        rows += model->index(row, 1).data().toString().contains(text) ? 1 : 0;
    return rows;
}

void TestScenarioLogFileFullXvfb::fullDiskIsToldOnceAndTheGapMarked()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    MainWindow* window = m_program->startWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* banner = window->findChild<QToolBar*>(QStringLiteral("toastWidget"));
    QVERIFY(banner);
    auto* message = banner->findChild<QLabel*>(QStringLiteral("labelMessage"));
    QVERIFY(message);
    auto* log = window->findChild<QTableView*>(QStringLiteral("tableViewLog"));
    QVERIFY(log);

    const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("Scenario"));
    HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("avant le disque plein"));
    const QString logFile = QDir(logFolder()).filePath(QStringLiteral("halvoren.log"));
    QVERIFY(QFileInfo(logFile).size() > 0);

    const QString failure = QStringLiteral("Échec de l'écriture du journal %1 (écriture impossible : taille de fichier "
                                           "maximale atteinte) : ses lignes sont perdues jusqu'au retour de l'écriture")
                                .arg(logFile);
    QImage picture;
    {
        FailingDisk::SizeLimit full(QFileInfo(logFile).size());
        for (int line = 0; line < 10; ++line)
            HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("perdue %1").arg(line));
        FunctionThread worker([] {
            const HalvorenLogger workerLogger = LoggerFactory::instance().getLogger(QStringLiteral("Worker"));
            for (int line = 0; line < 10; ++line)
                HALVOREN_LOG(workerLogger, LogLevels::Info, QStringLiteral("perdue aussi %1").arg(line));
        });
        worker.start();
        QVERIFY(worker.wait(30000));

        QTRY_COMPARE_WITH_TIMEOUT(message->text(), failure, 10000);
        QVERIFY(banner->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(dockRows(log, failure), 1, 10000);
        // Kept in memory: no file grows while the disk is full.
        picture = window->grab().toImage();
    }
    QCOMPARE(dockRows(log, QStringLiteral("Échec de l'écriture du journal")), 1);

    // The disk takes lines again: the file is tried again at most a second later.
    const auto logAndFindTheMark = [&] {
        HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("après le disque plein"));
        return FailingDisk::read(logFile).contains("fonctionne de nouveau");
    };
    QTRY_VERIFY_WITH_TIMEOUT(logAndFindTheMark(), 10000);
    const QString recovered = QStringLiteral("L'écriture du journal %1 fonctionne de nouveau : ").arg(logFile);
    QTRY_VERIFY_WITH_TIMEOUT(message->text().startsWith(recovered), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(dockRows(log, recovered), 1, 10000);
    QCOMPARE(dockRows(log, QStringLiteral("Échec de l'écriture du journal")), 1);

    const QString text = QString::fromUtf8(FailingDisk::read(logFile));
    QVERIFY2(text.contains(QStringLiteral("Scenario - avant le disque plein\n")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Scenario - perdue")) && !text.contains(QStringLiteral("Worker - perdue")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Scenario - après le disque plein\n")), qPrintable(text));
    QVERIFY2(text.indexOf(QStringLiteral("fonctionne de nouveau")) < text.indexOf(QStringLiteral("après le disque plein")),
             qPrintable(text));

    const QString file = Screenshots::save(picture, QStringLiteral(HALVOREN_SCREENSHOT_DIR), QStringLiteral("log-file-full"));
    QVERIFY(!file.isEmpty());
    QVERIFY(Screenshots::sampledColours(QImage(file), 7) > 10);
}

HALVOREN_GUI_TEST_MAIN(TestScenarioLogFileFullXvfb)
#include "tst_scenario_logfilefull_xvfb.moc"
