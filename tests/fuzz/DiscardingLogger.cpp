#include "DiscardingLogger.h"

#include <QByteArray>
#include <QString>

// The texts are still turned into the narrow characters the log files hold.
void DiscardingLogger::log(Halvoren::Core::Log::LogLevel, const QString& message, const char*, int)
{
    volatile int length = message.toUtf8().size();
    (void)length;
}

void DiscardingLogger::logFrame(Halvoren::Core::Log::LogLevel level, const QString& message, const QByteArray& frame,
                                const char* file, int line)
{
    log(level, message + QString::fromLatin1(frame.toHex()), file, line);
}

bool DiscardingLogger::isLevelEnabled(Halvoren::Core::Log::LogLevel) const
{
    return true;
}
