#include "log/Logger.h"

#include "log/LoggingFrameEvent.h"

#include <log4cplus/spi/loggingevent.h>

namespace Halvoren {
namespace Core {
namespace Log {

namespace {
log4cplus::tstring toBackEndText(const QString& text)
{
    return text.toStdString(); // UTF-8
}
}

Logger::Logger(const log4cplus::Logger& logger)
    : m_logger(logger)
{
}

void Logger::log(LogLevel level, const QString& message, const char* file, int line)
{
    if (!m_logger.isEnabledFor(level))
        return;
    // An event of our own: log4cplus would fill one event per thread, which a line logged
    // while an appender handles this one (the banner lays out widgets that log) overwrites
    // before the appenders after it see it.
    const log4cplus::spi::InternalLoggingEvent event(m_logger.getName(), level, toBackEndText(message), file, line);
    m_logger.forcedLog(event);
}

void Logger::logFrame(LogLevel level, const QString& message, const QByteArray& frame,
                      const char* file, int line)
{
    // Built only when enabled, so frame logging costs nothing when filtered out.
    if (!m_logger.isEnabledFor(level))
        return;
    const LoggingFrameEvent event(m_logger.getName(), level, toBackEndText(message), frame, file, line);
    m_logger.forcedLog(event);
}

bool Logger::isLevelEnabled(LogLevel level) const
{
    return m_logger.isEnabledFor(level);
}

} // namespace Log
} // namespace Core
} // namespace Halvoren
