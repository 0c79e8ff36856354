// Feeds an arbitrary file to the reference spectrum pattern reader: its header, then its
// curves.
#include "CoreFuzzLogging.h"

#include "model/pattern/DspPatternReader.h"

#include <cstdint>

namespace {
QString g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::discardCoreLogs();
    g_path = FuzzSupport::privateFilePath(QStringLiteral("pattern.txt"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!FuzzSupport::writeFile(g_path, data, size))
        return 0;
    DspPatternReader reader;
    const PDspPatternInfo info = reader.readTitle(g_path);
    for (const PDspPattern& curve : reader.read(info)) {
        for (int i = 0; i < curve->count(); ++i)
            curve->getPoint(i);
    }
    return 0;
}
