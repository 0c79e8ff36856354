#include "log/ReportingRollingFileAppender.h"

#include "io/PipeSignalHold.h"
#include "io/WriteFailureCause.h"
#include "log/LogFileLock.h"
#include "ILogger.h"

#include <QDateTime>

#include <log4cplus/layout.h>
#include <log4cplus/logger.h>
#include <log4cplus/helpers/property.h>
#include <log4cplus/mdc.h>
#include <log4cplus/spi/factory.h>
#include <log4cplus/spi/loggingevent.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

qint64 toMSecsSinceEpoch(const log4cplus::helpers::Time& time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

bool isFifo(const std::string& fileName)
{
    struct stat status{};
    return ::stat(fileName.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// The descriptor of the stream's open file, which libstdc++ keeps in its file buffer.
struct StreamDescriptor : std::filebuf
{
    static int of(std::filebuf* buffer) { return (buffer->*&StreamDescriptor::_M_file).fd(); }
};

// Opening a FIFO for writing waits for a reader: while this object lives, it is one (it reads
// nothing), so log4cplus's own opening returns at once. Nothing for a file of another kind.
class StandInReader
{
public:
    explicit StandInReader(const std::string& fileName)
        : m_descriptor(isFifo(fileName) ? ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1)
    {
    }

    ~StandInReader()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }

    StandInReader(const StandInReader&) = delete;
    StandInReader& operator=(const StandInReader&) = delete;

private:
    int m_descriptor;
};

// Every instance of the program writes the same file: unless told otherwise, they take turns
// through log4cplus's lock file, which also lets each follow the file another one rotated.
bool usesLockFile(const log4cplus::helpers::Properties& properties)
{
    bool used = true;
    properties.getBool(used, LOG4CPLUS_TEXT("UseLockFile"));
    return used;
}

// What log4cplus's constructor is given. It would open the file under its lock file, waited
// for without end: the appender takes that lock itself, bounded, and log4cplus none. And
// log4cplus opens the file in its constructor, where a FIFO nobody reads would hold the
// program for good before any window exists: a reader stands in for that moment; the appender
// then opens it again itself and tells what it meets.
class BaseConstruction
{
public:
    explicit BaseConstruction(const log4cplus::helpers::Properties& properties)
        : m_properties(withoutLockFile(properties))
        , m_reader(m_properties.getProperty(LOG4CPLUS_TEXT("File")))
    {
    }

    const log4cplus::helpers::Properties& properties() const { return m_properties; }

private:
    static log4cplus::helpers::Properties withoutLockFile(log4cplus::helpers::Properties properties)
    {
        properties.setProperty(LOG4CPLUS_TEXT("UseLockFile"), LOG4CPLUS_TEXT("false"));
        return properties;
    }

    log4cplus::helpers::Properties m_properties;
    StandInReader m_reader;
};

} // namespace

ReportingRollingFileAppender::ReportingRollingFileAppender(const log4cplus::helpers::Properties& properties)
    : log4cplus::RollingFileAppender(BaseConstruction(properties).properties())
{
    // log4cplus's lock waits on the lock file without end, and so would every line while
    // another program holds it: the same lock is taken here, bounded. log4cplus still knows
    // the file is shared: its rotation checks whether another program rotated it already.
    useLockFile = usesLockFile(properties);
    if (useLockFile && lockFileName.empty())
        lockFileName = filename + LOG4CPLUS_TEXT(".lock");
    m_lock.reset(new LogFileLock(useLockFile ? lockFileName : std::string()));
    // Unbuffered, each line goes to the disk in one write of its own: a refused line leaves
    // nothing behind in a buffer that a later flush would write again, glued to what follows.
    // A stream takes this only while closed, so the file log4cplus opened is opened again.
    out.close();
    out.clear();
    out.rdbuf()->pubsetbuf(nullptr, 0);
    open(fileOpenMode);
    // A file that cannot be opened loses the lines from the start: said now, once, rather
    // than by the first line's failure after another part of the program found it.
    if (!out.is_open())
        startLoss(QDateTime::currentMSecsSinceEpoch(), WriteFailureCause::ofOpening(m_openError), 0);
}

ReportingRollingFileAppender::~ReportingRollingFileAppender() = default;

void ReportingRollingFileAppender::registerFactory()
{
    static bool registered = false;
    if (registered)
        return;
    LOG4CPLUS_REG_PRODUCT(log4cplus::spi::getAppenderFactoryRegistry(), "Halvoren::", ReportingRollingFileAppender,
                          Halvoren::Core::Log::, log4cplus::spi::AppenderFactory);
    registered = true;
}

void ReportingRollingFileAppender::open(std::ios_base::openmode mode)
{
    // Always appended to, never emptied: another instance of the program writes the same file,
    // and may have made the new one after a rotation already.
    mode = (mode & ~std::ios_base::trunc) | std::ios_base::out | std::ios_base::app;
    // A FIFO is opened for writing only when a reader is there, looked for without waiting; a
    // reader that leaves meanwhile is told by the first line, not waited for.
    const bool fifo = isFifo(filename);
    if (fifo) {
        const int probe = ::open(filename.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) {
            m_openError = errno;
            out.setstate(std::ios_base::failbit);
            return;
        }
        ::close(probe);
    }
    {
        const StandInReader reader(filename);
        errno = 0;
        log4cplus::RollingFileAppender::open(mode);
        m_openError = out.good() ? 0 : errno;
    }
    // A reader that no longer reads fills the pipe: a line then fails instead of waiting.
    if (fifo && out.is_open()) {
        const int descriptor = StreamDescriptor::of(out.rdbuf());
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    }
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
        m_lockHeldElsewhere = false;
        return true;
    }
    if (m_lockHeldElsewhere)
        return false;
    m_lockHeldElsewhere = true;
    // The lines go on whole all the same (each is one write at the file's end); only the
    // rotation, which moves files the other program may be using, waits for the lock.
    const QString text = tr("Le fichier de verrou %1 du journal est tenu par un autre programme : les lignes "
                            "sont écrites sans attendre leur tour et la rotation du journal attend sa libération")
                             .arg(QString::fromStdString(lockFileName));
    if (!m_losing)
        static_cast<void>(write(format(record(LogLevels::Warn, text, event)), nullptr));
    tell(LogLevels::WarnToast, text);
    return false;
}

