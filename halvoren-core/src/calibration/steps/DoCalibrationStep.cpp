#include "calibration/steps/DoCalibrationStep.h"

#include "IDataSourceController.h"
#include "log/LoggerFactory.h"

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
    // Twice the expected duration leaves room for a slow link delivering a recorded window.
    const qint64 bound = 2 * std::max<qint64>(0, expectedDuration()) + d->m_endTimeMargin;
    d->m_endTimer->start(static_cast<int>(std::min<qint64>(bound, INT_MAX)));

    const ParamAcquisitionData acquisition = d->m_acqConfig;
    const CalibrationOperationIdentifier type = d->m_calibrationType;
    const CalibrationConfiguration configuration = d->m_calibrationConfig;
    watchDataSource([acquisition, type, configuration](IDataSourceController* controller) {
        controller->startCalibration(acquisition, type, configuration);
    });
}

void DoCalibrationStep::onDataSourceCalibrationStateChanged(QVariantMap args)
{
    const int state = args.value(CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_ON)).toInt();
    const QDateTime time =
        QDateTime::fromMSecsSinceEpoch(args.value(CalibrationStateChangedArgs::TIMESTAMP_KEY, 0).toLongLong());
    if (state == CALIBRATION_ON) {
        d->m_startDateTime = time;
        Q_EMIT calibrationStarted(time);
    } else if (state == CALIBRATION_OFF && !args.contains(CalibrationStateChangedArgs::TIMESTAMP_KEY)) {
        // The source tells a completed calibration by its end time: without one it refused,
        // failed or stopped it, and the run has no data of its own.
        d->m_endTimer->stop();
        if (isEndRequested() || args.value(CalibrationStateChangedArgs::CANCELED_KEY).toBool()) {
            Q_EMIT canceled();
            return;
        }
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("La source de données a refusé ou interrompu l'étalonnage : il n'est pas terminé"));
        Q_EMIT errorDetected();
    } else if (state == CALIBRATION_OFF) {
        d->m_endDateTime = time;
        Q_EMIT calibrationFinished(time);
        finish();
    } else {
        finish();
    }
}

void DoCalibrationStep::onDataSourceAcquisitionStateChanged(const DataSourceStates& states)
{
    if (states.acquisition != ACQUISITION_OFF)
        return;
    // The calibration's end event comes before the end of the stream that carried it: an
    // acquisition that stops first cut the calibration short, and the run holds no span.
    d->m_endTimer->stop();
    if (isEndRequested()) {
        Q_EMIT canceled();
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Error,
                 tr("L'acquisition s'est arrêtée avant la fin de l'étalonnage : il n'est pas terminé"));
    Q_EMIT errorDetected();
}

void DoCalibrationStep::finish()
{
    d->m_endTimer->stop();
    Q_EMIT finished();
}

void DoCalibrationStep::onEndTimeExpired()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Error,
                 tr("L'appareil n'a pas signalé la fin de l'étalonnage dans le temps prévu (%1 s) : arrêt de l'étalonnage")
                     .arg(d->m_endTimer->interval() / 1000));
    // Stopping the acquisition stops the device's calibration.
    sendToController([](IDataSourceController* controller) {
        if (controller->getDataSourceAcquisitionState() == ACQUISITION_ON)
            controller->stopAcquisition();
    });
    Q_EMIT errorDetected();
}
