#ifndef VR7RECEIVEDTIMES_H
#define VR7RECEIVEDTIMES_H

#include <QList>
#include <QPair>

// The times one channel's records covered so far (ms since 1970-01-01 UTC), kept as spans
// joined where they meet: what a clock that steps back sends again, and what it sends for
// the first time, are told apart by them.
class VR7ReceivedTimes
{
public:
    using Span = QPair<double, double>;

    void add(double startMs, double endMs);
    void clear();
    // Every span covered, in order.
    QList<Span> spans() const;
    // The parts of [fromMs, toMs) the records covered, and those they did not, in order;
    // slivers below a record time's precision left out.
    QList<Span> covered(double fromMs, double toMs) const;
    QList<Span> uncovered(double fromMs, double toMs) const;

private:
    // Sorted, apart from one another.
    QList<Span> m_spans;
};

#endif // VR7RECEIVEDTIMES_H
