#ifndef VR7ACQUIRESEQUENCE_H
#define VR7ACQUIRESEQUENCE_H

#include "frames/VR7Frame.h"
#include "Sequences/VR7Sequence.h"

#include "HalvorenPluginTypes.h"

#include <QScopedPointer>

class VR7AcquireSequencePrivate;

// Turns the control link into a SeedLink transaction: HELLO, SELECT, then DATA (live
// stream) or TIME (a window of the device's memory), and hands every decoded record of an
// acquired channel on as a DataPacket until a stop, the window's end or the link's loss.
// After a stop it still takes the records the device sent until its stream ended.
class VR7AcquireSequence : public VR7Sequence
{
    Q_OBJECT
public:
    explicit VR7AcquireSequence(QObject* parent = nullptr);
    ~VR7AcquireSequence() override;

    void setAcquisitionConfiguration(const ParamAcquisitionData& paramAcq);
    // Its owner tells the operator of a start the device leaves unanswered (a calibration's
    // banner does): the sequence logs it at debug level only.
    void leaveUnansweredStartToOwner();
    bool processFrameBuffer() override;
    // Between the stop request and the end of the device's stream, while the records it
    // had already sent are still taken.
    bool isLeaving() const;

public Q_SLOTS:
    void start() override;
    // Sends BYE; finished() follows once the device's stream has ended.
    virtual void stopAcquisition();
    // The link is about to close: BYE now, once HELLO went and unless BYE was sent, so that
    // the device neither stays in SeedLink nor goes on streaming into a port nobody reads.
    // The link's end finishes the sequence.
    void leaveBeforeClose();

Q_SIGNALS:
    void acqStarted();
    void dataAvailable(const DataPacket& data);

private:
    QByteArray startSentence();
    bool hasLeftSeedLink() const;
    // BYE and the end at once, when no stream is under way.
    void leaveSeedLink();
    void onFrameReceived(const VR7Frame& frame);
    // A time window the device closed before its records reached the window's end (its clock
    // stepped ahead past it) is told short, with what it lacks.
    void tellWindowShort();
    void finishLeaving();
    void onLinkLost();

    QScopedPointer<VR7AcquireSequencePrivate> d;
};

#endif // VR7ACQUIRESEQUENCE_H
