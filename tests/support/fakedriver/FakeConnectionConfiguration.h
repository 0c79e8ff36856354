#ifndef HALVOREN_FAKECONNECTIONCONFIGURATION_H
#define HALVOREN_FAKECONNECTIONCONFIGURATION_H

#include "IDataSourceConnectionConfiguration.h"

// The fake driver's connection settings: any keys, plus "autoConnect" (default true) and
// "refuseSource" (the driver then gives no data source).
class FakeConnectionConfiguration : public IDataSourceConnectionConfiguration
{
public:
    static const QString AutoConnectKey;
    static const QString RefuseSourceKey;

    Configuration getConfiguration() const override;
    void setConfiguration(const Configuration& configuration) override;
    void setAutoConnect(bool autoConnect) override;
    bool isAutoConnect() const override;
    QString getDescription() const override;

private:
    Configuration m_configuration;
};

#endif // HALVOREN_FAKECONNECTIONCONFIGURATION_H
