/*
 * Adds scroll bars to a Qwt zoomer, placed inside the canvas while part of the zoom base is out of
 * view. A change of zoom reaches rescale, which sets the axes and then has updateScrollBars show,
 * move or hide the bars. In the other direction, a bar the operator moves calls scrollBarMoved,
 * which shifts the current zoom rectangle through moveTo and so comes back to rescale. The loop
 * ends there because the bars are set with their signals blocked. Bars and corner widget are made
 * on first need.
 */
#include "qwt/ScrollZoomer.h"

#include "qwt/LongRightClick.h"
#include "qwt/ScrollBar.h"
#include "qwt/ScrollData.h"

#include <QChildEvent>
#include <QEvent>

#include <qwt_plot.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>

#include <utility>

ScrollData::~ScrollData()
{
    delete scrollBar;
}

ScrollZoomer::ScrollZoomer(QWidget* canvas)
    : QwtPlotZoomer(canvas),
      m_longRightClick(new LongRightClick(this)),
      d_hScrollData(new ScrollData),
      d_vScrollData(new ScrollData)
{
}

ScrollZoomer::~ScrollZoomer()
{
    // Deleting a bar makes the canvas send ChildRemoved to eventFilter, which still reads both
    // ScrollData. It tests the horizontal bar before the vertical one, so the vertical data must
    // go first: the other order would read freed memory.
    delete d_cornerWidget;
    delete d_vScrollData;
    delete d_hScrollData;
}

ScrollBar* ScrollZoomer::horizontalScrollBar() const
{
    return d_hScrollData->scrollBar;
}

ScrollBar* ScrollZoomer::verticalScrollBar() const
{
    return d_vScrollData->scrollBar;
}

void ScrollZoomer::setHScrollBarPosition(ScrollBarPosition position)
{
    if (d_hScrollData->position == position)
        return;
    d_hScrollData->position = position;
    updateScrollBars();
}

ScrollZoomer::ScrollBarPosition ScrollZoomer::hScrollBarPosition() const
{
    return d_hScrollData->position;
}

ScrollZoomer::ScrollBarPosition ScrollZoomer::vScrollBarPosition() const
{
    return d_vScrollData->position;
}

// The shift, in axis units, goes through the bar: its range stops the view at the base's ends, and
// its signal moves the zoom. Without a horizontal bar nothing moves.
void ScrollZoomer::translateView(double dx, double /*dy*/)
{
    ScrollBar* bar = d_hScrollData->scrollBar;
    if (bar)
        bar->setCurrentTickValue(bar->currentTickValue() + dx);
}

bool ScrollZoomer::isBaseZoom() const
{
    return zoomRectIndex() == 0 || zoomStack().size() == 1;
}

QSizeF ScrollZoomer::minZoomSize() const
{
    return QSizeF(1e-7, 1e-7);
}

void ScrollZoomer::widgetMousePressEvent(QMouseEvent* event)
{
    m_longRightClick->onPress(event);
    QwtPlotZoomer::widgetMousePressEvent(event);
}

void ScrollZoomer::widgetMouseReleaseEvent(QMouseEvent* event)
{
    if (m_longRightClick->releaseReachesZoomer(event))
        QwtPlotZoomer::widgetMouseReleaseEvent(event);
}

bool ScrollZoomer::eventFilter(QObject* object, QEvent* event)
{
    if (object == canvas()) {
        if (event->type() == QEvent::Resize) {
            const QMargins margins = canvas()->contentsMargins();
            QRect rect(QPoint(0, 0), canvas()->size());
            layoutScrollBars(rect.marginsRemoved(margins));
        } else if (event->type() == QEvent::ChildRemoved) {
            // A child deleted or taken from the canvas is forgotten, so that no pointer to it is
            // used again and a bar is made anew when needed.
            const QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child == d_cornerWidget)
                d_cornerWidget = nullptr;
            else if (child == d_hScrollData->scrollBar)
                d_hScrollData->scrollBar = nullptr;
            else if (child == d_vScrollData->scrollBar)
                d_vScrollData->scrollBar = nullptr;
        }
    }
    return QwtPlotZoomer::eventFilter(object, event);
}

void ScrollZoomer::rescale()
{
    QwtScaleWidget* xScale = plot()->axisWidget(xAxis());
    QwtScaleWidget* yScale = plot()->axisWidget(yAxis());
    if (zoomRectIndex() == 0) {
        // d_inZoom lets the borders and alignment be set once on leaving the base, and the borders
        // released once on returning to it.
        if (d_inZoom) {
            xScale->setMinBorderDist(0, 0);
            yScale->setMinBorderDist(0, 0);
            d_inZoom = false;
        }
    } else if (!d_inZoom) {
        // Scrolling moves labels to the borders: the canvas must not change size with them.
        int start = 0;
        int end = 0;
        xScale->getBorderDistHint(start, end);
        xScale->setMinBorderDist(start, end);
        yScale->getBorderDistHint(start, end);
        yScale->setMinBorderDist(start, end);
        for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
            plot()->plotLayout()->setAlignCanvasToScale(axis, false);
        d_inZoom = true;
    }
    if (m_loadingZoomStack)
        setAxesToZoomRect();
    else
        QwtPlotZoomer::rescale();
    updateScrollBars();
}

