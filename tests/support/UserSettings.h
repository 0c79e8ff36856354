#ifndef HALVOREN_USERSETTINGS_H
#define HALVOREN_USERSETTINGS_H

#include <QSettings>

// The user's settings the program's global preferences and the VR7 plug-in share
// (HALVOREN.ini), in the process's private settings location (TestSetup).
QSettings userSettings();

// The program's folders (user settings, saves, models) unset, as before its first start.
void unsetFolderSettings();

#endif // HALVOREN_USERSETTINGS_H
