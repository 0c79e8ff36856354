#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ShippedLoggingScenarioFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    verifyLossFromTheStartShownWithTheWindow(
        QStringLiteral("ouverture impossible : un élément du chemin n'est pas un dossier"));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioLogFileUnwritable)
#include "tst_scenario_logfileunwritable.moc"
