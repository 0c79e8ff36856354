/*
 * Exercises the logging layer from level names down to recorded events. Most tests put up a
 * LogCapture, log through the HALVOREN_LOG macros with a logger from LoggerFactory, and compare
 * the captured entries with what went in. Loggers and their levels live in log4cplus's
 * process-wide hierarchy, so a level set by one test outlives it; the tests that set one therefore
 * work on logger names of their own.
 */
#include "LogCapture.h"
#include "TestSetup.h"

#include "log/LoggerFactory.h"
#include "log/LoggingFrameEvent.h"

#include <QTemporaryDir>

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/loglevel.h>
#include <log4cplus/spi/loggingevent.h>

using namespace Halvoren::Core::Log;

namespace {

// Logs a line of its own while it handles a warning, as the banner does when its showing
// lays out widgets that log.
class LoggingAppender : public log4cplus::Appender
{
public:
    LoggingAppender() { setName("LoggingAppender"); }
    // destructorImpl() has to be called here, in the most derived class: it reaches the virtual
    // close(), whose override is gone once the base destructor runs.
    ~LoggingAppender() override { destructorImpl(); }
    void close() override {}

protected:
    // The level test also ends the recursion. The nested line goes out at Info (20000), so if it
    // comes back to this appender it does not match WarnToast (30001) and logs nothing more.
    void append(const log4cplus::spi::InternalLoggingEvent& event) override
    {
        if (event.getLogLevel() == LogLevels::WarnToast)
            HALVOREN_LOG(LoggerFactory::instance().getLogger("Layout"), LogLevels::Info, "resize Event");
    }
};

} // namespace

// QtTest runs the slots in the order declared. A slot ending in _data is not a test itself: it
// fills the table for its namesake, which then runs once per row.
class TestLogging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void levelNames_data();
    void levelNames();
    void unknownCustomNameIsRefused();
    void thresholdAcceptsCustomLevelNames_data();
    void thresholdAcceptsCustomLevelNames();
    void messagesKeepNonLatinCharacters();
    void lineLoggedByAnAppenderLeavesTheLineItHandles();
    void frameRecordsCarryTheirFrame();
    void frameBelowThresholdIsNotRecorded();
    void messageIsBuiltOnlyForEnabledLevels_data();
    void messageIsBuiltOnlyForEnabledLevels();
    void missingConfigurationIsReported();
};

// The numbers are written out, not taken from LogLevels, so a row fails as soon as the manager
// ties a name to another value. The toast levels sit one above their plain level, as 20001 over
// 20000.
void TestLogging::levelNames_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("name");
    QTest::newRow("trace") << 0 << "TRACE";
    QTest::newRow("profiling") << 500 << "PROFILING";
    QTest::newRow("debug") << 10000 << "DEBUG";
    QTest::newRow("info") << 20000 << "INFO";
    QTest::newRow("info toast") << 20001 << "INFO_TOAST";
    QTest::newRow("incoming") << 21000 << "INCOMING";
    QTest::newRow("outgoing") << 22000 << "OUTGOING";
    QTest::newRow("warn") << 30000 << "WARN";
    QTest::newRow("warn toast") << 30001 << "WARN_TOAST";
    QTest::newRow("error") << 40000 << "ERROR";
    QTest::newRow("error toast") << 40001 << "ERROR_TOAST";
    QTest::newRow("fatal") << 50000 << "FATAL";
}

// Both directions are compared because log4cplus converts number to name and name to number
// through separate functions; one can work without the other.
void TestLogging::levelNames()
{
    QFETCH(int, level);
    QFETCH(QString, name);
    const log4cplus::LogLevelManager& manager = log4cplus::getLogLevelManager();
    QCOMPARE(QString::fromStdString(manager.toString(level)), name);
    QCOMPARE(manager.fromString(name.toStdString()), level);
}

// INFO_TOASTY begins with the known name INFO_TOAST, so a lookup that compared only the beginning
// would wrongly return 20001.
void TestLogging::unknownCustomNameIsRefused()
{
    // Neither ours nor log4cplus's: the manager reports it as not a level.
    QCOMPARE(log4cplus::getLogLevelManager().fromString("INFO_TOASTY"), log4cplus::NOT_SET_LOG_LEVEL);
}

