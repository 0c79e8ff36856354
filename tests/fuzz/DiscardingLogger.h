#ifndef HALVOREN_DISCARDINGLOGGER_H
#define HALVOREN_DISCARDINGLOGGER_H

#include "ILogger.h"

// The operator's levels enabled, so that their log lines are built, and nothing kept.
class DiscardingLogger : public Halvoren::Core::Log::ILogger
{
public:
    void log(Halvoren::Core::Log::LogLevel level, const QString& message, const char* file, int line) override;
    void logFrame(Halvoren::Core::Log::LogLevel level, const QString& message, const QByteArray& frame,
                  const char* file, int line) override;
    bool isLevelEnabled(Halvoren::Core::Log::LogLevel level) const override;
};

#endif // HALVOREN_DISCARDINGLOGGER_H
