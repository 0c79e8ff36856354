/*
 * Writes a file under a temporary name and moves it onto its target when complete. Every setter
 * goes through setTarget, which discards a pending temporary file and creates a new one in the
 * target's folder; Validate then renames it, while Discard or the destructor removes it. m_active
 * is true while a temporary file awaits either outcome.
 */
#include "CFileTemp.h"

#include "FilePaths.h"

#include <cstdio>
#include <sys/stat.h>

namespace Halvoren::Core::SignalFile {

CFileTemp::CFileTemp(const char* name)
{
    Set(name);
}

CFileTemp::~CFileTemp()
{
    Discard();
}

int CFileTemp::setTarget(const CFileName& target)
{
    if (Discard() != 0)
        return ErrFile;
    if (target.IsEmpty())
        return 0;
    m_target.CFileName::operator=(target);
    const CString folder = target.Path();
    const CString ext = target.Ext();
    // The target's extension serves as the prefix of the temporary name. Using the target's folder
    // keeps Validate's rename within one directory.
    if (GetTemp(folder.Buf(), ext.Buf()) != 0)
        return ErrFile;
    m_active = true;
    return 0;
}

int CFileTemp::Set(const char* name)
{
    return setTarget(CFileName(name));
}

int CFileTemp::Set(const char* path, const char* name)
{
    return setTarget(CFileName(path, name));
}

int CFileTemp::Set(const char* path, const char* name, const char* ext)
{
    return setTarget(CFileName(path, name, ext));
}

int CFileTemp::SetExt(const char* ext)
{
    CFileName target(m_target);
    target.SetExt(ext);
    return setTarget(target);
}

int CFileTemp::SetFileName(const char* name)
{
    CFileName target(m_target);
    target.SetFileName(name);
    return setTarget(target);
}

int CFileTemp::SetName(const char* name)
{
    CFileName target(m_target);
    target.SetName(name);
    return setTarget(target);
}

int CFileTemp::Discard()
{
    if (!m_active)
        return 0;
    const int closed = Close();
    if (closed != 0)
        return closed;
    // A temporary file that is already gone counts as discarded.
    struct stat info{};
    if (::stat(Buf(), &info) == 0 && CFileName::Delete() != 0)
        return ErrFile;
    m_active = false;
    return 0;
}

int CFileTemp::Validate()
{
    if (!m_active)
        return ErrFile;
    if (IsOpen() && Sync() != 0)
        return ErrFile;
    if (Close() != 0)
        return ErrFile;
    // rename() replaces an existing target atomically: a failure leaves the target intact.
    if (std::rename(Buf(), m_target.Buf()) != 0)
        return ErrFile;
    // From here on the destructor leaves the renamed file alone.
    m_active = false;
    return 0;
}

} // namespace Halvoren::Core::SignalFile
