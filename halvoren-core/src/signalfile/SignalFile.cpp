/*
 * Exposes signal files through plain functions that take pointers for input and output. A read
 * loads the header into a CSignal, fixes the start and the window in milliseconds, reads the
 * samples, converts them to float and copies what fits into the caller's buffer. A write goes the
 * other way: it creates a CSignal, fills in samples and labels, then writes it. The functions that
 * touch a file call initZelvo before anything else and hand their result both to the return value
 * and to the optional error pointer.
 */
#include "signalfile/SignalFile.h"

#include "SampleConversion.h"
#include "SignalFileInternals.h"
#include "TraceFile.h"
#include "signalfile/CSignal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Halvoren::Core::SignalFile;

namespace {

constexpr char Banner[] = "zuvarivi v1.17-Win32                   ";
static_assert(sizeof Banner == 40, "the banner is 39 characters and a NUL");

constexpr int MsPerHour = 3600000;
constexpr int MsPerMinute = 60000;
constexpr int MsPerDay = 86400000;

// litSigElvo2 result codes.
constexpr int BadArguments = -1;
constexpr int HeaderUnreadable = -3;
constexpr int BadTime = -4;
constexpr int BadDate = -5;
constexpr int BeforeFile = -6;
constexpr int AfterFile = -7;
// Also covers samples that were read but could not be converted to float.
constexpr int SamplesUnreadable = -8;

int report(int* error, int result)
{
    if (error)
        *error = result;
    return result;
}

// Seconds of a time with its milliseconds, as the exported functions hand them out.
float secondsOf(const CTime& time)
{
    // The extra 0.01 ms keeps the float from landing just under the millisecond, which a caller
    // who truncates would lose. 5 s and 7 ms come out as about 5.00701.
    return static_cast<float>(time.Sec() + (time.MilliSec() + 0.01) / 1000.0);
}

} // namespace

// The buffer must hold 40 bytes, as the NUL is copied too; the result is the length without it,
// 39, or 0 for a null buffer.
int getVersion(char* buffer)
{
    if (!buffer)
        return 0;
    std::memcpy(buffer, Banner, sizeof Banner);
    return static_cast<int>(sizeof Banner) - 1;
}

// Reads only the header. Null outputs are skipped, and on failure the result is -1 with none of
// the outputs but error written. The three text buffers must be large enough for the header's
// strings, because strcpy takes no size.
int getSignalInfo(const char* name, int* nameLength, int* error, char* station, char* channel, char* unit,
                  float* frequency, double* begin, int* sampleCount, int* sampleType, float* sensitivity)
{
    initZelvo();
    const CString fileName = copyFileName(name, nameLength ? *nameLength : 0);
    CSignal signal;
    if (fileName.IsEmpty() || signal.ReadHeader(fileName.Buf()) != 0)
        return report(error, -1);
    if (station)
        std::strcpy(station, signal.Sta());
    if (channel)
        std::strcpy(channel, signal.Chan());
    if (unit)
        std::strcpy(unit, signal.Unit());
    if (frequency)
        *frequency = signal.Freq();
    if (sampleCount)
        *sampleCount = signal.NbSampleFile();
    if (begin)
        *begin = signal.BegTimeFile().RefDouble();
    if (sensitivity)
        *sensitivity = signal.Sensibility();
    if (sampleType)
        *sampleType = signal.SampleType();
    return report(error, 0);
}

