/*
 * Provides a checkable tree row that carries a data source node. A write to the check state goes
 * down through the children, then to the row itself, then up to the ancestors. Two roles keep
 * these directions apart: CheckStateRole spreads, while OwnCheckStateRole changes a single row.
 */
#include "ValidationTreeWidgetItem.h"

#include "tree/CustomTreeWidgetItemPrivate.h"

class ValidationTreeWidgetItemPrivate : public CustomTreeWidgetItemPrivate
{
public:
    // Default-constructed until setSaveNode is called.
    DataSourceNode m_node;
};

ValidationTreeWidgetItem::ValidationTreeWidgetItem(const QStringList& strings, int type)
    : CustomTreeWidgetItem(strings, type, *new ValidationTreeWidgetItemPrivate)
{
    initialize();
}

ValidationTreeWidgetItem::ValidationTreeWidgetItem(QTreeWidgetItem* parent, const QStringList& strings, int type)
    : CustomTreeWidgetItem(parent, strings, type, *new ValidationTreeWidgetItemPrivate)
{
    initialize();
}

void ValidationTreeWidgetItem::initialize()
{
    Q_D(ValidationTreeWidgetItem);
    setFlags(flags() | Qt::ItemIsUserCheckable);
    d->internalCheckState = Qt::Unchecked;
    d->isCheckable = true;
    setData(0, Qt::CheckStateRole, Qt::Unchecked);
}

void ValidationTreeWidgetItem::setData(int column, int role, const QVariant& value)
{
    Q_D(ValidationTreeWidgetItem);
    if (role == Qt::CheckStateRole) {
        // Each child runs this same branch, so a tick on a row reaches its whole subtree before
        // the row records its own state.
        for (int i = 0; i < childCount(); ++i)
            child(i)->setData(column, Qt::CheckStateRole, value);
        setData(column, OwnCheckStateRole, value);
        d->internalCheckState = value.toInt();
        emitDataChanged();
        // Ancestors repaint with the new aggregate of their rows.
        for (QTreeWidgetItem* ancestor = parent(); ancestor; ancestor = ancestor->parent())
            ancestor->setData(column, OwnCheckStateRole, value);
    } else if (role == OwnCheckStateRole) {
        // Touches neither children nor ancestors. Without this separate role, ticking one child
        // would update its parent, which would in turn tick all its siblings.
        d->internalCheckState = value.toInt();
        emitDataChanged();
    }
    QTreeWidgetItem::setData(column, role, value);
}

void ValidationTreeWidgetItem::setSaveNode(DataSourceNode node)
{
    Q_D(ValidationTreeWidgetItem);
    d->m_node = node;
}

DataSourceNode ValidationTreeWidgetItem::getSaveNode() const
{
    Q_D(const ValidationTreeWidgetItem);
    return d->m_node;
}
