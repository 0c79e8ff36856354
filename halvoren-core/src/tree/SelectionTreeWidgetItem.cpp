/*
 * Tree items whose check boxes show and change a selection held by an IDataManager. data() asks
 * the manager whether the item is acquired and merges the answer with the children's states.
 * setData() turns a click into a select or deselect request, hands it to the manager and then has
 * the related items repainted, which reads the manager again. Unit, sensitivity and filter
 * settings also go to the manager, and appear as child lines without a check box.
 */
#include "tree/SelectionTreeWidgetItem.h"

#include "IDataManager.h"
#include "tree/CustomTreeWidgetItemPrivate.h"
#include "tree/DecorativeTreeWidgetItem.h"
#include "utils/qt/OperatorLocale.h"

class SelectionTreeWidgetItemPrivate : public CustomTreeWidgetItemPrivate
{
public:
    // Creates the line when absent (as the last child), or drops it when `shown` is false.
    static void updateLine(QTreeWidgetItem* item, QTreeWidgetItem*& line, bool shown, const QString& text)
    {
        if (!shown) {
            if (line) {
                item->removeChild(line);
                delete line;
                // line refers to the item's own member: once null, the next call makes a new line
                // instead of using the deleted one.
                line = nullptr;
            }
            return;
        }
        // An existing line keeps its place among the children and only gets the new text.
        if (!line)
            line = new DecorativeTreeWidgetItem(item, QStringList());
        line->setText(0, text);
    }

    // Appends each node before its own descendants. The cast skips the decorative lines, which
    // have no check box to repaint.
    static void collectDescendants(QTreeWidgetItem* item, QList<CustomTreeWidgetItem*>& items)
    {
        for (int i = 0; i < item->childCount(); ++i) {
            if (auto* child = dynamic_cast<SelectionTreeWidgetItem*>(item->child(i))) {
                items.append(child);
                collectDescendants(child, items);
            }
        }
    }

    // Not deleted here. While it is null, the item's own state reads as Unchecked and clicks
    // change nothing.
    IDataManager* m_manager = nullptr;
    DataSourceNode m_node;
    // Children of the item: destroyed with it.
    QTreeWidgetItem* m_childUnit = nullptr;
    QTreeWidgetItem* m_childSentivity = nullptr;
    QTreeWidgetItem* m_childFilter = nullptr;
};

SelectionTreeWidgetItem::SelectionTreeWidgetItem(const QStringList& strings, IDataManager* manager, int type)
    : CustomTreeWidgetItem(strings, type, *new SelectionTreeWidgetItemPrivate)
{
    Q_D(SelectionTreeWidgetItem);
    d->m_manager = manager;
    setFlags(flags() | Qt::ItemIsAutoTristate | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable
             | Qt::ItemIsDragEnabled);
    // Must come before isCheckable is set: this call lands in setData(), which stores the state
    // directly while data() gives no check state. Afterwards it would be handled as a click and
    // could reach the manager.
    setCheckState(0, Qt::Unchecked);
    d->internalCheckState = Qt::Unchecked;
    d->isCheckable = true;
}

SelectionTreeWidgetItem::SelectionTreeWidgetItem(QTreeWidgetItem* parent, const QStringList& strings,
                                                 IDataManager* manager, int type)
    : CustomTreeWidgetItem(parent, strings, type, *new SelectionTreeWidgetItemPrivate)
{
    Q_D(SelectionTreeWidgetItem);
    d->m_manager = manager;
    setFlags(flags() | Qt::ItemIsAutoTristate | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable
             | Qt::ItemIsDragEnabled);
    // The same order as in the other constructor: the initial state first, isCheckable last.
    setCheckState(0, Qt::Unchecked);
    d->internalCheckState = Qt::Unchecked;
    d->isCheckable = true;
}

SelectionTreeWidgetItem::~SelectionTreeWidgetItem() = default;

QVariant SelectionTreeWidgetItem::data(int column, int role) const
{
    if (role != Qt::CheckStateRole)
        return QTreeWidgetItem::data(column, role);
    Q_D(const SelectionTreeWidgetItem);
    // Asked anew on each query, so a selection changed elsewhere shows at the next repaint. The
    // answer counts only while no child has a check box; the unit, sensitivity and filter lines
    // have none, so a leaf that carries them still shows its own state.
    const bool acquired = d->m_manager && d->m_manager->isAcquiredItem(this);
    return aggregatedCheckState(column, acquired ? Qt::Checked : Qt::Unchecked);
}

