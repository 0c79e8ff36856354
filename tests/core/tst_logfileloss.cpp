#include "FailingDisk.h"
#include "LogCapture.h"
#include "TestSetup.h"

#include "log/LoggerFactory.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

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
    void twoInstancesKeepEveryLineAcrossRotations();
    void fifoNeverHoldsTheProgram_data();
    void fifoNeverHoldsTheProgram();
    void fifoReadAgainTakesTheLinesAgain();
    void lockFileHeldForGoodHoldsNeitherWindowNorLines();
    void lockFileTakenForEachLineIsWaitedFor();
    void lockFileLetGoIsToldOnce();

public:
    // Configures the logging with the program's file appender alone, writing to `logFile`,
    // with the shipped layout; it tries the failed file again at every line.
    static bool configure(const QString& folder, const QString& logFile);
};

namespace {
const QString lineFiller(900, QLatin1Char('x'));

// The other instance: this program started again, logging `lines` numbered lines of its own
// into the same file, with the same configuration.
int runOtherInstance(const QStringList& arguments)
{
    if (arguments.size() != 4 || !TestLogFileLoss::configure(arguments.at(0), arguments.at(1)))
        return 2;
    const HalvorenLogger logger = LoggerFactory::instance().getLogger(arguments.at(2));
    const int lines = arguments.at(3).toInt();
    for (int line = 1; line <= lines; ++line)
        HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("ligne %1 %2").arg(line).arg(lineFiller));
    return 0;
}

// Another program sharing the log file through its lock file (a process of its own: the lock
// is the process's), this program started again. "for-good" takes the lock and keeps it until
// told "release" on its input (or for 60 s at most); "per-line" takes it for each of `lines`
// lines of its own, holds it a moment over the write, and counts the times the file changed
// meanwhile, which it prints at the end. The pauses stand for the other program's own pace.
int runLockHolder(const QStringList& arguments)
{
    if (arguments.size() != 4)
        return 2;
    const QByteArray lockFile = QFile::encodeName(arguments.at(0));
    const QByteArray logFile = QFile::encodeName(arguments.at(1));
    const int descriptor = ::open(lockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return 3;
    struct flock region{};
    region.l_whence = SEEK_SET;
    const auto setLock = [&](short type) {
        region.l_type = type;
        return ::fcntl(descriptor, F_SETLKW, &region) == 0;
    };
    if (arguments.at(2) == QLatin1String("for-good")) {
        if (!setLock(F_WRLCK))
            return 4;
        std::printf("held\n");
        std::fflush(stdout);
        pollfd input{STDIN_FILENO, POLLIN, 0};
        char told[16] = {};
        if (::poll(&input, 1, 60000) > 0)
            static_cast<void>(::read(STDIN_FILENO, told, sizeof told - 1));
        setLock(F_UNLCK);
        std::printf("released\n");
        std::fflush(stdout);
        return 0;
    }
    int intrusions = 0;
    const int lines = arguments.at(3).toInt();
    for (int line = 1; line <= lines; ++line) {
        if (!setLock(F_WRLCK))
            return 4;
        const QByteArray text = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8() +
                                " INFO        [autre] Autre - ligne " + QByteArray::number(line) + ' ' +
                                lineFiller.toUtf8() + '\n';
        const int log = ::open(logFile.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        struct stat before{};
        struct stat after{};
        if (log < 0 || ::fstat(log, &before) != 0 || ::write(log, text.constData(), size_t(text.size())) != text.size())
            return 5;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        if (::fstat(log, &after) != 0 || after.st_size != before.st_size + text.size())
            ++intrusions;
        ::close(log);
        setLock(F_UNLCK);
        // Its next line comes a moment later: fcntl locks are not handed out in turn, and one
        // taken again at once would keep the others out.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("%d\n", intrusions);
    return 0;
}

// The numbered lines of each writer in the log file and its backups, the other records, and
// what is no whole record.
struct LogFiles
{
    QMap<QString, QVector<int> > numbers;
    QStringList otherRecords;
    QStringList broken;
    int files = 0;
};

LogFiles readLogFiles(const QString& logsFolder)
{
    const QRegularExpression record(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} (\\S+) +\\[[^]]*\\] (\\S+) - (.*)$"));
    const QRegularExpression numbered(QStringLiteral("^ligne (\\d+) x{900}$"));
    LogFiles found;
    for (const QString& name : QDir(logsFolder).entryList({QStringLiteral("halvoren.log*")})) {
        if (name.endsWith(QStringLiteral(".lock")))
            continue;
        ++found.files;
        const QList<QByteArray> content = FailingDisk::read(QDir(logsFolder).filePath(name)).split('\n');
        if (!content.last().isEmpty())
            found.broken.append(name + QStringLiteral(": ends inside a line"));
        for (const QByteArray& line : content.mid(0, content.size() - 1)) {
            const QRegularExpressionMatch parts = record.match(QString::fromUtf8(line));
            const QRegularExpressionMatch number = numbered.match(parts.captured(3));
            if (parts.hasMatch() && parts.captured(1) == QLatin1String("INFO") && number.hasMatch())
                found.numbers[parts.captured(2)].append(number.captured(1).toInt());
            else if (parts.hasMatch() && !parts.captured(3).startsWith(QStringLiteral("ligne")))
                found.otherRecords.append(parts.captured(1) + QLatin1Char(' ') + parts.captured(3));
            else
                found.broken.append(name + QStringLiteral(": ") + QString::fromUtf8(line.left(80)));
        }
    }
    return found;
}

// The numbers 1 to `lines`.
QVector<int> numbersUpTo(int lines)
{
    QVector<int> every;
    for (int line = 1; line <= lines; ++line)
        every.append(line);
    return every;
}

// Logs `lines` numbered lines from the event loop, a line at a time, and tells the longest
// time the loop did not answer meanwhile.
qint64 logFromTheEventLoop(const HalvorenLogger& logger, int lines)
{
    QElapsedTimer sinceLastTurn;
    qint64 longest = 0;
    QTimer turns;
    turns.setInterval(10);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceLastTurn.restart());
    });
    int logged = 0;
    QTimer logging;
    logging.setInterval(0);
    QObject::connect(&logging, &QTimer::timeout, [&] {
        ++logged;
        HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("ligne %1 %2").arg(logged).arg(lineFiller));
        if (logged == lines)
            logging.stop();
    });
    sinceLastTurn.start();
    turns.start();
    logging.start();
    QElapsedTimer all;
    all.start();
    while (logging.isActive() && all.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return std::max(longest, sinceLastTurn.elapsed());
}

