#include "visualization/OffsetScaleEngine.h"

#include <qwt_interval.h>

#include <cmath>

OffsetScaleEngine::OffsetScaleEngine() : QwtLinearScaleEngine(10) {}

void OffsetScaleEngine::setOffset(const double& offset)
{
    m_offset = offset;
}

QwtScaleDiv OffsetScaleEngine::divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                                           double stepSize) const
{
    const QwtInterval interval = QwtInterval(x1 - m_offset, x2 - m_offset).normalized();
    if (interval.width() <= 0)
        return QwtScaleDiv();

    stepSize = qAbs(stepSize);
    if (stepSize == 0.0) {
        if (maxMajorSteps < 1)
            maxMajorSteps = 1;
        stepSize = divideInterval(interval.width(), maxMajorSteps);
        // A short plot asks for few steps, and a round step can then leave a single tick
        // in the interval: one label ("0") says nothing of the scale. Finer steps are taken
        // until two ticks fall inside.
        const auto ticksInside = [&interval](double step) {
            return std::floor(interval.maxValue() / step) - std::ceil(interval.minValue() / step) + 1.0;
        };
        const int mostSteps = 4 * maxMajorSteps + 4;
        for (int steps = maxMajorSteps + 1; stepSize > 0.0 && ticksInside(stepSize) < 2.0 && steps <= mostSteps; ++steps)
            stepSize = divideInterval(interval.width(), steps);
    }

    QwtScaleDiv scaleDiv;
    if (stepSize != 0.0) {
        QList<double> ticks[QwtScaleDiv::NTickTypes];
        buildTicks(interval, stepSize, maxMinorSteps, ticks);
        for (QList<double>& list : ticks) {
            for (double& tick : list)
                tick += m_offset;
        }
        scaleDiv = QwtScaleDiv(QwtInterval(x1, x2).normalized(), ticks);
    }
    if (x1 > x2)
        scaleDiv.invert();
    return scaleDiv;
}
