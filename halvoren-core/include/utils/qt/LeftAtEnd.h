#ifndef HALVOREN_LEFTATEND_H
#define HALVOREN_LEFTATEND_H

#include "HalvorenCoreExport.h"

#include <QString>
#include <QStringList>

// What an end of the program gives up or leaves behind (a download's partial file, saves
// given up) told to no one who can still read it: the window is gone, or going. Each is
// written to the user's store as it is given up, before the process goes, and the next start
// tells it once where the operator looks, then forgets it. Callable from any thread.
class HALVOREN_CORE_EXPORT LeftAtEnd
{
public:
    // The group of the user's INI store (HALVOREN/HALVOREN.ini) that holds the texts.
    static const QString Group;

    // Adds `text`, in the program's language, to what the next start tells.
    static void note(const QString& text);
    // What the last end left, oldest first, forgotten from the store.
    static QStringList take();
};

#endif // HALVOREN_LEFTATEND_H
