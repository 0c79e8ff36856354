#ifndef HALVOREN_SELECTIONTREEWIDGETITEM_H
#define HALVOREN_SELECTIONTREEWIDGETITEM_H

#include "HalvorenCoreExport.h"
#include "IDataSourceNode.h"
#include "OverridingParameters.h"
#include "processing/filter/FilteringParameters.h"
#include "tree/CustomTreeWidgetItem.h"

#include <QCoreApplication>

class IDataManager;
class SelectionTreeWidgetItemPrivate;

// The item of one node in a selection tree. The data manager decides whether the node is
// selected: the item only shows that decision, forwards the operator's check changes to it,
// and shows the node's unit, sensitivity and filter settings as information lines.
class HALVOREN_CORE_EXPORT SelectionTreeWidgetItem : public CustomTreeWidgetItem
{
    Q_DECLARE_TR_FUNCTIONS(SelectionTreeWidgetItem)
public:
    SelectionTreeWidgetItem(const QStringList& strings, IDataManager* manager, int type = Type);
    SelectionTreeWidgetItem(QTreeWidgetItem* parent, const QStringList& strings, IDataManager* manager,
                            int type = Type);
    ~SelectionTreeWidgetItem() override;

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;

    virtual void setDataSourceNode(DataSourceNode node);
    virtual DataSourceNode getDataSourceNode() const;
    virtual void setDataManager(IDataManager* manager);
    virtual OverridingParameters getOverridingParameters() const;
    virtual void setOverridingParameters(OverridingParameters parameters);
    virtual FilteringParameters getFilteringParameters() const;
    virtual void setFilteringParameter(FilteringParameters parameters);

private:
    Q_DECLARE_PRIVATE(SelectionTreeWidgetItem)
    void announceChange();
};

#endif // HALVOREN_SELECTIONTREEWIDGETITEM_H