// Each blocked level is just one below the passing one, so a threshold taken as plain INFO or WARN
// would let it through and fail the row.
void TestLogging::thresholdAcceptsCustomLevelNames_data()
{
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<int>("passes");
    QTest::addColumn<int>("blocked");
    QTest::newRow("INFO_TOAST") << "INFO_TOAST" << 20001 << 20000;
    QTest::newRow("WARN_TOAST") << "WARN_TOAST" << 30001 << 30000;
}

void TestLogging::thresholdAcceptsCustomLevelNames()
{
    QFETCH(QString, threshold);
    QFETCH(int, passes);
    QFETCH(int, blocked);

    QTemporaryDir folder;
    const QString path = folder.filePath("log4cplus.properties");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The root lets TRACE through, so only the named logger's own level can block. A threshold
    // name that was not understood would leave the logger inheriting TRACE, and the blocked level
    // would pass.
    file.write(QStringLiteral("log4cplus.rootLogger=TRACE\nlog4cplus.logger.Thresholded=%1\n").arg(threshold).toUtf8());
    // Closing flushes the text to disk before initialize() opens the same path.
    file.close();
    QVERIFY(LoggerFactory::instance().initialize(path));

    HalvorenLogger logger = LoggerFactory::instance().getLogger("Thresholded");
    QVERIFY(logger->isLevelEnabled(passes));
    QVERIFY(!logger->isLevelEnabled(blocked));
}

void TestLogging::messagesKeepNonLatinCharacters()
{
    LogCapture capture;
    HalvorenLogger logger = LoggerFactory::instance().getLogger("Accents");
    // The curly apostrophe and the en dash are outside Latin-1, so a conversion through it on the
    // way to the entry would change the text.
    const QString text = QStringLiteral("Le VR7 n’a pas répondu à « l’état » – 20 °C");
    HALVOREN_LOG(logger, LogLevels::WarnToast, text);

    const QList<LogCapture::Entry> entries = capture.entries();
    // QCOMPARE leaves the test on failure, so first() is not reached with an empty list.
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().message, text);
    QCOMPARE(entries.first().level, LogLevels::WarnToast);
    QCOMPARE(entries.first().loggerName, QStringLiteral("Accents"));
}

// Every appender after one that logs gets the line it was given, and the appender's own line
// too.
void TestLogging::lineLoggedByAnAppenderLeavesTheLineItHandles()
{
    const log4cplus::SharedAppenderPtr logging(new LoggingAppender);
    // Added before the capture, so it handles "told" first. Its Layout line travels to the capture
    // before "told" does, which gives the order expected below.
    log4cplus::Logger::getRoot().addAppender(logging);
    LogCapture capture;
    HALVOREN_LOG(LoggerFactory::instance().getLogger("Recording"), LogLevels::WarnToast, "told");
    // The root logger outlasts the test; left there, the appender would answer later WarnToast
    // lines too. It goes before the comparison, which may return early.
    log4cplus::Logger::getRoot().removeAppender(logging);

    QStringList lines;
    for (const LogCapture::Entry& entry : capture.entries())
        lines << QStringLiteral("%1 %2 %3").arg(entry.loggerName).arg(entry.level).arg(entry.message);
    QCOMPARE(lines, QStringList({QStringLiteral("Layout 20000 resize Event"), QStringLiteral("Recording 30001 told")}));
}

void TestLogging::frameRecordsCarryTheirFrame()
{
    LogCapture capture;
    HalvorenLogger logger = LoggerFactory::instance().getLogger("Frames");
    const QByteArray frame("$PVR7QSTAT*4C\r\n");
    HALVOREN_LOG_FRAME(logger, LogLevels::Outgoing, "sent", frame);

    const QList<LogCapture::Entry> entries = capture.entries();
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries.first().isFrame);
    QCOMPARE(entries.first().frame, frame);

    const LoggingFrameEvent event("Frames", LogLevels::Incoming, "received", frame, __FILE__, __LINE__);
    QCOMPARE(event.getType(), 2000u);
    // A copy made as the base event type would lose the frame bytes. The dynamic_cast gives null
    // in that case, and the check stops the test before the pointer is used.
    const std::unique_ptr<log4cplus::spi::InternalLoggingEvent> copy = event.clone();
    const auto* clonedFrame = dynamic_cast<const LoggingFrameEvent*>(copy.get());
    QVERIFY(clonedFrame);
    QCOMPARE(clonedFrame->frame(), frame);
    QCOMPARE(QString::fromStdString(clonedFrame->getMessage()), QStringLiteral("received"));
}

