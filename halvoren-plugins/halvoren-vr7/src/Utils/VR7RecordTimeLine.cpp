#include "Utils/VR7RecordTimeLine.h"

#include "utils/qt/OperatorLocale.h"

#include <cmath>

namespace {

// The device numbers its packets with six hexadecimal digits.
constexpr int PacketNumbers = 0x1000000;

} // namespace

double VR7RecordTimeLine::follow(const QString& channel, double startMs, double endMs, int packetNumber)
{
    // A packet number that does not follow the last one, or none at all, may hide a lost
    // record: the records on either side of it are not compared.
    if (packetNumber < 0 || m_lastPacket < 0 || packetNumber != (m_lastPacket + 1) % PacketNumbers)
        ++m_losses;
    m_lastPacket = packetNumber;
    if (channel.isEmpty() || !std::isfinite(startMs) || !std::isfinite(endMs))
        return 0.0;
    const auto found = m_last.find(channel);
    if (found == m_last.end()) {
        m_last.insert(channel, {endMs, 0.0, m_losses});
        return 0.0;
    }
    Last& last = *found;
    const double stepMs = startMs - last.endMs;
    // A loss since the channel's previous record explains a later start, never an earlier one.
    const bool lossMayExplain = last.losses != m_losses && stepMs > 0.0;
    last.previousEndMs = last.endMs;
    last.endMs = endMs;
    last.losses = m_losses;
    if (std::fabs(stepMs) <= ToleranceMs || lossMayExplain)
        return 0.0;
    return stepMs;
}

double VR7RecordTimeLine::previousEndMs(const QString& channel) const
{
    return m_last.value(channel).previousEndMs;
}

void VR7RecordTimeLine::restart()
{
    m_last.clear();
    m_lastPacket = -1;
    m_losses = 0;
}

QString VR7RecordTimeLine::stepText(double stepMs)
{
    const double seconds = std::fabs(stepMs) / 1000.0;
    // Whole seconds as they are, a fraction to the millisecond.
    const bool whole = std::fabs(seconds - std::round(seconds)) < 0.0005;
    const QString size = OperatorLocale::fixed(seconds, whole ? 0 : 3);
    return stepMs > 0.0 ? tr("%1 s en avant").arg(size) : tr("%1 s en arrière").arg(size);
}