// An index of -1 selects the last rectangle. The flag makes a rescale set the axes without
// replotting, and the blocked signals keep listeners from taking the load for the operator's zoom.
void ScrollZoomer::loadZoomStack(const QStack<QRectF>& stack)
{
    const bool wasBlocked = blockSignals(true);
    m_loadingZoomStack = true;
    setZoomStack(stack, -1);
    m_loadingZoomStack = false;
    blockSignals(wasBlocked);
}

void ScrollZoomer::setAxesToZoomRect()
{
    // The Qwt zoomer's own rescale, less its immediate replot. The scales are set even when
    // they look unchanged: the plot's scale divisions lag behind until its next replot.
    QwtPlot* plt = plot();
    const QRectF rect = zoomRect();
    const bool autoReplot = plt->autoReplot();
    // Each setAxisScale would replot by itself with auto-replot on.
    plt->setAutoReplot(false);
    double x1 = rect.left();
    double x2 = rect.right();
    // An axis that runs downwards takes its bounds reversed: a rectangle from 2 to 8 is set as 8
    // to 2.
    if (!plt->axisScaleDiv(xAxis()).isIncreasing())
        std::swap(x1, x2);
    plt->setAxisScale(xAxis(), x1, x2);
    double y1 = rect.top();
    double y2 = rect.bottom();
    if (!plt->axisScaleDiv(yAxis()).isIncreasing())
        std::swap(y1, y2);
    plt->setAxisScale(yAxis(), y1, y2);
    plt->setAutoReplot(autoReplot);
}

ScrollBar* ScrollZoomer::scrollBar(Qt::Orientation orientation)
{
    ScrollBar*& bar = orientation == Qt::Vertical ? d_vScrollData->scrollBar : d_hScrollData->scrollBar;
    if (!bar) {
        bar = new ScrollBar(orientation, canvas());
        // Hidden explicitly, so that showing the canvas does not bring it up; showOrHideBar shows
        // it and reserves its margin together.
        bar->hide();
        connect(bar, qOverload<Qt::Orientation, double, double>(&ScrollBar::valueChanged), this,
                &ScrollZoomer::scrollBarMoved);
    }
    return bar;
}

bool ScrollZoomer::needScrollBar(Qt::Orientation orientation) const
{
    const QRectF base = zoomBase();
    const QRectF rect = zoomRect();
    // A view of 25 to 50 on a base of 0 to 100 needs a bar; one equal to the base or wider does
    // not.
    if (orientation == Qt::Horizontal)
        return base.left() < rect.left() || rect.right() < base.right();
    return base.top() < rect.top() || rect.bottom() < base.bottom();
}

int ScrollZoomer::oppositeAxis(int axis) const
{
    switch (axis) {
    case QwtPlot::xBottom:
        return QwtPlot::xTop;
    case QwtPlot::xTop:
        return QwtPlot::xBottom;
    case QwtPlot::yLeft:
        return QwtPlot::yRight;
    case QwtPlot::yRight:
        return QwtPlot::yLeft;
    default:
        return axis;
    }
}

int ScrollZoomer::hSideAxis() const
{
    return d_hScrollData->position == OppositeToScale ? oppositeAxis(xAxis()) : xAxis();
}

int ScrollZoomer::vSideAxis() const
{
    return d_vScrollData->position == OppositeToScale ? oppositeAxis(yAxis()) : yAxis();
}

bool ScrollZoomer::isBarVisible(const ScrollBar* bar) const
{
    // Asked relative to the canvas: isVisible() would be false while the window is not shown, and
    // a bar could then neither be laid out nor have its margin taken back.
    return bar && bar->isVisibleTo(canvas());
}

