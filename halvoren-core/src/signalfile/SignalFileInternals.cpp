/*
 * Wraps CSignal in plain functions that read, create, write and free signals through a raw handle,
 * and copies names and header values out for callers. ReadSignal and CreateSignal report failure
 * through their int result and give the new signal to the caller through handle. The same handle
 * then goes to WriteSignal and at last to FreeSignal.
 */
#include "SignalFileInternals.h"

#include "signalfile/CSignal.h"
#include "SignalFileLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace Halvoren::Core::SignalFile {

namespace {
constexpr int MaximumNameLength = 255;
}

void initZelvo()
{
    static std::once_flag once;
    // Threads that arrive during the first call wait until the line is logged; later calls do
    // nothing.
    std::call_once(once, [] {
        logDiagnostic(Log::LogLevels::Debug, "libzelvo v1.17-Win32 initialization");
    });
}

CString copyFileName(const char* name, int length)
{
    CString copy;
    if (!name || length <= 0)
        return copy;
    // strnlen stops at this limit, so name needs no NUL within length: a length of 300 reads at
    // most 255 bytes, and "AB" followed by a NUL copies 2 bytes whatever the length.
    const std::size_t limit = static_cast<std::size_t>(std::min(length, MaximumNameLength));
    copy.Copy(name, static_cast<int>(strnlen(name, limit)));
    return copy;
}

void setTime(const CSignal& signal, int* year, int* month, int* day, int* hour, int* minute, float* second,
             float* duration, char* station, char* channel, char* unit, int* sampleCount, float* sensitivity,
             float* frequency)
{
    const CTime& begin = signal.BegTimeFile();
    if (year)
        *year = begin.Year();
    if (month)
        *month = begin.Month();
    if (day)
        *day = begin.Day();
    if (hour)
        *hour = begin.Hour();
    if (minute)
        *minute = begin.Min();
    // The extra 0.01 ms keeps the float just above the whole millisecond: 12 s and 345 ms give
    // 12.34501, which still cuts to 345 ms after rounding to float.
    if (second)
        *second = static_cast<float>(begin.Sec() + (begin.MilliSec() + 0.01) / 1000.0);
    if (duration)
        *duration = static_cast<float>(signal.LengthMsFile() / 1000.0);
    if (station)
        std::strcpy(station, signal.Sta());
    if (channel)
        std::strcpy(channel, signal.Chan());
    if (unit)
        std::strcpy(unit, signal.Unit());
    if (sampleCount)
        *sampleCount = signal.NbSampleFile();
    if (sensitivity)
        *sensitivity = signal.Sensibility();
    if (frequency)
        *frequency = signal.Freq();
}

int ReadSignal(const char* name, double beginSeconds, int durationMs, char** data, CSignal** handle)
{
    auto* signal = new (std::nothrow) CSignal;
    if (!signal)
        return ErrMemory;
    CTime begin;
    begin.SetRefDouble(beginSeconds);
    const int result = signal->Read(begin, durationMs, name);
    // Only a negative result is a failure here; zero and positive results keep the signal and are
    // passed on to the caller.
    if (result < 0) {
        delete signal;
        return result;
    }
    if (data)
        *data = signal->DataPtr();
    // From here the caller owns the signal and must end it with FreeSignal.
    if (handle)
        *handle = signal;
    else
        delete signal;
    return result;
}

int CreateSignal(const char* name, const char* station, const char* channel, const char* unit, float frequency,
                 double beginSeconds, int sampleCount, int sampleType, float sensitivity, char** data,
                 CSignal** handle)
{
    auto* signal = new (std::nothrow) CSignal;
    if (!signal)
        return ErrMemory;
    signal->SetSta(station);
    signal->SetChan(channel);
    signal->SetUnit(unit);
    CTime begin;
    begin.SetRefDouble(beginSeconds);
    const int result = signal->Create(sampleType, frequency, begin, sampleCount);
    // Unlike in ReadSignal, a positive result is a failure too.
    if (result != 0) {
        delete signal;
        return result;
    }
    signal->SetSensibility(sensitivity);
    signal->SetFileName(name);
    if (data)
        *data = signal->DataPtr();
    if (handle)
        *handle = signal;
    else
        delete signal;
    return 0;
}

int WriteSignal(const char* name, CSignal* handle)
{
    return handle ? handle->Write(name) : ErrParam;
}

void FreeSignal(CSignal* handle)
{
    // Deleting a null handle does nothing, so callers need not test it.
    delete handle;
}

void Trap(const char* condition, const char* file, int line)
{
    logDiagnostic(Log::LogLevels::Fatal, "false condition occurred, trap by %s in %s at line %d!",
                  condition ? condition : "", file ? file : "", line);
    // Static destructors and atexit handlers still run, but the stack is not unwound: the callers'
    // local objects are not destroyed.
    std::exit(1);
}

} // namespace Halvoren::Core::SignalFile
