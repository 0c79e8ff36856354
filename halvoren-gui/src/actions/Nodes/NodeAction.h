#ifndef NODEACTION_H
#define NODEACTION_H

#include <QAction>
#include <QScopedPointer>

class NodeActionPrivate;
class SelectionTreeWidgetItem;

// Base of the context-menu commands of a channel of the selection tree: remembers the item
// the menu was opened on.
class NodeAction : public QAction
{
    Q_OBJECT
public:
    explicit NodeAction(QObject* parent);
    ~NodeAction() override;

    // A null item is refused and the previous one stays.
    virtual void setSelectionTreeWidgetItem(SelectionTreeWidgetItem* item);
    SelectionTreeWidgetItem* getSelectionTreeWidgetItem() const;

private:
    QScopedPointer<NodeActionPrivate> d;
};

#endif // NODEACTION_H
