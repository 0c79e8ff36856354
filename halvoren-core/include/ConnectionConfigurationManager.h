/*
 * Declares the keeper of the recent-connections list, which works on a settings object supplied
 * after construction through a setter. The list is handed out by value, so a copy fetched earlier
 * does not follow later additions, moves or cleaning.
 */
#ifndef HALVOREN_CONNECTIONCONFIGURATIONMANAGER_H
#define HALVOREN_CONNECTIONCONFIGURATIONMANAGER_H

#include "HalvorenCoreExport.h"
#include "ConfigurationObject.h"

#include <QList>
#include <QObject>
#include <QScopedPointer>

class HalvorenSettings;
class ConnectionConfigurationManagerPrivate;

// The five most recent connection configurations, newest first, stored under "connexions".
class HALVOREN_CORE_EXPORT ConnectionConfigurationManager : public QObject
{
    Q_OBJECT
public:
    explicit ConnectionConfigurationManager(QObject* parent = nullptr);
    // Its definition belongs where ConnectionConfigurationManagerPrivate is a complete type,
    // because QScopedPointer deletes the private object from there.
    ~ConnectionConfigurationManager() override;

    void setSettings(HalvorenSettings* settings);

    int getNumberOfConnectionConfiguration() const;
    QList<ConfigurationObject> getConnectionConfigurationInfos() const;

    void addConfiguration(const QString& pluginName, const QString& pluginVersion,
                          const QString& configurationDescription, Configuration configuration);
    void moveConfigurationObjectToTop(int idx);
    void cleanConfiguration();

Q_SIGNALS:
    void recentConfigurationsChanged();

private:
    QScopedPointer<ConnectionConfigurationManagerPrivate> d;
};

#endif // HALVOREN_CONNECTIONCONFIGURATIONMANAGER_H
