#ifndef HALVOREN_VR7FUZZDEVICE_H
#define HALVOREN_VR7FUZZDEVICE_H

#include "frames/VR7FrameManager.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"

// A frame manager as a connected data source holds it: the device's records, a station
// NX SX_LX with the pressure and environment channels, all acquired, and the station's
// health states listened to, so that fuzzed bytes reach every branch.
class VR7FuzzDevice
{
public:
    VR7FuzzDevice();

    // "$" + body + "*" + checksum + CR LF.
    static QByteArray sentence(const QByteArray& body);

    QSharedPointer<VR7InternalConfiguration> configuration;
    VR7InternalState state;
    VR7PeriodicCalibrationParameters schedule;
    VR7FrameManager frameManager;
};

#endif // HALVOREN_VR7FUZZDEVICE_H
