#include "FailingDisk.h"
#include "LogCapture.h"
#include "TestSetup.h"

#include "log/LoggerFactory.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

using namespace Halvoren::Core::Log;

// The program's log file on a disk that stops taking lines: the operator is told once, with
// the cause; the lines are written whole or not at all; and when writing works again the
// file says how many lines it lost and since when.
class TestLogFileLoss : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lossIsToldOnceAndMarkedWhenWritingReturns_data();
    void lossIsToldOnceAndMarkedWhenWritingReturns();
    void lossFromTheStartIsToldAgainWhenAsked_data();
    void lossFromTheStartIsToldAgainWhenAsked();

private:
    // Configures the logging with the program's file appender alone, writing to `logFile`,
    // with the shipped layout; it tries the failed file again at every line.
    static bool configure(const QString& folder, const QString& logFile);
};

bool TestLogFileLoss::configure(const QString& folder, const QString& logFile)
{
    const QString configuration = QDir(folder).filePath(QStringLiteral("log4cplus.properties"));
    const QString text = QStringLiteral("log4cplus.rootLogger=INFO, file\n"
                                        "log4cplus.appender.file=Halvoren::ReportingRollingFileAppender\n"
                                        "log4cplus.appender.file.File=%1\n"
                                        "log4cplus.appender.file.CreateDirs=true\n"
                                        "log4cplus.appender.file.ReopenDelay=0\n"
                                        "log4cplus.appender.file.MaxFileSize=200KB\n"
                                        "log4cplus.appender.file.layout=log4cplus::PatternLayout\n"
                                        "log4cplus.appender.file.layout.ConversionPattern="
                                        "%D{%Y-%m-%d %H:%M:%S.%q} %-11p [%t] %c - %m%n\n")
                             .arg(logFile);
    return FailingDisk::write(configuration, text.toUtf8()) && LoggerFactory::instance().initialize(configuration);
}

void TestLogFileLoss::lossIsToldOnceAndMarkedWhenWritingReturns_data()
{
    QTest::addColumn<bool>("fullFromTheStart");
    QTest::addColumn<bool>("rolledOver");
    QTest::addColumn<QString>("cause");

    // The kernel cuts the line that crosses the limit and refuses the next ones.
    const QString tooLarge = QStringLiteral("écriture impossible : taille de fichier maximale atteinte");
    QTest::newRow("file size limit reached") << false << false << tooLarge;
    // The file log4cplus opens anew after moving the full one aside is written the same way.
    QTest::newRow("file size limit reached after a rollover") << false << true << tooLarge;
    // /dev/full refuses every write as a full disk does; the file comes back as a plain one.
    QTest::newRow("full disk") << true << false << "écriture impossible : plus de place sur le disque";
}

void TestLogFileLoss::lossIsToldOnceAndMarkedWhenWritingReturns()
{
    QFETCH(bool, fullFromTheStart);
    QFETCH(bool, rolledOver);
    QFETCH(QString, cause);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString logFile = folder.filePath(QStringLiteral("logs/halvoren.log"));
    if (fullFromTheStart) {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("This system has no /dev/full");
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("logs"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), logFile));
    }
    QVERIFY(configure(folder.path(), logFile));
    LogCapture capture;
    const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("Program"));
    // The file rolls over past 200 KiB, the smallest size log4cplus takes.
    const QString filler(1000, QLatin1Char('x'));
    for (int line = 0; rolledOver && !QFileInfo::exists(logFile + QStringLiteral(".1")) && line < 1000; ++line)
        HALVOREN_LOG(logger, LogLevels::Info, filler);
    QCOMPARE(QFileInfo::exists(logFile + QStringLiteral(".1")), rolledOver);

    const int written = fullFromTheStart ? 0 : 3;
    for (int line = 1; line <= written; ++line)
        HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("écrite %1").arg(line));

    const int cutAfter = 30;
    const QDateTime lossStart = QDateTime::currentDateTime();
    const int refused = 5;
    {
        std::unique_ptr<FailingDisk::SizeLimit> limit;
        if (!fullFromTheStart)
            limit.reset(new FailingDisk::SizeLimit(QFileInfo(logFile).size() + cutAfter));
        for (int line = 1; line <= refused; ++line)
            HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("refusée %1").arg(line));
    }
    const QDateTime lossEnd = QDateTime::currentDateTime();
    if (fullFromTheStart)
        QVERIFY(QFile::remove(logFile));
    HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("reprise 1"));
    HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("reprise 2"));

    // Told once, with the file and the cause.
    const QString failure =
        QStringLiteral("Echec de l'écriture du journal %1 (%2) : ses lignes sont perdues jusqu'au retour de l'écriture")
            .arg(logFile, cause);
    QCOMPARE(capture.count(-1, QStringLiteral("Echec de l'écriture du journal")), 1);
    QCOMPARE(capture.count(LogLevels::ErrorToast, failure), 1);
    // The refused lines and the error told meanwhile.
    const int lost = refused + 1;
    const QRegularExpression recovery(
        QStringLiteral("^L'écriture du journal %1 fonctionne de nouveau : %2 lignes perdues depuis "
                       "(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}) \\(%3\\)$")
            .arg(QRegularExpression::escape(logFile))
            .arg(lost)
            .arg(QRegularExpression::escape(cause)));
    QCOMPARE(capture.count(-1, QStringLiteral("fonctionne de nouveau")), 1);
    QCOMPARE(capture.count(LogLevels::InfoToast, QStringLiteral("fonctionne de nouveau")), 1);
    QString told;
    for (const LogCapture::Entry& entry : capture.entries()) {
        if (entry.level == LogLevels::InfoToast)
            told = entry.message;
    }
    const QRegularExpressionMatch match = recovery.match(told);
    QVERIFY2(match.hasMatch(), qPrintable(told));
    const QDateTime since = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    QVERIFY2(since >= lossStart.addMSecs(-1) && since <= lossEnd, qPrintable(match.captured(1)));

    // The file: the lines written before, nothing of the refused lines (not even the start the
    // disk took of the first one), the mark, then the lines written again; nothing glued.
    const QStringList lines = QString::fromUtf8(FailingDisk::read(logFile)).split(QLatin1Char('\n'));
    QCOMPARE(lines.last(), QString());
    const QRegularExpression wholeLine(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} (\\S+) +\\[[^]]*\\] (\\S+) - (.*)$"));
    QStringList expected;
    for (int line = 1; line <= written; ++line)
        expected << QStringLiteral("INFO Program écrite %1").arg(line);
    expected << QStringLiteral("WARN ReportingRollingFileAppender ") + told
             << QStringLiteral("INFO Program reprise 1") << QStringLiteral("INFO Program reprise 2");
    QStringList found;
    for (const QString& line : lines.mid(0, lines.size() - 1)) {
        const QRegularExpressionMatch parts = wholeLine.match(line);
        if (parts.hasMatch())
            found << parts.captured(1) + QLatin1Char(' ') + parts.captured(2) + QLatin1Char(' ') + parts.captured(3);
        else
            found << (line.toUtf8().size() == cutAfter ? QStringLiteral("(cut)") : line);
    }
    QCOMPARE(found, expected);
}

