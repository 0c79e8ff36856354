#ifndef HALVOREN_RUNNABLEOBJECT_H
#define HALVOREN_RUNNABLEOBJECT_H

#include "HalvorenCoreExport.h"
#include <QObject>
#include <QRunnable>
#include <QScopedPointer>

class RunnableObjectPrivate;

// A background loop run on the global thread pool with a thread of its own. Subclasses
// implement doWork(), which loops until isStopRequired(); workFinished() follows its end.
// The pool never deletes a worker: its owner, or the RunnableObjectManager, does.
class HALVOREN_CORE_EXPORT RunnableObject : public QObject, public QRunnable
{
    Q_OBJECT
public:
    explicit RunnableObject(QObject* parent = nullptr);
    // Stops the loop and waits until the pool is done with this worker.
    ~RunnableObject() override;

    // Adds one thread to the global pool (on the first start) and runs the worker on it.
    void start();

    virtual bool isStopRequired() const;
    // Blocks until a running doWork() has returned; returns at once when none runs.
    virtual void waitFinished();

public Q_SLOTS:
    // Requests the stop; subclasses whose loop sleeps also wake it.
    virtual void stopWork();

public:
    // The pool's entry; not called directly.
    void run() override;

protected:
    virtual void doWork() = 0;

    // For subclass destructors: stops the loop through the virtual stopWork(), so that a
    // sleeping loop wakes, and waits until the pool is done with this worker, before the
    // subclass's own members go.
    void stopAndWait();

Q_SIGNALS:
    void workFinished();

private:
    QScopedPointer<RunnableObjectPrivate> d;
};

#endif // HALVOREN_RUNNABLEOBJECT_H
