#ifndef HALVOREN_VALIDATIONTREEWIDGETITEM_H
#define HALVOREN_VALIDATIONTREEWIDGETITEM_H

#include "HalvorenCoreExport.h"
#include "IDataSourceNode.h"
#include "tree/CustomTreeWidgetItem.h"

class ValidationTreeWidgetItemPrivate;

// A row of the tree in which the operator picks saved validations for a report: a check box
// whose state runs down to every row below and whose shown state aggregates the rows below,
// and the saved-validation node the row stands for.
class HALVOREN_CORE_EXPORT ValidationTreeWidgetItem : public CustomTreeWidgetItem
{
public:
    // Sets the item's own check state without passing it on to its children.
    static const int OwnCheckStateRole = Qt::UserRole + 10;

    ValidationTreeWidgetItem(const QStringList& strings, int type = Type);
    ValidationTreeWidgetItem(QTreeWidgetItem* parent, const QStringList& strings, int type = Type);

    void setData(int column, int role, const QVariant& value) override;

    void setSaveNode(DataSourceNode node);
    DataSourceNode getSaveNode() const;

private:
    void initialize();

    Q_DECLARE_PRIVATE(ValidationTreeWidgetItem)
};

#endif // HALVOREN_VALIDATIONTREEWIDGETITEM_H
