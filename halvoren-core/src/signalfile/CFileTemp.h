#pragma once

#include "HalvorenCoreExport.h"
#include "CFile.h"

namespace Halvoren::Core::SignalFile {

// A file written under a temporary name beside its target and put in the target's place
// by Validate(), so that a target is never left half-written. The name accessors answer
// for the target; the file operations of CFile act on the temporary file.
class HALVOREN_CORE_EXPORT CFileTemp : public CFile
{
public:
    CFileTemp() = default;
    explicit CFileTemp(const char* name);
    ~CFileTemp();

    int Set(const char* name);
    int Set(const char* path, const char* name);
    int Set(const char* path, const char* name, const char* ext);

    CString FullName() const { return m_target.FullName(); }
    CString FileName() const { return m_target.FileName(); }
    CString Path() const { return m_target.Path(); }
    CString PathNoSep() const { return m_target.PathNoSep(); }
    CString Name() const { return m_target.Name(); }
    CString Ext() const { return m_target.Ext(); }
    CString RelName(const char* base) const { return m_target.RelName(base); }
    operator const char*() const { return m_target.Buf(); }

    int SetExt(const char* ext);
    int SetFileName(const char* name);
    int SetName(const char* name);

    // The temporary file's own name.
    const char* TempName() const { return Buf(); }
    bool IsActive() const { return m_active; }

    // Closes and removes the temporary file.
    int Discard();
    // Closes the temporary file and renames it to the target, replacing it.
    int Validate();

private:
    int setTarget(const CFileName& target);

    bool m_active = false;
    CFile m_target;
};

} // namespace Halvoren::Core::SignalFile
