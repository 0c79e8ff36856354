#pragma once

namespace Halvoren::Core::SignalFile {

// Big-endian ("Motorola") reads and writes that advance the pointer; compressed blocks are
// big-endian whatever the file's byte-order mark says.
int GetLongMotorola(char*& p);
short GetShortMotorola(char*& p);
void PutLongMotorola(char*& p, int value);
void PutShortMotorola(char*& p, short value);

// 0-7 stay, 8-15 stand for -8 to -1.
int NibbleToSigned(int nibble);

// Reverse the bytes of a field in place (files whose mark is not "II").
void InvertShort(void* field);
void InvertLong(void* field);
void InvertFloat(void* field);
void InvertDouble(void* field);

} // namespace Halvoren::Core::SignalFile
