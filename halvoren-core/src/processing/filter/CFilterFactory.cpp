#include "processing/filter/CFilterFactory.h"

#include "processing/filter/CButterworthFilter.h"

namespace {
// The display filters are always of this order, whatever the parameters.
constexpr int DisplayFilterOrder = 2;
}

IFilter* CFilterFactory::createFilter(const FilteringParameters& parameters) const
{
    return new CButterworthFilter(parameters.filterType, parameters.fmin, parameters.fmax,
                                  DisplayFilterOrder);
}
