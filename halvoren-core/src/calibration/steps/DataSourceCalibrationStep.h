#ifndef HALVOREN_DATASOURCECALIBRATIONSTEP_H
#define HALVOREN_DATASOURCECALIBRATIONSTEP_H

#include "calibration/DataSourceControllerRelay.h"
#include "calibration/steps/CalibrationStep.h"

#include <functional>

class IDataSourceController;

// A step that drives the data-source controller. The step runs in the calibration thread
// while the controller lives in the GUI thread: the step never calls the controller from its
// own thread. It decides on the states the controller's events carried across (through a
// relay), and hands its commands over to the controller's thread.
class DataSourceCalibrationStep : public CalibrationStep
{
public:
    explicit DataSourceCalibrationStep(QObject* parent = nullptr) : CalibrationStep(parent) {}

    // In the controller's thread, before the step moves to the run's thread.
    void setDataSourceController(IDataSourceController* controller);
    IDataSourceController* getDataSourceController() const { return m_dataSourceController; }

protected:
    // The controller's states as of its last event that reached this thread.
    const DataSourceStates& dataSourceStates() const { return m_dataSourceStates; }
    // From now on the controller's events reach the handlers below.
    void listenToDataSource() { m_listening = true; }

    virtual void onDataSourceAcquisitionStateChanged() {}
    virtual void onDataSourceCalibrationStateChanged(QVariantMap args) { Q_UNUSED(args) }

    // Runs the command in the controller's thread, after the current event.
    void sendToController(std::function<void(IDataSourceController*)> command);
    // Asks the controller to stop the acquisition and emits finished() once it is off.
    void stopAcquisitionThenFinish();

    IDataSourceController* m_dataSourceController = nullptr;

private:
    DataSourceStates m_dataSourceStates;
    bool m_listening = false;
    bool m_awaitingAcquisitionOff = false;
};

#endif // HALVOREN_DATASOURCECALIBRATIONSTEP_H
