#ifndef HALVOREN_HALVORENPLOTMARKERMANAGER_H
#define HALVOREN_HALVORENPLOTMARKERMANAGER_H

#include <QObject>
#include <QPointF>
#include <QScopedPointer>

class HalvorenCurve;
class HalvorenPlotMarker;
class HalvorenPlotMarkerManagerPrivate;
class QwtPlot;

// The cursors of one time-series plot. Every cursor sits on a stored sample of the plot's
// node, labelled with its time and value; the most recently touched is drawn on top and one
// of them may be active.
class HalvorenPlotMarkerManager : public QObject
{
    Q_OBJECT
public:
    explicit HalvorenPlotMarkerManager(QObject* parent = nullptr);
    ~HalvorenPlotMarkerManager() override;

    void attach(QwtPlot* plot);
    void setHalvorenCurve(HalvorenCurve* curve);

    bool isEmpty() const;
    QList<HalvorenPlotMarker*> markers() const;
    int highestPriority() const;

    // The top cursor whose box holds the canvas pixel.
    HalvorenPlotMarker* getPriorMarker(const QPoint& pixel) const;

    HalvorenPlotMarker* addMarker(const QPointF& pos);
    QPointF moveMarker(HalvorenPlotMarker* marker, const QPointF& pos);
    QPointF moveMarkerToNextPoint(HalvorenPlotMarker* marker);
    QPointF moveMarkerToPreviousPoint(HalvorenPlotMarker* marker);

    void setPrior(HalvorenPlotMarker* marker);

    HalvorenPlotMarker* getActiveMarker() const;
    void setActiveMarker(HalvorenPlotMarker* marker);
    void unsetActiveMarker();

    void removeMarker(HalvorenPlotMarker* marker);
    void removeActiveMarker();
    void removeAllMarkers();
    // After the curve was computed again (new data, a filter set or removed, an override
    // changed): each cursor takes the value the curve now has at its time, and a cursor whose
    // time is no longer stored goes. The caller redraws.
    void updateMarkersFromCurve();

    // Text of a cursor at a point: its UTC time over its value.
    static QString markerText(const QPointF& point);

Q_SIGNALS:
    // Just before a cursor is deleted, so that nobody keeps a pointer to it.
    void markerAboutToBeRemoved(HalvorenPlotMarker* marker);

private:
    QScopedPointer<HalvorenPlotMarkerManagerPrivate> d;
};

#endif // HALVOREN_HALVORENPLOTMARKERMANAGER_H