// Runs `work` on a thread of its own and tells whether it ended within a few seconds. When it
// did not, it is held at the FIFO `fifo`: a reader that drains the FIFO lets it go, so that
// the test ends either way.
bool endsWithoutWaiting(const std::function<void()>& work, const QByteArray& fifo)
{
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return true;
    const int late = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        char block[65536];
        while (late >= 0 && ::read(late, block, sizeof block) > 0) {
        }
    }
    if (late >= 0)
        ::close(late);
    return false;
}
} // namespace

bool TestLogFileLoss::configure(const QString& folder, const QString& logFile)
{
    const QString configuration = QDir(folder).filePath(QStringLiteral("log4cplus.properties"));
    const QString text = QStringLiteral("log4cplus.rootLogger=INFO, file\n"
                                        "log4cplus.appender.file=Halvoren::ReportingRollingFileAppender\n"
                                        "log4cplus.appender.file.File=%1\n"
                                        "log4cplus.appender.file.CreateDirs=true\n"
                                        "log4cplus.appender.file.ReopenDelay=0\n"
                                        "log4cplus.appender.file.MaxFileSize=200KB\n"
                                        "log4cplus.appender.file.MaxBackupIndex=50\n"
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
        QStringLiteral("Échec de l'écriture du journal %1 (%2) : ses lignes sont perdues jusqu'au retour de l'écriture")
            .arg(logFile, cause);
    QCOMPARE(capture.count(-1, QStringLiteral("Échec de l'écriture du journal")), 1);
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
            QStringLiteral("Échec de l'écriture du journal %1 (%2) : ses lignes sont perdues jusqu'au retour de l'écriture")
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

void TestLogFileLoss::twoInstancesKeepEveryLineAcrossRotations()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString logFile = folder.filePath(QStringLiteral("logs/halvoren.log"));
    QVERIFY(configure(folder.path(), logFile));
    const int lines = 1500;
    QProcess other;
    other.setProgram(QCoreApplication::applicationFilePath());
    other.setArguments({QStringLiteral("--other-instance"), folder.path(), logFile, QStringLiteral("Autre"),
                        QString::number(lines)});
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    other.start();
    QVERIFY(other.waitForStarted(30000));
    // Both write at once, each rotating the file in turn: some 14 rotations of 200 KiB.
    const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("Programme"));
    for (int line = 1; line <= lines; ++line)
        HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("ligne %1 %2").arg(line).arg(lineFiller));
    QVERIFY(other.waitForFinished(120000));
    QCOMPARE(other.exitCode(), 0);

    // Every line of each, whole and once, in one of the files.
    const LogFiles found = readLogFiles(folder.filePath(QStringLiteral("logs")));
    QVERIFY2(found.files > 10, qPrintable(QString::number(found.files)));
    QVERIFY2(found.broken.isEmpty(), qPrintable(found.broken.mid(0, 5).join(QLatin1Char('\n'))));
    QVERIFY2(found.otherRecords.isEmpty(), qPrintable(found.otherRecords.mid(0, 5).join(QLatin1Char('\n'))));
    for (const QString& writer : {QStringLiteral("Programme"), QStringLiteral("Autre")}) {
        QVector<int> numbers = found.numbers.value(writer);
        std::sort(numbers.begin(), numbers.end());
        QVERIFY2(numbers == numbersUpTo(lines),
                 qPrintable(QStringLiteral("%1: %2 lines of %3").arg(writer).arg(numbers.size()).arg(lines)));
    }
}

