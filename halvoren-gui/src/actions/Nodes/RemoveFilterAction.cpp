/*
 * Switches off the filter of the kept channel without a dialog. Choosing the item also decides
 * whether the command is available, and triggering it clears one flag in a copy of the parameters,
 * then stores the copy.
 */
#include "RemoveFilterAction.h"

#include "log/LoggerFactory.h"
#include "tree/SelectionTreeWidgetItem.h"

using namespace Halvoren::Core::Log;

RemoveFilterAction::RemoveFilterAction(QObject* parent)
    : NodeAction(parent)
{
    setText(tr("Supprimer le filtre"));
    connect(this, &QAction::triggered, this, &RemoveFilterAction::onActionTriggered);
}

void RemoveFilterAction::setSelectionTreeWidgetItem(SelectionTreeWidgetItem* item)
{
    // The base runs first because it may refuse a null item; availability is then computed from
    // the item really kept.
    NodeAction::setSelectionTreeWidgetItem(item);
    if (SelectionTreeWidgetItem* kept = getSelectionTreeWidgetItem())
        setEnabled(kept->getFilteringParameters().isFilteringEnabled);
}

void RemoveFilterAction::onActionTriggered()
{
    HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("RemoveFilterAction"));
    HALVOREN_LOG(logger, LogLevels::Debug, QStringLiteral("RemoveFilterAction activée"));
    SelectionTreeWidgetItem* item = getSelectionTreeWidgetItem();
    if (!item)
        return;
    FilteringParameters parameters = item->getFilteringParameters();
    parameters.isFilteringEnabled = false;
    item->setFilteringParameter(parameters);
}
