#ifndef HALVOREN_DATASOURCECONTROLLERRELAY_H
#define HALVOREN_DATASOURCECONTROLLERRELAY_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "IDataSource.h"

#include <QMetaType>
#include <QObject>
#include <QVariantMap>

#include <functional>

class IDataSourceController;

// The controller's states that a calibration run decides on, read in the controller's thread.
struct HALVOREN_CORE_EXPORT DataSourceStates
{
    ConnectionState connection = DISCONNECTED;
    AcquisitionState acquisition = ACQUISITION_OFF;
    AcquisitionMode acquisitionMode = REAL_TIME_ACQ_MODE;
};

Q_DECLARE_METATYPE(DataSourceStates)

// Carries the data-source controller's events to a calibration run's thread. The controller
// lives in the GUI thread and its signals carry no state, while its active source may be
// replaced there at any time: the relay, living beside it, reads the states in that thread
// when they change and hands them over with its own signals, so that the run never reads the
// controller from its thread.
//
// Made in the controller's thread, as its child; it goes when `owner` is destroyed (in
// whatever thread), or with the controller.
class HALVOREN_CORE_EXPORT DataSourceControllerRelay : public QObject
{
    Q_OBJECT
public:
    DataSourceControllerRelay(IDataSourceController* controller, QObject* owner);

    // From the owner's thread. In the controller's thread, after the events already queued
    // there: from then on passes on the acquisition and calibration events, announces the
    // states as they stand by watchStarted(), then runs the command. Events from before the
    // watch never reach the owner, as if it had connected to the controller only then.
    void watch(std::function<void(IDataSourceController*)> command);

    // From the owner's thread. In the controller's thread, after the events already queued
    // there: stops the acquisition as the operator's command, or tells nothingToStop() when it
    // is not on, so that no end of the source will follow.
    void stopAcquisitionForTheOperator();

    // In the controller's thread only.
    static DataSourceStates statesOf(const IDataSourceController* controller);
    // In the controller's thread, once a run ended and before its objects go in their own
    // thread: the controller's relays pass nothing on any more. A news already queued to the
    // run's thread is delivered there or dropped with its receiver; none is queued while a
    // receiver goes in the other thread, which Qt 5 may leak.
    static void silenceAll(const IDataSourceController* controller);
    // From any thread: runs the command in the controller's thread, after the events already
    // queued there.
    static void sendToController(IDataSourceController* controller,
                                 std::function<void(IDataSourceController*)> command);

Q_SIGNALS:
    void dataSourceChanged();
    void connectionStateChanged(DataSourceStates states);
    void watchStarted(DataSourceStates states);
    void acquisitionStateChanged(DataSourceStates states);
    void calibrationStateChanged(QVariantMap args);
    void calibrationWindowAwaited(qint64 doubtMs);
    // The operator asked to stop the acquisition or to disconnect (a run's own stop says it is
    // the run's): the end that follows is wanted.
    void endRequested();
    // Answers stopAcquisitionForTheOperator(): no acquisition was on to stop.
    void nothingToStop();

private:
    IDataSourceController* m_controller;
    // Controller's thread only.
    bool m_watching = false;
};

#endif // HALVOREN_DATASOURCECONTROLLERRELAY_H
