#ifndef HALVOREN_NESTEDLOOPPROBE_H
#define HALVOREN_NESTEDLOOPPROBE_H

#include <QObject>

// Tells whether an event loop ran on this thread since the probe was made: a call that
// returns with the probe not fired handled no event of the thread inside, so nothing (a
// click, a timer, a scan's news) could enter its caller halfway. The probe is a queued call,
// which any event loop runs, a nested one that leaves the operator's input out too.
class NestedLoopProbe : public QObject
{
public:
    NestedLoopProbe();

    bool fired() const { return m_fired; }

private:
    bool m_fired = false;
};

#endif // HALVOREN_NESTEDLOOPPROBE_H
