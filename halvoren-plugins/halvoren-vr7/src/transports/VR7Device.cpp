#include "transports/VR7Device.h"

VR7Device::VR7Device(QObject* parent)
    : QObject(parent)
{
}

VR7Device::~VR7Device() = default;

bool VR7Device::isManufactoryFirmware() const
{
    return false;
}
