#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ShippedLoggingScenarioFixture.h"

#include "mainwindow/MainWindow.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

// The program started on a log folder it cannot write: the loss is found while the program
// starts, before its window exists, and told once the window is shown, in the banner and in
// the log dock, once.
class TestScenarioLogFileUnwritable : public ShippedLoggingScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void lossFoundAtStartIsShownWithTheWindow();
};

void TestScenarioLogFileUnwritable::initTestCase()
{
    ShippedLoggingScenarioFixture::initTestCase([this](const TestInstallation&) {
        // A plain file where the log folder should be: no one, root included, writes below it.
        QVERIFY(QDir().mkpath(QFileInfo(logFolder()).absolutePath()));
        QFile obstacle(logFolder());
        QVERIFY(obstacle.open(QIODevice::WriteOnly));
    });
}

void TestScenarioLogFileUnwritable::lossFoundAtStartIsShownWithTheWindow()
{
    MainWindow* window = m_program->startWindow();
    auto* banner = window->findChild<QToolBar*>(QStringLiteral("toastWidget"));
    QVERIFY(banner);
    auto* message = banner->findChild<QLabel*>(QStringLiteral("labelMessage"));
    QVERIFY(message);
    auto* log = window->findChild<QTableView*>(QStringLiteral("tableViewLog"));
    QVERIFY(log);
    auto* errors = window->findChild<QToolButton*>(QStringLiteral("toolButtonErrorLogs"));
    QVERIFY(errors);

    const QString failure = QStringLiteral("Echec de l'écriture du journal %1 (ouverture impossible : un élément du "
                                           "chemin n'est pas un dossier) : ses lignes sont perdues jusqu'au retour de "
                                           "l'écriture")
                                .arg(QDir(logFolder()).filePath(QStringLiteral("halvoren.log")));
    QTRY_COMPARE_WITH_TIMEOUT(message->text(), failure, 10000);
    QVERIFY(banner->isVisible());
    const auto rowsAbout = [log](const QString& text) {
        const QAbstractItemModel* model = log->model();
        int rows = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            rows += model->index(row, 1).data().toString().contains(text) ? 1 : 0;
        return rows;
    };
    QTRY_COMPARE_WITH_TIMEOUT(rowsAbout(failure), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(errors->text(), QStringLiteral("Erreurs [1]"), 10000);
    // One message for the one cause.
    QCOMPARE(rowsAbout(QStringLiteral("journal")), 1);
}

HALVOREN_GUI_TEST_MAIN(TestScenarioLogFileUnwritable)
#include "tst_scenario_logfileunwritable.moc"
