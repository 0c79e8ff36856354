#ifndef HALVOREN_DOCALIBRATIONSTEP_H
#define HALVOREN_DOCALIBRATIONSTEP_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "ICalibrationConfiguration.h"
#include "calibration/steps/DataSourceCalibrationStep.h"

#include <QDateTime>
#include <QScopedPointer>
#include <QVariantMap>

class DoCalibrationStepPrivate;

// Has the driver run the calibration and follows it through the controller's calibration
// and acquisition events. A device that never reports the end does not hold the run for
// ever: past the expected duration and a margin the step stops the device's calibration and
// fails the run.
class HALVOREN_CORE_EXPORT DoCalibrationStep : public DataSourceCalibrationStep
{
    Q_OBJECT
public:
    // Margin added to twice the expected duration before the step gives up, in ms.
    static const int DefaultEndTimeMargin = 120000;

    explicit DoCalibrationStep(QObject* parent = nullptr);
    ~DoCalibrationStep() override;

    void execute() override;

    void setAcquisitionConfiguration(ParamAcquisitionData configuration);
    ParamAcquisitionData getAcquisitionConfiguration() const;
    void setCalibrationType(CalibrationOperationIdentifier type);
    CalibrationOperationIdentifier getCalibrationType() const;
    void setCalibrationConfiguration(CalibrationConfiguration configuration);
    CalibrationConfiguration getCalibrationConfiguration() const;
    void setEndTimeMargin(int margin);

    // Times of the last calibration start and end events; null before them.
    QDateTime startDateTime() const;
    QDateTime endDateTime() const;

    // Executed and its outcome not settled: the source's end of the calibration or of its
    // acquisition, or the step's own time-out, will end it.
    bool isWatchingTheRun() const;

    // How long the calibration should last from now, from its parameters, in ms.
    qint64 expectedDuration() const;

Q_SIGNALS:
    void calibrationStarted(QDateTime startDateTime);
    void calibrationFinished(QDateTime finished);

protected:
    void onDataSourceAcquisitionStateChanged(const DataSourceStates& states) override;
    void onDataSourceCalibrationStateChanged(QVariantMap args) override;
    void onDataSourceCalibrationWindowAwaited(qint64 doubtMs) override;

private:
    void onEndTimeExpired();
    // The step's outcome is settled: later events are ignored.
    void endWatch();
    void finish();
    // Logs the cause of the run's failure, then fails it.
    void tellFailure(const QString& cause);

    QScopedPointer<DoCalibrationStepPrivate> d;
};

#endif // HALVOREN_DOCALIBRATIONSTEP_H
