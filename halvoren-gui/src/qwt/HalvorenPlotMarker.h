#ifndef HALVOREN_HALVORENPLOTMARKER_H
#define HALVOREN_HALVORENPLOTMARKER_H

#include <QScopedPointer>

#include <qwt_plot_item.h>
#include <qwt_text.h>

class HalvorenPlotMarkerPrivate;

// A cursor on a plot: a cross on its point, a stem up to a labelled box with a close square
// in its top-right corner. Its priority is its z value. The areas of the last drawing (canvas
// pixels) serve the hit tests.
class HalvorenPlotMarker : public QwtPlotItem
{
public:
    enum { Rtti = 1001 };

    explicit HalvorenPlotMarker(const QString& title);
    ~HalvorenPlotMarker() override;

    void setValue(const QPointF& point);
    void setValue(double x, double y);
    QPointF getValue() const;

    void setLabel(const QwtText& text);
    QwtText label() const;

    void setFocus(bool focus);
    bool hasFocus() const;

    void setPriority(double priority);
    double getPriority() const;

    bool isCloseArea(const QPointF& pixel) const;
    QRectF getMarkerArea() const;
    double getWidth() const;

    int rtti() const override;
    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;
    void updateScaleDiv(const QwtScaleDiv& xScaleDiv, const QwtScaleDiv& yScaleDiv) override;

    // Where the box of the given size goes for a point: inside the canvas, on whichever
    // side of the point fits.
    static QRectF boxPlace(const QPointF& point, const QSizeF& size, const QRectF& canvasRect);

private:
    Q_DISABLE_COPY(HalvorenPlotMarker)
    QScopedPointer<HalvorenPlotMarkerPrivate> d;
};

#endif // HALVOREN_HALVORENPLOTMARKER_H
