#pragma once

#include "HalvorenCoreExport.h"
#include "ILogger.h"

namespace Halvoren::Core::SignalFile {

// The library's diagnostics go to the program's log (logger "SignalFile"): a windowed
// program has no standard output to read. A trailing line feed is dropped.
HALVOREN_CORE_EXPORT void logDiagnostic(Log::LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace Halvoren::Core::SignalFile
