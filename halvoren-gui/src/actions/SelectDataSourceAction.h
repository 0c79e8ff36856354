#ifndef SELECTDATASOURCEACTION_H
#define SELECTDATASOURCEACTION_H

#include <QAction>

class ConnectionConfigurationPluginDialog;

// Chooses the driver and the connection configuration of the data source, then makes a new
// source of them in place of the active one.
class SelectDataSourceAction : public QAction
{
    Q_OBJECT
public:
    explicit SelectDataSourceAction(QObject* parent);

    // Asks for the named driver's connection configuration; an accepted one becomes the
    // active data source, connected at once when the configuration asks for it.
    void openConnectionConfigurationPluginDialog(const QString& driverName);

private Q_SLOTS:
    void onActionTriggered();

private:
    void createDataSource(const QString& driverName, ConnectionConfigurationPluginDialog* dialog);
};

#endif // SELECTDATASOURCEACTION_H
