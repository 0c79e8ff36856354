/*
 * Merges each new time range into a sorted list of separate spans and answers range queries by
 * clipping them. uncovered() walks the result of covered(), so the two agree on what counts as a
 * sliver.
 */
#include "Utils/VR7ReceivedTimes.h"

#include "Utils/VR7RecordTimeLine.h"

void VR7ReceivedTimes::add(double startMs, double endMs)
{
    // The negated test turns away a NaN bound as well as an empty or reversed range.
    if (!(endMs > startMs))
        return;
    Span merged(startMs, endMs);
    QList<Span> spans;
    bool placed = false;
    for (const Span& span : qAsConst(m_spans)) {
        if (span.second < merged.first - VR7RecordTimeLine::ToleranceMs) {
            spans << span;
        } else if (span.first > merged.second + VR7RecordTimeLine::ToleranceMs) {
            if (!placed)
                spans << merged;
            placed = true;
            spans << span;
        } else {
            // The merged span may grow again at the next one: with 0-100 and 200-300 stored,
            // adding 101-199 gives 0-199 here, then 0-300.
            merged = {qMin(merged.first, span.first), qMax(merged.second, span.second)};
        }
    }
    if (!placed)
        spans << merged;
    m_spans = spans;
}

void VR7ReceivedTimes::clear()
{
    m_spans.clear();
}

QList<VR7ReceivedTimes::Span> VR7ReceivedTimes::spans() const
{
    return m_spans;
}

QList<VR7ReceivedTimes::Span> VR7ReceivedTimes::covered(double fromMs, double toMs) const
{
    QList<Span> parts;
    for (const Span& span : m_spans) {
        const double start = qMax(span.first, fromMs);
        const double end = qMin(span.second, toMs);
        if (end - start > VR7RecordTimeLine::ToleranceMs)
            parts << Span(start, end);
    }
    return parts;
}

QList<VR7ReceivedTimes::Span> VR7ReceivedTimes::uncovered(double fromMs, double toMs) const
{
    QList<Span> parts;
    double next = fromMs;
    for (const Span& span : covered(fromMs, toMs)) {
        if (span.first - next > VR7RecordTimeLine::ToleranceMs)
            parts << Span(next, span.first);
        // For 0 to 100 with 20-40 covered, this yields 0-20, and the tail 40-100 after the loop.
        next = span.second;
    }
    if (toMs - next > VR7RecordTimeLine::ToleranceMs)
        parts << Span(next, toMs);
    return parts;
}
