/*
 * Walks the major ticks in order, turns each into a pixel position along the axis and compares its
 * label with the one before. The first pair too close ends the walk.
 */
#include "visualization/TimeLabelSpacing.h"

#include "visualization/HalvornDateScaleDraw.h"

#include <QFontMetricsF>
#include <QtMath>

#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>

bool TimeLabelSpacing::standApart(const QwtScaleWidget& axis, const QwtScaleDiv& division)
{
    const auto* draw = dynamic_cast<const HalvornDateScaleDraw*>(axis.scaleDraw());
    const double span = qAbs(division.upperBound() - division.lowerBound());
    if (!draw || draw->length() <= 0 || span <= 0.0)
        return true;
    const QFontMetricsF metrics(axis.font());
    const double gap = metrics.horizontalAdvance(QLatin1Char('0'));
    const double pixelsPerUnit = draw->length() / span;
    bool first = true;
    double previousPosition = 0.0;
    double previousHalfWidth = 0.0;
    for (double tick : division.ticks(QwtScaleDiv::MajorTick)) {
        // Ticks outside the bounds are passed over before first is cleared, so the full date is
        // measured on the first tick inside.
        if (!division.contains(tick))
            continue;
        const double position = qAbs(tick - division.lowerBound()) * pixelsPerUnit;
        const double halfWidth = metrics.horizontalAdvance(draw->labelText(tick, division, first)) / 2.0;
        // Labels are taken as centred on their ticks: widths of 80 and 40 with a gap of 7 need 40
        // + 20 + 7 = 67 pixels between ticks.
        if (!first && qAbs(position - previousPosition) < previousHalfWidth + halfWidth + gap)
            return false;
        first = false;
        previousPosition = position;
        previousHalfWidth = halfWidth;
    }
    return true;
}
