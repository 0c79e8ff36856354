#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ShippedLoggingScenarioFixture.h"

#include "log/LoggerFactory.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

// The program started with a FIFO nobody reads in place of its log file: it never waits for a
// reader; its window comes, tells why the lines are lost, and the program goes on logging.
class TestScenarioLogFileFifo : public ShippedLoggingScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void fifoNobodyReadsIsToldAndNeverWaitedFor();
};

void TestScenarioLogFileFifo::initTestCase()
{
    ShippedLoggingScenarioFixture::initTestCase([this](const TestInstallation&) {
        QVERIFY(QDir().mkpath(logFolder()));
        const QByteArray fifo = QFile::encodeName(QDir(logFolder()).filePath(QStringLiteral("halvoren.log")));
        QCOMPARE(::mkfifo(fifo.constData(), 0664), 0);
    });
}

void TestScenarioLogFileFifo::fifoNobodyReadsIsToldAndNeverWaitedFor()
{
    verifyLossFromTheStartShownWithTheWindow(
        QStringLiteral("ouverture impossible : aucun programme ni périphérique ne reçoit les données"));
    // Every later line tries the FIFO again, without waiting either.
    const HalvorenLogger logger = Halvoren::Core::Log::LoggerFactory::instance().getLogger(QStringLiteral("Scenario"));
    for (int line = 0; line < 3; ++line)
        HALVOREN_LOG(logger, Halvoren::Core::Log::LogLevels::Info, QStringLiteral("après la fenêtre %1").arg(line));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioLogFileFifo)
#include "tst_scenario_logfilefifo.moc"
