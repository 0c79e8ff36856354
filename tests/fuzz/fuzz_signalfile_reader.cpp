// Feeds arbitrary bytes to the signal-file reader: as a file through the exported functions
// and the signal object, and as a compressed block straight to the codec.
#include "signalfile/CSignal.h"
#include "signalfile/SignalFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using Halvoren::Core::SignalFile::CSignal;
using Halvoren::Core::SignalFile::CTime;

namespace {

std::string g_path;

void readThroughExportedFunctions(const std::string& path)
{
    int length = static_cast<int>(path.size());
    int error = 0;
    char station[32], channel[32], unit[32];
    float frequency = 0, sensitivity = 0;
    double begin = 0;
    int count = 0, type = 0;
    if (getSignalInfo(path.c_str(), &length, &error, station, channel, unit, &frequency, &begin, &count, &type,
                      &sensitivity) != 0
        || count < 0)
        return;
    // As the importer does: the header's count plus 1000 samples, the whole file.
    std::vector<float> buffer(static_cast<std::size_t>(count) + 1000);
    int bufferLength = static_cast<int>(buffer.size());
    int year = 0, month = 0, day = 0, hour = -1, minute = 0, debug = 0, read = 0;
    float second = 0, duration = -1;
    litSigElvo(path.c_str(), &length, &year, &month, &day, &hour, &minute, &second, &duration, &bufferLength,
               &debug, &error, station, channel, unit, &read, &sensitivity, &frequency, buffer.data());
    // And a short window from the begin.
    hour = -1;
    duration = 0.5f;
    bufferLength = 64;
    litSigElvo(path.c_str(), &length, &year, &month, &day, &hour, &minute, &second, &duration, &bufferLength,
               &debug, &error, station, channel, unit, &read, &sensitivity, &frequency, buffer.data());
}

void readThroughSignal(const std::string& path)
{
    CSignal signal;
    if (signal.Read(path.c_str()) < 0)
        return;
    signal.Avg();
    signal.ConvertToFloat();
    CSignal window;
    if (window.ReadHeader(path.c_str()) == 0)
        window.Read(window.BegTimeFile() + window.LengthMsFile() / 3, 1000);
}

void expandBlock(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return;
    CSignal codec;
    codec.Create(data[0] % 3, 100.0f, CTime(), 0);
    const int skip = data[1] % 8;
    std::vector<char> block(reinterpret_cast<const char*>(data) + 2, reinterpret_cast<const char*>(data) + size);
    std::vector<char> out(256 * 4);
    char* destination = out.data();
    codec.ExpandBloc(block.data(), destination, static_cast<int>(block.size()), skip, 256 - skip);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The library prints its diagnostics on standard output.
    std::freopen("/dev/null", "w", stdout);
    const char* folder = std::getenv("TMPDIR");
    g_path = std::string(folder ? folder : "/tmp") + "/fuzz-signalfile-" + std::to_string(::getpid()) + ".sig";
    // The scratch file is this process's own: it goes with the process.
    std::atexit([] { std::remove(g_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(g_path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    readThroughExportedFunctions(g_path);
    readThroughSignal(g_path);
    expandBlock(data, size);
    return 0;
}
