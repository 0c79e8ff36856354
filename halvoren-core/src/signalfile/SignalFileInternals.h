#pragma once

#include "HalvorenCoreExport.h"
#include "signalfile/CString.h"

namespace Halvoren::Core::SignalFile {

class CSignal;

// Library-internal helpers of the exported functions, and the handle-based functions that
// the library offers without exporting them.

// Prints the library's start-up line once per process.
HALVOREN_CORE_EXPORT void initZelvo();

// The first min(length, 255) bytes of name (stopping at a NUL); empty for a length <= 0.
HALVOREN_CORE_EXPORT CString copyFileName(const char* name, int length);

// Fills the outputs from the signal's header (null outputs are skipped).
HALVOREN_CORE_EXPORT void setTime(const CSignal& signal, int* year, int* month, int* day, int* hour, int* minute, float* second,
             float* duration, char* station, char* channel, char* unit, int* sampleCount, float* sensitivity,
             float* frequency);

HALVOREN_CORE_EXPORT int ReadSignal(const char* name, double beginSeconds, int durationMs, char** data, CSignal** handle);
HALVOREN_CORE_EXPORT int CreateSignal(const char* name, const char* station, const char* channel, const char* unit, float frequency,
                 double beginSeconds, int sampleCount, int sampleType, float sensitivity, char** data,
                 CSignal** handle);
HALVOREN_CORE_EXPORT int WriteSignal(const char* name, CSignal* handle);
HALVOREN_CORE_EXPORT void FreeSignal(CSignal* handle);

// Prints the failed condition and ends the process with status 1.
[[noreturn]] void Trap(const char* condition, const char* file, int line);

} // namespace Halvoren::Core::SignalFile
