#ifndef HALVOREN_SCROLLZOOMER_H
#define HALVOREN_SCROLLZOOMER_H

#include <qwt_plot_zoomer.h>

class LongRightClick;
class ScrollBar;
struct ScrollData;

// Rubber-band zoomer that shows a scroll bar along each zoomed direction, scrolls the view
// with it and can be shifted by program. The release of a right press of 200 ms or more
// (a magnifier drag) does not zoom back to the base.
class ScrollZoomer : public QwtPlotZoomer
{
    Q_OBJECT
public:
    enum ScrollBarPosition { AttachedToScale = 0, OppositeToScale = 1 };

    explicit ScrollZoomer(QWidget* canvas);
    ~ScrollZoomer() override;

    ScrollBar* horizontalScrollBar() const;
    ScrollBar* verticalScrollBar() const;

    void setHScrollBarPosition(ScrollBarPosition position);
    ScrollBarPosition hScrollBarPosition() const;
    ScrollBarPosition vScrollBarPosition() const;

    // Installs a zoom stack kept elsewhere, its top as the current zoom, silently: no zoomed
    // signal and no replot; the axes take the new scales at the plot's next replot, which
    // its owner schedules.
    void loadZoomStack(const QStack<QRectF>& stack);

    // Shifts the view along time through the horizontal bar, as if the operator moved it.
    void translateView(double dx, double dy);
    bool isBaseZoom() const;

    bool eventFilter(QObject* object, QEvent* event) override;
    void rescale() override;

public Q_SLOTS:
    void moveTo(const QPointF& position) override;

protected:
    void widgetMousePressEvent(QMouseEvent* event) override;
    void widgetMouseReleaseEvent(QMouseEvent* event) override;
    QSizeF minZoomSize() const override;

    virtual ScrollBar* scrollBar(Qt::Orientation orientation);
    virtual void updateScrollBars();
    virtual void layoutScrollBars(const QRect& rect);

private Q_SLOTS:
    void scrollBarMoved(Qt::Orientation orientation, double min, double max);

private:
    bool needScrollBar(Qt::Orientation orientation) const;
    int oppositeAxis(int axis) const;
    int hSideAxis() const;
    int vSideAxis() const;
    bool isBarVisible(const ScrollBar* bar) const;
    void setAxesToZoomRect();
    void showOrHideBar(Qt::Orientation orientation, double baseMin, double baseMax, double min, double max,
                       bool increasing, int sideAxis);

    QWidget* d_cornerWidget = nullptr;
    LongRightClick* m_longRightClick;
    ScrollData* d_hScrollData;
    ScrollData* d_vScrollData;
    bool d_inZoom = false;
    bool m_loadingZoomStack = false;
};

#endif // HALVOREN_SCROLLZOOMER_H
