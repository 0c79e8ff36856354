/*
 * Reads and writes big-endian integers one byte at a time, so the result depends on neither the
 * host's byte order nor the pointer's alignment. Each call leaves the pointer just past its field,
 * which lets calls be chained along a block. The in-place swaps share one helper. No bounds are
 * checked: the caller must make sure that the 2, 4 or 8 bytes exist.
 */
#include "ByteOrder.h"

#include <algorithm>
#include <cstdint>

namespace Halvoren::Core::SignalFile {

int GetLongMotorola(char*& p)
{
    // A plain char may be signed, and a byte such as 0xFF would then spread ones over the higher
    // bytes.
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    p += 4;
    return static_cast<std::int32_t>((std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16)
                                     | (std::uint32_t(b[2]) << 8) | std::uint32_t(b[3]));
}

short GetShortMotorola(char*& p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    p += 2;
    return static_cast<std::int16_t>((std::uint16_t(b[0]) << 8) | std::uint16_t(b[1]));
}

void PutLongMotorola(char*& p, int value)
{
    const auto v = static_cast<std::uint32_t>(value);
    p[0] = static_cast<char>(v >> 24);
    p[1] = static_cast<char>(v >> 16);
    p[2] = static_cast<char>(v >> 8);
    p[3] = static_cast<char>(v);
    p += 4;
}

void PutShortMotorola(char*& p, short value)
{
    const auto v = static_cast<std::uint16_t>(value);
    p[0] = static_cast<char>(v >> 8);
    p[1] = static_cast<char>(v);
    p += 2;
}

int NibbleToSigned(int nibble)
{
    // Higher bits are dropped first, so 0x2D counts as 13 and gives -3.
    nibble &= 0xF;
    return nibble < 8 ? nibble : nibble - 16;
}

namespace {

void reverseBytes(void* field, int size)
{
    auto* bytes = static_cast<unsigned char*>(field);
    std::reverse(bytes, bytes + size);
}

} // namespace

void InvertShort(void* field)
{
    reverseBytes(field, 2);
}

void InvertLong(void* field)
{
    reverseBytes(field, 4);
}

void InvertFloat(void* field)
{
    reverseBytes(field, 4);
}

void InvertDouble(void* field)
{
    reverseBytes(field, 8);
}

} // namespace Halvoren::Core::SignalFile
