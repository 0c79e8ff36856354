#ifndef VR7DEVICEACTIONS_H
#define VR7DEVICEACTIONS_H

#include "frames/VR7Frame.h"
#include "ILogger.h"

#include <QByteArray>
#include <QObject>
#include <QSharedPointer>

#include <functional>

class VR7DeviceKnowledge;
class VR7DeviceManager;
class VR7FrameManager;
class VR7InternalConfiguration;
class VR7LinkDialogue;
class VR7LateAnswerWatch;
class VR7LinkStates;
struct VR7LinkParts;
class VR7MemoryTransfers;
class VR7PeriodicCalibrationParameters;

// What the plug-in's own pages ask of the device beside the streams: its configuration,
// its LED, its magnet's position, its periodic calibration, restarts and erases. Each is
// refused, with the reason logged, when the link cannot carry it.
class VR7DeviceActions : public QObject
{
    Q_OBJECT
public:
    // Restarts and erases ask the transfers whether one runs; a stream stops through the
    // states.
    VR7DeviceActions(const VR7LinkParts& link, const VR7MemoryTransfers* transfers, QObject* source);

    void setLogger(HalvorenLogger logger);
    void applyNewConfiguration(const QSharedPointer<VR7InternalConfiguration>& configuration, bool changeSerialNumber);
    void changeLEDState(bool ledEnable);
    void updateBQTLCardState();
    void refreshPeriodicCalibrationParameters();
    void applyPeriodicCalibrationParameters(const QSharedPointer<VR7PeriodicCalibrationParameters>& parameters);
    void rebootDevice();
    void rebootPPSCard();
    void rebootK4RCard();
    void eraseVR7DataMemory();
    void eraseVR7AllMemory();

Q_SIGNALS:
    // unanswered: a step went out and its answer did not come in time; the device may have
    // taken the configuration all the same.
    void configureSequenceFailed(bool unanswered);
    // answered: the device sent its configuration back after the change.
    void changeLEDStateFinished(bool answered);
    // The device restarts after what it was sent.
    void deviceRestarts();

private Q_SLOTS:
    void onApplyConfigurationSequenceFinished();

private:
    // One command awaiting its answer, restrictive; false when it did not come.
    bool runCommand(const QByteArray& sentence, FRAMETYPE answer);
    // One sentence written without waiting, when connected; the warning when not, the
    // error when the write failed. True when it was written.
    bool writeSentence(const QByteArray& sentence, const QString& notConnected, const QString& writeFailure);
    // Told that the write failed, the operator is told too when the device takes it after all.
    void watchLateConfiguration(const QSharedPointer<VR7InternalConfiguration>& requested);
    // The same for any change: `taken` tells from the device's records that it took it.
    void watchLateAnswer(const std::function<bool()>& taken, const QString& told);
    // Both erases: the stream stops first, the device restarts after.
    void eraseMemory(const QByteArray& sentence, const QString& writeFailure);

    VR7LinkStates* m_states;
    VR7LinkDialogue* m_dialogue;
    VR7DeviceKnowledge* m_device;
    const VR7MemoryTransfers* m_transfers;
    VR7DeviceManager* m_deviceManager;
    VR7FrameManager* m_frameManager;
    HalvorenLogger m_logger;
    // The requests' answers that came too late, told when they do.
    VR7LateAnswerWatch* m_lateAnswers;
};

#endif // VR7DEVICEACTIONS_H
