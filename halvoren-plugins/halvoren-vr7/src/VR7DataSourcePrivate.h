#ifndef VR7DATASOURCEPRIVATE_H
#define VR7DATASOURCEPRIVATE_H

#include "IDataSource.h"
#include "VR7DeviceKnowledge.h"
#include "VR7DeviceTimeQuestion.h"
#include "VR7LinkParts.h"

#include <QMutex>
#include <QSharedPointer>

class VR7AcquireSequence;
class VR7CalibrationRunner;
class VR7Configuration;
class VR7ConnectSequence;
class VR7DataSource;
class VR7DeviceActions;
class VR7DeviceManager;
class VR7FrameManager;
class VR7LinkDialogue;
class VR7LinkStates;
class VR7MemoryTransfers;
class VR7OwedCalibrationStops;

// The data source's parts: the link, the codec, what the device told, the link's states, the
// command dialogue, and the duties that are not the link's own (calibration, memory
// transfers, device actions). Each part owns what only it changes; the duties are given the
// parts they ask at their construction.
class VR7DataSourcePrivate
{
public:
    VR7DataSourcePrivate(VR7DataSource* owner, QSharedPointer<VR7OwedCalibrationStops> owedStops);
    ~VR7DataSourcePrivate();

    QSharedPointer<VR7Configuration> configuration() const;
    // Called while the duties are built: the parts are declared, and so built, before them.
    VR7LinkParts linkParts();
    // The source's acquisitions, and the streams its calibrations run on; null, with the
    // reason logged, when the device cannot send the stream asked for.
    QSharedPointer<VR7AcquireSequence> newAcquireSequence(const ParamAcquisitionData& paramAcquisition);
    // What streams from the device follows the acquisition state.
    void setAcquisitionState(AcquisitionState state);
    // Shown whatever dock is in front: the link's own cause, else the failed step's.
    void announceConnectionFailure(const VR7ConnectSequence* sequence);
    // The device restarts after what it was sent: the operator hears how to reconnect, and
    // the source lets the link go.
    void logResetNotice();
    // Tells the core which devices are still owed a calibration stop.
    void announceOwedCalibrationStops();

    VR7DataSource* q;
    HalvorenLogger m_logger;
    // The plug-in's, shared by its sources.
    const QSharedPointer<VR7OwedCalibrationStops> m_owedStops;
    // Set from the GUI thread, read in the data-source thread.
    mutable QMutex m_configurationMutex;
    QSharedPointer<VR7Configuration> m_configuration;
    VR7DeviceManager* m_deviceMgr;
    VR7FrameManager* m_frameMgr;
    VR7DeviceKnowledge m_device;
    VR7LinkStates* m_states;
    VR7LinkDialogue* m_dialogue;
    VR7DeviceTimeQuestion m_timeQuestion;
    // The operator's close came while the run awaited an answer of the device in a nested
    // loop: the link closes once that answer came or its time-out ran out.
    bool m_closeAfterAwait = false;
    // The duties, owned by the source as its children so that they follow it into its
    // thread; the source's destructor deletes them first, before the parts they reach.
    VR7CalibrationRunner* m_calibration;
    VR7MemoryTransfers* m_transfers;
    VR7DeviceActions* m_deviceActions;
};

#endif // VR7DATASOURCEPRIVATE_H
