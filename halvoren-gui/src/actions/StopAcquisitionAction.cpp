/*
 * Sends the stop command of the F5 pair and keeps the action's enabled state in step with the
 * source. The controller's connection, unloading and acquisition signals all lead to
 * updateState(), which reads the state afresh from the shared controller instead of keeping a copy
 * here. A trigger goes through onActionTriggered(), which checks the acquisition state once more
 * before passing the stop on.
 */
#include "StopAcquisitionAction.h"

#include "DataSourceController.h"
#include "log/LoggerFactory.h"

using namespace Halvoren::Core::Log;

class StopAcquisitionActionPrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("StopAcquisitionAction"));
};

StopAcquisitionAction::StopAcquisitionAction(QObject* parent)
    : QAction(parent)
    , d(new StopAcquisitionActionPrivate)
{
    setText(tr("Arrêter l'acquisition"));
    setIcon(QIcon(QStringLiteral(":/icones/stop.png")));
    // StartAcquisitionAction holds the same key. Each is enabled on the opposite acquisition
    // state, because Qt triggers neither of two enabled actions whose shortcut is ambiguous.
    setShortcut(QKeySequence(Qt::Key_F5));
    connect(this, &QAction::triggered, this, &StopAcquisitionAction::onActionTriggered);
    DataSourceController* controller = DataSourceController::instance();
    connect(controller, &IDataSourceController::dataSourceConnectionStateChanged, this,
            &StopAcquisitionAction::updateState);
    connect(controller, &IDataSourceController::dataSourceUnloading, this, &StopAcquisitionAction::updateState);
    connect(controller, &IDataSourceController::dataSourceAcquisitionStateChanged, this,
            &StopAcquisitionAction::updateState);
    // No signal has come yet, so the first state is read here.
    updateState();
}

StopAcquisitionAction::~StopAcquisitionAction() = default;

void StopAcquisitionAction::onActionTriggered()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("État de l'action stop acquisition, %1' !").arg(int(isChecked())));
    // Repeated stops (F5 auto-repeat) never reach an idle source.
    DataSourceController* controller = DataSourceController::instance();
    if (controller->getDataSourceAcquisitionState() == ACQUISITION_ON)
        controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
}

void StopAcquisitionAction::updateState()
{
    const DataSourceController* controller = DataSourceController::instance();
    setEnabled(controller->isDataSourceReady()
               && controller->getDataSourceAcquisitionState() == ACQUISITION_ON);
}
