/*
 * Forwards a refresh request to the data source controller and enables the action only while a
 * source is ready and available for acquisition. The controller's three state signals lead to
 * updateState(), which reads both conditions again.
 */
#include "UpdateHealthStatesAction.h"

#include "DataSourceController.h"

UpdateHealthStatesAction::UpdateHealthStatesAction(QObject* parent)
    : QAction(parent)
{
    setText(tr("Actualiser les statuts"));
    setIcon(QIcon(QStringLiteral(":/icones/refresh.png")));
    connect(this, &QAction::triggered, this, &UpdateHealthStatesAction::onActionTriggered);
    DataSourceController* controller = DataSourceController::instance();
    connect(controller, &IDataSourceController::dataSourceConnectionStateChanged, this,
            &UpdateHealthStatesAction::updateState);
    connect(controller, &IDataSourceController::dataSourceUnloading, this, &UpdateHealthStatesAction::updateState);
    connect(controller, &IDataSourceController::dataSourceAcquisitionStateChanged, this,
            &UpdateHealthStatesAction::updateState);
    // Sets the state for a source connected before this action was built.
    updateState();
}

void UpdateHealthStatesAction::onActionTriggered()
{
    DataSourceController::instance()->updateHealthStates();
}

void UpdateHealthStatesAction::updateState()
{
    const DataSourceController* controller = DataSourceController::instance();
    // Unlike the start action, a running acquisition is no reason to disable this one.
    setEnabled(controller->isDataSourceReady()
               && controller->isDataSourceAcquisitionAvailable());
}
