/*
 * Wraps the C allocation, memory and text routines so that empty sizes, and in Strncpy null
 * pointers, have a defined outcome. Blocks come from malloc and go back through free, so they must
 * not be mixed with new and delete.
 */
#include "MemoryHelpers.h"

#include "SignalFileLog.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Halvoren::Core::SignalFile {

char* MemAlloc(long long size)
{
    char* block = nullptr;
    // A negative or oversized request skips malloc and takes the same logged failure path as a
    // refused one.
    if (size >= 0 && static_cast<unsigned long long>(size) < static_cast<unsigned long long>(PTRDIFF_MAX))
        block = static_cast<char*>(std::malloc(size > 0 ? static_cast<std::size_t>(size) : 1u));
    if (!block)
        logDiagnostic(Log::LogLevels::Warn, "MemAlloc - Memory Allocation error\n");
    return block;
}

void MemFree(char* block)
{
    if (block)
        std::free(block);
}

void MemFree(float* block)
{
    if (block)
        std::free(block);
}

void MemCpy(void* destination, const void* source, std::size_t count)
{
    // Passing null to memcpy is undefined even for zero bytes; the check lets empty buffers
    // through.
    if (count > 0)
        std::memcpy(destination, source, count);
}

void MemMove(void* destination, const void* source, std::size_t count)
{
    if (count > 0)
        std::memmove(destination, source, count);
}

void MemSet(void* destination, int value, std::size_t count)
{
    if (count > 0)
        std::memset(destination, value, count);
}

// Unlike std::isspace, the answer does not depend on the locale.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void Strncpy(char* destination, const char* source, int n)
{
    if (n <= 0 || !destination)
        return;
    int i = 0;
    // A null source gives an empty string.
    if (source) {
        for (; i < n - 1 && source[i] != '\0'; ++i)
            destination[i] = source[i];
    }
    destination[i] = '\0';
}

// The NUL takes part in the comparison, so a string that is a prefix of the other sorts before it.
int _stricmp(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const int ca = std::toupper(static_cast<unsigned char>(*a));
        const int cb = std::toupper(static_cast<unsigned char>(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

int strnicmp(const char* a, const char* b, int n)
{
    for (int i = 0; i < n; ++i) {
        // The end of a is tested first, so equal strings shorter than n give 0.
        if (a[i] == '\0')
            return 0;
        if (b[i] == '\0')
            return 1;
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}

} // namespace Halvoren::Core::SignalFile
