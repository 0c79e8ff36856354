/*
 * Keeps the settings of a Butterworth filter and, on each createInstance call, builds from them a
 * new filter instance that the caller owns.
 */
#include "processing/filter/CButterworthFilter.h"

#include "processing/filter/CButterworthFilterInstance.h"

CButterworthFilter::CButterworthFilter(FilterType type, double fmin, double fmax, int order)
    : m_type(type)
    , m_fmin(fmin)
    , m_fmax(fmax)
    , m_order(order)
{
}

IFilterInstance* CButterworthFilter::createInstance() const
{
    auto* instance = new CButterworthFilterInstance;
    instance->setFilterParameter(m_type, m_fmin, m_fmax, m_order);
    return instance;
}