// The date, time and duration arguments work both ways: they carry the request in and the start
// and length actually used out. An hour of -1 asks for the start of the file, an all-zero date for
// the file's own day, and a negative duration for the whole file. The function returns 0 or one of
// the negative codes above.
int litSigElvo2(const char* name, int* nameLength, double* fileBegin, int* year, int* month, int* day, int* hour,
                int* minute, float* second, float* duration, int* bufferLength, int* debug, int* error,
                char* station, char* channel, char* unit, int* samplesRead, float* sensitivity, float* frequency,
                float* buffer)
{
    initZelvo();
    const int length = nameLength ? *nameLength : 0;
    const CString fileName = copyFileName(name, length);
    TraceFile trace(debug && *debug != 0);
    trace.print("- litsigelvo - ________in________ on file %s\n", fileName.Buf());

    if (!year || !month || !day || !hour || !minute || !second || !duration || !bufferLength || !samplesRead
        || !buffer) {
        return report(error, BadArguments);
    }
    // An empty buffer is refused only when a positive duration asks for samples.
    if (length <= 0 || (*bufferLength <= 0 && *duration > 0.0f)) {
        trace.print("- litsigelvo - Error either on file length : %d\n or on vector length %d\n", length,
                    *bufferLength);
        return report(error, BadArguments);
    }
    // Kept in a variable now, because duration is later passed to setTime by pointer and then
    // overwritten with the result.
    const bool wholeFile = *duration < 0.0f;
    if (wholeFile)
        trace.print("- litsigelvo - will return all signal\n");
    trace.print("- litsigelvo - file name length is %i\n", length);
    trace.print("- litsigelvo - file name is %s\n", fileName.Buf());
    trace.print("- litsigelvo - Reading file header.\n");

    CSignal signal;
    if (signal.ReadHeader(fileName.Buf()) != 0) {
        trace.print("- litsigelvo - header read error.\n\n");
        return report(error, HeaderUnreadable);
    }
    trace.print("- litsigelvo - file header Ok.\n");
    const CTime& fileStart = signal.BegTimeFile();
    const CTime& fileEnd = signal.EndTimeFile();

    CTime begin;
    if (*hour == -1) {
        begin = fileStart;
        trace.print("- litsigelvo - using file begin time %d\n", begin.MilliSecOfDay());
    } else {
        // Minute 60 and second 60 are accepted and carry over in the sum below. The seconds test
        // is written as a negated range so that NaN, which fails every comparison, is rejected.
        if (*hour < 0 || *hour > 23 || *minute < 0 || *minute > 60 || !(*second >= 0.0f && *second <= 60.0f)) {
            trace.print("\n- litsigelvo - ERROR either on hour  : %d\n", *hour);
            trace.print("                            or minute  : %d\n", *minute);
            trace.print("                            or seconde : %f\n\n", static_cast<double>(*second));
            return report(error, BadTime);
        }
        // A float often sits just under the decimal the caller meant, and the 0.01 stops
        // truncation from losing a millisecond. 1.005 is stored slightly low and gives 1004.99999
        // ms, which becomes 1005 instead of 1004.
        const float ms = static_cast<float>(static_cast<double>(*second) * 1000.0 + 0.01);
        const int msOfDay = *hour * MsPerHour + *minute * MsPerMinute + truncToInt(ms);
        if (*year == 0 && *month == 0 && *day == 0) {
            // Starts from midnight of the file's first day. If that falls before the file begins,
            // the request is taken to mean the following day: for a file starting at 22:00, 01:00
            // is looked up after midnight.
            begin = CTime(fileStart.LongDate(), 0) + msOfDay;
            if (begin < fileStart)
                begin = CTime(fileStart.LongDate(), 0) + MsPerDay + msOfDay;
            trace.print("- litsigelvo - using your begin time %d with file day.\n", msOfDay);
        } else {
            CDate date;
            // ToDays returning 0 marks a date it does not accept.
            if (date.ToDays(*day, *month, *year) == 0) {
                trace.print("\n- litsigelvo - Error either on year: %d\n or month: %d, or day: %d\n", *year, *month,
                            *day);
                return report(error, BadDate);
            }
            // The time is added to midnight rather than passed as fields, so an overflow moves the
            // date: 23 h 60 min 60 s is 86,460,000 ms, or 00:01 the next day.
            begin = CTime(date.LongDate(), 0) + msOfDay;
            trace.print("- litsigelvo - using your begin time %d\n", msOfDay);
        }
    }
    if (begin < fileStart) {
        trace.print("- litsigelvo - begin time asked: %s.%03d\n", begin.Txt(0).Buf(), begin.MilliSec());
        trace.print("    before begin time available: %s.%03d\n", fileStart.Txt(0).Buf(), fileStart.MilliSec());
        return report(error, BeforeFile);
    }
    // A start equal to the end of the file passes and yields an empty window.
    if (begin > fileEnd) {
        trace.print("- litsigelvo - begin time asked: %s.%03d\n", begin.Txt(0).Buf(), begin.MilliSec());
        trace.print("       after end time available: %s.%03d\n\n", fileEnd.Txt(0).Buf(), fileEnd.MilliSec());
        return report(error, AfterFile);
    }

    int windowMs = *duration > 0.0f ? truncToInt(static_cast<double>(*duration) * 1000.0) : 0;
    // Trims the window to what remains of the file. When more than 23 days remain the difference
    // is INT_MAX, so the requested duration stands.
    windowMs = std::min(windowMs, fileEnd - begin);
    // A buffer too short for the window shortens the window instead of failing: 500 samples at a
    // frequency of 200 leave 500 * 1000 / 200 = 2500 ms.
    if (*bufferLength < signal.MsToSample(windowMs)) {
        windowMs = truncToInt(*bufferLength * 1000.0 / static_cast<double>(signal.Freq()));
        trace.print("- litsigelvo - buffer trop petit... le signal ne sera pas complet\n");
    }

    // The window is settled before this call, which receives the caller's request fields by
    // pointer. The date, time, duration and sample count are written again once the samples are
    // in.
    setTime(signal, year, month, day, hour, minute, second, duration, station, channel, unit, samplesRead,
            sensitivity, frequency);

    trace.print("- litsigelvo - Read data from %s.%03d for %ld ms (duree= %f sec)\n", begin.Txt(0).Buf(),
                begin.MilliSec(), static_cast<long>(windowMs), static_cast<double>(*duration));
    int result;
    if (!wholeFile) {
        trace.print("- litsigelvo - partial Reading...\n");
        result = signal.Read(begin, windowMs);
    } else {
        trace.print("- litsigelvo - Reading all signal...\n");
        result = signal.Read(static_cast<const char*>(nullptr));
    }
    // Conversion has to come before the copy below, which takes the data as floats; it is not
    // tried after a failed read.
    if (result < 0 || signal.ConvertToFloat() != 0) {
        trace.print("\n- litsigelvo - Error %d while reading data.\n\n", result);
        return report(error, SamplesUnreadable);
    }
    // Never more than the caller's buffer holds, whatever the window or the file asked for.
    const int copied = std::min({result, signal.numberOfSamples(), std::max(*bufferLength, 0)});
    if (copied < result)
        trace.print("- litsigelvo - buffer trop petit... le signal ne sera pas complet\n");
    // A whole-file read had no requested length, so the reported one follows from the samples
    // delivered: 4000 at a frequency of 200 make 20,000 ms.
    if (wholeFile)
        windowMs = truncToInt(copied * 1000.0 / static_cast<double>(signal.Freq()));

    trace.print("\n- litsigelvo - %d samples Read\n", copied);
    trace.print("- litsigelvo - Storing data.");
    *samplesRead = copied;
    // Reports the start in normal form, so a request for 10 h 60 min comes back as 11 h 0 min.
    int beginDay = 0;
    int beginMonth = 0;
    int beginYear = 0;
    begin.ToDMY(&beginDay, &beginMonth, &beginYear);
    *year = beginYear;
    *month = beginMonth;
    *day = beginDay;
    *hour = begin.Hour();
    *minute = begin.Min();
    *second = secondsOf(begin);
    *duration = static_cast<float>(windowMs / 1000.0);
    if (fileBegin)
        *fileBegin = fileStart.RefDouble();
    if (copied > 0)
        std::memcpy(buffer, signal.DataPtr(), static_cast<std::size_t>(copied) * sizeof(float));
    // What no block truly holds is no measure: a NaN, never a 0 taken for one.
    for (const auto& [unheld, unheldCount] : signal.UnheldSamples()) {
        // Has to follow the copy, which would otherwise overwrite the marks. Each range is a first
        // index and a count, cut at the samples copied: a range of 20 from index 90 with 100
        // copied marks 90 to 99.
        for (int i = unheld; i < std::min(unheld + unheldCount, copied); ++i)
            buffer[i] = std::numeric_limits<float>::quiet_NaN();
    }
    trace.print(".. complete.\n");

    trace.print("annee %d\n", *year);
    trace.print("mois %d\n", *month);
    trace.print("jour %d\n", *day);
    trace.print("heure %d\n", *hour);
    trace.print("minute %d\n", *minute);
    trace.print("seconde %f\n", static_cast<double>(*second));
    trace.print("duree %f\n", static_cast<double>(*duration));
    trace.print("echantillons %d\n", *samplesRead);
    trace.print("voie %s\n", signal.Chan());
    trace.print("station %s\n", signal.Sta());
    trace.print("unite %s\n", signal.Unit());
    trace.print("- litsigelvo - over.\n\n");
    return report(error, 0);
}

