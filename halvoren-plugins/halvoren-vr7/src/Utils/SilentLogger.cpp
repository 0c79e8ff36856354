/*
 * Stands in for a logger when none was given: one shared object that drops each message and
 * reports every level as disabled, so its users can log without testing for null.
 */
#include "Utils/SilentLogger.h"

HalvorenLogger SilentLogger::instance()
{
    // Built on the first call; later calls share the same object.
    static const HalvorenLogger logger(new SilentLogger);
    return logger;
}

HalvorenLogger SilentLogger::orSilent(const HalvorenLogger& logger)
{
    return logger ? logger : instance();
}

void SilentLogger::log(Halvoren::Core::Log::LogLevel level, const QString& message, const char* file, int line)
{
    Q_UNUSED(level) Q_UNUSED(message) Q_UNUSED(file) Q_UNUSED(line)
}

void SilentLogger::logFrame(Halvoren::Core::Log::LogLevel level, const QString& message, const QByteArray& frame,
                            const char* file, int line)
{
    Q_UNUSED(level) Q_UNUSED(message) Q_UNUSED(frame) Q_UNUSED(file) Q_UNUSED(line)
}

bool SilentLogger::isLevelEnabled(Halvoren::Core::Log::LogLevel level) const
{
    Q_UNUSED(level)
    return false;
}
