#ifndef HALVOREN_REFUSINGFOLDER_H
#define HALVOREN_REFUSINGFOLDER_H

#include <QString>

#include <string>

// A folder whose disk refuses what a writer asks of it, without privileges: while it lives,
// the opens under the folder are answered in the disk's place (DiskCallHooks), on every
// thread and whichever library makes them.
class RefusingFolder
{
public:
    enum class Refusal
    {
        // Every file made there (named or unnamed) takes no byte: the disk is full.
        Full,
        // No unnamed file is made there (O_TMPFILE), as on a FUSE disk; named ones are.
        NoUnnamedFiles
    };

    RefusingFolder(const QString& folder, Refusal refusal);
    ~RefusingFolder();

    // True when the open of `path` with `flags` is answered here, the answer (a descriptor,
    // or -1 with errno set) in `result`.
    static bool answer(const std::string& path, int flags, int* result);

private:
    std::string m_folder;
};

#endif // HALVOREN_REFUSINGFOLDER_H
