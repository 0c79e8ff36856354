/*
 * Judges focus by what is drawn and laid out: ringPixels() counts highlight-coloured pixels around
 * the control in a grab of its window, and ringShows() sets a threshold on that count. inSight()
 * works apart from them, on geometry alone.
 */
#include "FocusSight.h"

#include <QFocusFrame>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>

namespace FocusSight {

int ringPixels(QWidget* control)
{
    QFocusFrame* ring = nullptr;
    for (QFocusFrame* frame : control->window()->findChildren<QFocusFrame*>())
        if (frame->isVisible() && frame->widget() == control)
            ring = frame;
    if (!ring)
        return 0;
    const QImage shown = control->window()->grab().toImage();
    const QRect outer(ring->mapTo(control->window(), QPoint(0, 0)), ring->size());
    const QRect inner(control->mapTo(control->window(), QPoint(0, 0)), control->size());
    const QColor colour = control->palette().color(QPalette::Highlight);
    const qreal ratio = shown.devicePixelRatio();
    int pixels = 0;
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            // The loops run in logical coordinates, the grab in device pixels: at ratio 2, x 10
            // reads column 20. One pixel is read per logical position, so the count does not grow
            // with the ratio.
            const QPoint at(int(x * ratio), int(y * ratio));
            // Highlight colour within the control itself, such as a selection, must not count as
            // ring.
            if (inner.contains(x, y) || !shown.rect().contains(at))
                continue;
            const QColor seen = shown.pixelColor(at);
            // The channel differences are summed: 8 + 8 + 7 = 23 still matches, 24 does not.
            if (qAbs(seen.red() - colour.red()) + qAbs(seen.green() - colour.green())
                    + qAbs(seen.blue() - colour.blue())
                < 24)
                ++pixels;
        }
    }
    return pixels;
}

bool ringShows(QWidget* control)
{
    // A control of 100 by 20 needs 120 pixels.
    return ringPixels(control) >= control->width() + control->height();
}

bool inSight(QWidget* control)
{
    for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(parent);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(control))
            continue;
        const QRect shown(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
        if (!area->viewport()->rect().contains(shown))
            return false;
    }
    return true;
}

} // namespace FocusSight
