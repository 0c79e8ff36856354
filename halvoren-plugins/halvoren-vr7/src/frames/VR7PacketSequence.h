#ifndef VR7PACKETSEQUENCE_H
#define VR7PACKETSEQUENCE_H

#include <QByteArray>

// Follows the sequence numbers of the SeedLink packets of one stream. The device numbers
// its packets one after the other (six hexadecimal digits, wrapping to 0), so a jump counts
// the packets lost on the way, a packet whose mark was damaged among them.
class VR7PacketSequence
{
public:
    // Six hexadecimal characters, as the packet carries them.
    static constexpr int SequenceSize = 6;

    // Takes note of the next packet's number: the count of packets missing in front of it.
    // 0 for the first packet of a stream, for a stream that runs on, and where the numbers
    // went back (the device numbered afresh): nothing was lost there that could be counted.
    int follow(const QByteArray& sequence);
    // A new stream: its first packet is compared with none.
    void restart();

private:
    int m_last = -1;
};

#endif // VR7PACKETSEQUENCE_H