void TestLogFileLoss::lossFromTheStartIsToldAgainWhenAsked_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<QString>("cause");

    QTest::newRow("read-only log folder") << true << "ouverture impossible : permission refusée";
    QTest::newRow("file at its size limit") << false << "écriture impossible : taille de fichier maximale atteinte";
}

void TestLogFileLoss::lossFromTheStartIsToldAgainWhenAsked()
{
    QFETCH(bool, readOnlyFolder);
    QFETCH(QString, cause);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString logs = folder.filePath(QStringLiteral("logs"));
    const QString logFile = logs + QStringLiteral("/halvoren.log");
    QVERIFY(QDir().mkpath(logs));
    const QByteArray former = "2024-01-01 00:00:00.000 INFO        [1] Program - avant\n";
    QVERIFY(FailingDisk::write(logFile, former));
    QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7755)));
    // The user who runs the program owns the folder of its configuration, not that of its log.
    QVERIFY(FailingDisk::giveTo(folder.path(), FailingDisk::userId(), FailingDisk::groupId())
            || !FailingDisk::canGiveAway());
    if (readOnlyFolder) {
        QVERIFY(QFile::setPermissions(logFile, QFileDevice::Permissions(0x4444)));
        QVERIFY(QFile::setPermissions(logs, QFileDevice::Permissions(0x5555)));
    }
    {
        // The program starts: the file refuses its first lines before any window exists.
        std::unique_ptr<FailingDisk::AsUser> user(readOnlyFolder ? new FailingDisk::AsUser : nullptr);
        QVERIFY(configure(folder.path(), logFile));
        LogCapture capture;
        std::unique_ptr<FailingDisk::SizeLimit> limit(readOnlyFolder ? nullptr : new FailingDisk::SizeLimit(former.size()));
        const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("Program"));
        for (int line = 1; line <= 3; ++line)
            HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("au démarrage %1").arg(line));
        const QString failure =
            QStringLiteral("Echec de l'écriture du journal %1 (%2) : ses lignes sont perdues jusqu'au retour de l'écriture")
                .arg(logFile, cause);
        // A file that cannot be opened was told as the logging was configured, before anyone
        // listened; one that refuses lines at the first of them. Either way once.
        const int toldAtStart = readOnlyFolder ? 0 : 1;
        QCOMPARE(capture.count(-1, QStringLiteral("journal")), toldAtStart);
        QCOMPARE(capture.count(LogLevels::ErrorToast, failure), toldAtStart);

        // Once the window is there, the loss is told to it, once.
        LoggerFactory::instance().tellOngoingLogFileLosses();
        QCOMPARE(capture.count(-1, QStringLiteral("journal")), toldAtStart + 1);
        QCOMPARE(capture.count(LogLevels::ErrorToast, failure), toldAtStart + 1);
    }
    QFile::setPermissions(logs, QFileDevice::Permissions(0x7755));
    // Nothing of the refused lines reached the file.
    QCOMPARE(FailingDisk::read(logFile), former);
}

HALVOREN_TEST_MAIN(TestLogFileLoss)
#include "tst_logfileloss.moc"
