#ifndef HALVOREN_DATASOURCECALIBRATIONSTEP_H
#define HALVOREN_DATASOURCECALIBRATIONSTEP_H

#include "HalvorenCoreExport.h"
#include "IDataSourceController.h"
#include "calibration/DataSourceControllerRelay.h"
#include "calibration/steps/CalibrationStep.h"

#include <functional>

// A step that drives the data-source controller. The step runs in the calibration thread
// while the controller lives in the GUI thread, where its source may be replaced at any time:
// the step never calls the controller from its own thread. Its commands, and the reading of
// the states they depend on, run in the controller's thread; the controller's events reach
// the step with the states they carried.
class HALVOREN_CORE_EXPORT DataSourceCalibrationStep : public CalibrationStep
{
public:
    explicit DataSourceCalibrationStep(QObject* parent = nullptr) : CalibrationStep(parent) {}

    // In the controller's thread, before the step moves to the run's thread.
    void setDataSourceController(IDataSourceController* controller);
    IDataSourceController* getDataSourceController() const { return m_dataSourceController; }

protected:
    // Runs the command in the controller's thread; from then on the controller's acquisition
    // and calibration events reach the handlers below.
    void watchDataSource(std::function<void(IDataSourceController*)> command);
    virtual void onDataSourceAcquisitionStateChanged(const DataSourceStates& states) { Q_UNUSED(states) }
    virtual void onDataSourceCalibrationStateChanged(QVariantMap args) { Q_UNUSED(args) }
    virtual void onDataSourceCalibrationWindowAwaited(qint64 doubtMs) { Q_UNUSED(doubtMs) }

    // Runs the command in the controller's thread, after the current event.
    void sendToController(std::function<void(IDataSourceController*)> command);
    // Stops the acquisition while the states call for it, and emits finished() as soon as
    // they no longer do (at once when they never did). The stop is the run's, for its reason.
    void stopAcquisitionWhile(std::function<bool(const DataSourceStates&)> mustStop,
                              IDataSourceController::RequestOrigin origin);
    // The operator asked to stop the acquisition or to disconnect since the step was made (the
    // run's own stops say they are the run's).
    bool isEndRequested() const { return m_endRequested; }
    // The controller's link went down since the step was made, as its events told, or
    // the source with the calibration's end.
    bool isLinkLost() const { return m_linkLost; }
    // The source told, with the calibration's end, that the link was lost.
    void noteLinkLost() { m_linkLost = true; }

    IDataSourceController* m_dataSourceController = nullptr;

private:
    void noteLink(const DataSourceStates& states);
    void checkStopped(const DataSourceStates& states);

    DataSourceControllerRelay* m_relay = nullptr;
    std::function<bool(const DataSourceStates&)> m_mustStop;
    bool m_endRequested = false;
    bool m_linkLost = false;
};

#endif // HALVOREN_DATASOURCECALIBRATIONSTEP_H
