#ifndef NODEACTION_H
#define NODEACTION_H

#include <QAction>
#include <QScopedPointer>

#include <functional>

class NodeActionPrivate;
class QDialog;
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

protected:
    // Shows the command's dialog for the kept item and takes it. `accepted` gets that item
    // once the operator accepted, as the data manager holds it then, and may read the dialog;
    // nothing when the dialog was cancelled or when the item went meanwhile (the source
    // refreshed or disconnected), which is logged.
    void openDialogForItem(QDialog* dialog, std::function<void(SelectionTreeWidgetItem* item)> accepted);

private:
    QScopedPointer<NodeActionPrivate> d;
};

#endif // NODEACTION_H
