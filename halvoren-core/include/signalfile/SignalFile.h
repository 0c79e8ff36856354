#pragma once

// The exported functions of the Zelvo signal-file library, under plain names with C
// linkage. Every argument is passed by pointer; file names come with their length in
// bytes (at most 255 are used). Samples are exchanged as floats, raw (not multiplied by
// the sensitivity). Each function's error output receives its result.

#define HALVOREN_SIGNALFILE_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Copies the 39-character banner and its NUL into buffer (40 bytes); returns 39.
HALVOREN_SIGNALFILE_API int getVersion(char* buffer);

// Reads a file's header. Station, channel and unit buffers (7, 9 and 12 bytes at least)
// may be null. Returns 0, or -1 when the header cannot be read.
HALVOREN_SIGNALFILE_API int getSignalInfo(const char* name, int* nameLength, int* error, char* station,
                                          char* channel, char* unit, float* frequency, double* begin,
                                          int* sampleCount, int* sampleType, float* sensitivity);

// Reads a window (hour -1: from the file's begin; duration < 0: the whole file) into
// buffer. The samples of an integer file that a block short, damaged or missing inside the
// file does not hold are NaN. Returns 0, -1 (bad arguments), -3 (header), -4 (time), -5 (date), -6 (before the
// file), -7 (after the file) or -8 (samples unreadable).
HALVOREN_SIGNALFILE_API int litSigElvo2(const char* name, int* nameLength, double* fileBegin, int* year,
                                        int* month, int* day, int* hour, int* minute, float* second,
                                        float* duration, int* bufferLength, int* debug, int* error,
                                        char* station, char* channel, char* unit, int* samplesRead,
                                        float* sensitivity, float* frequency, float* buffer);

// litSigElvo2 without the file begin output.
HALVOREN_SIGNALFILE_API int litSigElvo(const char* name, int* nameLength, int* year, int* month, int* day,
                                       int* hour, int* minute, float* second, float* duration,
                                       int* bufferLength, int* debug, int* error, char* station,
                                       char* channel, char* unit, int* samplesRead, float* sensitivity,
                                       float* frequency, float* buffer);

// Writes count float samples, rounded to 32-bit integers, as a signal file beginning at the
// given date and time. Returns 0, 16384 (bad count or frequency), -51 or -52.
HALVOREN_SIGNALFILE_API int ecrSigElvo(int* debug, const char* name, int* nameLength, int* year, int* month,
                                       int* day, int* hour, int* minute, float* second, int* error,
                                       const char* station, const char* channel, const char* unit,
                                       int* count, float* sensitivity, float* frequency, float* samples);

#ifdef __cplusplus
}
#endif
