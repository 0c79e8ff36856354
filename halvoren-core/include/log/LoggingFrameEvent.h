#ifndef HALVOREN_LOGGINGFRAMEEVENT_H
#define HALVOREN_LOGGINGFRAMEEVENT_H

#include "HalvorenCoreExport.h"
#include <QByteArray>

#include <log4cplus/spi/loggingevent.h>

namespace Halvoren {
namespace Core {
namespace Log {

// A log record that also carries one raw device frame. Consumers recognise it by a cast
// of the received event and read frame(); clone() keeps the frame for appenders that
// store records.
class HALVOREN_CORE_EXPORT LoggingFrameEvent : public log4cplus::spi::InternalLoggingEvent
{
public:
    static constexpr unsigned int FrameEventType = 2000;

    LoggingFrameEvent(const log4cplus::tstring& logger, log4cplus::LogLevel level,
                      const log4cplus::tstring& message, const QByteArray& frame,
                      const char* file, int line);
    LoggingFrameEvent(const LoggingFrameEvent& other);

    QByteArray frame() const;
    void setFrame(const QByteArray& frame);

    unsigned int getType() const override;
    std::unique_ptr<log4cplus::spi::InternalLoggingEvent> clone() const override;

private:
    QByteArray m_frame;
};

} // namespace Log
} // namespace Core
} // namespace Halvoren

#endif // HALVOREN_LOGGINGFRAMEEVENT_H
