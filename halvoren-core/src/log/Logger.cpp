#include "log/Logger.h"

#include "log/LoggingFrameEvent.h"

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
    if (m_logger.isEnabledFor(level))
        m_logger.forcedLog(level, toBackEndText(message), file, line);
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
