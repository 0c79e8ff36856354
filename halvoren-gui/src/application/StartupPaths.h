#ifndef STARTUPPATHS_H
#define STARTUPPATHS_H

#include <QString>

class GlobalSettings;

// Where the program finds its files at start-up, from its own folder and the per-user
// folders stored in the global settings. The installation keeps config, i18n, models,
// saves and manuals one level above the program's folder; a subfolder that does not
// exist is skipped, so a file is then looked for in the folder above it.
class StartupPaths
{
public:
    explicit StartupPaths(const QString& programFolder);

    QString programFolder() const;
    QString logConfigurationFile() const;
    QString settingsDefaultsFile() const;
    // The stored user settings folder (relative to the program folder when relative),
    // or the program folder when none is stored or the stored one does not exist.
    QString userSettingsFile(const GlobalSettings& global) const;
    QString saveFolder(const GlobalSettings& global) const;
    QString translationsFolder() const;
    QString patternFolder(const GlobalSettings& global) const;
    // The user's rules when the user settings folder holds them, else those shipped in
    // the configuration folder: a missing user folder does not leave the states unchecked.
    QString healthStateRulesFile(const GlobalSettings& global) const;
    QString manualsFolder() const;

private:
    // folder + "/" + subfolder when that subfolder exists, else folder.
    static QString intoExisting(const QString& folder, const QString& subfolder);
    QString installationFolder() const;
    QString configurationFolder() const;
    QString userSettingsFolder(const GlobalSettings& global) const;

    QString m_programFolder;
};

#endif // STARTUPPATHS_H