void ReportingRollingFileAppender::appendLine(const log4cplus::spi::InternalLoggingEvent& event)
{
    if (m_losing) {
        if (!resume(event))
            ++m_loss.lines;
        return;
    }

    // Another instance may have written since: the size is the file's, not this one's share.
    // A FIFO has no end to seek to, which is no fault of the stream.
    if (out.good()) {
        out.seekp(0, std::ios_base::end);
        out.clear();
    }
    // Past its size, or rotated away by another instance (and then larger than the size too),
    // the file is rotated: log4cplus then either moves it aside or, under its lock file,
    // finds it moved already and opens the new one.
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
    if (m_holdingLock && out.tellp() > maxFileSize)
        rollover(true);
}

bool ReportingRollingFileAppender::resume(const log4cplus::spi::InternalLoggingEvent& event)
{
    // The file is opened again: the one that failed may have been removed to free space.
    if (!reopen())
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
    return tr("Echec de l'écriture du journal %1 (%2) : ses lignes sont perdues jusqu'au retour de l'écriture")
        .arg(fileName(), m_loss.cause);
}

bool ReportingRollingFileAppender::write(const std::string& text, QString* cause)
{
    // The kernel writes what the disk takes of a line and refuses the rest: that start is
    // taken back, so the file holds whole lines only.
    struct stat before{};
    const bool regular = ::stat(filename.c_str(), &before) == 0 && S_ISREG(before.st_mode);
    errno = 0;
    {
        const PipeSignalHold pipeSignalHeld;
        out.write(text.data(), std::streamsize(text.size()));
        if (immediateFlush)
            out.flush();
    }
    if (out.good())
        return true;
    const int writeError = errno;
    // Where it cannot be, the mark that ends the loss starts on a line of its own.
    if (regular && out.is_open())
        static_cast<void>(::truncate(filename.c_str(), before.st_size) == 0);
    errno = writeError;
    if (!cause)
        return false;
    if (!out.is_open())
        *cause = WriteFailureCause::ofOpening(m_openError);
    else if (!regular && writeError == EAGAIN)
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
    if (::stat(filename.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    std::ifstream file(filename, std::ios_base::binary | std::ios_base::ate);
    if (!file || file.tellg() <= 0)
        return false;
    file.seekg(-1, std::ios_base::end);
    char last = '\n';
    file.get(last);
    return last != '\n';
}

QString ReportingRollingFileAppender::fileName() const
{
    return QString::fromStdString(filename);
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
