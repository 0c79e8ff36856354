#ifndef HALVOREN_HALVORENDSPMARKERMANAGER_H
#define HALVOREN_HALVORENDSPMARKERMANAGER_H

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QScopedPointer>
#include <QSharedPointer>

class DSPCurve;
class HalvorenDspMarkerManagerPrivate;
class HalvorenPlotMarker;
class QwtPlot;

// The cursors of the spectral plot: each is pinned to one point of one spectrum curve and
// shows its frequency and level. After each new spectrum a cursor goes back to the point of
// its curve that matches the frequency where the operator placed it, so it never drifts.
class HalvorenDspMarkerManager : public QObject
{
    Q_OBJECT
public:
    explicit HalvorenDspMarkerManager(QObject* parent);
    ~HalvorenDspMarkerManager() override;

    void attach(QwtPlot* plot);

    void setDSPCurves(QList<QSharedPointer<DSPCurve>> curves);
    void addDSPCurve(QSharedPointer<DSPCurve> curve);
    // Removes the cursors pinned to the curve too.
    void removeDSPCurve(QSharedPointer<DSPCurve> curve);

    // The visible cursor under a canvas pixel, the highest priority winning; null when none.
    HalvorenPlotMarker* getPriorMarker(const QPoint& pixel);
    // A new cursor on the visible spectrum point nearest to a canvas pixel; null when no
    // visible curve has a point.
    HalvorenPlotMarker* addMarker(const QPoint& pixel);
    // Drags a cursor along its own curve; (0, 0) when it did not move.
    QPointF moveMarker(HalvorenPlotMarker* marker, const QPoint& pixel);
    QPointF moveMarkerToNextPoint(HalvorenPlotMarker* marker);
    QPointF moveMarkerToPreviousPoint(HalvorenPlotMarker* marker);
    void setPrior(HalvorenPlotMarker* marker);

    HalvorenPlotMarker* getActiveMarker();
    void setActiveMarker(HalvorenPlotMarker* marker);
    void unsetActiveMarker();

    void removeMarker(HalvorenPlotMarker* marker);
    void removeActiveMarker();
    void removeAllMarkers();

    // Puts every cursor back on its curve's new points without redrawing: the caller
    // redraws once for all of them.
    void recomputeMarkers();
    void updateMarkersVisibility();

    QList<HalvorenPlotMarker*> markers() const;
    QSharedPointer<DSPCurve> curveOf(HalvorenPlotMarker* marker) const;

private:
    QScopedPointer<HalvorenDspMarkerManagerPrivate> d;
};

#endif // HALVOREN_HALVORENDSPMARKERMANAGER_H
