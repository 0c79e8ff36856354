#ifndef REMOVEFILTERACTION_H
#define REMOVEFILTERACTION_H

#include "NodeAction.h"

// Turns a channel's display filter off, keeping its type and frequencies in the record.
class RemoveFilterAction : public NodeAction
{
    Q_OBJECT
public:
    explicit RemoveFilterAction(QObject* parent);

    // Enabled only for a filtered channel.
    void setSelectionTreeWidgetItem(SelectionTreeWidgetItem* item) override;

private Q_SLOTS:
    void onActionTriggered();
};

#endif // REMOVEFILTERACTION_H
