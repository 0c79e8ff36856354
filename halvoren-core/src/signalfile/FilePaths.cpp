/*
 * Answers folder questions through stat, which follows symbolic links, so a link to a folder
 * counts and a regular file does not.
 */
#include "FilePaths.h"

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace Halvoren::Core::SignalFile {

bool IsSepPath(char c)
{
    return c == PathSeparator;
}

bool PathExists(const char* path)
{
    if (!path || *path == '\0' || std::strpbrk(path, "*?"))
        return false;
    std::string folder(path);
    // The size check keeps a lone "/" from becoming empty.
    while (folder.size() > 1 && IsSepPath(folder.back()))
        folder.pop_back();
    struct stat info{};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace Halvoren::Core::SignalFile
