#ifndef LEAPSECONDDATING_H
#define LEAPSECONDDATING_H

#include "HalvorenPluginTypes.h"

#include <QtGlobal>

// How a device dates samples around a positive leap second (23:59:60 UTC). A packet's times
// count no leap second, as the miniSEED library's do: a packet that holds one
// (DataPacket::leapSecond) lasts a second longer than its times say, and a sample taken in it
// is timed at the midnight after it. The device dates a record by its first sample: second 60
// within the leap second, a second earlier than its time after it.
class LeapSecondDating
{
public:
    // The dating of the packet's records; it changes nothing of a packet without a leap second.
    explicit LeapSecondDating(const DataPacket& packet);

    // A time of the day the device dated the packet's first sample (ms since 1970-01-01 UTC):
    // the day before the midnight for a first sample taken in the leap second.
    static double datedDayTime(const DataPacket& packet);
    // Whether the device dated the packet's first sample in second 60.
    static bool startsInLeapSecond(const DataPacket& packet);
    // Keeps in the packet its samples up to the end of the leap second and answers the others,
    // timed as the packet's times count (no leap second) and without the leap second's mark;
    // the answer holds no sample when the packet ends within the leap second or holds none.
    static DataPacket takeSamplesAfterLeapSecond(DataPacket& packet);
    // Keeps in the packet its samples before the leap second, without the leap second's mark,
    // and answers those taken in it (up to the end of the packet, which the samples after
    // the leap second were taken from first), timed as the packet's times count and marked.
    static DataPacket takeSamplesOfLeapSecond(DataPacket& packet);
    // Dates one record the library packed from the packet (its header big-endian) as the
    // device dated its first sample, and flags the record that holds the leap second, so that
    // readers count its samples a second shorter.
    void dateRecord(char* record) const;

private:
    bool m_active = false;
    // The midnight the leap second comes before, µs since 1970-01-01 UTC as the library counts.
    qint64 m_midnightUs = 0;
};

#endif // LEAPSECONDDATING_H