void TestLogging::frameBelowThresholdIsNotRecorded()
{
    LogCapture capture;
    HalvorenLogger logger = LoggerFactory::instance().getLogger("QuietFrames");
    // getInstance() gives the logger shared under that name, so the level also holds for the one
    // fetched above. WARN is 30000: Incoming at 21000 and Info at 20000 both fall below it.
    log4cplus::Logger::getInstance("QuietFrames").setLogLevel(log4cplus::WARN_LOG_LEVEL);
    HALVOREN_LOG_FRAME(logger, LogLevels::Incoming, "ignored", QByteArray("$PVR7"));
    HALVOREN_LOG(logger, LogLevels::Info, "ignored too");
    QVERIFY(capture.entries().isEmpty());
}

// The rows follow from a threshold of 30000: Incoming (21000) is blocked, Warn equals the
// threshold and passes, and ErrorToast (40001) passes.
void TestLogging::messageIsBuiltOnlyForEnabledLevels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("trace") << LogLevels::Trace << false;
    QTest::newRow("debug") << LogLevels::Debug << false;
    QTest::newRow("incoming") << LogLevels::Incoming << false;
    QTest::newRow("warn") << LogLevels::Warn << true;
    QTest::newRow("error toast") << LogLevels::ErrorToast << true;
}

void TestLogging::messageIsBuiltOnlyForEnabledLevels()
{
    QFETCH(int, level);
    QFETCH(bool, enabled);
    LogCapture capture;
    HalvorenLogger logger = LoggerFactory::instance().getLogger("Lazy");
    log4cplus::Logger::getInstance("Lazy").setLogLevel(log4cplus::WARN_LOG_LEVEL);

    // Each operand is counted: the logger and the level once per record, the message and the
    // frame only when the level passes.
    int loggers = 0;
    int levels = 0;
    int messages = 0;
    int frames = 0;
    // The operands are lambdas with a counter, so a macro that expanded an argument twice would
    // show up as a higher count.
    const auto theLogger = [&] { ++loggers; return logger; };
    const auto theLevel = [&] { ++levels; return level; };
    const auto message = [&] { ++messages; return QStringLiteral("built"); };
    const auto frame = [&] { ++frames; return QByteArray("$PVR7"); };
    HALVOREN_LOG(theLogger(), theLevel(), message());
    HALVOREN_LOG_FRAME(theLogger(), theLevel(), message(), frame());

    QCOMPARE(loggers, 2);
    QCOMPARE(levels, 2);
    // Two records are logged but only the second has a frame: an enabled level gives 2 messages
    // and 1 frame, a blocked one 0 and 0.
    QCOMPARE(messages, enabled ? 2 : 0);
    QCOMPARE(frames, enabled ? 1 : 0);
    QCOMPARE(capture.entries().size(), enabled ? 2 : 0);
}

void TestLogging::missingConfigurationIsReported()
{
    LogCapture capture;
    // Has to come before the call that warns. QtTest also fails the test if the announced message
    // never arrives.
    QTest::ignoreMessage(QtWarningMsg, "Échec de l'initialisation du logger");
    QVERIFY(!LoggerFactory::instance().initialize("/nonexistent/config/log4cplus.properties"));
    QVERIFY(capture.contains(LogLevels::Fatal, "Exception occured..."));
    // Logging goes on.
    HALVOREN_LOG(LoggerFactory::instance().getLogger("After"), LogLevels::Error, "still logging");
    // The capture was put up before the failed initialize() and still records after it, so the
    // failure must leave existing logging working.
    QVERIFY(capture.contains(LogLevels::Error, "still logging"));
}

HALVOREN_TEST_MAIN(TestLogging)
#include "tst_logging.moc"
