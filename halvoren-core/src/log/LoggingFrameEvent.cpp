/*
 * Adds a raw frame to an ordinary log4cplus event, so that an appender knowing this type can read
 * the bytes while the others see just the message.
 */
#include "log/LoggingFrameEvent.h"

namespace Halvoren {
namespace Core {
namespace Log {

LoggingFrameEvent::LoggingFrameEvent(const log4cplus::tstring& logger, log4cplus::LogLevel level,
                                     const log4cplus::tstring& message, const QByteArray& frame,
                                     const char* file, int line)
    : InternalLoggingEvent(logger, level, message, file, line)
    , m_frame(frame)
{
}

LoggingFrameEvent::LoggingFrameEvent(const LoggingFrameEvent& other)
    : InternalLoggingEvent(other)
    , m_frame(other.m_frame)
{
}

QByteArray LoggingFrameEvent::frame() const
{
    return m_frame;
}

void LoggingFrameEvent::setFrame(const QByteArray& frame)
{
    m_frame = frame;
}

// A type of its own lets a receiver recognise a frame event before casting to it.
unsigned int LoggingFrameEvent::getType() const
{
    return FrameEventType;
}

std::unique_ptr<log4cplus::spi::InternalLoggingEvent> LoggingFrameEvent::clone() const
{
    // The base's clone would copy the base part alone and lose the frame.
    return std::unique_ptr<log4cplus::spi::InternalLoggingEvent>(new LoggingFrameEvent(*this));
}

} // namespace Log
} // namespace Core
} // namespace Halvoren
