#include "calibration/steps/DoCalibrationStep.h"

#include "IDataSourceController.h"
#include "log/LoggerFactory.h"
#include "utils/timeConversion/UtcText.h"

#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

using namespace Halvoren::Core::Log;

namespace
{
// What the device adds to a timed calibration: its start comes one second after the
// acknowledgement and its announced window holds three more seconds.
const qint64 TimedCalibrationOverhead = 4000;
// The MLS length depends on the device's sample rate, which the core does not know: the
// slowest rate a device offers gives the longest run.
const double SlowestSampleRate = 8.0;
// The operator turns the sensor over while an instruction box is shown.
const qint64 PolarityDuration = 600000;
}

class DoCalibrationStepPrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("DoCalibrationStep"));
    ParamAcquisitionData m_acqConfig;
    CalibrationOperationIdentifier m_calibrationType = UnknownCalibratonIdentifier;
    CalibrationConfiguration m_calibrationConfig;
    QDateTime m_startDateTime;
    QDateTime m_endDateTime;
    QTimer* m_endTimer = nullptr;
    int m_endTimeMargin = DoCalibrationStep::DefaultEndTimeMargin;
    // Finished, failed or cancelled: the events that follow (the end of the window's
    // acquisition, the device's stop) are no concern of the step's any more.
    bool m_ended = false;
    // The source announced the calibration's start.
    bool m_started = false;
    bool m_executed = false;

    bool isWindowRun() const
    {
        return m_acqConfig.mode == DIFFERED_TIME_ACQ_MODE && m_acqConfig.startDateTime.isValid();
    }
    qint64 windowEndMs() const
    {
        return m_acqConfig.startDateTime.toMSecsSinceEpoch() + static_cast<qint64>(m_acqConfig.durationTime);
    }
    // Twice what is left leaves room for a slow link delivering a recorded window; a device
    // may also reach the window up to `lateMs` after the computer's clock does.
    void startEndTimer(qint64 left, qint64 lateMs = 0)
    {
        const qint64 bound = 2 * std::max<qint64>(0, left) + m_endTimeMargin + std::max<qint64>(0, lateMs);
        m_endTimer->start(static_cast<int>(std::min<qint64>(bound, INT_MAX)));
    }
};

DoCalibrationStep::DoCalibrationStep(QObject* parent)
    : DataSourceCalibrationStep(parent)
    , d(new DoCalibrationStepPrivate)
{
    d->m_endTimer = new QTimer(this);
    d->m_endTimer->setSingleShot(true);
    connect(d->m_endTimer, &QTimer::timeout, this, &DoCalibrationStep::onEndTimeExpired);
}

DoCalibrationStep::~DoCalibrationStep() = default;

void DoCalibrationStep::setAcquisitionConfiguration(ParamAcquisitionData configuration) { d->m_acqConfig = configuration; }
ParamAcquisitionData DoCalibrationStep::getAcquisitionConfiguration() const { return d->m_acqConfig; }
void DoCalibrationStep::setCalibrationType(CalibrationOperationIdentifier type) { d->m_calibrationType = type; }
CalibrationOperationIdentifier DoCalibrationStep::getCalibrationType() const { return d->m_calibrationType; }
void DoCalibrationStep::setCalibrationConfiguration(CalibrationConfiguration configuration)
{
    d->m_calibrationConfig = configuration;
}
CalibrationConfiguration DoCalibrationStep::getCalibrationConfiguration() const { return d->m_calibrationConfig; }
void DoCalibrationStep::setEndTimeMargin(int margin) { d->m_endTimeMargin = margin; }
QDateTime DoCalibrationStep::startDateTime() const { return d->m_startDateTime; }
QDateTime DoCalibrationStep::endDateTime() const { return d->m_endDateTime; }


qint64 DoCalibrationStep::expectedDuration() const
{
    const CalibrationConfiguration& parameters = d->m_calibrationConfig;
    qint64 duration = 0;
    if (d->m_acqConfig.mode == DIFFERED_TIME_ACQ_MODE) {
        // The device records the window, then sends it.
        if (d->m_acqConfig.startDateTime.isValid())
            duration = std::max<qint64>(0, QDateTime::currentDateTimeUtc().msecsTo(d->m_acqConfig.startDateTime));
        return duration + static_cast<qint64>(d->m_acqConfig.durationTime);
    }
    switch (d->m_calibrationType) {
    case SinusCalibrationIdentifier: {
        const double frequency = parameters.value(SinusCalibrationParameter::FREQUENCY_KEY).toDouble(); // mHz
        const double repeat = parameters.value(SinusCalibrationParameter::REPEAT_KEY).toDouble();
        if (frequency > 0.0)
            duration = static_cast<qint64>(std::min(repeat * 1.0e6 / frequency, double(LLONG_MAX / 4)));
        return duration + TimedCalibrationOverhead;
    }
    case MLSCalibrationIdentifier: {
        const int order = std::clamp(parameters.value(MLSCalibrationParameter::ORDER_KEY).toInt(), 0, 40);
        const double repeat = parameters.value(MLSCalibrationParameter::REPEAT_KEY).toDouble();
        const double samples = (std::ldexp(1.0, order) - 1.0) * repeat;
        duration = static_cast<qint64>(std::min(samples * 1000.0 / SlowestSampleRate, double(LLONG_MAX / 4)));
        return duration + TimedCalibrationOverhead;
    }
    case PolarityCalibrationIdentifier:
        return PolarityDuration;
    default:
        return static_cast<qint64>(d->m_acqConfig.durationTime);
    }
}

