#include "FileContents.h"
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ShippedLoggingScenarioFixture.h"
#include "TestInstallation.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// The README's way of following the device driver alone: its line, added to the logging the
// program ships, brings the driver's DEBUG lines into the log file while the rest stays at INFO.
class TestScenarioDriverLog : public ShippedLoggingScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void readmeLineLogsTheDriverDialogue();

private:
    QString logText() const;
};

namespace {

// The one-logger examples a text gives, "log4cplus.logger.<name>=DEBUG".
QStringList loggerLines(const QByteArray& text)
{
    static const QRegularExpression line(QStringLiteral("log4cplus\\.logger\\.[A-Za-z0-9_.]+=DEBUG"));
    QStringList lines;
    QRegularExpressionMatchIterator match = line.globalMatch(QString::fromUtf8(text));
    while (match.hasNext())
        lines << match.next().captured();
    return lines;
}

} // namespace

void TestScenarioDriverLog::initTestCase()
{
    const QStringList readme = loggerLines(contentsOf(QStringLiteral(HALVOREN_README)));
    QCOMPARE(readme.size(), 1);
    ShippedLoggingScenarioFixture::initTestCase([&readme](const TestInstallation& installation) {
        const QString properties = installation.path(QStringLiteral("config/log4cplus.properties"));
        QByteArray content = contentsOf(properties);
        // The shipped file's own comment gives the same line.
        QCOMPARE(loggerLines(content), readme);
        content += "\n" + readme.first().toUtf8() + "\n";
        installation.writeFile(QStringLiteral("config/log4cplus.properties"), content);
    });
}

QString TestScenarioDriverLog::logText() const
{
    return QString::fromUtf8(contentsOf(QDir(logFolder()).filePath(QStringLiteral("halvoren.log"))));
}

void TestScenarioDriverLog::readmeLineLogsTheDriverDialogue()
{
    connectOverTcp();
    // The layout is "date time LEVEL [thread] logger - message".
    static const QRegularExpression driverDebug(QStringLiteral("^\\S+ \\S+ DEBUG +\\[[^\\]]*\\] DriverLogger - "),
                                                QRegularExpression::MultilineOption);
    static const QRegularExpression otherDebug(QStringLiteral("^\\S+ \\S+ DEBUG +\\[[^\\]]*\\] (?!DriverLogger )"),
                                               QRegularExpression::MultilineOption);
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(driverDebug), 5000);
    QVERIFY2(!logText().contains(otherDebug), qPrintable(logText().left(4000)));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioDriverLog)
#include "tst_scenario_driverlog.moc"