void ScrollZoomer::showOrHideBar(Qt::Orientation orientation, double baseMin, double baseMax, double min,
                                 double max, bool increasing, int sideAxis)
{
    QwtPlotLayout* layout = plot()->plotLayout();
    if (needScrollBar(orientation)) {
        ScrollBar* bar = scrollBar(orientation);
        bar->setPalette(plot()->palette());
        // setInverted and setBase reread the slider from its old ticks, so moveSlider must come
        // last to give it the range shown.
        bar->setInverted(!increasing);
        bar->setBase(baseMin, baseMax);
        bar->moveSlider(min, max);
        if (!bar->isVisibleTo(canvas())) {
            bar->show();
            // Added only as the bar appears and taken back as it hides: with an extent of 16, a
            // margin of 4 becomes 20, then 4 again.
            layout->setCanvasMargin(layout->canvasMargin(sideAxis) + bar->extent(), sideAxis);
        }
        return;
    }
    // Read directly, since scrollBar() would create a bar just to hide it.
    ScrollBar* bar = orientation == Qt::Horizontal ? d_hScrollData->scrollBar : d_vScrollData->scrollBar;
    if (isBarVisible(bar)) {
        bar->hide();
        layout->setCanvasMargin(layout->canvasMargin(sideAxis) - bar->extent(), sideAxis);
    }
}

void ScrollZoomer::updateScrollBars()
{
    if (!canvas())
        return;
    const QRectF base = zoomBase();
    const QRectF rect = zoomRect();
    const bool xIncreasing = plot()->axisScaleDiv(xAxis()).lowerBound() <= plot()->axisScaleDiv(xAxis()).upperBound();
    const bool yIncreasing = plot()->axisScaleDiv(yAxis()).lowerBound() <= plot()->axisScaleDiv(yAxis()).upperBound();
    showOrHideBar(Qt::Horizontal, base.left(), base.right(), rect.left(), rect.right(), xIncreasing, hSideAxis());
    showOrHideBar(Qt::Vertical, base.top(), base.bottom(), rect.top(), rect.bottom(), yIncreasing, vSideAxis());

    if (needScrollBar(Qt::Horizontal) && needScrollBar(Qt::Vertical)) {
        if (!d_cornerWidget) {
            d_cornerWidget = new QWidget(canvas());
            d_cornerWidget->setAutoFillBackground(true);
            d_cornerWidget->setPalette(plot()->palette());
        }
        d_cornerWidget->show();
    } else if (d_cornerWidget) {
        d_cornerWidget->hide();
    }

    layoutScrollBars(canvas()->contentsRect());
    // Applies the new margins; should the canvas change size, the resize event lays the bars out
    // again.
    plot()->updateLayout();
}

void ScrollZoomer::layoutScrollBars(const QRect& rect)
{
    ScrollBar* hBar = d_hScrollData->scrollBar;
    ScrollBar* vBar = d_vScrollData->scrollBar;
    const int hdim = hBar ? hBar->extent() : 0;
    const int vdim = vBar ? vBar->extent() : 0;
    const bool hVisible = isBarVisible(hBar);
    const bool vVisible = isBarVisible(vBar);

    if (hVisible) {
        int x = rect.x();
        // QRect::bottom() is the last row inside: for 300 rows from 0 and a bar 16 high, 299 - 16
        // + 1 = 284, so the bar fills rows 284 to 299.
        const int y = hSideAxis() == QwtPlot::xTop ? rect.top() : rect.bottom() - hdim + 1;
        int width = rect.width();
        if (vVisible) {
            // Leaves the corner free: 400 wide with a vertical bar of 16 leaves 384, starting at
            // 16 when that bar is on the left.
            width -= vdim;
            if (vSideAxis() == QwtPlot::yLeft)
                x += vdim;
        }
        hBar->setGeometry(x, y, width, hdim);
    }
    if (vVisible) {
        const int x = vSideAxis() == QwtPlot::yLeft ? rect.left() : rect.right() - vdim + 1;
        int y = rect.y();
        int height = rect.height();
        if (hVisible) {
            height -= hdim;
            if (hSideAxis() == QwtPlot::xTop)
                y += hdim;
        }
        vBar->setGeometry(x, y, vdim, height);
    }
    if (hVisible && vVisible && d_cornerWidget)
        d_cornerWidget->setGeometry(vBar->x(), hBar->y(), vdim, hdim);
}

// The lower bound is enough, since scrolling keeps the rectangle's size: 25 to 50 dragged to 40
// shows 40 to 65.
void ScrollZoomer::scrollBarMoved(Qt::Orientation orientation, double min, double /*max*/)
{
    const QRectF rect = zoomRect();
    if (orientation == Qt::Horizontal)
        moveTo(QPointF(min, rect.top()));
    else
        moveTo(QPointF(rect.left(), min));
    Q_EMIT zoomed(zoomRect());
}

void ScrollZoomer::moveTo(const QPointF& position)
{
    const QRectF rect = zoomRect();
    if (position.x() == rect.left() && position.y() == rect.top())
        return;
    QStack<QRectF> stack = zoomStack();
    stack[int(zoomRectIndex())].moveTo(position);
    // Like the base zoomer's move, this reports no zoom itself: the bar's move does.
    const bool wasBlocked = blockSignals(true);
    setZoomStack(stack, -1);
    blockSignals(wasBlocked);
    rescale();
}
