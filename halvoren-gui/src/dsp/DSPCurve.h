#ifndef HALVOREN_DSPCURVE_H
#define HALVOREN_DSPCURVE_H

#include "data/DataContainer.h"

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QScopedPointer>
#include <QString>

class DSPCurvePrivate;
class DSPSeriesData;
class QwtPlot;
class QwtPlotCurve;

// The power spectral density of one node on the spectral plot: its plot curve and series,
// the node's container and unit, and the pool worker that computes its spectra. Shared by
// the view and the cursor manager; the worker goes when the last reference does.
class DSPCurve : public QObject
{
    Q_OBJECT
public:
    DSPCurve();
    ~DSPCurve() override;

    // Once, right after creation.
    void setAssociatedDataContainer(PDataContainer container);
    PDataContainer getAssociatedDataContainer() const;

    // Marks the spectrum out of date and picks up a new unit of the node.
    void update();
    void invalidateDSP();
    bool needRecompute() const;

    // Queues a request for the spectrum of a time range (ms since the epoch) and clears the
    // stale mark; does nothing without a container.
    void computeDSP(double tstart, double tend, double windowSizePercent, double windowOverlapPercent,
                    bool smoothing);
    // Computes the spectrum of that range in the calling thread and shows it: a picture drawn
    // apart from any view cannot wait for the worker.
    void computeDSPNow(double tstart, double tend, double windowSizePercent, double windowOverlapPercent,
                       bool smoothing);
    // A spectrum was asked for and has not been delivered yet.
    bool isComputingDSP() const;

    QwtPlotCurve* getPlotCurve();
    const DSPSeriesData* seriesData() const;
    void setPlot(QwtPlot* plot);
    // Puts the curve on its plot or takes it off (and out of the legend).
    void setVisible(bool visible);
    bool isVisible() const;
    void setTitle(QString title);
    QString title() const;
    // No sample has come to its container yet, so neither has its unit.
    bool isAwaitingSamples() const;
    void setColor(QColor color);
    QString unit() const;
    // Why the last spectrum is missing, or what of its range it leaves out; empty when it is
    // the spectrum of the whole range.
    QString note() const;
    QRectF boundingRect() const;

public Q_SLOTS:
    void updateDSPCurve();

Q_SIGNALS:
    void curveChanged();
    void unitChanged();

private:
    QScopedPointer<DSPCurvePrivate> d;
};

#endif // HALVOREN_DSPCURVE_H
