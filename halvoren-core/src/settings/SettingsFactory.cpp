/*
 * Builds the layered preferences: a user's file over a file of defaults, behind one
 * HalvorenSettings. Initializing makes the user's file if it is missing, loads both files into
 * stores of their own, then joins them with the user's store first, so that a user's value hides
 * the default for the same key. The objects made are children of the factory and are destroyed
 * with it at the latest. getSettings gives null until initialize has run.
 */
#include "settings/SettingsFactory.h"

#include "log/LoggerFactory.h"
#include "settings/FileSettings.h"
#include "settings/HalvorenSettings.h"
#include "settings/MultiSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Halvoren::Core::Log;

class SettingsFactoryPrivate
{
public:
    // Without a user's file every change would be lost: create it from the defaults.
    void ensureUserFile(const QString& appSettingsPath, const QString& userSettingsPath) const
    {
        // An existing file is left as it is: keys added to the defaults later are not copied into
        // it, but are still found through the second store.
        if (QFileInfo::exists(userSettingsPath))
            return;
        const QString folder = QFileInfo(userSettingsPath).absolutePath();
        if (!QDir().mkpath(folder)) {
            HALVOREN_LOG(m_logger, LogLevels::Error,
                         SettingsFactory::tr("Impossible de créer le dossier des préférences de l'utilisateur %1 : "
                                             "les changements ne seront pas conservés")
                             .arg(folder));
            return;
        }
        // With no defaults file to copy, an empty one is made: opening the temporary QFile for
        // writing creates it, and the end of the expression closes it.
        const bool created = QFileInfo::exists(appSettingsPath)
            ? QFile::copy(appSettingsPath, userSettingsPath)
            : QFile(userSettingsPath).open(QIODevice::WriteOnly);
        if (!created) {
            HALVOREN_LOG(m_logger, LogLevels::Error,
                         SettingsFactory::tr("Impossible de créer le fichier des préférences de l'utilisateur %1 : "
                                             "les changements ne seront pas conservés")
                             .arg(userSettingsPath));
            return;
        }
        // A copy of the read-only defaults file is read-only too.
        QFile::setPermissions(userSettingsPath,
                              QFile::permissions(userSettingsPath) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        HALVOREN_LOG(m_logger, LogLevels::Info,
                     SettingsFactory::tr("Fichier des préférences de l'utilisateur %1 créé à partir des valeurs par défaut")
                         .arg(userSettingsPath));
    }

    HalvorenSettings* m_settings = nullptr;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("SettingsFactory"));
};

SettingsFactory::SettingsFactory(QObject* parent)
    : QObject(parent)
    , d(new SettingsFactoryPrivate)
{
}

SettingsFactory::~SettingsFactory() = default;

void SettingsFactory::initialize(const QString& appSettingsPath, const QString& userSettingsPath)
{
    auto* layers = new MultiSettings(this);
    QList<ISettings*> stores;

    if (!QFileInfo::exists(appSettingsPath))
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Fichier de préférences par défaut %1 introuvable : les valeurs intégrées sont utilisées")
                         .arg(appSettingsPath));

    // Kept also when its file could not be made: its refusals then tell every save why the
    // changes are not stored, where no store at all would take them as stored.
    d->ensureUserFile(appSettingsPath, userSettingsPath);
    // Loaded after ensureUserFile, so that a first start already reads the copied values.
    auto* userSettings = new FileSettings(this);
    userSettings->loadFile(userSettingsPath, false);
    stores.append(userSettings);

    auto* appSettings = new FileSettings(this);
    appSettings->loadFile(appSettingsPath, true);
    stores.append(appSettings);

    // The order decides: with the defaults first, a user's value would stay hidden behind any
    // default of the same key.
    layers->setSettings(stores);

    // Made last, so that what getSettings gives out after this call already has both files behind
    // it.
    d->m_settings = new HalvorenSettings(this);
    d->m_settings->setSettings(layers);
}

HalvorenSettings* SettingsFactory::getSettings() const
{
    return d->m_settings;
}