// Same contract as litSigElvo2, without the start of the file as an output.
int litSigElvo(const char* name, int* nameLength, int* year, int* month, int* day, int* hour, int* minute,
               float* second, float* duration, int* bufferLength, int* debug, int* error, char* station,
               char* channel, char* unit, int* samplesRead, float* sensitivity, float* frequency, float* buffer)
{
    return litSigElvo2(name, nameLength, nullptr, year, month, day, hour, minute, second, duration, bufferLength,
                       debug, error, station, channel, unit, samplesRead, sensitivity, frequency, buffer);
}

// Writes the caller's float samples as a new signal of type Long. Only the error and debug
// pointers and the name length are checked for null and treated as optional, and samples may be
// null when count is not positive. Codes from Create and Write reach the caller unchanged.
int ecrSigElvo(int* debug, const char* name, int* nameLength, int* year, int* month, int* day, int* hour,
               int* minute, float* second, int* error, const char* station, const char* channel, const char* unit,
               int* count, float* sensitivity, float* frequency, float* samples)
{
    initZelvo();
    const int length = nameLength ? *nameLength : 0;
    const CString fileName = copyFileName(name, length);
    TraceFile trace(debug && *debug != 0);
    trace.print("- ecrsigelvo - name length %d\n", length);
    trace.print("- ecrsigelvo - file name %s\n", fileName.Buf());

    if (!year || !month || !day || !hour || !minute || !second || !count || !sensitivity || !frequency
        || (*count > 0 && !samples)) {
        return report(error, ErrParam);
    }
    // Splits the seconds into the whole and millisecond parts the CTime constructor expects: 12.25
    // gives 12 and 250.
    const double whole = std::trunc(static_cast<double>(*second));
    const int wholeSeconds = truncToInt(whole);
    const int milliseconds = truncToInt((static_cast<double>(*second) - whole) * 1000.0);
    const CTime begin(*day, *month, *year, *hour, *minute, wholeSeconds, milliseconds);
    trace.print("- ecrsigelvo - jour %d\n", *day);
    trace.print("- ecrsigelvo - mois %d\n", *month);
    trace.print("- ecrsigelvo - annee %d\n", *year);
    trace.print("- ecrsigelvo - heure %d\n", *hour);
    trace.print("- ecrsigelvo - minute %d\n", *minute);
    trace.print("- ecrsigelvo - seconde %d\n", wholeSeconds);
    trace.print("- ecrsigelvo - milisec %d\n", milliseconds);
    trace.print("- ecrsigelvo - nb echantillon %d\n", *count);

    CSignal signal;
    int result = signal.Create(CSignal::Long, *frequency, begin, *count);
    if (result != 0) {
        trace.print("- ecrsigelvo - Create error %d !!!\n", result);
        return report(error, result);
    }
    trace.print("- ecrsigelvo - convert from float to long type...\n");
    // Samples go in one at a time because the caller's floats cannot be copied as a block into a
    // signal of type Long. Create must have succeeded first, since it is given the sample count.
    for (int i = 0; i < *count; ++i)
        signal.SetSample(i, samples[i]);
    // The labels and sensitivity have to be set before Write, which is the step that puts the
    // signal in the file.
    signal.SetSta(station);
    signal.SetChan(channel);
    signal.SetUnit(unit);
    signal.SetSensibility(*sensitivity);
    // Widened before multiplying, so a large count cannot overflow an int in the message.
    trace.print("- ecrsigelvo - writing %lld bytes to file...\n", static_cast<long long>(*count) * 4);
    result = signal.Write(fileName.Buf());
    if (result != 0) {
        trace.print("- ecrsigelvo - Write error %d !!!\n", result);
        return report(error, result);
    }
    return report(error, 0);
}
