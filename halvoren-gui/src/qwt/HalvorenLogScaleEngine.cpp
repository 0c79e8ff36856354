/*
 * Raises the lower bound of a logarithmic scale to a set minimum before Qwt divides it.
 */
#include "qwt/HalvorenLogScaleEngine.h"

#include <QtGlobal>

HalvorenLogScaleEngine::HalvorenLogScaleEngine() : QwtLogScaleEngine(10)
{
}

HalvorenLogScaleEngine::~HalvorenLogScaleEngine() = default;

void HalvorenLogScaleEngine::setFMin(double fmin)
{
    m_fmin = fmin;
}

double HalvorenLogScaleEngine::fmin() const
{
    return m_fmin;
}

QwtScaleDiv HalvorenLogScaleEngine::divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                                                double stepSize) const
{
    // With a minimum of 10, a request for 2 to 1000 is divided from 10.
    return QwtLogScaleEngine::divideScale(qMax(x1, m_fmin), x2, maxMajorSteps, maxMinorSteps, stepSize);
}
