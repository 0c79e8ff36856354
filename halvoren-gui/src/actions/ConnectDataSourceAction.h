#ifndef CONNECTDATASOURCEACTION_H
#define CONNECTDATASOURCEACTION_H

#include <QAction>
#include <QScopedPointer>

class ConnectDataSourceActionPrivate;

// Connects or disconnects the active data source; checked while connecting or connected.
class ConnectDataSourceAction : public QAction
{
    Q_OBJECT
public:
    explicit ConnectDataSourceAction(QObject* parent);
    ~ConnectDataSourceAction() override;

private Q_SLOTS:
    void onActionTriggered();
    void updateState();
    void updateConnectionState();

private:
    QScopedPointer<ConnectDataSourceActionPrivate> d;
};

#endif // CONNECTDATASOURCEACTION_H
