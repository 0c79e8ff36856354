#pragma once

#include <cstddef>

namespace Halvoren::Core::SignalFile {

// Allocation and text helpers shared by the signal-file library. The library reports
// allocation failures by result codes, so these never throw.

// Allocates size bytes (at least one, so that an empty signal still owns a buffer);
// prints "MemAlloc - Memory Allocation error" on standard output and returns null on failure.
char* MemAlloc(long long size);
void MemFree(char* block);
void MemFree(float* block);
void MemCpy(void* destination, const void* source, std::size_t count);
void MemMove(void* destination, const void* source, std::size_t count);
void MemSet(void* destination, int value, std::size_t count);

bool IsSpace(char c);

// Copies at most n - 1 bytes and always ends destination with a NUL (nothing when n <= 0).
void Strncpy(char* destination, const char* source, int n);

// Case-insensitive comparison through upper case: -1, 0 or 1.
int _stricmp(const char* a, const char* b);

// Compares at most the first n characters of a without case: 0 when a ends first,
// 1 when b ends first, else the sign of the first difference.
int strnicmp(const char* a, const char* b, int n);

} // namespace Halvoren::Core::SignalFile
