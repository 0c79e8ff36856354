#ifndef HALVOREN_CFILTERFACTORY_H
#define HALVOREN_CFILTERFACTORY_H

#include "HalvorenCoreExport.h"
#include "processing/filter/FilteringParameters.h"

class IFilter;

// Turns a node's filtering parameters into a filter description.
class HALVOREN_CORE_EXPORT CFilterFactory
{
public:
    // A second-order Butterworth filter of the parameters' type and cut-offs; the caller
    // owns it. Whether filtering is enabled at all is the caller's decision.
    IFilter* createFilter(const FilteringParameters& parameters) const;
};

#endif // HALVOREN_CFILTERFACTORY_H
