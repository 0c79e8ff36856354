#pragma once

#include "HalvorenCoreExport.h"
#include "signalfile/CString.h"

namespace Halvoren::Core::SignalFile {

class CTime;

// A full path with its parts and the file-system queries on it. Paths are made absolute
// and normalised; a path naming an existing folder ends with "/".
class HALVOREN_CORE_EXPORT CFileName : public CString
{
public:
    CFileName() = default;
    CFileName(const CFileName& other) = default;
    explicit CFileName(const char* name);
    CFileName(const char* path, const char* name);
    CFileName(const char* path, const char* name, const char* ext);

    CFileName& operator=(const char* name);
    CFileName& operator=(const CFileName& other);

    void Set(const char* name);
    void Set(const char* path, const char* name);
    void Set(const char* path, const char* name, const char* ext);

    CString FullName() const { return *this; }
    CString FileName() const;
    CString Path() const;
    CString PathNoSep() const;
    CString Ext() const;
    CString Name() const;
    void SetExt(const char* ext);
    void SetFileName(const char* name);
    void SetName(const char* name);
    CString RelName(const char* base) const;

    bool IsPathName() const { return EndWith('/'); }
    // File names are case-sensitive on this platform, so equality is exact.
    bool operator==(const CFileName& other) const { return Cmp(other.Buf()) == 0; }
    bool operator!=(const CFileName& other) const { return Cmp(other.Buf()) != 0; }

    bool PathExists() const;
    bool FileExists() const;
    long long Size() const;
    unsigned long long FreeBytes() const;
    unsigned long long TotalBytes() const;
    int ModTime(CTime* time) const;
    int SetModTime(const CTime& time) const;
    bool IsYoungerThan(const CFileName& other) const;

    int Delete();
    int Rename(const char* newName);
    int Copy(const char* destination) const;
    int Move(const char* destination);
    // Makes this the name of a new, empty temporary file created exclusively in dir
    // (else $TMP, $TEMP, then the system's temporary folder): prefix, four digits, ".tmp".
    int GetTemp(const char* dir, const char* prefix);
    int GenUniqueFileName();

private:
    // The destination of a copy or move: a folder gets this file's name.
    CFileName destinationFor(const char* destination) const;
};

} // namespace Halvoren::Core::SignalFile
