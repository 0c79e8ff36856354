#ifndef CREATEDATASOURCEACTION_H
#define CREATEDATASOURCEACTION_H

#include "ConfigurationObject.h"

#include <QAction>
#include <QScopedPointer>

class ConnectionConfigurationManager;
class CreateDataSourceActionPrivate;

// One entry of the recent data sources: recreates that connection configuration as the
// active data source (connecting it unless told not to) and moves it to the top of the
// recent list.
class CreateDataSourceAction : public QAction
{
    Q_OBJECT
public:
    CreateDataSourceAction(const QString& text, QObject* parent);
    ~CreateDataSourceAction() override;

    void setConnectionConfigurationManager(ConnectionConfigurationManager* manager);
    void setConfiguration(const ConfigurationObject& configuration);
    // Whether the controller is asked to connect the recreated source at once; it connects it
    // only when the configuration's own auto-connect flag is set too. On by default.
    void setUseAutoConnect(bool useAutoConnect);
    ConfigurationObject configuration() const;

private Q_SLOTS:
    void onActionTriggered();

private:
    QScopedPointer<CreateDataSourceActionPrivate> d;
};

#endif // CREATEDATASOURCEACTION_H
