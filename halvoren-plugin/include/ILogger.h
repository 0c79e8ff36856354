#ifndef ILOGGER_H
#define ILOGGER_H

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

namespace Halvoren {
namespace Core {
namespace Log {

typedef int LogLevel;

// log4cplus's levels plus the system's own; the *_TOAST levels are operator messages,
// INCOMING and OUTGOING records carry a raw device frame.
namespace LogLevels
{
constexpr LogLevel Trace = 0;
constexpr LogLevel Profiling = 500;
constexpr LogLevel Debug = 10000;
constexpr LogLevel Info = 20000;
constexpr LogLevel InfoToast = 20001;
constexpr LogLevel Incoming = 21000;
constexpr LogLevel Outgoing = 22000;
constexpr LogLevel Warn = 30000;
constexpr LogLevel WarnToast = 30001;
constexpr LogLevel Error = 40000;
constexpr LogLevel ErrorToast = 40001;
constexpr LogLevel Fatal = 50000;
}

class ILogger
{
public:
    virtual ~ILogger() = default;
    virtual void log(LogLevel level, const QString& message, const char* file, int line) = 0;
    virtual void logFrame(LogLevel level, const QString& message, const QByteArray& frame,
                          const char* file, int line) = 0;
    virtual bool isLevelEnabled(LogLevel level) const = 0;
};

class ILoggerFactory
{
public:
    virtual QSharedPointer<ILogger> getLogger(const QString& name) = 0;

protected:
    ~ILoggerFactory() = default;
};

} // namespace Log
} // namespace Core
} // namespace Halvoren

typedef QSharedPointer<Halvoren::Core::Log::ILogger> HalvorenLogger;

// Every record carries the caller's source file and line. The message (and the frame) are
// evaluated only when the logger takes the level, so callers format freely on hot paths.
#define HALVOREN_LOG(logger, level, message) \
    do { \
        const auto& halvorenLogger_ = (logger); \
        const Halvoren::Core::Log::LogLevel halvorenLevel_ = (level); \
        if (halvorenLogger_->isLevelEnabled(halvorenLevel_)) \
            halvorenLogger_->log(halvorenLevel_, (message), __FILE__, __LINE__); \
    } while (false)
#define HALVOREN_LOG_FRAME(logger, level, message, frame) \
    do { \
        const auto& halvorenLogger_ = (logger); \
        const Halvoren::Core::Log::LogLevel halvorenLevel_ = (level); \
        if (halvorenLogger_->isLevelEnabled(halvorenLevel_)) \
            halvorenLogger_->logFrame(halvorenLevel_, (message), (frame), __FILE__, __LINE__); \
    } while (false)

#endif // ILOGGER_H
