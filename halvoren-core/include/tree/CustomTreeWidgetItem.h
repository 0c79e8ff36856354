#ifndef HALVOREN_CUSTOMTREEWIDGETITEM_H
#define HALVOREN_CUSTOMTREEWIDGETITEM_H

#include "HalvorenCoreExport.h"
#include <QScopedPointer>
#include <QStringList>
#include <QTreeWidgetItem>

class CustomTreeWidgetItemPrivate;

// A tree item whose check box, once it has children with check boxes, shows the aggregate
// of theirs (tri-state); its state lives in an extensible private part.
class HALVOREN_CORE_EXPORT CustomTreeWidgetItem : public QTreeWidgetItem
{
public:
    CustomTreeWidgetItem(const QStringList& strings, int type = Type);
    CustomTreeWidgetItem(QTreeWidgetItem* parent, const QStringList& strings, int type = Type);
    ~CustomTreeWidgetItem() override;

    QVariant data(int column, int role) const override;

    // Lets other items make the view fetch this item's data again.
    void callEmitDataChanged();

protected:
    CustomTreeWidgetItem(const QStringList& strings, int type, CustomTreeWidgetItemPrivate& dd);
    CustomTreeWidgetItem(QTreeWidgetItem* parent, const QStringList& strings, int type,
                         CustomTreeWidgetItemPrivate& dd);

    // The shown check state: `ownState` while no child has a check box, else the children's aggregate.
    // Invalid for an item without check box.
    QVariant aggregatedCheckState(int column, int ownState) const;

    QScopedPointer<CustomTreeWidgetItemPrivate> d_ptr;

private:
    Q_DECLARE_PRIVATE(CustomTreeWidgetItem)
    Q_DISABLE_COPY(CustomTreeWidgetItem)
};

#endif // HALVOREN_CUSTOMTREEWIDGETITEM_H
