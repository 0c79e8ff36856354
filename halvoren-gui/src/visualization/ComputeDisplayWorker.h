#ifndef HALVOREN_COMPUTEDISPLAYWORKER_H
#define HALVOREN_COMPUTEDISPLAYWORKER_H

#include "visualization/Display.h"

#include "data/DataContainer.h"
#include "utils/qt/RunnableObject.h"

#include <QRectF>
#include <QScopedPointer>

#include <qwt_scale_map.h>

class ComputeDisplayWorkerPrivate;

// Computes one curve's displays on a pool thread. Only the latest request counts: requests
// made while a computation runs collapse into one pending request, computed next.
class ComputeDisplayWorker : public RunnableObject
{
    Q_OBJECT
public:
    explicit ComputeDisplayWorker(QObject* parent = nullptr);
    ~ComputeDisplayWorker() override;

    // Set once, before the first request.
    void setDataContainer(PDataContainer container);

    // Replaces any pending request; the visible range is the canvas's horizontal extent
    // through the time map.
    void computeDisplay(const qint64& displayUpdate, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                        const QRectF& canvasRect, bool doUpscale, bool displaySamples);

    // The last published display (the default one until the first is published).
    Display getDisplay() const;

    // The display of that request computed in the calling thread, for a picture that cannot
    // wait for a worker.
    static Display computeNow(PDataContainer container, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                              const QRectF& canvasRect, bool doUpscale, bool displaySamples);

public Q_SLOTS:
    // Ends the loop: drops the pending request and tells nobody about a computation still
    // running, which is published all the same.
    void stopWork() override;

Q_SIGNALS:
    // From the pool thread: a new display is published.
    void displayComputed();

protected:
    void doWork() override;

private:
    QScopedPointer<ComputeDisplayWorkerPrivate> d;
};

#endif // HALVOREN_COMPUTEDISPLAYWORKER_H
