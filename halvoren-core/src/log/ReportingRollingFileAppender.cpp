#include "log/ReportingRollingFileAppender.h"

#include "io/PipeSignalHold.h"
#include "io/WriteFailureCause.h"
#include "log/LogFileLock.h"
#include "ILogger.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <log4cplus/layout.h>
#include <log4cplus/logger.h>
#include <log4cplus/helpers/property.h>
#include <log4cplus/mdc.h>
#include <log4cplus/spi/factory.h>
#include <log4cplus/spi/loggingevent.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Halvoren {
namespace Core {
namespace Log {

namespace {

const char* const loggerName = "ReportingRollingFileAppender";

// How long a line waits for the lock file another program holds: those taking it for each of
// their lines let go well within it.
const std::chrono::milliseconds lockWaitBound(200);

// The sizes log4cplus's rolling appender takes, so that a configuration means the same to both.
const long long defaultMaxFileSize = 10LL * 1024 * 1024;
const long long smallestMaxFileSize = 200LL * 1024;

qint64 toMSecsSinceEpoch(const log4cplus::helpers::Time& time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// "10MB", "200KB" or a number of bytes, as log4cplus reads it.
long long fileSizeOf(const log4cplus::helpers::Properties& properties)
{
    const QString text = QString::fromStdString(properties.getProperty(LOG4CPLUS_TEXT("MaxFileSize"))).trimmed().toUpper();
    if (text.isEmpty())
        return defaultMaxFileSize;
    long long size = std::atoll(text.toStdString().c_str());
    if (text.endsWith(QLatin1String("MB")))
        size *= 1024 * 1024;
    else if (text.endsWith(QLatin1String("KB")))
        size *= 1024;
    return std::max(size, smallestMaxFileSize);
}

// The base appender is given no lock file: it would wait on it without end, for each line,
// while another program holds it. This appender takes the same lock itself, bounded.
log4cplus::helpers::Properties withoutLockFile(log4cplus::helpers::Properties properties)
{
    properties.removeProperty(LOG4CPLUS_TEXT("UseLockFile"));
    properties.removeProperty(LOG4CPLUS_TEXT("LockFile"));
    return properties;
}

std::string backupName(const std::string& fileName, int index)
{
    return fileName + '.' + std::to_string(index);
}

} // namespace

ReportingRollingFileAppender::ReportingRollingFileAppender(const log4cplus::helpers::Properties& properties)
    : log4cplus::Appender(withoutLockFile(properties))
    , m_fileName(properties.getProperty(LOG4CPLUS_TEXT("File")))
    , m_maxFileSize(fileSizeOf(properties))
{
    properties.getBool(m_createFolders, LOG4CPLUS_TEXT("CreateDirs"));
    properties.getInt(m_maxBackupIndex, LOG4CPLUS_TEXT("MaxBackupIndex"));
    m_maxBackupIndex = std::max(m_maxBackupIndex, 1);
    unsigned reopenDelay = 1;
    properties.getUInt(reopenDelay, LOG4CPLUS_TEXT("ReopenDelay"));
    m_reopenDelay = std::chrono::seconds(reopenDelay);
    // Every instance of the program writes the same file: unless told otherwise, they take
    // turns through the lock file, which also lets each follow the file another one rotated.
    bool useLockFile = true;
    properties.getBool(useLockFile, LOG4CPLUS_TEXT("UseLockFile"));
    if (useLockFile) {
        m_lockFileName = properties.getProperty(LOG4CPLUS_TEXT("LockFile"));
        if (m_lockFileName.empty())
            m_lockFileName = m_fileName + ".lock";
    }
    if (m_createFolders)
        QDir().mkpath(QFileInfo(fileName()).absolutePath());
    m_lock.reset(new LogFileLock(m_lockFileName));
    // A file that cannot be opened loses the lines from the start: said now, once, rather
    // than by the first line's failure after another part of the program found it.
    if (!openFile())
        startLoss(QDateTime::currentMSecsSinceEpoch(), WriteFailureCause::ofOpening(m_openError), 0);
}

ReportingRollingFileAppender::~ReportingRollingFileAppender()
{
    destructorImpl();
}

void ReportingRollingFileAppender::registerFactory()
{
    static bool registered = false;
    if (registered)
        return;
    LOG4CPLUS_REG_PRODUCT(log4cplus::spi::getAppenderFactoryRegistry(), "Halvoren::", ReportingRollingFileAppender,
                          Halvoren::Core::Log::, log4cplus::spi::AppenderFactory);
    registered = true;
}

void ReportingRollingFileAppender::close()
{
    const log4cplus::thread::MutexGuard guard(access_mutex);
    closeFile();
    closed = true;
}

bool ReportingRollingFileAppender::openFile()
{
    // Always appended to, never emptied: another instance of the program writes the same file,
    // and may have made the new one after a rotation already. Without waiting: a FIFO nobody
    // reads refuses at once, and one whose reader no longer reads makes the line fail; a plain
    // file is not concerned.
    m_descriptor = ::open(m_fileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    m_openError = m_descriptor < 0 ? errno : 0;
    return m_descriptor >= 0;
}

void ReportingRollingFileAppender::closeFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

void ReportingRollingFileAppender::append(const log4cplus::spi::InternalLoggingEvent& event)
{
    // log4cplus holds this appender's lock while it appends, so a record logged meanwhile by
    // the same thread (our own message to the operator) comes back here: it is not written.
    if (m_telling) {
        if (m_losing)
            ++m_loss.lines;
        return;
    }

    m_holdingLock = takeLock(event);
    appendLine(event);
    if (m_holdingLock)
        m_lock->unlock();
    m_holdingLock = false;
}

bool ReportingRollingFileAppender::takeLock(const log4cplus::spi::InternalLoggingEvent& event)
{
    // Once found held past the bound, the lines no longer wait until it is free again: the
    // window's thread logs too.
    if (m_lock->lock(lockWaitBound)) {
        if (m_lockHeldElsewhere)
            tellLockFree(event);
        m_lockHeldElsewhere = false;
        return true;
    }
    // A thread not run within the bound on a loaded machine is no other program: this line
    // goes without its turn, and nothing is told.
    if (m_lockHeldElsewhere || !m_lock->isHeldElsewhere())
        return false;
    m_lockHeldElsewhere = true;
    // The lines go on whole all the same (each is one write at the file's end); only the
    // rotation, which moves files the other program may be using, waits for the lock.
    const QString text = tr("Le fichier de verrou %1 du journal est tenu par un autre programme : les lignes "
                            "sont écrites sans attendre leur tour et la rotation du journal attend sa libération")
                             .arg(QString::fromStdString(m_lockFileName));
    if (!m_losing)
        static_cast<void>(write(format(record(LogLevels::Warn, text, event)), nullptr));
    tell(LogLevels::WarnToast, text);
    return false;
}

void ReportingRollingFileAppender::tellLockFree(const log4cplus::spi::InternalLoggingEvent& event)
{
    const QString text = tr("Le fichier de verrou %1 du journal est libéré : les lignes attendent de nouveau leur tour")
                             .arg(QString::fromStdString(m_lockFileName));
    if (!m_losing)
        static_cast<void>(write(format(record(LogLevels::Info, text, event)), nullptr));
    tell(LogLevels::InfoToast, text);
}

void ReportingRollingFileAppender::appendLine(const log4cplus::spi::InternalLoggingEvent& event)
{
    if (m_losing) {
        if (!resume(event))
            ++m_loss.lines;
        return;
    }

    // Past its size, or rotated away by another instance (and then larger than the size too),
    // the file is rotated or the new one opened.
    rolloverPastSize();
    QString cause;
    if (!write(format(event), &cause)) {
        startLoss(toMSecsSinceEpoch(event.getTimestamp()), cause, 1);
        return;
    }
    rolloverPastSize();
}

void ReportingRollingFileAppender::rolloverPastSize()
{
    // Without the lock, another program may be moving the files: the rotation waits.
    struct stat own{};
    if (!m_holdingLock || m_descriptor < 0 || ::fstat(m_descriptor, &own) != 0 || !S_ISREG(own.st_mode) ||
        own.st_size <= m_maxFileSize)
        return;
    // Another instance may have rotated it already: the name then holds a newer file, which
    // is only opened.
    struct stat named{};
    const bool stillNamed =
        ::stat(m_fileName.c_str(), &named) == 0 && named.st_dev == own.st_dev && named.st_ino == own.st_ino;
    if (stillNamed) {
        for (int index = m_maxBackupIndex - 1; index >= 1; --index)
            static_cast<void>(std::rename(backupName(m_fileName, index).c_str(), backupName(m_fileName, index + 1).c_str()));
        static_cast<void>(std::rename(m_fileName.c_str(), backupName(m_fileName, 1).c_str()));
    }
    closeFile();
    // A new file that cannot be opened is told by the next line.
    static_cast<void>(openFile());
}

bool ReportingRollingFileAppender::resume(const log4cplus::spi::InternalLoggingEvent& event)
{
    // Tried again once the delay given passed: the file is opened again, since the one that
    // failed may have been removed to free space, or the FIFO's reader come back.
    const auto now = std::chrono::steady_clock::now();
    if (now < m_nextReopen)
        return false;
    m_nextReopen = now + m_reopenDelay;
    closeFile();
    if (!openFile())
        return false;

    const QString text = tr("L'écriture du journal %1 fonctionne de nouveau : %2 lignes perdues depuis %3 (%4)")
                             .arg(fileName())
                             .arg(m_loss.lines)
                             .arg(QDateTime::fromMSecsSinceEpoch(m_loss.sinceMSecs)
                                      .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                                  m_loss.cause);
    // The mark is a record of the file's own, at the time of the line it comes before; it
    // starts on a line of its own even after a line the disk cut.
    const std::string lineStart = fileEndsInsideALine() ? std::string("\n") : std::string();
    if (!write(lineStart + format(record(LogLevels::Warn, text, event)) + format(event), nullptr))
        return false;

    m_losing = false;
    tell(LogLevels::InfoToast, text);
    rolloverPastSize();
    return true;
}

log4cplus::spi::InternalLoggingEvent ReportingRollingFileAppender::record(
    int level, const QString& text, const log4cplus::spi::InternalLoggingEvent& event)
{
    return log4cplus::spi::InternalLoggingEvent(loggerName, level, log4cplus::tstring(),
                                                log4cplus::MappedDiagnosticContextMap(), text.toStdString(),
                                                event.getThread(), event.getThread2(), event.getTimestamp(),
                                                __FILE__, __LINE__);
}

void ReportingRollingFileAppender::startLoss(qint64 sinceMSecs, const QString& cause, qint64 lines)
{
    m_losing = true;
    m_loss = Loss();
    m_loss.lines = lines;
    m_loss.sinceMSecs = sinceMSecs;
    m_loss.cause = cause;
    m_nextReopen = std::chrono::steady_clock::now() + m_reopenDelay;
    tell(LogLevels::ErrorToast, lossText());
}

void ReportingRollingFileAppender::tellOngoingLoss()
{
    const log4cplus::thread::MutexGuard guard(access_mutex);
    if (m_losing)
        tell(LogLevels::ErrorToast, lossText());
}

QString ReportingRollingFileAppender::lossText() const
{
    return tr("Échec de l'écriture du journal %1 (%2) : ses lignes sont perdues jusqu'au retour de l'écriture")
        .arg(fileName(), m_loss.cause);
}

bool ReportingRollingFileAppender::write(const std::string& text, QString* cause)
{
    if (m_descriptor < 0) {
        if (cause)
            *cause = WriteFailureCause::ofOpening(m_openError);
        return false;
    }
    struct stat status{};
    const bool regular = ::fstat(m_descriptor, &status) == 0 && S_ISREG(status.st_mode);
    std::size_t written = 0;
    int writeError = 0;
    {
        const PipeSignalHold pipeSignalHeld;
        while (written < text.size()) {
            const ssize_t part = ::write(m_descriptor, text.data() + written, text.size() - written);
            if (part > 0) {
                written += std::size_t(part);
            } else if (part < 0 && errno == EINTR) {
                continue;
            } else {
                writeError = part < 0 ? errno : ENOSPC;
                break;
            }
        }
    }
    if (written == text.size())
        return true;
    // The kernel wrote what the disk took of the line, at the file's end, and refused the
    // rest: that start is taken back, so the file holds whole lines only.
    if (regular && written > 0 && ::fstat(m_descriptor, &status) == 0)
        static_cast<void>(::ftruncate(m_descriptor, status.st_size - off_t(written)) == 0);
    if (!cause)
        return false;
    if (!regular && writeError == EAGAIN)
        *cause = tr("écriture impossible : le programme qui reçoit les données ne les lit plus");
    else
        *cause = WriteFailureCause::ofWriting(writeError);
    return false;
}

std::string ReportingRollingFileAppender::format(const log4cplus::spi::InternalLoggingEvent& event) const
{
    log4cplus::tostringstream text;
    layout->formatAndAppend(text, event);
    return text.str();
}

bool ReportingRollingFileAppender::fileEndsInsideALine() const
{
    // Only a plain file can be read back; opening a FIFO for reading would wait for a writer.
    struct stat status{};
    if (::stat(m_fileName.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    std::ifstream file(m_fileName, std::ios_base::binary | std::ios_base::ate);
    if (!file || file.tellg() <= 0)
        return false;
    file.seekg(-1, std::ios_base::end);
    char last = '\n';
    file.get(last);
    return last != '\n';
}

QString ReportingRollingFileAppender::fileName() const
{
    return QString::fromStdString(m_fileName);
}

void ReportingRollingFileAppender::tell(int level, const QString& text)
{
    // A record of its own: the logger's usual way reuses the thread's one record, the very
    // one log4cplus is still handing to the appenders after this one.
    const log4cplus::Logger logger = log4cplus::Logger::getInstance(loggerName);
    if (!logger.isEnabledFor(level))
        return;
    const log4cplus::spi::InternalLoggingEvent record(logger.getName(), level, text.toStdString(), __FILE__, __LINE__);
    m_telling = true;
    logger.forcedLog(record);
    m_telling = false;
}

} // namespace Log
} // namespace Core
} // namespace Halvoren