void SelectionTreeWidgetItem::setData(int column, int role, const QVariant& value)
{
    if (role != Qt::CheckStateRole) {
        QTreeWidgetItem::setData(column, role, value);
        return;
    }

    Q_D(SelectionTreeWidgetItem);
    // The request is compared with what the box shows, since the item keeps no clicked state of
    // its own.
    const QVariant shown = data(column, Qt::CheckStateRole);
    if (!shown.isValid()) {
        // Still under construction: not checkable yet.
        QTreeWidgetItem::setData(column, role, Qt::Unchecked);
        emitDataChanged();
        d->internalCheckState = Qt::Unchecked;
        return;
    }

    // The view cycles a tri-state box Unchecked, PartiallyChecked, Checked: each click becomes
    // select-all or deselect-all.
    const int shownState = shown.toInt();
    int requested = value.toInt();
    // With Unchecked 0, PartiallyChecked 1 and Checked 2: a box showing 0 that receives 1 requests
    // 2, and a box showing 1 that receives 2 requests 0. A box showing 2 passes on the value it
    // receives.
    if (shownState == Qt::Unchecked)
        requested = requested != Qt::Unchecked ? Qt::Checked : Qt::Unchecked;
    else if (shownState == Qt::PartiallyChecked)
        requested = Qt::Unchecked;
    // Nothing would change, so the manager is not called and nothing is repainted.
    if (requested == shownState)
        return;

    // The data manager decides; the next data() call shows what it did.
    if (d->m_manager)
        d->m_manager->computeNewState(this, requested);
    // Comes after the manager's work, because the repaint calls data(), which reads the new
    // selection from it.
    announceChange();
}

// Every check box the change may have touched is repainted: this item, its node descendants,
// then its node ancestors.
void SelectionTreeWidgetItem::announceChange()
{
    QList<CustomTreeWidgetItem*> items{this};
    SelectionTreeWidgetItemPrivate::collectDescendants(this, items);
    // Ancestors work out their boxes from their children, so a change here can alter theirs. The
    // walk ends at the first ancestor of another class, and items above that one are not
    // repainted.
    for (QTreeWidgetItem* ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        auto* selectionAncestor = dynamic_cast<SelectionTreeWidgetItem*>(ancestor);
        if (!selectionAncestor)
            break;
        items.append(selectionAncestor);
    }
    for (CustomTreeWidgetItem* item : qAsConst(items))
        item->callEmitDataChanged();
}

void SelectionTreeWidgetItem::setDataSourceNode(DataSourceNode node)
{
    Q_D(SelectionTreeWidgetItem);
    d->m_node = node;
}

DataSourceNode SelectionTreeWidgetItem::getDataSourceNode() const
{
    Q_D(const SelectionTreeWidgetItem);
    return d->m_node;
}

void SelectionTreeWidgetItem::setDataManager(IDataManager* manager)
{
    Q_D(SelectionTreeWidgetItem);
    // Nothing is repainted here: the new manager's selection shows when a view next asks for
    // data().
    d->m_manager = manager;
}

OverridingParameters SelectionTreeWidgetItem::getOverridingParameters() const
{
    Q_D(const SelectionTreeWidgetItem);
    // The manager's method takes a non-const item, hence the cast. Without a manager the caller
    // gets default-constructed parameters.
    return d->m_manager ? d->m_manager->getOverridingParameters(const_cast<SelectionTreeWidgetItem*>(this))
                        : OverridingParameters();
}

void SelectionTreeWidgetItem::setOverridingParameters(OverridingParameters parameters)
{
    Q_D(SelectionTreeWidgetItem);
    if (d->m_manager)
        d->m_manager->setOverridingParameters(this, parameters);
    // The lines follow the parameters passed in, not values read back from the manager, so they
    // are updated even without one. Each has its own flag: overriding only the sensitivity removes
    // or leaves out the unit line.
    SelectionTreeWidgetItemPrivate::updateLine(this, d->m_childUnit, parameters.isOverriddenUnit,
                                               tr("Unité = %1").arg(parameters.unit));
    SelectionTreeWidgetItemPrivate::updateLine(this, d->m_childSentivity, parameters.isOverriddenSensitivity,
                                               tr("Sensibilité = %1").arg(OperatorLocale::number(parameters.sensitivity)));
}

FilteringParameters SelectionTreeWidgetItem::getFilteringParameters() const
{
    Q_D(const SelectionTreeWidgetItem);
    return d->m_manager ? d->m_manager->getFilteringParameters(const_cast<SelectionTreeWidgetItem*>(this))
                        : FilteringParameters();
}

void SelectionTreeWidgetItem::setFilteringParameter(FilteringParameters parameters)
{
    Q_D(SelectionTreeWidgetItem);
    if (d->m_manager)
        d->m_manager->setFilteringParameters(this, parameters);

    QString text;
    // A low-pass filter is described by its upper limit and a high-pass filter by its lower one:
    // with fmin 1 and fmax 10, LowPass shows 10 and HighPass shows 1. Only BandPass shows both.
    switch (parameters.filterType) {
    case LowPass:
        text = tr("Filtre passe-bas, Fcut=%1 Hz").arg(OperatorLocale::number(parameters.fmax));
        break;
    case HighPass:
        text = tr("Filtre passe-haut, Fcut=%1 Hz").arg(OperatorLocale::number(parameters.fmin));
        break;
    case BandPass:
        text = tr("Filtre passe-bande, F1=%1 Hz, F2=%2 Hz")
                   .arg(OperatorLocale::number(parameters.fmin), OperatorLocale::number(parameters.fmax));
        break;
    default:
        text = tr("Filtre inconnu");
        break;
    }
    // The text is built even with filtering off; updateLine() then ignores it and removes any line
    // there is.
    SelectionTreeWidgetItemPrivate::updateLine(this, d->m_childFilter, parameters.isFilteringEnabled, text);
}
