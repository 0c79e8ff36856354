#include "visualization/OffsetScaleEngine.h"

#include <qwt_interval.h>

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
