#ifndef VR7SEEDLINKITEM_H
#define VR7SEEDLINKITEM_H

#include "frames/VR7Frame.h"

#include <QByteArray>

// One item taken out of the SeedLink stream, in the order the items arrived.
struct VR7SeedLinkItem
{
    enum class Kind
    {
        // Nothing complete is there yet: the bytes that came wait for the rest.
        Incomplete,
        // A SeedLink packet whose record passed its check (type SEEDLINK_FRAME).
        Packet,
        // A text answer of the SeedLink server ("END", "ERROR", "OK", the greeting).
        Answer,
        // A control sentence the device answered between two records (in sentence), to be
        // decoded as any of its answers.
        Sentence
    };

    Kind kind = Kind::Incomplete;
    // The packet's or the answer's type; UNKNOWN_FRAME for the other kinds.
    FRAMETYPE type = UNKNOWN_FRAME;
    QByteArray sentence;

    static VR7SeedLinkItem incomplete() { return VR7SeedLinkItem(); }
    static VR7SeedLinkItem packet() { return {Kind::Packet, SEEDLINK_FRAME, QByteArray()}; }
    static VR7SeedLinkItem answer(FRAMETYPE type) { return {Kind::Answer, type, QByteArray()}; }
    static VR7SeedLinkItem controlSentence(const QByteArray& sentence) { return {Kind::Sentence, UNKNOWN_FRAME, sentence}; }
};

#endif // VR7SEEDLINKITEM_H
