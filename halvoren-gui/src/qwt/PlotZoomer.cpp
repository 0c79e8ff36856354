/*
 * Extends the Qwt zoomer with a replaceable base rectangle and a filter on mouse releases. Setting
 * the base rewrites the bottom of the zoom stack, and a flag can hold back the rescale this
 * triggers.
 */
#include "qwt/PlotZoomer.h"

#include "qwt/LongRightClick.h"

class PlotZoomer::Private
{
public:
    bool isInitializing = false;
    LongRightClick* m_longRightClick = nullptr;
};

PlotZoomer::PlotZoomer(QWidget* canvas, bool doReplot) : QwtPlotZoomer(canvas, doReplot), d(new Private)
{
    d->m_longRightClick = new LongRightClick(this);
}

PlotZoomer::~PlotZoomer() = default;

void PlotZoomer::rescale()
{
    if (!d->isInitializing)
        QwtPlotZoomer::rescale();
}

void PlotZoomer::restoreDefaultZoom()
{
    zoom(0);
}

void PlotZoomer::setDefaultZoom(QRectF rect)
{
    QStack<QRectF> stack = zoomStack();
    if (stack.isEmpty())
        stack.push(rect);
    else
        stack[0] = rect;
    // The index is kept, so a view zoomed in stays where it is while its base changes.
    setZoomStack(stack, int(zoomRectIndex()));
}

void PlotZoomer::initializeBaseZoom(QRectF rect)
{
    const bool wasBlocked = blockSignals(true);
    // The Qwt zoomer may rescale when its stack is set; the flag keeps the axes as they are.
    d->isInitializing = true;
    setDefaultZoom(rect);
    d->isInitializing = false;
    blockSignals(wasBlocked);
}

void PlotZoomer::widgetMousePressEvent(QMouseEvent* event)
{
    d->m_longRightClick->onPress(event);
    QwtPlotZoomer::widgetMousePressEvent(event);
}

void PlotZoomer::widgetMouseReleaseEvent(QMouseEvent* event)
{
    if (d->m_longRightClick->releaseReachesZoomer(event))
        QwtPlotZoomer::widgetMouseReleaseEvent(event);
}
