#ifndef VR7CONNECTSEQUENCE_H
#define VR7CONNECTSEQUENCE_H

#include "Sequences/VR7Sequence.h"

#include <QString>

// Opens the link and identifies the device: leaves any SeedLink transaction, then asks
// for the operating configuration, the status, the digitizer environment and the serial
// identifier. A link to the microcontroller's boot monitor is accepted without a word.
class VR7ConnectSequence : public VR7Sequence
{
    Q_OBJECT
public:
    explicit VR7ConnectSequence(QObject* parent = nullptr);
    ~VR7ConnectSequence() override;

    bool processFrameBuffer() override;
    // The failed step's own words once the dialogue failed; empty before, and when the
    // link itself failed (the device manager says why).
    QString failureCause() const;
    // A run cut by a lost link left the device of that serial number running its excitation:
    // if this link reaches it, it is told to stop before anything else is asked of it.
    void setOwedCalibrationStop(const QString& serialNumber);

Q_SIGNALS:
    // The device owed a calibration stop heard it.
    void owedCalibrationStopHeard();

public Q_SLOTS:
    void start() override;
    virtual void onDeviceConnected();

protected Q_SLOTS:
    virtual void doConnect();

private:
    bool sendLeaveSeedLink();
    // Asks who the device is and, when it is the one owed a stop, stops its calibration.
    void sendOwedCalibrationStop();

    QString m_failureCause;
    QString m_owedStopDevice;
};

#endif // VR7CONNECTSEQUENCE_H
