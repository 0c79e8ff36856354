// Feeds arbitrary link bytes to the VR7 frame manager, as the transports deliver them: in
// pieces, in sentence or in SeedLink mode, acquiring, downloading or neither. The first byte
// chooses the way; the rest is the stream.
#include "FuzzSupport.h"
#include "VR7FuzzDevice.h"

#include <QBuffer>

#include <cstdint>

namespace {

void consume(VR7FrameManager& frameManager, bool acquiring, bool download, QBuffer& output)
{
    const QStringList channels = {QStringLiteral("BDF"), QStringLiteral("LOG")};
    for (;;) {
        if (frameManager.getBufferType() == NMEA) {
            if (frameManager.processNMEAFrame().type == UNKNOWN_FRAME)
                return;
            continue;
        }
        DataPacket packet;
        packet.nodeId = UnknownNodeIdentifier;
        if (frameManager.processSeedLinkPacket(acquiring, packet, download, channels, download ? &output : nullptr)
            == UNKNOWN_FRAME)
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t way = data[0];
    const QByteArray stream = FuzzSupport::bytes(data + 1, size - 1);
    VR7FuzzDevice device;
    VR7FrameManager& frameManager = device.frameManager;
    const bool seedLink = way & 1;
    const bool acquiring = way & 2;
    const bool download = way & 4;
    // A window starting 2014-06-01 10:00 UTC, or none.
    frameManager.setAcquisitionStartTime(way & 8 ? 1401616800000 : 0);
    frameManager.setBufferType(seedLink ? SEEDLINK : NMEA);
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    // Pieces of 1 to 2048 bytes.
    const int piece = 1 << ((way >> 4) % 12);
    for (int at = 0; at < stream.size(); at += piece) {
        frameManager.push(stream.mid(at, piece));
        consume(frameManager, acquiring, download, output);
    }
    // What is left is read the other way too, as when a sequence ends in the middle.
    frameManager.setBufferType(seedLink ? NMEA : SEEDLINK);
    consume(frameManager, acquiring, download, output);
    frameManager.sendHealthStatePacket(1401616800000);
    frameManager.nodes().getAvailableNodes();
    return 0;
}
