#ifndef HALVOREN_FILTERINGPARAMETERS_H
#define HALVOREN_FILTERINGPARAMETERS_H

#include "HalvorenCoreExport.h"

enum FilterType
{
    LowPass = 0,
    HighPass = 1,
    BandPass = 2
};

// A node's display-filter settings.
struct HALVOREN_CORE_EXPORT FilteringParameters
{
    bool isFilteringEnabled = false; // read by the data manager, not by the filter factory
    FilterType filterType = LowPass;
    double fmin = 0.0; // Hz: cut-off of HighPass, lower edge of BandPass
    double fmax = 1.0; // Hz: cut-off of LowPass, upper edge of BandPass
};

#endif // HALVOREN_FILTERINGPARAMETERS_H
