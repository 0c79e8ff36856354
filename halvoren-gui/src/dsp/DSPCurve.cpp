/*
 * Turns computed power spectra into a plotted Qwt curve. Requests are queued to a background
 * worker, whose signal comes back through a queued connection to updateDSPCurve(); computeDSPNow()
 * does the same work in the calling thread. Both paths end in showResult(), which fills the series
 * and the note, then curveChanged tells the view. A container must be set before either path
 * computes anything, and a plot before the curve can be shown.
 */
#include "dsp/DSPCurve.h"

#include "dsp/DSPSeriesData.h"
#include "dsp/DSPWorker.h"
#include "dsp/SpectrumNote.h"

#include "log/LoggerFactory.h"
#include "processing/dsp/DSPComputer.h"
#include "utils/qt/RunnableObjectManager.h"

#include <QPen>
#include <QPointer>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>

using namespace Halvoren::Core::Log;

class DSPCurvePrivate
{
public:
    DSPCurvePrivate()
        : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("DSPCurve")))
        , curve(new QwtPlotCurve(QString()))
        , data(new DSPSeriesData)
    {
        curve->setData(data);
    }

    // The curve owns its series, so deleting the curve frees both; deleting data here as well
    // would free it twice.
    virtual ~DSPCurvePrivate()
    {
        curve->detach();
        delete curve;
    }

    void showResult(const DSPResult& result)
    {
        // The bin width is the sampling frequency over the FFT length: 1000 Hz over 500 points
        // puts the values 2 Hz apart. The length test also keeps a zero out of the division.
        if (result.resultCode == DSPResult::NO_ERROR && result.fftLength > 0)
            data->setResult(result.data, result.fe / result.fftLength);
        else
            data->clearResult();
        note = SpectrumNote::of(result, curve->title().text());
    }

    HalvorenLogger m_logger;
    // Becomes null when the manager deletes the worker, hence the test before each use.
    QPointer<DSPWorker> m_dspWorker;
    QwtPlotCurve* curve;
    QPointer<QwtPlot> plot;
    // Owned by curve.
    DSPSeriesData* data;
    PDataContainer associatedDataContainer;
    QString unit;
    // What the view tells beside the last spectrum shown; empty before the first.
    QString note;
    bool visible = false;
    // False at first: a new curve is not stale until update() or invalidateDSP() is called.
    bool needRecompute = false;
};

DSPCurve::DSPCurve() : QObject(nullptr), d(new DSPCurvePrivate)
{
    auto* worker = new DSPWorker(nullptr);
    worker->setObjectName(QStringLiteral("DSP worker"));
    d->m_dspWorker = worker;
    // Queued, so the slot runs in the curve's own thread and not in the worker's. Connected before
    // start(), so no early result is missed.
    connect(worker, &DSPWorker::dspComputed, this, &DSPCurve::updateDSPCurve, Qt::QueuedConnection);
    RunnableObjectManager::instance()->registerRunnable(worker);
    worker->start();
    d->curve->setLegendAttribute(QwtPlotCurve::LegendShowLine);
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Création de la courbe et lancement du dspWorker"));
}

DSPCurve::~DSPCurve()
{
    // The manager deletes the worker once its loop has returned; the curve does not wait.
    if (d->m_dspWorker)
        d->m_dspWorker->stopWork();
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Arrêt du dspWorker et suppression de la courbe d'unité %1").arg(d->unit));
}

void DSPCurve::setAssociatedDataContainer(PDataContainer container)
{
    d->associatedDataContainer = container;
    // Taken without emitting unitChanged; only update() announces a change.
    d->unit = container ? container->unit() : QString();
    if (d->m_dspWorker)
        d->m_dspWorker->setDataContainer(container);
}

PDataContainer DSPCurve::getAssociatedDataContainer() const
{
    return d->associatedDataContainer;
}

void DSPCurve::update()
{
    // Marked before the container test, so a curve without one is stale too.
    d->needRecompute = true;
    if (!d->associatedDataContainer)
        return;
    const QString unit = d->associatedDataContainer->unit();
    if (unit != d->unit) {
        // Stored before the signal, so that slots calling unit() read the new value.
        d->unit = unit;
        emit unitChanged();
    }
}

