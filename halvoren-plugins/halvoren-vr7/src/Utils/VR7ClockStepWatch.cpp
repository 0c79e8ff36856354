#include "Utils/VR7ClockStepWatch.h"

#include "frames/VR7Frame.h"
#include "Utils/SilentLogger.h"
#include "Utils/VR7UtcText.h"

#include <cmath>

using namespace Halvoren::Core::Log;

namespace {

// Each channel shows a step at its next record, its size read to a sample: a slow channel's
// may differ by a second or so from a fast one's.
constexpr double SameStepMs = 1500.0;
constexpr int StepsKept = 8;

} // namespace

VR7ClockStepWatch::VR7ClockStepWatch() : m_logger(SilentLogger::instance())
{
}

void VR7ClockStepWatch::setLogger(HalvorenLogger logger)
{
    m_logger = SilentLogger::orSilent(logger);
}

void VR7ClockStepWatch::restart()
{
    m_timeLine.restart();
    m_told.clear();
}

void VR7ClockStepWatch::onFrame(const VR7Frame& frame)
{
    if (frame.type != SEEDLINK_FRAME)
        return;
    const double stepMs =
        m_timeLine.follow(frame.channel, static_cast<double>(frame.timestamp), frame.endMs, frame.packetNumber);
    if (stepMs == 0.0)
        return;
    if (Step* told = toldStep(frame.channel, stepMs)) {
        told->shownBy.insert(frame.channel);
        return;
    }
    m_told.append({stepMs, {frame.channel}});
    if (m_told.size() > StepsKept)
        m_told.removeFirst();
    const double previousEndMs = m_timeLine.previousEndMs(frame.channel);
    const QString span = stepMs < 0.0 ? tr("les temps du %1 au %2 UTC reviennent une seconde fois")
                                            .arg(VR7UtcText::toMillisecond(static_cast<double>(frame.timestamp)), VR7UtcText::toMillisecond(previousEndMs))
                                      : tr("rien n'est daté du %1 au %2 UTC")
                                            .arg(VR7UtcText::toMillisecond(previousEndMs), VR7UtcText::toMillisecond(static_cast<double>(frame.timestamp)));
    HALVOREN_LOG(m_logger, LogLevels::WarnToast,
                 tr("L'horloge du VR7 a sauté de %1 (voie %2) : les données suivantes sont datées à sa nouvelle "
                    "heure, %3 à l'heure du VR7")
                     .arg(VR7RecordTimeLine::stepText(stepMs), frame.channel, span));
}

VR7ClockStepWatch::Step* VR7ClockStepWatch::toldStep(const QString& channel, double sizeMs)
{
    for (Step& step : m_told) {
        if (!step.shownBy.contains(channel) && std::fabs(step.sizeMs - sizeMs) <= SameStepMs)
            return &step;
    }
    return nullptr;
}
