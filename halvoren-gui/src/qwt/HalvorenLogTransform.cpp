/*
 * Clamps values to limits that start as Qwt's own, of which the lower can be changed, and hands
 * those limits on to copies.
 */
#include "qwt/HalvorenLogTransform.h"

#include <QtGlobal>

HalvorenLogTransform::HalvorenLogTransform()
    : m_logMin(QwtLogTransform::LogMin), m_logMax(QwtLogTransform::LogMax)
{
}

HalvorenLogTransform::~HalvorenLogTransform() = default;

void HalvorenLogTransform::setLogMin(const double& logMin)
{
    m_logMin = logMin;
}

double HalvorenLogTransform::logMin() const
{
    return m_logMin;
}

double HalvorenLogTransform::logMax() const
{
    return m_logMax;
}

double HalvorenLogTransform::bounded(double value) const
{
    // With a lower limit of 0.001, 0 becomes 0.001; the lower limit must not exceed the upper.
    return qBound(m_logMin, value, m_logMax);
}

QwtTransform* HalvorenLogTransform::copy() const
{
    // Qwt copies the transform into every scale map: the limits must travel with it.
    auto* transform = new HalvorenLogTransform;
    transform->m_logMin = m_logMin;
    transform->m_logMax = m_logMax;
    return transform;
}
