#pragma once

#include "HalvorenCoreExport.h"

namespace Halvoren::Core::SignalFile {

// Big-endian ("Motorola") reads and writes that advance the pointer; compressed blocks are
// big-endian whatever the file's byte-order mark says.
HALVOREN_CORE_EXPORT int GetLongMotorola(char*& p);
HALVOREN_CORE_EXPORT short GetShortMotorola(char*& p);
HALVOREN_CORE_EXPORT void PutLongMotorola(char*& p, int value);
HALVOREN_CORE_EXPORT void PutShortMotorola(char*& p, short value);

// 0-7 stay, 8-15 stand for -8 to -1.
HALVOREN_CORE_EXPORT int NibbleToSigned(int nibble);

// Reverse the bytes of a field in place (files whose mark is not "II").
HALVOREN_CORE_EXPORT void InvertShort(void* field);
HALVOREN_CORE_EXPORT void InvertLong(void* field);
HALVOREN_CORE_EXPORT void InvertFloat(void* field);
HALVOREN_CORE_EXPORT void InvertDouble(void* field);

} // namespace Halvoren::Core::SignalFile
