#ifndef VR7CLOCKDIFFERENCENOTICE_H
#define VR7CLOCKDIFFERENCENOTICE_H

#include "ILogger.h"

#include <QCoreApplication>

class VR7DeviceClock;

// Tells the operator, once a connection, that the device's clock runs apart from the
// computer's: a device without its time reference, or a station computer without network
// time, may be minutes or days off, and windows, downloads and the records' dates follow the
// device's clock. Told as soon as the device told its time, naming both.
class VR7ClockDifferenceNotice
{
    Q_DECLARE_TR_FUNCTIONS(VR7ClockDifferenceNotice)
public:
    VR7ClockDifferenceNotice();

    void setLogger(HalvorenLogger logger);
    // The device just told its time to the clock.
    void onTimeTold(const VR7DeviceClock& clock);
    // Another connection: its device is judged anew.
    void restart();

private:
    HalvorenLogger m_logger;
    bool m_told = false;
};

#endif // VR7CLOCKDIFFERENCENOTICE_H
