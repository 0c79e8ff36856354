#include "calibration/operations/CalibrationOperation.h"

#include "IDataSourceController.h"
#include "calibration/DataSourceControllerRelay.h"
#include "calibration/steps/CalibrationStepFactory.h"
#include "calibration/steps/CenterViewStep.h"
#include "calibration/steps/DoCalibrationStep.h"
#include "calibration/steps/PrepareCalibrationStep.h"
#include "log/LoggerFactory.h"

#include <QList>

#include <atomic>

using namespace Halvoren::Core::Log;

class CalibrationOperationPrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("CalibrationOperation"));
    IDataSourceController* m_dataSourceController = nullptr;
    // The controller's states as of its last event that reached the run's thread.
    DataSourceStates m_dataSourceStates;
    std::atomic<bool> m_running{false};
    // Ended by finished(), error() or canceled(): a start that comes after starts nothing.
    bool m_ended = false;
    // Someone asked to stop the acquisition or to disconnect while the run went on.
    bool m_endRequested = false;
    CalibrationConfiguration m_configuration;
    QList<CalibrationStep*> m_pendingSteps;
    // Lives in the controller's thread; asked from the run's, where it goes only after the run.
    DataSourceControllerRelay* m_relay = nullptr;
};

CalibrationOperation::CalibrationOperation(QObject* parent)
    : QObject(parent)
    , d(new CalibrationOperationPrivate)
{
}

CalibrationOperation::~CalibrationOperation() = default;

CalibrationConfiguration CalibrationOperation::getConfiguration() const { return d->m_configuration; }

void CalibrationOperation::setConfiguration(CalibrationConfiguration configuration)
{
    d->m_configuration = configuration;
}

bool CalibrationOperation::checkSelectedChannels() const { return true; }

QString CalibrationOperation::configurationRefusal() const { return QString(); }

void CalibrationOperation::addStep(CalibrationStep* step)
{
    if (!step) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Impossible d'ajouter une étape de calibration nulle !"));
        return;
    }
    if (d->m_pendingSteps.contains(step)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Impossible d'ajouter deux foix la même étape de calibration"));
        return;
    }
    step->setParent(this);
    d->m_pendingSteps.append(step);
}

void CalibrationOperation::setDataSourceController(IDataSourceController* controller)
{
    d->m_dataSourceController = controller;
    if (!controller)
        return;
    // Made here, in the controller's thread, before the move; its later states come with its events.
    d->m_dataSourceStates = DataSourceControllerRelay::statesOf(controller);
    auto* relay = new DataSourceControllerRelay(controller, this);
    d->m_relay = relay;
    connect(relay, &DataSourceControllerRelay::nothingToStop, this, &CalibrationOperation::endAsCanceled);
    connect(relay, &DataSourceControllerRelay::connectionStateChanged, this, [this](DataSourceStates states) {
        d->m_dataSourceStates = states;
        onDataSourceConnectionStateChanged();
    });
    connect(relay, &DataSourceControllerRelay::dataSourceChanged, this, &CalibrationOperation::onDataSourceChanged);
    connect(relay, &DataSourceControllerRelay::endRequested, this, [this] {
        if (d->m_running)
            d->m_endRequested = true;
    });
}

IDataSourceController* CalibrationOperation::getDataSourceController() const { return d->m_dataSourceController; }

bool CalibrationOperation::isRunning() const { return d->m_running; }

void CalibrationOperation::startExecution()
{
    // Failed (a change of source or a loss of connection) before its thread came to start it.
    if (d->m_ended)
        return;
    if (!d->m_dataSourceController || d->m_dataSourceStates.connection != CONNECTED) {
        fail(tr("Impossible de démarrer l'opération d'étalonnnage : la source de données n'est pas connectée."));
        return;
    }
    if (!checkSelectedChannels()) {
        fail(tr("Impossible de démarrer l'étalonnage : aucune voie ne supporte pas l'étalonnage sélectionné."));
        return;
    }
    const QString refusal = configurationRefusal();
    if (!refusal.isEmpty()) {
        HALVOREN_LOG(d->m_logger, LogLevels::WarnToast, refusal);
        endAsRefused();
        return;
    }
    if (d->m_pendingSteps.isEmpty()) {
        fail(tr("Aucune étape d'étalonnage n'a été créée !"));
        return;
    }
    d->m_running = true;
    executeNextStep();
    Q_EMIT started();
}

void CalibrationOperation::executeNextStep()
{
    if (d->m_pendingSteps.isEmpty()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'exécuter la prochaine étape, aucune étape disponible !"));
        return;
    }
    CalibrationStep* step = d->m_pendingSteps.first();
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Exécution de l'étape d'étalonnage : %1")
                     .arg(QString::fromLatin1(step->metaObject()->className())));
    connect(step, &CalibrationStep::errorDetected, this, &CalibrationOperation::onErrorDetected);
    connect(step, &CalibrationStep::finished, this, &CalibrationOperation::onStepFinished);
    connect(step, &CalibrationStep::canceled, this, &CalibrationOperation::endAsCanceled);
    connect(step, &CalibrationStep::refused, this, &CalibrationOperation::endAsRefused);
    if (auto* calibrate = qobject_cast<DoCalibrationStep*>(step))
        connect(calibrate, &DoCalibrationStep::calibrationStarted, this, &CalibrationOperation::calibrationStarted);
    step->execute();
}

