#ifndef VR7CALIBRATIONRUNNER_H
#define VR7CALIBRATIONRUNNER_H

#include "IDataSource.h"

#include <QObject>
#include <QSharedPointer>

#include <atomic>

class ICalibration;
class VR7DataSourcePrivate;

// The data source's one calibration at a time: refused before anything is sent when the
// device cannot run it, given the data stream it needs (its own when none runs), and its
// state announced to the core from its start to its end, failure or cancellation.
class VR7CalibrationRunner : public QObject
{
    Q_OBJECT
public:
    explicit VR7CalibrationRunner(VR7DataSourcePrivate* source);
    ~VR7CalibrationRunner() override;

    CalibrationState state() const;
    void start(const ParamAcquisitionData& paramAcquisition, const AcquisitionNodes& nodes,
               CalibrationOperationIdentifier calibrationOperationIdentifier,
               const CalibrationConfiguration& calibrationConfiguration);
    // The operator closes the link: the device stops the run's excitation first.
    void stopOnTheDeviceBeforeClose();
    // A calibration cannot outlive its link.
    void stopOnDisconnection();

private Q_SLOTS:
    void onCalibrationStarted(double timestamp);
    void onCalibrationFinished(double timestamp);
    void onCalibrationError();
    void onCalibrationCanceled();

private:
    void setState(CalibrationState state, const QVariantMap& eventArgs);
    void announceFailure();
    void release();

    VR7DataSourcePrivate* d;
    QSharedPointer<ICalibration> m_current;
    // Read from any thread.
    std::atomic<int> m_state{CALIBRATION_OFF};
};

#endif // VR7CALIBRATIONRUNNER_H
