#ifndef HALVOREN_LOGGER_H
#define HALVOREN_LOGGER_H

#include "HalvorenCoreExport.h"
#include "ILogger.h"

#include <log4cplus/logger.h>

namespace Halvoren {
namespace Core {
namespace Log {

// ILogger over one named log4cplus logger. Debian's log4cplus is the narrow-character
// build, so texts go to it as UTF-8 (accents and typographic quotes survive).
class HALVOREN_CORE_EXPORT Logger : public ILogger
{
public:
    explicit Logger(const log4cplus::Logger& logger);

    void log(LogLevel level, const QString& message, const char* file, int line) override;
    void logFrame(LogLevel level, const QString& message, const QByteArray& frame,
                  const char* file, int line) override;
    bool isLevelEnabled(LogLevel level) const override;

private:
    log4cplus::Logger m_logger;
};

} // namespace Log
} // namespace Core
} // namespace Halvoren

#endif // HALVOREN_LOGGER_H
