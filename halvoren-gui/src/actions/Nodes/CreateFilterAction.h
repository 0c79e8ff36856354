#ifndef CREATEFILTERACTION_H
#define CREATEFILTERACTION_H

#include "NodeAction.h"

// Sets a display filter on a channel.
class CreateFilterAction : public NodeAction
{
    Q_OBJECT
public:
    explicit CreateFilterAction(QObject* parent);

private Q_SLOTS:
    void onActionTriggered();
};

#endif // CREATEFILTERACTION_H
