/*
 * Tree item whose check box is worked out from its children each time it is asked for. data()
 * sends the check role to aggregatedCheckState(), which calls data() on each child, so one query
 * walks down the subtree. The state sits in a private object, which derived classes may replace
 * with a larger one through the constructors that take it.
 */
#include "tree/CustomTreeWidgetItem.h"

#include "tree/CustomTreeWidgetItemPrivate.h"

CustomTreeWidgetItem::CustomTreeWidgetItem(const QStringList& strings, int type)
    : CustomTreeWidgetItem(strings, type, *new CustomTreeWidgetItemPrivate)
{
}

CustomTreeWidgetItem::CustomTreeWidgetItem(QTreeWidgetItem* parent, const QStringList& strings, int type)
    : CustomTreeWidgetItem(parent, strings, type, *new CustomTreeWidgetItemPrivate)
{
}

// Keeps the address of dd, so callers pass an object made with new, not a local one.
CustomTreeWidgetItem::CustomTreeWidgetItem(const QStringList& strings, int type, CustomTreeWidgetItemPrivate& dd)
    : QTreeWidgetItem(strings, type)
    , d_ptr(&dd)
{
}

CustomTreeWidgetItem::CustomTreeWidgetItem(QTreeWidgetItem* parent, const QStringList& strings, int type,
                                           CustomTreeWidgetItemPrivate& dd)
    : QTreeWidgetItem(parent, strings, type)
    , d_ptr(&dd)
{
}

// The private part goes first, then the QTreeWidgetItem part destroys the children.
CustomTreeWidgetItem::~CustomTreeWidgetItem() = default;

QVariant CustomTreeWidgetItem::data(int column, int role) const
{
    if (role != Qt::CheckStateRole)
        return QTreeWidgetItem::data(column, role);
    Q_D(const CustomTreeWidgetItem);
    return aggregatedCheckState(column, d->internalCheckState);
}

void CustomTreeWidgetItem::callEmitDataChanged()
{
    // emitDataChanged() is protected in QTreeWidgetItem; this lets one item announce a change on
    // another.
    emitDataChanged();
}

QVariant CustomTreeWidgetItem::aggregatedCheckState(int column, int ownState) const
{
    Q_D(const CustomTreeWidgetItem);
    // An invalid value means no check box, and makes a parent leave this item out of its count.
    if (!d->isCheckable)
        return QVariant();

    int counted = 0;
    int checked = 0;
    bool anyPartial = false;
    for (int i = 0; i < childCount(); ++i) {
        const QVariant childState = child(i)->data(column, Qt::CheckStateRole);
        if (childState.isNull())
            continue;
        ++counted;
        const int state = childState.toInt();
        if (state == Qt::Checked)
            ++checked;
        else if (state == Qt::PartiallyChecked)
            anyPartial = true;
    }

    if (counted == 0)
        return ownState;
    // Tested before the counts, because a partial child is counted but not checked: with one
    // partial child and no checked one, the next test would answer Unchecked.
    if (anyPartial)
        return Qt::PartiallyChecked;
    if (checked == 0)
        return Qt::Unchecked;
    // Two checked out of three counted children give PartiallyChecked, three out of three give
    // Checked.
    if (checked < counted)
        return Qt::PartiallyChecked;
    return Qt::Checked;
}
