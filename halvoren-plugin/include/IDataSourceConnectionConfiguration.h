#ifndef IDATASOURCECONNECTIONCONFIGURATION_H
#define IDATASOURCECONNECTIONCONFIGURATION_H

#include <QMap>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

// The settings of one connection configuration, under the driver's own keys.
typedef QMap<QString, QVariant> Configuration;

// No virtual destructor: plug-ins create the shared pointer from the concrete type.
class IDataSourceConnectionConfiguration
{
public:
    virtual Configuration getConfiguration() const = 0;
    virtual void setConfiguration(const Configuration& configuration) = 0;
    virtual void setAutoConnect(bool autoConnect) = 0;
    virtual bool isAutoConnect() const = 0;
    virtual QString getDescription() const = 0;

protected:
    IDataSourceConnectionConfiguration() = default;
    ~IDataSourceConnectionConfiguration() = default;
};

typedef QSharedPointer<IDataSourceConnectionConfiguration> DataSourceConnectionConfiguration;

Q_DECLARE_METATYPE(DataSourceConnectionConfiguration)

#endif // IDATASOURCECONNECTIONCONFIGURATION_H
