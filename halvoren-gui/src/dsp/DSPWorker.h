#ifndef HALVOREN_DSPWORKER_H
#define HALVOREN_DSPWORKER_H

#include "data/DataContainer.h"
#include "processing/dsp/DSPResult.h"
#include "utils/qt/RunnableObject.h"

#include <QScopedPointer>

// Computes one spectrum curve's power spectral density on a pool thread with the core's
// computer. Only the latest request counts: requests made while a computation runs are
// dropped but the newest, which is computed next.
class DSPWorker : public RunnableObject
{
    Q_OBJECT
public:
    // One request: a time range (ms since the epoch), the window length as a fraction of
    // the points in range, the overlap as a fraction of the window, and the smoothing.
    struct DSPJob
    {
        double tstart = 0.0;
        double tend = 0.0;
        double windowSizePercent = 0.0;
        double windowOverlapPercent = 0.0;
        bool smoothing = false;
    };

    explicit DSPWorker(QObject* parent = nullptr);
    ~DSPWorker() override;

    // Once, before the first request.
    void setDataContainer(PDataContainer container);
    void enqueueDSPJob(DSPWorker::DSPJob job);

    // A copy of the latest finished computation (NO_DATA before the first).
    DSPResult lastResult() const;
    bool isWorking() const;
    // A request is queued that no computation has taken yet.
    bool hasPendingJob() const;

public Q_SLOTS:
    // Nobody hears of a computation still running; an idle loop returns at once.
    void stopWork() override;

Q_SIGNALS:
    // From the pool thread: lastResult() holds a new result.
    void dspComputed();

protected:
    void doWork() override;

private:
    class DSPWorkerPrivate;
    QScopedPointer<DSPWorkerPrivate> d;
};

#endif // HALVOREN_DSPWORKER_H
