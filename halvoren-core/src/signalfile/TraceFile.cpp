/*
 * Writes printf-style trace lines to a file, with a null m_file standing for tracing switched off.
 */
#include "TraceFile.h"

#include <cstdarg>

namespace Halvoren::Core::SignalFile {

namespace {
constexpr const char* TraceFileName = "zuvarivi.log";
}

TraceFile::TraceFile(bool enabled)
    : m_file(enabled ? std::fopen(TraceFileName, "w") : nullptr)
{
}

TraceFile::~TraceFile()
{
    if (m_file)
        std::fclose(m_file);
}

void TraceFile::print(const char* format, ...)
{
    // Also null when the file could not be opened: tracing is then silently off.
    if (!m_file)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(m_file, format, arguments);
    va_end(arguments);
}

} // namespace Halvoren::Core::SignalFile
