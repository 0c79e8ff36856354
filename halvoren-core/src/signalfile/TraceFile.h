#pragma once

#include "HalvorenCoreExport.h"
#include <cstdio>

namespace Halvoren::Core::SignalFile {

// The library's trace file "zuvarivi.log" in the current folder, created anew when tracing
// is asked for and closed when the call returns. Without tracing every line is dropped.
class HALVOREN_CORE_EXPORT TraceFile
{
public:
    explicit TraceFile(bool enabled);
    ~TraceFile();

    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::FILE* m_file;
};

} // namespace Halvoren::Core::SignalFile
