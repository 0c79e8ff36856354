#ifndef HALVOREN_FILECHOOSERSTATE_H
#define HALVOREN_FILECHOOSERSTATE_H

#include "HalvorenCoreExport.h"

// Qt's file chooser reads and writes a state file of its own (QtProject.conf in the user's
// configuration folder: a lock file, a temporary file, syncs, a rename) on the window's thread
// as it opens and closes, whichever way it is used, cancelled too: on a slow home the window
// stands still for seconds. The program gives each chooser its folder itself, so Qt's own
// state is kept nowhere.
class HALVOREN_CORE_EXPORT FileChooserState
{
public:
    // Points Qt's own per-user settings at a path that can hold no file: reading and writing
    // them fail at once, without touching any disk. The program's settings name their files
    // and are not concerned.
    static void keepNone();

private:
    FileChooserState() = delete;
};

#endif // HALVOREN_FILECHOOSERSTATE_H
