#ifndef UPDATEHEALTHSTATESACTION_H
#define UPDATEHEALTHSTATESACTION_H

#include <QAction>

// Asks the connected device for its health states, acquiring or not.
class UpdateHealthStatesAction : public QAction
{
    Q_OBJECT
public:
    explicit UpdateHealthStatesAction(QObject* parent);

private Q_SLOTS:
    void onActionTriggered();
    void updateState();
};

#endif // UPDATEHEALTHSTATESACTION_H
