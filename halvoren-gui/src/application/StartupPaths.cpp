/*
 * Turns the program folder and the stored global settings into the paths the start needs. Only the
 * program folder is kept; the rest is worked out again at each call, so an answer can change once
 * a folder appears on disk or a setting is stored. Fallbacks are chosen by looking at the disk,
 * and nothing is created here: a returned path may name nothing that exists.
 */
#include "StartupPaths.h"

#include "settings/GlobalSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString SettingsFileName = QStringLiteral("halvoren.properties");
const QString HealthStateRulesFileName = QStringLiteral("healthStateValidator.properties");
}

StartupPaths::StartupPaths(const QString& programFolder)
    : m_programFolder(QDir::cleanPath(programFolder))
{
}

QString StartupPaths::programFolder() const
{
    return m_programFolder;
}

QString StartupPaths::intoExisting(const QString& folder, const QString& subfolder)
{
    const QString candidate = folder + QLatin1Char('/') + subfolder;
    return QFileInfo(candidate).isDir() ? candidate : folder;
}

QString StartupPaths::installationFolder() const
{
    // Resolved on the text alone, without following symbolic links: /opt/app/bin gives
    // /opt/app/bin/.., then /opt/app.
    return QDir::cleanPath(m_programFolder + QStringLiteral("/.."));
}

QString StartupPaths::configurationFolder() const
{
    return intoExisting(installationFolder(), QStringLiteral("config"));
}

QString StartupPaths::logConfigurationFile() const
{
    return configurationFolder() + QStringLiteral("/log4cplus.properties");
}

QString StartupPaths::settingsDefaultsFile() const
{
    return configurationFolder() + QLatin1Char('/') + SettingsFileName;
}

QString StartupPaths::userSettingsFolder(const GlobalSettings& global) const
{
    if (!global.isUserSettingsPathSet())
        return m_programFolder;
    // An absolute stored path comes through unchanged; a relative ../user under /opt/app/bin
    // becomes /opt/app/bin/../user, cleaned below to /opt/app/user.
    const QString folder = QDir(m_programFolder).absoluteFilePath(global.getUserSettingsPath());
    return QFileInfo(folder).isDir() ? QDir::cleanPath(folder) : m_programFolder;
}

QString StartupPaths::userSettingsFile(const GlobalSettings& global) const
{
    return userSettingsFolder(global) + QLatin1Char('/') + SettingsFileName;
}

QString StartupPaths::saveFolder(const GlobalSettings& global) const
{
    if (global.isSaveSettingsPathSet())
        return global.getSaveSettingsPath();
    return QFileInfo(installationFolder()).absoluteFilePath() + QStringLiteral("/saves");
}

QString StartupPaths::translationsFolder() const
{
    return intoExisting(installationFolder(), QStringLiteral("i18n"));
}

QString StartupPaths::patternFolder(const GlobalSettings& global) const
{
    if (global.isModelsSettingsPathSet())
        return intoExisting(global.getModelsSettingsPath(), QStringLiteral("pattern"));
    // Each level falls back by itself: without models, pattern is looked for directly in the
    // installation folder, and without either that folder is the answer.
    return intoExisting(intoExisting(installationFolder(), QStringLiteral("models")), QStringLiteral("pattern"));
}

QString StartupPaths::healthStateRulesFile(const GlobalSettings& global) const
{
    if (global.isUserSettingsPathSet()) {
        const QString userRules = QDir(m_programFolder).absoluteFilePath(global.getUserSettingsPath())
            + QLatin1Char('/') + HealthStateRulesFileName;
        // Tests the file, not its folder: a user folder that exists but holds no rules still leads
        // to the configuration folder.
        if (QFileInfo(userRules).isFile())
            return QDir::cleanPath(userRules);
    }
    return configurationFolder() + QLatin1Char('/') + HealthStateRulesFileName;
}

QString StartupPaths::manualsFolder() const
{
    return installationFolder() + QStringLiteral("/manuals");
}
