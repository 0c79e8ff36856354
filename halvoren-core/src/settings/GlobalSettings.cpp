#include "settings/GlobalSettings.h"

#include <QDir>
#include <QSettings>

class GlobalSettingsPrivate
{
public:
    GlobalSettingsPrivate()
        : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"), QStringLiteral("HALVOREN"))
    {
    }

    void setPath(const QString& key, const QString& path)
    {
        if (path.isEmpty())
            m_settings.remove(key);
        else
            m_settings.setValue(key, path);
    }

    bool isExistingFolder(const QString& key) const
    {
        return m_settings.contains(key) && QDir(m_settings.value(key).toString()).exists();
    }

    QSettings m_settings;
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
    return d->m_settings.contains(d->m_userSettingsPathKey);
}

bool GlobalSettings::isSaveSettingsPathSet() const
{
    return d->m_settings.contains(d->m_saveSettingsPathKey);
}

bool GlobalSettings::isModelsSettingsPathSet() const
{
    return d->m_settings.contains(d->m_modelsSettingsPathKey);
}

QString GlobalSettings::getUserSettingsPath() const
{
    return d->m_settings.value(d->m_userSettingsPathKey).toString();
}

QString GlobalSettings::getSaveSettingsPath() const
{
    return d->m_settings.value(d->m_saveSettingsPathKey).toString();
}

QString GlobalSettings::getModelsSettingsPath() const
{
    return d->m_settings.value(d->m_modelsSettingsPathKey).toString();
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
