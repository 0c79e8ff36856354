#ifndef HALVOREN_PLOTZOOMER_H
#define HALVOREN_PLOTZOOMER_H

#include <QScopedPointer>

#include <qwt_plot_zoomer.h>

// Rubber-band zoomer whose base zoom can be replaced, loudly or silently; the release of a
// right press of 200 ms or more (a magnifier drag) does not zoom back to the base.
class PlotZoomer : public QwtPlotZoomer
{
    Q_OBJECT
public:
    PlotZoomer(QWidget* canvas, bool doReplot);
    ~PlotZoomer() override;

    void rescale() override;

public Q_SLOTS:
    virtual void restoreDefaultZoom();
    virtual void setDefaultZoom(QRectF rect);
    virtual void initializeBaseZoom(QRectF rect);

protected:
    void widgetMousePressEvent(QMouseEvent* event) override;
    void widgetMouseReleaseEvent(QMouseEvent* event) override;

private:
    class Private;
    QScopedPointer<Private> d;
};

#endif // HALVOREN_PLOTZOOMER_H
