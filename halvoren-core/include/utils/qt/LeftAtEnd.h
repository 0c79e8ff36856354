#ifndef HALVOREN_LEFTATEND_H
#define HALVOREN_LEFTATEND_H

#include "HalvorenCoreExport.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// What an end of the program gives up or leaves behind (a download's partial file, saves
// given up) told to no one who can still read it: the window is gone, or going. Each is
// written to the user's store as it is given up, off the caller's thread (the home may be a
// slow network disk), and the program's end waits for these writes; the next start tells
// each once where the operator looks, then forgets it. Callable from any thread.
class HALVOREN_CORE_EXPORT LeftAtEnd
{
    Q_DECLARE_TR_FUNCTIONS(LeftAtEnd)

public:
    // The group of the user's INI store (HALVOREN/HALVOREN.ini) that holds the texts.
    static const QString Group;
    // How long the program's end waits for the texts to be written.
    static const int EndWaitMSecs = 10000;

    // Adds `text`, in the program's language, to what the next start tells. Returns at once.
    static void note(const QString& text);
    // Waits up to `msecs` for the texts noted so far to be written; false when the store
    // still has not taken them.
    static bool waitForNotes(int msecs);
    // Whether the program's end has begun (its window closed for good, its event loop over):
    // what is told from then on reaches no window, and is noted for the next start. A start
    // (take()) ends it, for a program that shows a window again.
    static void setProgramEnding();
    static bool isProgramEnding();
    // What the last end left, oldest first, forgotten from the store; texts noted in this
    // run and not yet written come with them. A store the account can no longer write (a
    // full or read-only home) cannot forget them: they are told by one start all the same.
    static QStringList take();
};

#endif // HALVOREN_LEFTATEND_H