void CalibrationOperation::onStepFinished()
{
    if (d->m_pendingSteps.isEmpty()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Fin d'une étape d'étalonnage alors qu'aucune étape n'est en cours"));
        if (d->m_running.exchange(false)) {
            d->m_ended = true;
            Q_EMIT finished();
        }
        return;
    }
    CalibrationStep* step = d->m_pendingSteps.takeFirst();
    if (!step) {
        fail(tr("Étape de l'étalonnage nulle !"));
        return;
    }
    // A step that finished is done with: its later signals reach nobody.
    disconnect(step, nullptr, nullptr, nullptr);

    // A cancel, a failure or a change of source came in before this end: the next step must
    // not send its command.
    if (!d->m_running)
        return;
    if (!d->m_pendingSteps.isEmpty()) {
        executeNextStep();
        return;
    }
    d->m_running = false;
    d->m_ended = true;
    Q_EMIT finished();
}

void CalibrationOperation::onErrorDetected()
{
    // A cancelled run hears of the device's stop too: it is no failure.
    if (d->m_ended)
        return;
    // The step told the operator its cause.
    const QString step = d->m_pendingSteps.isEmpty()
        ? QStringLiteral("inconnue")
        : QString::fromLatin1(d->m_pendingSteps.first()->metaObject()->className());
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Une erreur est survenue lors de l'execution de l'étape d'étalonnage %1").arg(step));
    endAsFailed();
}

void CalibrationOperation::onDataSourceChanged()
{
    // A run that ended is told nothing more.
    if (d->m_ended)
        return;
    // Only the operator replaces the source: the run he leaves is cancelled.
    if (d->m_running) {
        endAsCanceled();
        return;
    }
    fail(tr("La source de données à changée !"));
}

void CalibrationOperation::onDataSourceConnectionStateChanged()
{
    if (d->m_dataSourceStates.connection == CONNECTED || d->m_ended)
        return;
    if (d->m_running && d->m_endRequested) {
        endAsCanceled();
        return;
    }
    // A run that started is told lost by the manager's banner, which names it.
    if (d->m_running) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Perte de connexion avec la source de données !"));
        endAsFailed();
        return;
    }
    fail(tr("Perte de connexion avec la source de données !"));
}

void CalibrationOperation::cancelExcecution()
{
    if (d->m_ended)
        return;
    // A cancel is the operator's own end of the run and of its acquisition, as ■ is. A run
    // the device carries ends once the source told how its calibration ended, with what the
    // device answered to its stop: told before, its end could not say whether the excitation
    // stopped.
    auto* calibrate = d->m_pendingSteps.isEmpty() ? nullptr : qobject_cast<DoCalibrationStep*>(d->m_pendingSteps.first());
    if (d->m_relay)
        d->m_relay->stopAcquisitionForTheOperator();
    if (!(d->m_running && calibrate && calibrate->isWatchingTheRun() && d->m_relay))
        endAsCanceled();
}

void CalibrationOperation::fail(const QString& message)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Error, message);
    endAsFailed();
}

void CalibrationOperation::endAsFailed()
{
    d->m_running = false;
    d->m_ended = true;
    Q_EMIT error();
}

void CalibrationOperation::endAsCanceled()
{
    if (d->m_ended)
        return;
    d->m_running = false;
    d->m_ended = true;
    Q_EMIT canceled();
}

void CalibrationOperation::endAsRefused()
{
    if (d->m_ended)
        return;
    d->m_running = false;
    d->m_ended = true;
    Q_EMIT refused();
}

void CalibrationOperation::createRealTimeSteps(CalibrationStepFactory* factory)
{
    auto* prepare = new PrepareCalibrationStep(getType());
    prepare->setDataSourceController(d->m_dataSourceController);
    addStep(prepare);

    ParamAcquisitionData acquisition;
    acquisition.mode = REAL_TIME_ACQ_MODE;
    acquisition.durationTime = 0;
    auto* calibrate = new DoCalibrationStep;
    calibrate->setAcquisitionConfiguration(acquisition);
    calibrate->setCalibrationType(getType());
    calibrate->setCalibrationConfiguration(getConfiguration());
    calibrate->setDataSourceController(d->m_dataSourceController);
    addStep(calibrate);

    CalibrationStep* centerView = factory->createCenterViewStep();
    if (auto* center = qobject_cast<CenterViewStep*>(centerView)) {
        connect(calibrate, &DoCalibrationStep::calibrationStarted, center, &CenterViewStep::setStartTime);
        connect(calibrate, &DoCalibrationStep::calibrationFinished, center, &CenterViewStep::setEndTime);
    }
    addStep(centerView);
}
