#ifndef HALVOREN_FILESBEINGWRITTEN_H
#define HALVOREN_FILESBEINGWRITTEN_H

#include "HalvorenCoreExport.h"

#include <QList>

class OffWindowWork;

// The program's works that write a named file now or wait to (exports, reports, saves run
// off the window's thread): the quit waits for them and says which files they write,
// instead of cutting them. Each work enters the list with its first named file and leaves it
// once it names none any more. Touched on the window's thread only.
class HALVOREN_CORE_EXPORT FilesBeingWritten
{
public:
    static QList<OffWindowWork*> works();

    static void enlist(OffWindowWork* work);
    static void unlist(OffWindowWork* work);

private:
    FilesBeingWritten() = delete;
};

#endif // HALVOREN_FILESBEINGWRITTEN_H
