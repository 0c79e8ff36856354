/*
 * Lets the operator replace a channel's unit, its sensitivity or both, each behind its own switch.
 * The trigger copies the item's present overrides into the dialog, and the acceptance callback
 * copies the dialog back into a freshly read record. Both parts are then stored by a single call
 * on the item.
 */
#include "OverrideUnitAndSensitivityAction.h"

#include "dialogs/OverrideUnitAndSensitivityDialog.h"

#include "log/LoggerFactory.h"
#include "tree/SelectionTreeWidgetItem.h"

using namespace Halvoren::Core::Log;

OverrideUnitAndSensitivityAction::OverrideUnitAndSensitivityAction(QObject* parent)
    : NodeAction(parent)
{
    setText(tr("Surcharger l'unité et la sensibilité..."));
    connect(this, &QAction::triggered, this, &OverrideUnitAndSensitivityAction::onActionTriggered);
}

void OverrideUnitAndSensitivityAction::onActionTriggered()
{
    SelectionTreeWidgetItem* item = getSelectionTreeWidgetItem();
    if (!item) {
        HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("OverrideUnitAndSensitivityAction"));
        HALVOREN_LOG(logger, LogLevels::Error, tr("Impossible de surcharger l'unité ou la sensibilité d'un noeud nul"));
        return;
    }
    auto* dialog = new OverrideUnitAndSensitivityDialog;
    const OverridingParameters current = item->getOverridingParameters();
    dialog->setEnableUnitOverride(current.isOverriddenUnit);
    // The value is passed only while its override is on; otherwise the dialog keeps its own
    // initial content.
    if (current.isOverriddenUnit)
        dialog->setUnit(current.unit);
    dialog->setEnableSensitivityOverride(current.isOverriddenSensitivity);
    if (current.isOverriddenSensitivity)
        dialog->setSensitivity(current.sensitivity);
    openDialogForItem(dialog, [dialog](SelectionTreeWidgetItem* item) {
        // A value whose override is switched off keeps its former content in the record.
        OverridingParameters parameters = item->getOverridingParameters();
        // Switching off an override whose unit is "mV" clears the flag and leaves "mV" in the
        // record, but the next opening won't show it, as the flag decides what is prefilled.
        parameters.isOverriddenUnit = dialog->isUnitOverridden();
        if (parameters.isOverriddenUnit)
            parameters.unit = dialog->getUnit();
        parameters.isOverriddenSensitivity = dialog->isSensitivityOverridden();
        if (parameters.isOverriddenSensitivity)
            parameters.sensitivity = dialog->getSentitivity();
        item->setOverridingParameters(parameters);
    });
}