// Another program holding the log's lock file for good: the lines neither wait for it nor
// hold the window (they are logged from its thread), each is in the file whole, the operator
// is told once; the rotation waits for the lock, and takes place once it is free.
void TestLogFileLoss::lockFileHeldForGoodHoldsNeitherWindowNorLines()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString logFile = folder.filePath(QStringLiteral("logs/halvoren.log"));
    const QString lockFile = logFile + QStringLiteral(".lock");
    QVERIFY(configure(folder.path(), logFile));
    LogCapture capture;
    QProcess holder;
    holder.setProgram(QCoreApplication::applicationFilePath());
    holder.setArguments({QStringLiteral("--hold-lock"), lockFile, logFile, QStringLiteral("for-good"), QStringLiteral("0")});
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start();
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

    // Past the file's size (200 KiB) while the lock is held.
    const int lines = 250;
    const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("Programme"));
    QElapsedTimer logging;
    logging.start();
    const qint64 longest = logFromTheEventLoop(logger, lines);
    // A line waits for the lock its bound (200 ms) at most, the first one only: a line waiting
    // until the holder lets go would hold the window for a minute.
    QVERIFY2(longest < 5000, qPrintable(QStringLiteral("the window did not answer for %1 ms").arg(longest)));
    // Told once, the lock is not waited for again by each line (which would take 250 x 200 ms).
    QVERIFY2(logging.elapsed() < 20000, qPrintable(QStringLiteral("%1 ms").arg(logging.elapsed())));
    const QString told = QStringLiteral("Le fichier de verrou %1 du journal est tenu par un autre programme : les "
                                        "lignes sont écrites sans attendre leur tour et la rotation du journal "
                                        "attend sa libération")
                             .arg(lockFile);
    QCOMPARE(capture.count(-1, QStringLiteral("Le fichier de verrou")), 1);
    QCOMPARE(capture.count(LogLevels::WarnToast, told), 1);
    QVERIFY(QFileInfo(logFile).size() > 200 * 1024);
    QVERIFY(!QFileInfo::exists(logFile + QStringLiteral(".1")));
    // Nor does the appender's end (the quit, or the logging configured again) wait for it: it would
    // come back only when the holder lets go, a minute after it took the lock. The new appender's first line waits for the lock its
    // bound (200 ms) once; the rest is a loaded machine's margin.
    QElapsedTimer ending;
    ending.start();
    QVERIFY(configure(folder.path(), logFile));
    QVERIFY2(ending.elapsed() < 10000, qPrintable(QStringLiteral("%1 ms").arg(ending.elapsed())));

    holder.write("release\n");
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("released"));
    QVERIFY(holder.waitForFinished(30000));
    HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("ligne %1 %2").arg(lines + 1).arg(lineFiller));
    QVERIFY(QFileInfo::exists(logFile + QStringLiteral(".1")));
    QVERIFY(QFileInfo(logFile).size() < 200 * 1024);

    const LogFiles found = readLogFiles(folder.filePath(QStringLiteral("logs")));
    QVERIFY2(found.broken.isEmpty(), qPrintable(found.broken.mid(0, 5).join(QLatin1Char('\n'))));
    QCOMPARE(found.otherRecords, QStringList{QStringLiteral("WARN ") + told});
    QVector<int> numbers = found.numbers.value(QStringLiteral("Programme"));
    std::sort(numbers.begin(), numbers.end());
    QCOMPARE(numbers, numbersUpTo(lines + 1));
    QCOMPARE(capture.count(-1, QStringLiteral("Le fichier de verrou")), 1);
}

