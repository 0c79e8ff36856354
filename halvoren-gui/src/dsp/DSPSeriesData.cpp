#include "dsp/DSPSeriesData.h"

#include <cmath>
#include <limits>

DSPSeriesData::DSPSeriesData() = default;

DSPSeriesData::~DSPSeriesData() = default;

void DSPSeriesData::setResult(const QVector<double>& results, double binWidth)
{
    if (results.isEmpty()) {
        clearResult();
        return;
    }
    m_results = results;
    m_df = binWidth;
    m_fmax = (results.size() - 1) * m_df;

    // A level that is not a finite number has no place on a scale: it is left out of the
    // bounds, which stay those of the last drawable spectrum when no level is finite.
    double amin = std::numeric_limits<double>::infinity();
    double amax = -std::numeric_limits<double>::infinity();
    for (double value : qAsConst(m_results)) {
        if (!std::isfinite(value))
            continue;
        amin = std::min(amin, value);
        amax = std::max(amax, value);
    }
    if (amin <= amax)
        m_boudingRect = QRectF(m_df / 10.0, amin, m_fmax, amax - amin);
}

void DSPSeriesData::clearResult()
{
    m_results.clear();
}

double DSPSeriesData::df() const
{
    return m_df;
}

double DSPSeriesData::fmax() const
{
    return m_fmax;
}

size_t DSPSeriesData::size() const
{
    return size_t(m_results.size());
}

QPointF DSPSeriesData::sample(size_t i) const
{
    const double value = i < size_t(m_results.size()) ? m_results.at(int(i)) : 0.0;
    return QPointF(double(i) * m_df, value);
}

QRectF DSPSeriesData::boundingRect() const
{
    return m_boudingRect;
}
