#ifndef HALVOREN_IMPORTTREEWIDGETITEM_H
#define HALVOREN_IMPORTTREEWIDGETITEM_H

#include "HalvorenCoreExport.h"
#include "tree/SelectionTreeWidgetItem.h"

// The item of an imported file's node: it checks itself as soon as it is bound to its node,
// as an operator's click would, so a newly opened file shows its channels at once.
class HALVOREN_CORE_EXPORT ImportTreeWidgetItem : public SelectionTreeWidgetItem
{
public:
    ImportTreeWidgetItem(const QStringList& strings, IDataManager* manager, int type = Type);
    ImportTreeWidgetItem(QTreeWidgetItem* parent, const QStringList& strings, IDataManager* manager,
                         int type = Type);

    void setDataSourceNode(QSharedPointer<IDataSourceNode> node) override;
};

#endif // HALVOREN_IMPORTTREEWIDGETITEM_H
