#pragma once

namespace Halvoren::Core::SignalFile {

// Result codes of the signal-file library (0 is success; reads return a sample count).
constexpr int ErrParam = 16384;     // bad arguments or state
constexpr int ErrMemory = -51;      // allocation failed
constexpr int ErrFile = -52;        // open, seek, read or write failed
constexpr int ErrNotFloat = -53;    // the operation needs float samples
constexpr int ErrFormat = -54;      // not a signal file, unknown version, undecodable block
constexpr int ErrFileAccess = -56;  // access refused
constexpr int ErrFileNoEnt = -57;   // no such file

} // namespace Halvoren::Core::SignalFile
