/*
 * Puts a display filter on the kept channel from what the operator enters in a dialog. On trigger
 * the dialog is filled from the filter in force, if there is one, and from the channel's current
 * sampling rate, then handed to the base class. The channel is written only in the acceptance
 * callback, on the item found at that moment.
 */
#include "CreateFilterAction.h"

#include "dialogs/CreateFilterDialog.h"

#include "DataSourceController.h"
#include "IDataManager.h"
#include "data/ContinuousDataPacket.h"
#include "data/Data.h"
#include "data/DataContainer.h"
#include "tree/SelectionTreeWidgetItem.h"

namespace {

// The rate of the node's latest samples; 0 while none is held (the node is not selected or
// nothing arrived yet).
double samplingRate(const SelectionTreeWidgetItem* item)
{
    const IDataManager* manager = DataSourceController::instance()->getDataManager();
    if (!manager)
        return 0.0;
    // Searches the map backwards, from node to identifier; a node absent from it yields
    // UnknownNodeIdentifier, hence no container and a rate of 0.
    const NodeIdentifier id =
        manager->getNodesToVisualizes(IDataSourceNode::DATA).key(item->getDataSourceNode(), UnknownNodeIdentifier);
    const PDataContainer container = id == UnknownNodeIdentifier ? PDataContainer() : manager->getData(id);
    if (!container)
        return 0.0;
    DataContainer::ReadLocker locker(*container);
    const QList<ContinuousDataPacket*> chains = container->packets();
    if (chains.isEmpty() || chains.last()->datasCount() == 0)
        return 0.0;
    return chains.last()->datas().constLast().fe();
}

} // namespace

CreateFilterAction::CreateFilterAction(QObject* parent)
    : NodeAction(parent)
{
    setText(tr("Filtrer le signal..."));
    connect(this, &QAction::triggered, this, &CreateFilterAction::onActionTriggered);
}

void CreateFilterAction::onActionTriggered()
{
    SelectionTreeWidgetItem* item = getSelectionTreeWidgetItem();
    if (!item)
        return;
    auto* dialog = new CreateFilterDialog;
    const FilteringParameters current = item->getFilteringParameters();
    if (current.isFilteringEnabled) {
        dialog->setFilterType(current.filterType);
        dialog->setFMin(current.fmin);
        dialog->setFMax(current.fmax);
    }
    // A rate of 1000 gives a limit of 500; with no samples held the dialog receives 0.
    dialog->setNyquistFrequency(samplingRate(item) / 2.0);
    openDialogForItem(dialog, [dialog](SelectionTreeWidgetItem* item) {
        // Read again from the item handed in, so fields the dialog doesn't edit keep their present
        // values.
        FilteringParameters parameters = item->getFilteringParameters();
        parameters.isFilteringEnabled = true;
        parameters.filterType = dialog->getFilterType();
        parameters.fmin = dialog->getFMin();
        parameters.fmax = dialog->getFMax();
        item->setFilteringParameter(parameters);
    });
}
