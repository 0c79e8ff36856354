#ifndef HALVOREN_SIGNALWAITER_H
#define HALVOREN_SIGNALWAITER_H

#include "HalvorenCoreExport.h"
#include <QEventLoop>
#include <QObject>
#include <QScopedPointer>

class SignalWaiterPrivate;

// Waits for one signal of one object, or a time-out, while the calling thread keeps
// processing its events.
class HALVOREN_CORE_EXPORT SignalWaiter : public QObject
{
    Q_OBJECT
public:
    // signal in Qt's signature form, e.g. SIGNAL(finished()).
    SignalWaiter(const QObject* sender, const char* signal);
    ~SignalWaiter() override;

    // msec -1: no time-out; 0 or below -1: false at once, without processing events.
    static bool wait(const QObject* sender, const char* signal, int msec,
                     QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

    bool wait(int msec, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    bool hasCapturedSignal() const;

public Q_SLOTS:
    void signalCaught();
    void cancelWait();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    friend class SignalWaiterPrivate;
    QScopedPointer<SignalWaiterPrivate> d;
};

#endif // HALVOREN_SIGNALWAITER_H
