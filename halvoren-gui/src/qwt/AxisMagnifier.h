#ifndef HALVOREN_AXISMAGNIFIER_H
#define HALVOREN_AXISMAGNIFIER_H

#include <QScopedPointer>

#include <qwt_plot_magnifier.h>

// Zooms the enabled axes while its mouse button drags along one orientation: dragging
// right or up applies the mouse factor, left or down its inverse, once per step of two
// pixels or more.
class AxisMagnifier : public QwtPlotMagnifier
{
    Q_OBJECT
public:
    explicit AxisMagnifier(QWidget* canvas);
    ~AxisMagnifier() override;

    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const;
    // Factor of the last mouse step, 1.0 when it rescaled nothing.
    double getMouseFactor() const;

public Q_SLOTS:
    void zoomIn();
    void zoomOut();

Q_SIGNALS:
    // After each mouse step that rescaled, with its factor in getMouseFactor().
    void magnified();
    // After every rescale, whatever asked for it: a mouse step, the wheel, zoomIn or zoomOut.
    void rescaled();

protected:
    void rescale(double factor) override;
    void widgetMousePressEvent(QMouseEvent* event) override;
    void widgetMouseReleaseEvent(QMouseEvent* event) override;
    void widgetMouseMoveEvent(QMouseEvent* event) override;

private:
    class Private;
    QScopedPointer<Private> d;
};

#endif // HALVOREN_AXISMAGNIFIER_H
