#ifndef SELECTDATASOURCEACTION_H
#define SELECTDATASOURCEACTION_H

#include <QAction>

// Chooses the driver and the connection configuration of the data source.
class SelectDataSourceAction : public QAction
{
    Q_OBJECT
public:
    explicit SelectDataSourceAction(QObject* parent);

private Q_SLOTS:
    void onActionTriggered();
};

#endif // SELECTDATASOURCEACTION_H
