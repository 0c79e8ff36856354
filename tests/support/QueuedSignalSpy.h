#ifndef HALVOREN_QUEUEDSIGNALSPY_H
#define HALVOREN_QUEUEDSIGNALSPY_H

#include <QMetaObject>
#include <QObject>

// Counts the emissions of a sender living in another thread (a data source in its own
// thread, a reader, a worker). A QSignalSpy records in the emitting thread while the test
// reads it; here each emission is queued to the thread that made the spy, so only the
// test's thread touches the count.
class QueuedSignalSpy : public QObject
{
public:
    template <typename Sender, typename Signal>
    QueuedSignalSpy(const Sender* sender, Signal signal)
        : m_connection(connect(sender, signal, this, [this] { ++m_count; }, Qt::QueuedConnection))
    {
    }
    // Takes what is still queued: a queued call dropped here would free, in this thread, the
    // copies the sender's thread made of its arguments.
    ~QueuedSignalSpy() override;

    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // True once a further emission reached this thread within the time-out.
    bool wait(int timeoutMs = 5000);

private:
    int m_count = 0;
    QMetaObject::Connection m_connection;
};

#endif // HALVOREN_QUEUEDSIGNALSPY_H
