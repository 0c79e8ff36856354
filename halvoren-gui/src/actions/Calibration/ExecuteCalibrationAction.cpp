/*
 * Lets the operator pick a calibration in a dialog, starts it through the calibration manager and
 * signals when a run started here has ended. An accepted dialog leads to startCalibration, and the
 * manager's state signal later leads to onCalibrationStateChanged. The origin flag links the two,
 * so the end of a run started elsewhere asks for no save. The enabled state is worked out anew in
 * updateState from the controller and the manager, not from what a signal carries.
 */
#include "ExecuteCalibrationAction.h"

#include "calibration/ExecuteCalibrationDialog.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"

#include "DataSourceController.h"
#include "calibration/CalibrationManager.h"
#include "log/LoggerFactory.h"
#include <QPointer>

using namespace Halvoren::Core::Log;

class ExecuteCalibrationActionPrivate
{
public:
    // Null until setCalibrationManager is called, and not deleted here; the click and the start
    // each check it before use.
    CalibrationManager* m_calibrationManager = nullptr;
    // Set from a start made here until no calibration runs any more.
    bool m_bIsOrigin = false;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("ExecuteCalibrationAction"));
};

ExecuteCalibrationAction::ExecuteCalibrationAction(QObject* parent)
    : QAction(parent)
    , d(new ExecuteCalibrationActionPrivate)
{
    setText(tr("Exécuter une calibration"));
    connect(this, &QAction::triggered, this, &ExecuteCalibrationAction::onActionTriggered);
    DataSourceController* controller = DataSourceController::instance();
    // The slot takes no arguments, so whatever these signals carry is dropped and the state is
    // read back from the controller.
    connect(controller, &IDataSourceController::dataSourceConnectionStateChanged, this,
            &ExecuteCalibrationAction::updateState);
    connect(controller, &IDataSourceController::dataSourceUnloading, this, &ExecuteCalibrationAction::updateState);
    connect(controller, &IDataSourceController::dataSourceAcquisitionStateChanged, this,
            &ExecuteCalibrationAction::updateState);
    // The signals tell only of later changes, so the first state is taken here; with no manager
    // yet, the data source alone decides it.
    updateState();
}

ExecuteCalibrationAction::~ExecuteCalibrationAction() = default;

void ExecuteCalibrationAction::setCalibrationManager(CalibrationManager* manager)
{
    d->m_calibrationManager = manager;
    if (manager)
        connect(manager, &CalibrationManager::calibrationStateChanged, this,
                &ExecuteCalibrationAction::onCalibrationStateChanged);
    // A manager that is already calibrating when it is set disables the command at once, without
    // waiting for its next signal.
    updateState();
}

void ExecuteCalibrationAction::onActionTriggered()
{
    if (!d->m_calibrationManager) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'exécuter une calibration car le manager de calibration vaut null"));
        return;
    }
    auto* dialog = new ExecuteCalibrationDialog;
    dialog->setCalibrationManager(d->m_calibrationManager);
    // Reads null once the action is destroyed, so an answer given after that starts nothing.
    const QPointer<ExecuteCalibrationAction> self(this);
    Prompter::instance().open(dialog, [self, dialog](int result) {
        if (self && result == QDialog::Accepted)
            self->startCalibration(dialog->getSelectedCalibration(), dialog->getCalibrationConfiguration());
    });
}

void ExecuteCalibrationAction::startCalibration(const QString& calibrationName,
                                                const CalibrationConfiguration& calibrationConfig)
{
    if (!d->m_calibrationManager) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'exécuter une calibration car le manager de calibration vaut null"));
        return;
    }
    // Announced only once accepted: the validation view must never show a calibration that
    // the manager refused (one already running, an unknown name).
    d->m_bIsOrigin = true;
    if (!d->m_calibrationManager->executeCalibration(calibrationName, calibrationConfig)) {
        // Lowered again on a refusal: left up, the end of a run started elsewhere would emit
        // saveCalibrationRequired.
        d->m_bIsOrigin = false;
        return;
    }
    Q_EMIT calibrationParameterChanged(calibrationName, calibrationConfig);
    updateState();
}

void ExecuteCalibrationAction::onCalibrationStateChanged()
{
    const bool running = d->m_calibrationManager->isCalibrationRunning();
    // A signal that comes while the calibration runs leaves the flag up; the first one that finds
    // it stopped emits once and clears it. With running read as true, false, false after a start
    // here, only the second signal asks for the save.
    if (d->m_bIsOrigin && !running) {
        Q_EMIT saveCalibrationRequired();
        d->m_bIsOrigin = false;
    }
    updateState();
}

void ExecuteCalibrationAction::updateState()
{
    // One rule for every event, so a connection change during a run cannot re-enable it.
    const DataSourceController* controller = DataSourceController::instance();
    const bool calibrating = d->m_calibrationManager && d->m_calibrationManager->isCalibrationRunning();
    setEnabled(controller->isDataSourceReady()
               && !calibrating);
}
