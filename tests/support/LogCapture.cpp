/*
 * Hooks an appender to the log4cplus root logger for the lifetime of a LogCapture and turns each
 * event it gets into an Entry. The appender works in the logging thread and hands the entry to
 * record(), which shares one mutex with the queries, so a test can read while other threads log.
 */
#include "LogCapture.h"

#include "log/LoggingFrameEvent.h"

#include <QMutexLocker>
#include <QStringList>

#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

namespace {

class CapturingAppender : public log4cplus::Appender
{
public:
    explicit CapturingAppender(LogCapture* capture) : m_capture(capture) { setName("LogCapture"); }
    // log4cplus wants this call in the appender's own destructor, while the virtual close() still
    // reaches this class.
    ~CapturingAppender() override { destructorImpl(); }

    void close() override {}

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override
    {
        LogCapture::Entry entry;
        entry.level = event.getLogLevel();
        entry.loggerName = QString::fromStdString(event.getLoggerName());
        entry.message = QString::fromStdString(event.getMessage());
        // Only frame events carry raw bytes; for others the cast gives null and the entry keeps
        // its empty frame.
        if (const auto* frameEvent = dynamic_cast<const Halvoren::Core::Log::LoggingFrameEvent*>(&event)) {
            entry.isFrame = true;
            entry.frame = frameEvent->frame();
        }
        m_capture->record(entry);
    }

private:
    LogCapture* m_capture;
};

} // namespace

LogCapture::LogCapture()
    : m_appender(new CapturingAppender(this))
{
    log4cplus::Logger::getRoot().addAppender(m_appender);
}

LogCapture::~LogCapture()
{
    // Detached before the members go, since the appender holds a bare pointer to this capture.
    log4cplus::Logger::getRoot().removeAppender(m_appender);
}

QList<LogCapture::Entry> LogCapture::entries() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries;
}

int LogCapture::count(int level, const QString& text) const
{
    QMutexLocker lock(&m_mutex);
    int matches = 0;
    for (const Entry& entry : m_entries) {
        // An empty text is contained in every message, so the default argument counts by level
        // alone.
        if ((level < 0 || entry.level == level) && entry.message.contains(text))
            ++matches;
    }
    return matches;
}

QString LogCapture::linesFrom(int level) const
{
    QMutexLocker lock(&m_mutex);
    QStringList lines;
    for (const Entry& entry : m_entries) {
        if (entry.level >= level)
            lines << entry.loggerName + QStringLiteral(": ") + entry.message;
    }
    return lines.join(QLatin1Char('\n'));
}

bool LogCapture::contains(int level, const QString& text) const
{
    // Takes no lock here: count() does, and locking the non-recursive mutex twice would deadlock.
    return count(level, text) > 0;
}

void LogCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

void LogCapture::record(const Entry& entry)
{
    QMutexLocker lock(&m_mutex);
    m_entries.append(entry);
}