void DoCalibrationStep::execute()
{
    d->m_ended = false;
    d->m_started = false;
    d->m_executed = true;
    d->startEndTimer(expectedDuration());

    const ParamAcquisitionData acquisition = d->m_acqConfig;
    const CalibrationOperationIdentifier type = d->m_calibrationType;
    const CalibrationConfiguration configuration = d->m_calibrationConfig;
    watchDataSource([acquisition, type, configuration](IDataSourceController* controller) {
        controller->startCalibration(acquisition, type, configuration);
    });
}

void DoCalibrationStep::onDataSourceCalibrationStateChanged(QVariantMap args)
{
    if (d->m_ended)
        return;
    const int state = args.value(CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_ON)).toInt();
    const QDateTime time =
        QDateTime::fromMSecsSinceEpoch(args.value(CalibrationStateChangedArgs::TIMESTAMP_KEY, 0).toLongLong());
    if (state == CALIBRATION_ON) {
        // A device whose clock is not ours serves the window by its own: what is left of the
        // run is counted from the window's end on that clock.
        if (d->isWindowRun() && args.contains(CalibrationStateChangedArgs::DEVICE_TIME_KEY))
            d->startEndTimer(d->windowEndMs() - args.value(CalibrationStateChangedArgs::DEVICE_TIME_KEY).toLongLong());
        d->m_startDateTime = time;
        d->m_started = true;
        Q_EMIT calibrationStarted(time);
    } else if (state == CALIBRATION_OFF && !args.contains(CalibrationStateChangedArgs::TIMESTAMP_KEY)) {
        // The source tells a completed calibration by its end time: without one it refused,
        // failed or stopped it, and the run has no data of its own.
        endWatch();
        if (args.value(CalibrationStateChangedArgs::LINK_LOST_KEY).toBool())
            noteLinkLost();
        if (args.value(CalibrationStateChangedArgs::REFUSED_KEY).toBool()) {
            Q_EMIT refused();
            return;
        }
        if (isEndRequested() || args.value(CalibrationStateChangedArgs::CANCELED_KEY).toBool()) {
            Q_EMIT canceled();
            return;
        }
        tellFailure(tr("La source de données a refusé ou interrompu l'étalonnage : il n'est pas terminé"));
    } else if (state == CALIBRATION_OFF) {
        d->m_endDateTime = time;
        Q_EMIT calibrationFinished(time);
        finish();
    } else {
        finish();
    }
}

void DoCalibrationStep::onDataSourceCalibrationWindowAwaited(qint64 doubtMs)
{
    // Until its first records, the device's clock may stand that much behind the window's:
    // the run is not given up while the device may still be reaching the window. Its start
    // bounds what is left on the device's own clock.
    if (d->m_ended || d->m_started || !d->isWindowRun())
        return;
    d->startEndTimer(d->windowEndMs() - QDateTime::currentMSecsSinceEpoch(), doubtMs);
}

void DoCalibrationStep::onDataSourceAcquisitionStateChanged(const DataSourceStates& states)
{
    if (d->m_ended || states.acquisition != ACQUISITION_OFF)
        return;
    // The calibration's end event comes before the end of the stream that carried it: an
    // acquisition that stops first cut the calibration short, and the run holds no span.
    // Once the calibration ended, the end of its window's acquisition is the run's own.
    endWatch();
    if (isEndRequested()) {
        Q_EMIT canceled();
        return;
    }
    tellFailure(tr("L'acquisition s'est arrêtée avant la fin de l'étalonnage : il n'est pas terminé"));
}

void DoCalibrationStep::tellFailure(const QString& cause)
{
    // A run cut by the lost link is told so by the manager's banner, which names it.
    HALVOREN_LOG(d->m_logger, isLinkLost() ? LogLevels::Debug : LogLevels::Error, cause);
    Q_EMIT errorDetected();
}

bool DoCalibrationStep::isWatchingTheRun() const
{
    return d->m_executed && !d->m_ended;
}

void DoCalibrationStep::endWatch()
{
    d->m_endTimer->stop();
    d->m_ended = true;
}

void DoCalibrationStep::finish()
{
    endWatch();
    Q_EMIT finished();
}

void DoCalibrationStep::onEndTimeExpired()
{
    // The program gives the run up: the operator is told what it waited for.
    const int seconds = d->m_endTimer->interval() / 1000;
    endWatch();
    if (d->isWindowRun()) {
        const QString windowEnd = UtcText::toSecond(d->windowEndMs());
        HALVOREN_LOG(d->m_logger, LogLevels::ErrorToast,
                     tr("Étalonnage abandonné : les données de la fenêtre jusqu'au %1 (UTC) ne sont pas toutes "
                        "arrivées dans le temps prévu (%2 s)")
                         .arg(windowEnd)
                         .arg(seconds));
    } else {
        HALVOREN_LOG(d->m_logger, LogLevels::ErrorToast,
                     tr("Étalonnage abandonné : la fin de l'étalonnage et ses données ne sont pas arrivées dans le "
                        "temps prévu (%1 s)")
                         .arg(seconds));
    }
    // Stopping the acquisition stops the device's calibration.
    const auto origin = IDataSourceController::RequestOrigin::calibrationRun(
        d->m_calibrationType, IDataSourceController::RequestOrigin::Reason::RunGivenUp);
    sendToController([origin](IDataSourceController* controller) {
        if (controller->getDataSourceAcquisitionState() == ACQUISITION_ON)
            controller->stopAcquisition(origin);
    });
    Q_EMIT errorDetected();
}
