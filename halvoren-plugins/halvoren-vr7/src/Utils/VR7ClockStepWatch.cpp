#include "Utils/VR7ClockStepWatch.h"

#include "frames/VR7Frame.h"
#include "Utils/SilentLogger.h"
#include "utils/timeConversion/UtcText.h"

#include <QStringList>

#include <cmath>

using namespace Halvoren::Core::Log;

namespace {

// Each channel shows a step at its next record, its size read to a sample, or, on a device
// that keeps its records at fixed places, to a record's span: a slow channel's may differ from
// a fast one's by a second or so, or by as much as its records last.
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
    m_received.clear();
}

void VR7ClockStepWatch::onFrame(const VR7Frame& frame)
{
    if (frame.type != SEEDLINK_FRAME)
        return;
    const double startMs = static_cast<double>(frame.timestamp);
    const double stepMs = m_timeLine.follow(frame.channel, startMs, frame.endMs, frame.packetNumber);
    // The log's records count among the stream's packets, and have no time line of their own.
    if (frame.channel.isEmpty())
        return;
    VR7ReceivedTimes& received = m_received[frame.channel];
    if (stepMs != 0.0)
        tellStep(frame.channel, stepMs, startMs, frame.endMs - startMs, received);
    received.add(startMs, frame.endMs);
}

void VR7ClockStepWatch::tellStep(const QString& channel, double stepMs, double startMs, double recordSpanMs,
                                 const VR7ReceivedTimes& received)
{
    if (Step* told = toldStep(channel, stepMs, recordSpanMs)) {
        told->shownBy.insert(channel);
        return;
    }
    m_told.append({stepMs, recordSpanMs, {channel}});
    if (m_told.size() > StepsKept)
        m_told.removeFirst();
    // Between the channel's previous record and this one: back, the times the stream brought
    // already come twice, and the others for the first time; ahead, the times it has not
    // brought stay without data.
    const double previousEndMs = m_timeLine.previousEndMs(channel);
    const double fromMs = qMin(startMs, previousEndMs);
    const double toMs = qMax(startMs, previousEndMs);
    QStringList spans;
    const auto spanTexts = [&spans](const QList<VR7ReceivedTimes::Span>& parts, const char* text) {
        for (const VR7ReceivedTimes::Span& part : parts)
            spans << tr(text).arg(UtcText::toMillisecond(part.first), UtcText::toMillisecond(part.second));
    };
    if (stepMs < 0.0) {
        spanTexts(received.covered(fromMs, toMs), QT_TR_NOOP("les temps du %1 au %2 UTC reviennent une seconde fois"));
        spanTexts(received.uncovered(fromMs, toMs),
                  QT_TR_NOOP("les temps du %1 au %2 UTC, qui n'étaient pas venus, arrivent maintenant"));
    } else {
        spanTexts(received.uncovered(fromMs, toMs), QT_TR_NOOP("rien n'est daté du %1 au %2 UTC"));
        spanTexts(received.covered(fromMs, toMs), QT_TR_NOOP("les temps du %1 au %2 UTC, déjà venus, sont sautés"));
    }
    HALVOREN_LOG(m_logger, LogLevels::WarnToast,
                 tr("L'horloge du VR7 a sauté de %1 (voie %2) : les données suivantes sont datées à sa nouvelle "
                    "heure, %3 à l'heure du VR7")
                     .arg(VR7RecordTimeLine::stepText(stepMs), channel, spans.join(QStringLiteral(" ; "))));
}

VR7ClockStepWatch::Step* VR7ClockStepWatch::toldStep(const QString& channel, double sizeMs, double recordSpanMs)
{
    for (Step& step : m_told) {
        const double toleranceMs = qMax(SameStepMs, step.recordSpanMs + recordSpanMs);
        if (!step.shownBy.contains(channel) && std::fabs(step.sizeMs - sizeMs) <= toleranceMs)
            return &step;
    }
    return nullptr;
}
