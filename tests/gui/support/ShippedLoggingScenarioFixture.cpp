/*
 * Runs scenarios over an installation that logs as the program does when shipped, with HOME
 * pointing to a private folder. The set-up redirects HOME, then hands the base fixture a
 * preparation step that installs the logging before any change of the test's own. The loss check
 * then starts the window and follows one write failure through the banner, the log table and the
 * error button.
 */
#include "ShippedLoggingScenarioFixture.h"

#include "ProgramFixture.h"
#include "TestInstallation.h"

#include "mainwindow/MainWindow.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

void ShippedLoggingScenarioFixture::initTestCase()
{
    // The empty function means no further preparation; it is tested before being called.
    initTestCase({});
}

void ShippedLoggingScenarioFixture::initTestCase(const std::function<void(const TestInstallation&)>& prepare)
{
    QVERIFY(m_home.isValid());
    // Set before the base set-up initialises the program, or the log path would be worked out from
    // the real home.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    ScenarioFixture::initTestCase([&prepare](const TestInstallation& installation) {
        installation.useShippedLogging();
        if (prepare)
            prepare(installation);
    });
}

QString ShippedLoggingScenarioFixture::logFolder() const
{
    return m_home.filePath(QStringLiteral(".local/share/halvoren"));
}

// A failed check returns from this method only, so a caller with further steps has to test
// QTest::currentTestFailed() itself.
void ShippedLoggingScenarioFixture::verifyLossFromTheStartShownWithTheWindow(const QString& cause)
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

    const QString failure =
        QStringLiteral("Échec de l'écriture du journal %1 (%2) : ses lignes sont perdues jusqu'au retour de l'écriture")
            .arg(QDir(logFolder()).filePath(QStringLiteral("halvoren.log")), cause);
    QTRY_COMPARE_WITH_TIMEOUT(message->text(), failure, 10000);
    QVERIFY(banner->isVisible());
    // Counts the rows whose second column contains the text, so a message with something added
    // around it still matches.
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
