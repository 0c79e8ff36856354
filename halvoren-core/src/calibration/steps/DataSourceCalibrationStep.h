#ifndef HALVOREN_DATASOURCECALIBRATIONSTEP_H
#define HALVOREN_DATASOURCECALIBRATIONSTEP_H

#include "calibration/steps/CalibrationStep.h"

#include <functional>

class IDataSourceController;

// A step that drives the data-source controller. The step runs in the calibration thread
// while the controller lives in the GUI thread: state getters are called directly, commands
// are handed over to the controller's thread.
class DataSourceCalibrationStep : public CalibrationStep
{
public:
    explicit DataSourceCalibrationStep(QObject* parent = nullptr) : CalibrationStep(parent) {}

    void setDataSourceController(IDataSourceController* controller) { m_dataSourceController = controller; }
    IDataSourceController* getDataSourceController() const { return m_dataSourceController; }

protected:
    // Runs the command in the controller's thread, after the current event.
    void sendToController(std::function<void(IDataSourceController*)> command);
    // Asks the controller to stop the acquisition and emits finished() once it is off.
    void stopAcquisitionThenFinish();

    IDataSourceController* m_dataSourceController = nullptr;
};

#endif // HALVOREN_DATASOURCECALIBRATIONSTEP_H
