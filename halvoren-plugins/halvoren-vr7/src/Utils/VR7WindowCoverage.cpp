#include "Utils/VR7WindowCoverage.h"

#include "frames/VR7Frame.h"
#include "Utils/VR7RecordTimeLine.h"
#include "utils/timeConversion/UtcText.h"

#include <QStringList>

void VR7WindowCoverage::restart()
{
    m_channelEnds.clear();
}

void VR7WindowCoverage::onFrame(const VR7Frame& frame)
{
    if (frame.type != SEEDLINK_FRAME || frame.channel.isEmpty())
        return;
    m_channelEnds[frame.channel] = qMax(m_channelEnds.value(frame.channel), frame.endMs);
}

QString VR7WindowCoverage::missingSpan(qint64 windowStartMs, qint64 windowEndMs) const
{
    QStringList shortChannels;
    double stopsAtMs = static_cast<double>(windowEndMs);
    for (auto channel = m_channelEnds.cbegin(); channel != m_channelEnds.cend(); ++channel) {
        if (channel.value() < windowEndMs - VR7RecordTimeLine::ToleranceMs) {
            shortChannels << channel.key();
            stopsAtMs = qMin(stopsAtMs, channel.value());
        }
    }
    if (shortChannels.isEmpty())
        return QString();
    shortChannels.sort();
    // Records from before the window tell nothing of it.
    stopsAtMs = qMax(stopsAtMs, static_cast<double>(windowStartMs));
    return tr("du %1 au %2 UTC (voies %3, à l'heure du VR7)")
        .arg(UtcText::toMillisecond(stopsAtMs), UtcText::toMillisecond(static_cast<double>(windowEndMs)),
             shortChannels.join(QStringLiteral(", ")));
}
