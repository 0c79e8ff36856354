/*
 * Builds the deferred noise run from the start date and duration in the configuration, and refuses
 * to start it without a valid start date.
 */
#include "calibration/operations/NoiseSensorCalibrationOperation.h"

#include "calibration/steps/CalibrationStepFactory.h"
#include "calibration/steps/DoCalibrationStep.h"
#include "calibration/steps/StopAcquisitionStep.h"

#include <QDateTime>
#include <QTime>

QString NoiseSensorCalibrationOperation::configurationRefusal() const
{
    // A missing key yields an invalid date too, so absent and unreadable values are both refused.
    if (getConfiguration().value(NoiseSensorCalibrationParameter::STARTDATE_KEY).toDateTime().isValid())
        return QString();
    return tr("Impossible de démarrer l'étalonnage : la date de début de la fenêtre n'est pas renseignée.");
}

void NoiseSensorCalibrationOperation::createSteps(CalibrationStepFactory* factory)
{
    auto* stop = new StopAcquisitionStep(getType());
    stop->setDataSourceController(getDataSourceController());
    addStep(stop);

    // The window is the deferred acquisition's; its duration is given as a time of day.
    const CalibrationConfiguration configuration = getConfiguration();
    // Filled while the steps are made, so setConfiguration() must come before createSteps(); a
    // later change would not reach this window.
    ParamAcquisitionData acquisition;
    acquisition.mode = DIFFERED_TIME_ACQ_MODE;
    acquisition.startDateTime = configuration.value(NoiseSensorCalibrationParameter::STARTDATE_KEY).toDateTime();
    const QTime duration = configuration.value(NoiseSensorCalibrationParameter::DURATION_KEY).toTime();
    // In milliseconds: 00:01:30 gives 90000. A missing or invalid time gives 0, and a time of day
    // keeps the window below 24 hours.
    acquisition.durationTime = duration.isValid() ? duration.msecsSinceStartOfDay() : 0;

    auto* calibrate = new DoCalibrationStep;
    calibrate->setAcquisitionConfiguration(acquisition);
    calibrate->setCalibrationType(getType());
    calibrate->setCalibrationConfiguration(configuration);
    calibrate->setDataSourceController(getDataSourceController());
    addStep(calibrate);

    addStep(factory->createShowDSPStep());
}
