/*
 * Brings a frame manager to a connected state by decoding two sentences, then marks the nodes
 * found under their names as acquired.
 */
#include "VR7FuzzDevice.h"

#include "DiscardingLogger.h"

VR7FuzzDevice::VR7FuzzDevice()
    : configuration(new VR7InternalConfiguration)
{
    frameManager.setLogger(HalvorenLogger(new DiscardingLogger));
    frameManager.initialize(configuration, &state, &schedule);
    // Both sentences come before the lookups below, which search for the names given here.
    frameManager.decodeNMEAFrame(sentence("PVR7CONF,1,100,4,1,9600,NX,LX,SX,0,BDF,0"), -1);
    frameManager.decodeNMEAFrame(sentence("PVR7ADCENV,1,0,1,0,1,0,0.5,-12.25,LKO,LDO"), -1);
    AcquisitionNodes acquired;
    NodeIdentifier id = 1;
    for (const char* channel : {"BDF", "LKO", "LDO"})
        acquired.insert(id++, frameManager.nodes().getChannelNodeByName(QStringLiteral("NX"), QStringLiteral("SX_LX"), QLatin1String(channel)));
    frameManager.nodes().setAcquiredNodesMap(acquired);
    // The channels took 1 to 3, so 9 keeps the station apart.
    frameManager.nodes().setHealthStateNodesMap({{9, frameManager.nodes().getStationNodeByName(QStringLiteral("NX"), QStringLiteral("SX_LX"))}});
}

QByteArray VR7FuzzDevice::sentence(const QByteArray& body)
{
    // XOR of the body's bytes, written as two upper-case hexadecimal digits: 10 gives 0A.
    char checksum = 0;
    for (char c : body)
        checksum ^= c;
    return '$' + body + '*' + QByteArray::number(static_cast<unsigned char>(checksum), 16).rightJustified(2, '0').toUpper()
           + "\r\n";
}
