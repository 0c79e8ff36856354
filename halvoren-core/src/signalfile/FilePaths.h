#pragma once

#include "HalvorenCoreExport.h"
#include "signalfile/SignalFileErrors.h"

namespace Halvoren::Core::SignalFile {

// "/" separates the folders of a path on this platform; drive letters have no meaning.
constexpr char PathSeparator = '/';

HALVOREN_CORE_EXPORT bool IsSepPath(char c);

// True when the text names an existing folder (a final separator is allowed); false for an
// empty text or one holding a wildcard.
HALVOREN_CORE_EXPORT bool PathExists(const char* path);

} // namespace Halvoren::Core::SignalFile
