#ifndef HALVOREN_GLOBALSETTINGS_H
#define HALVOREN_GLOBALSETTINGS_H

#include "HalvorenCoreExport.h"
#include <QScopedPointer>
#include <QString>

class GlobalSettingsPrivate;

// The per-user folders the program needs (user settings, saves, models), in the INI
// store of organisation and application "HALVOREN". Short-lived instances are fine:
// each reads the current store and flushes its changes when destroyed.
class HALVOREN_CORE_EXPORT GlobalSettings
{
public:
    GlobalSettings();
    virtual ~GlobalSettings();

    bool isUserSettingsPathSet() const;
    bool isSaveSettingsPathSet() const;
    bool isModelsSettingsPathSet() const;

    QString getUserSettingsPath() const;
    QString getSaveSettingsPath() const;
    QString getModelsSettingsPath() const;

    // An empty path removes the key.
    void setUserSettingsPath(const QString& path);
    void setSaveSettingsPath(const QString& path);
    void setModelsSettingsPath(const QString& path);

    // True only when the three keys are stored and their three folders exist.
    bool isGlobalSettings() const;

    // The per-user file the folders are stored in.
    QString fileName() const;

    // Puts the changes on disk now; false with the cause when they could not be kept there.
    // Changes not flushed go when the instance is destroyed, a failure then told in the log.
    bool flush(QString* cause);

private:
    QScopedPointer<GlobalSettingsPrivate> d;
};

#endif // HALVOREN_GLOBALSETTINGS_H
