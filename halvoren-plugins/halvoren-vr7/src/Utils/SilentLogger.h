#ifndef VR7_SILENTLOGGER_H
#define VR7_SILENTLOGGER_H

#include "ILogger.h"

// Stands in until the data source hands a class its logger, so that no log call ever
// meets a null logger.
class SilentLogger : public Halvoren::Core::Log::ILogger
{
public:
    static HalvorenLogger instance();

    // The given logger, or the silent one when it is null.
    static HalvorenLogger orSilent(const HalvorenLogger& logger);

    void log(Halvoren::Core::Log::LogLevel level, const QString& message, const char* file, int line) override;
    void logFrame(Halvoren::Core::Log::LogLevel level, const QString& message, const QByteArray& frame,
                  const char* file, int line) override;
    bool isLevelEnabled(Halvoren::Core::Log::LogLevel level) const override;
};

#endif // VR7_SILENTLOGGER_H