// The lock file let go by the program that held it: the lines wait their turn again, and the
// operator is told so once, after the word that they did not.
void TestLogFileLoss::lockFileLetGoIsToldOnce()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString logFile = folder.filePath(QStringLiteral("logs/halvoren.log"));
    const QString lockFile = logFile + QStringLiteral(".lock");
    QVERIFY(configure(folder.path(), logFile));
    LogCapture capture;
    QProcess holder;
    holder.setProgram(QCoreApplication::applicationFilePath());
    holder.setArguments({QStringLiteral("--hold-lock"), lockFile, logFile, QStringLiteral("for-good"), QStringLiteral("0")});
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start();
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
    const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("Programme"));
    HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("ligne 1"));
    QCOMPARE(capture.count(LogLevels::WarnToast, QStringLiteral("tenu par un autre programme")), 1);

    holder.write("release\n");
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("released"));
    QVERIFY(holder.waitForFinished(30000));
    const QString freed =
        QStringLiteral("Le fichier de verrou %1 du journal est libéré : les lignes attendent de nouveau leur tour")
            .arg(lockFile);
    // The thread that waited for the lock lets it go first: a line or two may still pass.
    const auto toldAfterALine = [&] {
        HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("ligne suivante"));
        return capture.count(LogLevels::InfoToast, freed);
    };
    QTRY_COMPARE_WITH_TIMEOUT(toldAfterALine(), 1, 10000);
    HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("ligne de fin"));
    QCOMPARE(capture.count(LogLevels::InfoToast, freed), 1);
    QCOMPARE(capture.count(-1, QStringLiteral("Le fichier de verrou")), 2);
}

// Another program taking the lock file for each of its lines: this one's lines wait for it
// (within their bound, so nothing is told) and never write while it holds it; every line of
// both is whole, across the rotations.
void TestLogFileLoss::lockFileTakenForEachLineIsWaitedFor()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString logFile = folder.filePath(QStringLiteral("logs/halvoren.log"));
    QVERIFY(configure(folder.path(), logFile));
    LogCapture capture;
    const int lines = 400;
    QProcess holder;
    holder.setProgram(QCoreApplication::applicationFilePath());
    holder.setArguments({QStringLiteral("--hold-lock"), logFile + QStringLiteral(".lock"), logFile,
                         QStringLiteral("per-line"), QString::number(lines)});
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start();
    QVERIFY(holder.waitForStarted(30000));
    // Both at once, from the other program's first line on.
    QTRY_VERIFY_WITH_TIMEOUT(FailingDisk::read(logFile).contains(" Autre - ligne 1 "), 30000);
    const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("Programme"));
    for (int line = 1; line <= lines; ++line)
        HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("ligne %1 %2").arg(line).arg(lineFiller));
    QVERIFY(holder.waitForFinished(120000));
    QCOMPARE(holder.exitCode(), 0);
    QCOMPARE(capture.count(-1, QStringLiteral("Le fichier de verrou")), 0);
    QCOMPARE(holder.readLine().trimmed(), QByteArray("0"));

    const LogFiles found = readLogFiles(folder.filePath(QStringLiteral("logs")));
    QVERIFY2(found.files >= 2, qPrintable(QString::number(found.files)));
    QVERIFY2(found.broken.isEmpty(), qPrintable(found.broken.mid(0, 5).join(QLatin1Char('\n'))));
    QVERIFY2(found.otherRecords.isEmpty(), qPrintable(found.otherRecords.mid(0, 5).join(QLatin1Char('\n'))));
    for (const QString& writer : {QStringLiteral("Programme"), QStringLiteral("Autre")}) {
        QVector<int> numbers = found.numbers.value(writer);
        std::sort(numbers.begin(), numbers.end());
        QVERIFY2(numbers == numbersUpTo(lines),
                 qPrintable(QStringLiteral("%1: %2 lines of %3").arg(writer).arg(numbers.size()).arg(lines)));
    }
}

void TestLogFileLoss::fifoNeverHoldsTheProgram_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("cause");

    QTest::newRow("FIFO nobody reads") << "none"
                                       << "ouverture impossible : aucun programme ni périphérique ne reçoit les données";
    QTest::newRow("FIFO whose reader stops") << "stops"
                                             << "écriture impossible : le programme qui recevait les données s'est arrêté";
    QTest::newRow("FIFO whose reader no longer reads")
        << "stalls" << "écriture impossible : le programme qui reçoit les données ne les lit plus";
}

