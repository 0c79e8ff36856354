/*
 * Keeps one process-wide list of works, holding pointers that it does not delete.
 */
#include "utils/qt/FilesBeingWritten.h"

namespace
{
QList<OffWindowWork*>& listed()
{
    static QList<OffWindowWork*> works;
    return works;
}
} // namespace

QList<OffWindowWork*> FilesBeingWritten::works()
{
    // Returned by value: later changes to the list do not disturb a caller's loop.
    return listed();
}

void FilesBeingWritten::enlist(OffWindowWork* work)
{
    if (!listed().contains(work))
        listed().append(work);
}

void FilesBeingWritten::unlist(OffWindowWork* work)
{
    listed().removeAll(work);
}
