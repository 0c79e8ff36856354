#include "visualization/HalvornDateScaleEngine.h"

#include "visualization/TimeLabelSpacing.h"

#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

HalvornDateScaleEngine::HalvornDateScaleEngine() : QwtDateScaleEngine(Qt::UTC) {}

void HalvornDateScaleEngine::setLabelledAxis(const QwtScaleWidget* axis)
{
    m_axis = axis;
}

bool HalvornDateScaleEngine::isDividedForAnotherLength() const
{
    return m_axis && m_axis->scaleDraw()->length() != m_dividedLength;
}

QwtScaleDiv HalvornDateScaleEngine::divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                                                double stepSize) const
{
    if (m_axis)
        m_dividedLength = m_axis->scaleDraw()->length();
    // Fewer steps give fewer ticks or the same: Qwt rounds each step up to a whole number of
    // minutes, hours... (5 steps of ten minutes give two ticks, 6 give five).
    for (int steps = maxMajorSteps; steps > 1; --steps) {
        const QwtScaleDiv division = QwtDateScaleEngine::divideScale(x1, x2, steps, maxMinorSteps, stepSize);
        if (!m_axis || TimeLabelSpacing::standApart(*m_axis, division))
            return division;
    }
    return QwtDateScaleEngine::divideScale(x1, x2, 1, maxMinorSteps, stepSize);
}
