/*
 * Turns log events of the three toast levels into Qt signals carrying the message text; append()
 * drops the other levels before converting anything.
 */
#include "ToastWidgetAppender.h"

#include "ILogger.h"

#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

using namespace Halvoren::Core::Log;

const char* const ToastWidgetAppender::Name = "ToastAppender";

ToastWidgetAppender::ToastWidgetAppender()
{
    setName(LOG4CPLUS_C_STR_TO_TSTRING(Name));
    // The shared pointer counts references and deletes the object with the last one, so an
    // instance must come from new.
    log4cplus::Logger::getRoot().addAppender(log4cplus::SharedAppenderPtr(this));
}

ToastWidgetAppender::~ToastWidgetAppender()
{
    // Needed here, as it calls the virtual close(), which no longer reaches this class from the
    // base destructor.
    destructorImpl();
}

void ToastWidgetAppender::close()
{
}

void ToastWidgetAppender::append(const log4cplus::spi::InternalLoggingEvent& event)
{
    const LogLevel level = event.getLogLevel();
    if (level != LogLevels::InfoToast && level != LogLevels::WarnToast && level != LogLevels::ErrorToast)
        return;
    // The narrow-character log4cplus carries the texts as the core wrote them: UTF-8.
    const QString message = QString::fromStdString(event.getMessage());
    if (level == LogLevels::InfoToast)
        emit toastInfoReceived(message);
    else if (level == LogLevels::WarnToast)
        emit toastWarnReceived(message);
    else
        emit toastErrorReceived(message);
}