void DSPCurve::invalidateDSP()
{
    d->needRecompute = true;
}

bool DSPCurve::needRecompute() const
{
    return d->needRecompute;
}

void DSPCurve::computeDSP(double tstart, double tend, double windowSizePercent, double windowOverlapPercent,
                          bool smoothing)
{
    // The computer reads its container unchecked: never run it without one.
    if (!d->m_dspWorker || !d->associatedDataContainer)
        return;
    // Cleared when the request is queued, not when its spectrum arrives: an update() in between
    // marks the curve stale again. The early return above leaves the mark as it was.
    d->needRecompute = false;
    DSPWorker::DSPJob job;
    job.tstart = tstart;
    job.tend = tend;
    job.windowSizePercent = windowSizePercent;
    job.windowOverlapPercent = windowOverlapPercent;
    job.smoothing = smoothing;
    if (d->m_logger->isLevelEnabled(LogLevels::Trace))
        HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Ajout d'un job pour calculer la DSP"));
    d->m_dspWorker->enqueueDSPJob(job);
}

void DSPCurve::computeDSPNow(double tstart, double tend, double windowSizePercent, double windowOverlapPercent,
                             bool smoothing)
{
    if (!d->associatedDataContainer)
        return;
    // A computer of its own: neither the worker nor the stale mark is touched.
    DSPComputer computer;
    computer.setDataContainer(d->associatedDataContainer);
    computer.computeDSP(tstart, tend, windowSizePercent, windowOverlapPercent, smoothing);
    d->showResult(computer.result());
    emit curveChanged();
}

bool DSPCurve::isComputingDSP() const
{
    // A queued request counts: its spectrum is still to come.
    return d->m_dspWorker && (d->m_dspWorker->hasPendingJob() || d->m_dspWorker->isWorking());
}

QwtPlotCurve* DSPCurve::getPlotCurve()
{
    return d->curve;
}

const DSPSeriesData* DSPCurve::seriesData() const
{
    return d->data;
}

void DSPCurve::setPlot(QwtPlot* plot)
{
    d->plot = plot;
}

void DSPCurve::setVisible(bool visible)
{
    // Without a plot the request is dropped, and isVisible() keeps its former answer.
    if (!d->plot) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("DSPCurve::setVisible, plot is null"));
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("DSPCurve::setVisible, unit=%1, visible=%2").arg(d->unit).arg(visible ? 1 : 0));
    d->visible = visible;
    if (!visible)
        d->curve->detach();
    else if (d->curve->plot() != d->plot)
        d->curve->attach(d->plot);
}

bool DSPCurve::isVisible() const
{
    return d->visible;
}

void DSPCurve::setTitle(QString title)
{
    d->curve->setTitle(title);
}

QString DSPCurve::title() const
{
    return d->curve->title().text();
}

bool DSPCurve::isAwaitingSamples() const
{
    // Both conditions must hold: a container that has points but no unit is not awaiting samples.
    return d->unit.isEmpty() && (!d->associatedDataContainer || d->associatedDataContainer->pointsCount() == 0);
}

void DSPCurve::setColor(QColor color)
{
    // A pen of width 0 is cosmetic in Qt: one pixel wide at any scale.
    d->curve->setPen(color, 0, Qt::SolidLine);
}

QString DSPCurve::unit() const
{
    return d->unit;
}

QString DSPCurve::note() const
{
    return d->note;
}

QRectF DSPCurve::boundingRect() const
{
    return d->data->boundingRect();
}

void DSPCurve::updateDSPCurve()
{
    if (d->m_logger->isLevelEnabled(LogLevels::Trace))
        HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Mise a jour de la courbe"));
    // The worker may have gone between its signal and this queued call.
    if (!d->m_dspWorker)
        return;
    d->showResult(d->m_dspWorker->lastResult());
    // Emitted after a failed computation too, since the cleared series and the new note must also
    // reach the view.
    emit curveChanged();
}
