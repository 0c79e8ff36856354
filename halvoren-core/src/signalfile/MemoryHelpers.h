#pragma once

#include "HalvorenCoreExport.h"
#include <cstddef>

namespace Halvoren::Core::SignalFile {

// Allocation and text helpers shared by the signal-file library. The library reports
// allocation failures by result codes, so these never throw.

// Allocates size bytes (at least one, so that an empty signal still owns a buffer);
// prints "MemAlloc - Memory Allocation error" on standard output and returns null on failure.
HALVOREN_CORE_EXPORT char* MemAlloc(long long size);
HALVOREN_CORE_EXPORT void MemFree(char* block);
HALVOREN_CORE_EXPORT void MemFree(float* block);
HALVOREN_CORE_EXPORT void MemCpy(void* destination, const void* source, std::size_t count);
HALVOREN_CORE_EXPORT void MemMove(void* destination, const void* source, std::size_t count);
HALVOREN_CORE_EXPORT void MemSet(void* destination, int value, std::size_t count);

HALVOREN_CORE_EXPORT bool IsSpace(char c);

// Copies at most n - 1 bytes and always ends destination with a NUL (nothing when n <= 0).
HALVOREN_CORE_EXPORT void Strncpy(char* destination, const char* source, int n);

// Case-insensitive comparison through upper case: -1, 0 or 1.
HALVOREN_CORE_EXPORT int _stricmp(const char* a, const char* b);

// Compares at most the first n characters of a without case: 0 when a ends first,
// 1 when b ends first, else the sign of the first difference.
HALVOREN_CORE_EXPORT int strnicmp(const char* a, const char* b, int n);

} // namespace Halvoren::Core::SignalFile