// A log file that is a FIFO: the program never waits for its reader, and tells why the lines
// are lost as it tells a full disk.
void TestLogFileLoss::fifoNeverHoldsTheProgram()
{
    QFETCH(QString, reader);
    QFETCH(QString, cause);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString logFile = folder.filePath(QStringLiteral("halvoren.log"));
    const QByteArray path = QFile::encodeName(logFile);
    QCOMPARE(::mkfifo(path.constData(), 0664), 0);
    int reading = reader == QLatin1String("none") ? -1 : ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader == QLatin1String("none") || reading >= 0);

    bool configured = false;
    QVERIFY2(endsWithoutWaiting([&] { configured = configure(folder.path(), logFile); }, path),
             "the logging waited for a reader of the FIFO");
    QVERIFY(configured);
    LogCapture capture;
    const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("Program"));
    QVERIFY2(endsWithoutWaiting(
                 [&] {
                     HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("reçue"));
                     if (reader == QLatin1String("stops")) {
                         ::close(reading);
                         reading = -1;
                     }
                     // Past what a pipe holds, for the reader that no longer reads.
                     for (int line = 1; line <= 100; ++line)
                         HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("perdue %1 %2").arg(line).arg(lineFiller));
                 },
                 path),
             "a line waited for a reader of the FIFO");
    if (reading >= 0)
        ::close(reading);

    const QString failure =
        QStringLiteral("Échec de l'écriture du journal %1 (%2) : ses lignes sont perdues jusqu'au retour de l'écriture")
            .arg(logFile, cause);
    const int toldAtStart = reader == QLatin1String("none") ? 0 : 1;
    QCOMPARE(capture.count(LogLevels::ErrorToast, QStringLiteral("Échec de l'écriture du journal")), toldAtStart);
    LoggerFactory::instance().tellOngoingLogFileLosses();
    QCOMPARE(capture.count(LogLevels::ErrorToast, QStringLiteral("Échec de l'écriture du journal")), toldAtStart + 1);
    QCOMPARE(capture.count(LogLevels::ErrorToast, failure), toldAtStart + 1);
    QVERIFY(QFileInfo(logFile).exists() && !QFileInfo(logFile).isFile());
}

// A FIFO whose reader stopped reading and then reads again: the lines come again, after the
// mark that tells how many were lost.
void TestLogFileLoss::fifoReadAgainTakesTheLinesAgain()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString logFile = folder.filePath(QStringLiteral("halvoren.log"));
    const QByteArray path = QFile::encodeName(logFile);
    QCOMPARE(::mkfifo(path.constData(), 0664), 0);
    const int reading = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reading >= 0);
    QVERIFY(configure(folder.path(), logFile));
    LogCapture capture;
    const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("Program"));
    // Past what a pipe holds while nobody reads.
    for (int line = 1; line <= 100; ++line)
        HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("ligne %1 %2").arg(line).arg(lineFiller));
    QCOMPARE(capture.count(LogLevels::ErrorToast, QStringLiteral("Échec de l'écriture du journal")), 1);

    QByteArray received;
    char block[65536];
    for (ssize_t got; (got = ::read(reading, block, sizeof block)) > 0;)
        received.append(block, int(got));
    HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("reprise"));
    QByteArray resumed;
    for (ssize_t got; (got = ::read(reading, block, sizeof block)) > 0;)
        resumed.append(block, int(got));
    ::close(reading);

    QCOMPARE(capture.count(LogLevels::InfoToast, QStringLiteral("fonctionne de nouveau")), 1);
    const QList<QByteArray> lines = resumed.split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(0).contains("WARN") && lines.at(0).contains("fonctionne de nouveau"), lines.at(0).constData());
    QVERIFY2(lines.at(1).endsWith("Program - reprise"), lines.at(1).constData());
    // Every line the pipe took before is whole.
    QVERIFY(received.endsWith('\n'));
}

int main(int argc, char** argv)
{
    TestSetup::prepareEnvironment();
    QApplication app(argc, argv);
    TestSetup setup;
    // The other instance is this program, started again.
    if (argc > 1 && qstrcmp(argv[1], "--other-instance") == 0)
        return runOtherInstance(app.arguments().mid(2));
    if (argc > 1 && qstrcmp(argv[1], "--hold-lock") == 0)
        return runLockHolder(app.arguments().mid(2));
    TestLogFileLoss test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_logfileloss.moc"
