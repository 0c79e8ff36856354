/*
 * Formats printf-style diagnostics and hands them to the program's logger.
 */
#include "SignalFileLog.h"

#include "log/LoggerFactory.h"

#include <cstdarg>
#include <cstdio>

namespace Halvoren::Core::SignalFile {

void logDiagnostic(Log::LogLevel level, const char* format, ...)
{
    static const HalvorenLogger logger = Log::LoggerFactory::instance().getLogger(QStringLiteral("SignalFile"));
    // Tested before formatting, so a disabled level costs no text work.
    if (!logger->isLevelEnabled(level))
        return;
    // Longer messages are cut to 511 bytes, as vsnprintf keeps one for the NUL.
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    QString message = QString::fromLocal8Bit(text).trimmed();
    HALVOREN_LOG(logger, level, message);
}

} // namespace Halvoren::Core::SignalFile
