#include "DiscardingLogger.h"

#include <QByteArray>
#include <QString>

// The texts are still turned into the narrow characters the log files hold.
void DiscardingLogger::log(Halvoren::Core::Log::LogLevel, const QString& message, const char*, int)
{
    volatile int length = message.toUtf8().size();
    (void)length;
}

// The frames themselves are only attached to the line: nothing to build.
void DiscardingLogger::logFrame(Halvoren::Core::Log::LogLevel level, const QString& message, const QByteArray&,
                                const char* file, int line)
{
    log(level, message, file, line);
}

// The trace and debug lines, built for every byte and every record, would slow fuzzing
// tenfold; the lines of the operator's levels are built.
bool DiscardingLogger::isLevelEnabled(Halvoren::Core::Log::LogLevel level) const
{
    return level >= Halvoren::Core::Log::LogLevels::Info;
}
