/*
 * Keeps all connection settings in one map, which the auto-connect accessors read and write in
 * place; replacing the map therefore replaces the auto-connect choice too.
 */
#include "FakeConnectionConfiguration.h"

const QString FakeConnectionConfiguration::AutoConnectKey = QStringLiteral("autoConnect");
const QString FakeConnectionConfiguration::RefuseSourceKey = QStringLiteral("refuseSource");

Configuration FakeConnectionConfiguration::getConfiguration() const
{
    return m_configuration;
}

void FakeConnectionConfiguration::setConfiguration(const Configuration& configuration)
{
    m_configuration = configuration;
}

void FakeConnectionConfiguration::setAutoConnect(bool autoConnect)
{
    m_configuration.insert(AutoConnectKey, autoConnect);
}

bool FakeConnectionConfiguration::isAutoConnect() const
{
    return m_configuration.value(AutoConnectKey, true).toBool();
}

QString FakeConnectionConfiguration::getDescription() const
{
    // A port of 3 gives "Fake 3"; without a port key nothing follows the space.
    return QStringLiteral("Fake %1").arg(m_configuration.value(QStringLiteral("port")).toString());
}
