/*
 * Turns mouse drags into zoom steps on top of the Qwt magnifier. A press that matches the
 * configured button and modifiers starts a drag, each move then compares the pointer with its last
 * position, and the release ends it. Zooming goes through the rescale override, which is where
 * rescaled is emitted.
 */
#include "qwt/AxisMagnifier.h"

#include <QMouseEvent>

class AxisMagnifier::Private
{
public:
    Qt::Orientation orientation = Qt::Vertical;
    bool mousePressed = false;
    QPoint mousePos;
    double m_mouseFactor = 1.0;
};

AxisMagnifier::AxisMagnifier(QWidget* canvas) : QwtPlotMagnifier(canvas), d(new Private) {}

AxisMagnifier::~AxisMagnifier() = default;

void AxisMagnifier::setOrientation(Qt::Orientation orientation)
{
    d->orientation = orientation;
}

Qt::Orientation AxisMagnifier::orientation() const
{
    return d->orientation;
}

double AxisMagnifier::getMouseFactor() const
{
    return d->m_mouseFactor;
}

void AxisMagnifier::zoomIn()
{
    rescale(mouseFactor());
}

void AxisMagnifier::zoomOut()
{
    rescale(1.0 / mouseFactor());
}

void AxisMagnifier::rescale(double factor)
{
    QwtPlotMagnifier::rescale(factor);
    Q_EMIT rescaled();
}

void AxisMagnifier::widgetMousePressEvent(QMouseEvent* event)
{
    d->m_mouseFactor = 1.0;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    getMouseButton(button, modifiers);
    if (event->button() == button && event->modifiers() == modifiers) {
        d->mousePos = event->pos();
        d->mousePressed = true;
    }
    QwtPlotMagnifier::widgetMousePressEvent(event);
}

void AxisMagnifier::widgetMouseReleaseEvent(QMouseEvent* event)
{
    d->mousePressed = false;
    QwtPlotMagnifier::widgetMouseReleaseEvent(event);
}

void AxisMagnifier::widgetMouseMoveEvent(QMouseEvent* event)
{
    if (!d->mousePressed)
        return;
    // Back to 1.0 first, so that a move too short to rescale leaves no stale factor behind.
    d->m_mouseFactor = 1.0;
    const int delta = d->orientation == Qt::Vertical ? event->pos().y() - d->mousePos.y()
                                                     : event->pos().x() - d->mousePos.x();
    if (delta > 1 || delta < -1) {
        double factor = mouseFactor();
        const bool inverse = d->orientation == Qt::Horizontal ? delta < 0 : delta > 0;
        if (inverse)
            factor = 1.0 / factor;
        // Stored before rescaling, because slots on rescaled may already read it.
        d->m_mouseFactor = factor;
        rescale(factor);
        Q_EMIT magnified();
    }
    // Moved on even when nothing was rescaled: single-pixel moves do not add up to a step.
    d->mousePos = event->pos();
}
