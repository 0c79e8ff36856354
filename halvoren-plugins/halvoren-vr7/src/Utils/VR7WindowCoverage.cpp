/*
 * Gathers each channel's earliest start, latest end and longest record from the frames, then words
 * the stretch that some channels left out at either edge of a window. A restart must come before a
 * new window's frames, or the extents of the last one would count for it. Only these extremes are
 * kept, so a gap between two records goes unnoticed, and a channel that sent no record is not
 * named.
 */
#include "Utils/VR7WindowCoverage.h"

#include "frames/VR7Frame.h"
#include "Utils/VR7RecordTimeLine.h"
#include "utils/timeConversion/UtcText.h"

void VR7WindowCoverage::restart()
{
    m_channelEnds.clear();
    m_channelStarts.clear();
    m_recordSpans.clear();
}

void VR7WindowCoverage::onFrame(const VR7Frame& frame)
{
    if (frame.type != SEEDLINK_FRAME || frame.channel.isEmpty())
        return;
    // The maximum keeps the end from moving back when a record comes late or twice.
    m_channelEnds[frame.channel] = qMax(m_channelEnds.value(frame.channel), frame.endMs);
    const double startMs = static_cast<double>(frame.timestamp);
    m_recordSpans[frame.channel] = qMax(m_recordSpans.value(frame.channel), frame.endMs - startMs);
    // A default of 0 would win the minimum, so the first start is inserted as it is.
    const auto start = m_channelStarts.find(frame.channel);
    if (start == m_channelStarts.end())
        m_channelStarts.insert(frame.channel, startMs);
    else
        *start = qMin(*start, startMs);
}

QString VR7WindowCoverage::missingSpan(qint64 windowStartMs, qint64 windowEndMs) const
{
    return missingEndSpan(windowStartMs, windowEndMs, [](const QString&) { return true; });
}

QString VR7WindowCoverage::unrecordedEndSpan(qint64 windowStartMs, qint64 windowEndMs, qint64 deviceMs) const
{
    return missingEndSpan(windowStartMs, windowEndMs, [this, windowEndMs, deviceMs](const QString& channel) {
        // With a window ending at 100000 and a longest record of 20000, the channel is owed from
        // device time 120000 on.
        return deviceMs >= windowEndMs + m_recordSpans.value(channel);
    });
}

template <typename Owed>
QString VR7WindowCoverage::missingEndSpan(qint64 windowStartMs, qint64 windowEndMs, Owed owed) const
{
    QStringList shortChannels;
    double stopsAtMs = static_cast<double>(windowEndMs);
    for (auto channel = m_channelEnds.cbegin(); channel != m_channelEnds.cend(); ++channel) {
        if (channel.value() < windowEndMs - VR7RecordTimeLine::ToleranceMs && owed(channel.key())) {
            shortChannels << channel.key();
            // One span covers all the short channels, so it opens at the earliest end: 70000 and
            // 90000 give 70000.
            stopsAtMs = qMin(stopsAtMs, channel.value());
        }
    }
    if (shortChannels.isEmpty())
        return QString();
    // Records from before the window tell nothing of it.
    stopsAtMs = qMax(stopsAtMs, static_cast<double>(windowStartMs));
    return spanText(stopsAtMs, static_cast<double>(windowEndMs), shortChannels);
}

QString VR7WindowCoverage::missingStartSpan(qint64 windowStartMs, qint64 windowEndMs) const
{
    QStringList lateChannels;
    double beginsAtMs = static_cast<double>(windowStartMs);
    for (auto channel = m_channelStarts.cbegin(); channel != m_channelStarts.cend(); ++channel) {
        if (channel.value() > windowStartMs + VR7RecordTimeLine::ToleranceMs) {
            lateChannels << channel.key();
            // Mirrors the end: the span closes at the latest start among the late channels.
            beginsAtMs = qMax(beginsAtMs, channel.value());
        }
    }
    if (lateChannels.isEmpty())
        return QString();
    // Records from after the window tell nothing of it.
    beginsAtMs = qMin(beginsAtMs, static_cast<double>(windowEndMs));
    return spanText(static_cast<double>(windowStartMs), beginsAtMs, lateChannels);
}

QString VR7WindowCoverage::spanText(double fromMs, double toMs, QStringList channels)
{
    // A hash has no fixed order; sorting the copy makes the same channels read alike each time.
    channels.sort();
    return tr("du %1 au %2 UTC (voies %3, à l'heure du VR7)")
        .arg(UtcText::toMillisecond(fromMs), UtcText::toMillisecond(toMs), channels.join(QStringLiteral(", ")));
}
