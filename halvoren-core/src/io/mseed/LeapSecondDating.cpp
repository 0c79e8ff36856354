#include "io/mseed/LeapSecondDating.h"

#include <QtEndian>

#include <libmseed.h>

#include <cmath>

namespace {

constexpr qint64 DayMs = 24 * 3600 * 1000LL;
// The fixed header's start time, sample count, rate factor and multiplier, activity flags.
constexpr int StartOffset = 20;
constexpr int SampleCountOffset = 30;
constexpr int RateFactorOffset = 32;
constexpr int RateMultiplierOffset = 34;
constexpr int ActivityFlagsOffset = 36;
// Activity flag bit 4: a positive leap second happened during the record.
constexpr char LeapSecondFlag = 0x10;

// The midnight the packet's leap second comes before: the packet starts in the leap second,
// timed within the first second of a day, or before that midnight.
qint64 leapMidnightMs(double startMs)
{
    const qint64 start = static_cast<qint64>(std::floor(startMs));
    const qint64 dayStart = start - ((start % DayMs) + DayMs) % DayMs;
    return start - dayStart < 1000 ? dayStart : dayStart + DayMs;
}

BTime readStart(const char* record)
{
    const auto* bytes = reinterpret_cast<const uchar*>(record + StartOffset);
    BTime start;
    start.year = qFromBigEndian<quint16>(bytes);
    start.day = qFromBigEndian<quint16>(bytes + 2);
    start.hour = bytes[4];
    start.min = bytes[5];
    start.sec = bytes[6];
    start.unused = bytes[7];
    start.fract = qFromBigEndian<quint16>(bytes + 8);
    return start;
}

void writeStart(char* record, const BTime& start)
{
    auto* bytes = reinterpret_cast<uchar*>(record + StartOffset);
    qToBigEndian<quint16>(start.year, bytes);
    qToBigEndian<quint16>(start.day, bytes + 2);
    bytes[4] = start.hour;
    bytes[5] = start.min;
    bytes[6] = start.sec;
    qToBigEndian<quint16>(start.fract, bytes + 8);
}

} // namespace

LeapSecondDating::LeapSecondDating(const DataPacket& packet)
    : m_active(packet.leapSecond)
{
    if (m_active)
        m_midnightUs = leapMidnightMs(packet.timestamp) * 1000;
}

double LeapSecondDating::datedDayTime(const DataPacket& packet)
{
    return startsInLeapSecond(packet) ? packet.timestamp - 1000.0 : packet.timestamp;
}

bool LeapSecondDating::startsInLeapSecond(const DataPacket& packet)
{
    return packet.leapSecond && packet.timestamp >= leapMidnightMs(packet.timestamp);
}

DataPacket LeapSecondDating::takeSamplesAfterLeapSecond(DataPacket& packet)
{
    DataPacket after = packet;
    after.values.clear();
    after.leapSecond = false;
    if (!packet.leapSecond || packet.frequency <= 0.0)
        return after;
    // On the packet's times the leap second runs from the midnight to a second after it.
    const double periodMs = 1000.0 / packet.frequency;
    const double leapEndMs = leapMidnightMs(packet.timestamp) + 1000.0;
    const int kept = qBound(0, static_cast<int>(std::ceil((leapEndMs - packet.timestamp) / periodMs - 1e-6)),
                            packet.values.size());
    after.timestamp = packet.timestamp + kept * periodMs - 1000.0;
    after.values = packet.values.mid(kept);
    packet.values.resize(kept);
    return after;
}

DataPacket LeapSecondDating::takeSamplesOfLeapSecond(DataPacket& packet)
{
    DataPacket leap = packet;
    leap.values.clear();
    if (!packet.leapSecond || packet.frequency <= 0.0) {
        leap.leapSecond = false;
        return leap;
    }
    // On the packet's times the leap second starts at the midnight.
    const double periodMs = 1000.0 / packet.frequency;
    const int before = qBound(0, static_cast<int>(std::ceil((leapMidnightMs(packet.timestamp) - packet.timestamp) / periodMs - 1e-6)),
                              packet.values.size());
    leap.timestamp = packet.timestamp + before * periodMs;
    leap.values = packet.values.mid(before);
    packet.values.resize(before);
    packet.leapSecond = false;
    return leap;
}

void LeapSecondDating::dateRecord(char* record) const
{
    if (!m_active)
        return;
    BTime packed = readStart(record);
    const hptime_t start = ms_btime2hptime(&packed);
    const auto* bytes = reinterpret_cast<const uchar*>(record);
    const int samples = qFromBigEndian<quint16>(bytes + SampleCountOffset);
    const double rate = ms_nomsamprate(qFromBigEndian<qint16>(bytes + RateFactorOffset),
                                       qFromBigEndian<qint16>(bytes + RateMultiplierOffset));
    const hptime_t end = rate > 0.0 ? start + static_cast<hptime_t>(std::llround(samples / rate * HPTMODULUS)) : start;
    if (start < m_midnightUs + HPTMODULUS && end > m_midnightUs)
        record[ActivityFlagsOffset] = static_cast<char>(record[ActivityFlagsOffset] | LeapSecondFlag);
    if (start < m_midnightUs)
        return;
    BTime dated;
    ms_hptime2btime(start - HPTMODULUS, &dated);
    // Second 59 of the library's reckoning is the leap second's 60.
    if (start < m_midnightUs + HPTMODULUS)
        dated.sec = 60;
    writeStart(record, dated);
}
