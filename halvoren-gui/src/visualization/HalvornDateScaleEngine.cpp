#include "visualization/HalvornDateScaleEngine.h"

#include <climits>

HalvornDateScaleEngine::HalvornDateScaleEngine() : QwtDateScaleEngine(Qt::UTC), m_maxMajorSteps(INT_MAX) {}

void HalvornDateScaleEngine::setMaxMajorSteps(int steps)
{
    m_maxMajorSteps = qMax(1, steps);
}

QwtScaleDiv HalvornDateScaleEngine::divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                                                double stepSize) const
{
    return QwtDateScaleEngine::divideScale(x1, x2, qMin(maxMajorSteps, m_maxMajorSteps), maxMinorSteps, stepSize);
}
