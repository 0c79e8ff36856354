/*
 * Opens the user-scope INI settings under fixed names, and clears the three folder paths through
 * GlobalSettings.
 */
#include "UserSettings.h"

#include "settings/GlobalSettings.h"

QSettings userSettings()
{
    return {QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"), QStringLiteral("HALVOREN")};
}

void unsetFolderSettings()
{
    GlobalSettings unset;
    unset.setUserSettingsPath(QString());
    unset.setSaveSettingsPath(QString());
    unset.setModelsSettingsPath(QString());
}
