#ifndef VR7CONNECTSEQUENCE_H
#define VR7CONNECTSEQUENCE_H

#include "Sequences/VR7Sequence.h"
#include "commands/VR7Command.h"
#include "Utils/VR7OwedCalibrationStops.h"

#include <QString>

class VR7DeviceClock;

// Opens the link and identifies the device: leaves any SeedLink transaction, then asks
// for the operating configuration, the status, the digitizer environment and the serial
// identifier. A link to the microcontroller's boot monitor is accepted without a word.
class VR7ConnectSequence : public VR7Sequence
{
    Q_OBJECT
public:
    explicit VR7ConnectSequence(QObject* parent = nullptr);
    ~VR7ConnectSequence() override;

    // The stops owed to devices, and the clock the device's time answer sets.
    void setOwedStops(VR7OwedCalibrationStops* owedStops, const VR7DeviceClock* deviceClock);
    bool processFrameBuffer() override;
    // The failed step's own words once the dialogue failed; empty before, and when the
    // link itself failed (the device manager says why).
    QString failureCause() const;

Q_SIGNALS:
    // The devices owed a calibration stop changed: this link's device took its stop.
    void owedCalibrationStopsChanged();

public Q_SLOTS:
    void start() override;
    virtual void onDeviceConnected();

protected Q_SLOTS:
    virtual void doConnect();

private:
    bool sendLeaveSeedLink();
    // Asks who the device is and, when it is owed a stop (a run of ours that it may still be
    // running), stops its calibration before anything else is asked of it.
    void sendOwedCalibrationStop();
    // Asks the device its serial number; answer: the last frame offered.
    VR7Command::Result askIdentity(VR7Frame* answer);
    // The device did not say who it is (asked: the identity question's result): no owed
    // stop could be sent.
    void tellIdentityUnknown(VR7Command::Result asked);
    // The device did not take its owed stop: whether its run has ended by itself, its known
    // length elapsed on the device's clock, which it is asked.
    bool hasOwedRunEnded(const VR7OwedCalibrationStops::Entry& owed);

    QString m_failureCause;
    VR7OwedCalibrationStops* m_owedStops = nullptr;
    const VR7DeviceClock* m_deviceClock = nullptr;
};

#endif // VR7CONNECTSEQUENCE_H
