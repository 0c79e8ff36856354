/*
 * Keeps the recently used connection configurations, newest first, in a list held in memory and
 * written to the settings. setSettings() loads the list; adding an entry or moving one to the top
 * writes it back and then emits recentConfigurationsChanged(). Each entry is a single map where
 * the plugin's name, version and description sit beside the connection's own parameters, and
 * reading the list splits them apart again.
 */
#include "ConnectionConfigurationManager.h"

#include "log/LoggerFactory.h"
#include "settings/HalvorenSettings.h"

using namespace Halvoren::Core::Log;

class ConnectionConfigurationManagerPrivate
{
public:
    QList<QVariantMap> m_configurationList;
    // Bound applied by addConfiguration() alone: a longer list loaded from the settings stays
    // whole until the next addition.
    int m_maximumOfConfigurationStored = 5;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("ConnectionConfigurationManager"));
    HalvorenSettings* m_settings = nullptr;

    // Writes the whole list each time. Without settings it logs an error and the change lives in
    // memory only.
    void save() const
    {
        if (m_settings)
            m_settings->saveConnexions(m_configurationList);
        else
            HALVOREN_LOG(m_logger, LogLevels::Error,
                         ConnectionConfigurationManager::tr(
                             "Impossible d'enregistrer la configuration courante: aucun gestionnaire de préférences détéctés"));
    }
};

ConnectionConfigurationManager::ConnectionConfigurationManager(QObject* parent)
    : QObject(parent)
    , d(new ConnectionConfigurationManagerPrivate)
{
}

ConnectionConfigurationManager::~ConnectionConfigurationManager() = default;

void ConnectionConfigurationManager::setSettings(HalvorenSettings* settings)
{
    // The settings object is not deleted here and must stay valid for as long as save() may use
    // it. A null pointer empties the list.
    d->m_settings = settings;
    d->m_configurationList = settings ? settings->getConnexions() : QList<QVariantMap>();
}

int ConnectionConfigurationManager::getNumberOfConnectionConfiguration() const
{
    return d->m_configurationList.size();
}

QList<ConfigurationObject> ConnectionConfigurationManager::getConnectionConfigurationInfos() const
{
    QList<ConfigurationObject> infos;
    int idx = 0;
    for (const QVariantMap& entry : qAsConst(d->m_configurationList)) {
        ConfigurationObject info;
        // The index counts skipped entries too, so it stays the position in the stored list that
        // moveConfigurationObjectToTop() expects: if entry 1 of 3 has no name, the result carries
        // indices 0 and 2.
        info.idx = idx++;
        info.name = entry.value(ConnectionConfigurationKeys::name).toString();
        info.version = entry.value(ConnectionConfigurationKeys::version).toString();
        info.description = entry.value(ConnectionConfigurationKeys::description).toString();
        // Works on a copy: the stored entry keeps the three descriptive keys, while the caller
        // gets the connection parameters alone.
        info.config = entry;
        info.config.remove(ConnectionConfigurationKeys::name);
        info.config.remove(ConnectionConfigurationKeys::version);
        info.config.remove(ConnectionConfigurationKeys::description);
        if (info.name.isEmpty()) {
            HALVOREN_LOG(d->m_logger, LogLevels::Error,
                         tr("Impossible de récupérer les informations de la configuration, celle-ci ne sera pas prise en compte"));
            continue;
        }
        infos.append(info);
    }
    return infos;
}

void ConnectionConfigurationManager::addConfiguration(const QString& pluginName, const QString& pluginVersion,
                                                      const QString& configurationDescription,
                                                      Configuration configuration)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Add configuration pluginName = %1, pluginVersio = %2, configurationDescription = %3")
                     .arg(pluginName, pluginVersion, configurationDescription));

    // Makes room before the insertion: with 5 entries stored, one is dropped from the old end and
    // the prepend brings the list back to 5.
    while (d->m_configurationList.size() >= d->m_maximumOfConfigurationStored)
        d->m_configurationList.removeLast();

    // These inserts overwrite any parameter that already uses one of the three keys.
    configuration.insert(ConnectionConfigurationKeys::name, pluginName);
    configuration.insert(ConnectionConfigurationKeys::version, pluginVersion);
    configuration.insert(ConnectionConfigurationKeys::description, configurationDescription);
    d->m_configurationList.prepend(configuration);

    d->save();
    Q_EMIT recentConfigurationsChanged();
}

void ConnectionConfigurationManager::moveConfigurationObjectToTop(int idx)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Move config %1 to top, configuration list size = %2").arg(idx).arg(d->m_configurationList.size()));
    if (idx < 0 || idx >= d->m_configurationList.size())
        return;

    // The others keep their relative order: moving index 2 of A, B, C gives C, A, B.
    d->m_configurationList.move(idx, 0);
    d->save();
    Q_EMIT recentConfigurationsChanged();
}

void ConnectionConfigurationManager::cleanConfiguration()
{
    d->m_configurationList.clear();
}
