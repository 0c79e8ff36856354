#ifndef HALVOREN_HALVORENCURVE_H
#define HALVOREN_HALVORENCURVE_H

#include "visualization/DisplayInfo.h"

#include "data/DataContainer.h"

#include <QObject>
#include <QScopedPointer>

#include <qwt_plot_item.h>

class HalvorenCurvePrivate;

// The plot item of one node's samples. Drawing never reads the samples: it draws the last
// display its worker computed (overlap regions, one envelope polyline per chain, optional
// sample dots) and, when that display no longer fits the data stamp, the time map or the
// canvas width, asks the worker for a new one, taken over when it arrives.
class HalvorenCurve : public QObject, public QwtPlotItem
{
    Q_OBJECT
public:
    HalvorenCurve();
    ~HalvorenCurve() override;

    // Once, before the first draw.
    void setContainer(PDataContainer container);
    PDataContainer getContainer() const;

    // The node's data or zoom changed: the next draw asks for a new display.
    void dataHasChanged();

    void setDisplaySamplesEnabled(bool enabled);
    bool isDisplaySamplesEnabled() const;
    void setUpscaleEnabled(bool enabled);
    bool isUpscaleEnabled() const;

    // Computes the display for these maps in the calling thread and takes it over: a
    // picture asked now cannot wait for the worker.
    void computeDisplayNow(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect);
    // Whether the display taken over is that of the latest data for this time map and canvas.
    bool isDisplayCurrent(const QwtScaleMap& xMap, const QRectF& canvasRect) const;

    // Whether the last draw asked for a display not yet taken over.
    bool isDirtyDisplay() const;
    // Changes whenever a draw with the same maps could draw or ask for something else: a
    // new display, a data change, a display option. A canvas that drew the curve at one
    // revision need not draw it again while the revision and the maps stay.
    quint64 revision() const;
    DisplayInfo displayInfo() const;

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

Q_SIGNALS:
    // A new display was taken over.
    void displayUpdated();

protected Q_SLOTS:
    void updateDisplay();

private:
    Q_DISABLE_COPY(HalvorenCurve)
    QScopedPointer<HalvorenCurvePrivate> d;
};

#endif // HALVOREN_HALVORENCURVE_H
