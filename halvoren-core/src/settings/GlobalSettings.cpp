/*
 * Keeps three folder paths in one per-user INI file and tells whether they are usable. The public
 * methods forward to a private object, which pairs each path with a fixed key and goes through a
 * FileSettings store. A path that is set is seen by the getters at once, but reaches the disk
 * later, when the event loop runs or on a flush.
 */
#include "settings/GlobalSettings.h"

#include "settings/FileSettings.h"

#include <QDir>
#include <QSettings>

class GlobalSettingsPrivate
{
public:
    GlobalSettingsPrivate()
    {
        // The per-user file of organisation and application "HALVOREN", written whole by the
        // store so that a failing disk never leaves it cut.
        const QSettings location(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"),
                                 QStringLiteral("HALVOREN"));
        // The QSettings object only works out the path here; the values go through m_settings.
        m_fileName = location.fileName();
        m_settings.loadFile(m_fileName, false);
    }

    void setPath(const QString& key, const QString& path)
    {
        // An empty path removes the key, so the path then counts as not set.
        if (path.isEmpty())
            m_settings.removeValue(key);
        else
            m_settings.setValue(key, path);
    }

    bool isExistingFolder(const QString& key) const
    {
        // The key is checked first because QDir takes an empty path as the current directory,
        // which would pass as existing.
        return m_settings.isValueDefined(key) && QDir(m_settings.getValue(key, QVariant()).toString()).exists();
    }

    FileSettings m_settings;
    QString m_fileName;
    const QString m_userSettingsPathKey = QStringLiteral("UserSettingsPath");
    const QString m_saveSettingsPathKey = QStringLiteral("SaveSettingsPath");
    const QString m_modelsSettingsPathKey = QStringLiteral("ModelsSettingsPath");
};

GlobalSettings::GlobalSettings()
    : d(new GlobalSettingsPrivate)
{
}

GlobalSettings::~GlobalSettings() = default;

bool GlobalSettings::isUserSettingsPathSet() const
{
    // Tells only that a value is stored; the folder itself may be gone.
    return d->m_settings.isValueDefined(d->m_userSettingsPathKey);
}

bool GlobalSettings::isSaveSettingsPathSet() const
{
    return d->m_settings.isValueDefined(d->m_saveSettingsPathKey);
}

bool GlobalSettings::isModelsSettingsPathSet() const
{
    return d->m_settings.isValueDefined(d->m_modelsSettingsPathKey);
}

QString GlobalSettings::getUserSettingsPath() const
{
    // An undefined key gives an empty string.
    return d->m_settings.getValue(d->m_userSettingsPathKey, QVariant()).toString();
}

QString GlobalSettings::getSaveSettingsPath() const
{
    return d->m_settings.getValue(d->m_saveSettingsPathKey, QVariant()).toString();
}

QString GlobalSettings::getModelsSettingsPath() const
{
    return d->m_settings.getValue(d->m_modelsSettingsPathKey, QVariant()).toString();
}

void GlobalSettings::setUserSettingsPath(const QString& path)
{
    d->setPath(d->m_userSettingsPathKey, path);
}

void GlobalSettings::setSaveSettingsPath(const QString& path)
{
    d->setPath(d->m_saveSettingsPathKey, path);
}

void GlobalSettings::setModelsSettingsPath(const QString& path)
{
    d->setPath(d->m_modelsSettingsPathKey, path);
}

bool GlobalSettings::isGlobalSettings() const
{
    return d->isExistingFolder(d->m_userSettingsPathKey)
        && d->isExistingFolder(d->m_saveSettingsPathKey)
        && d->isExistingFolder(d->m_modelsSettingsPathKey);
}

QString GlobalSettings::fileName() const
{
    return d->m_fileName;
}

bool GlobalSettings::flush(QString* cause)
{
    // Writes on the calling thread. On failure the changes are kept and the store counts it as
    // told, so the caller has to report the cause.
    return d->m_settings.flush(cause);
}
