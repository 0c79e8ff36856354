#ifndef HALVOREN_SUBDISPLAYDATA_H
#define HALVOREN_SUBDISPLAYDATA_H

#include "visualization/Array.h"

// The samples of one chain copied out of the container, kept while regions are classified.
struct SubDisplayData
{
    Array<double> x;
    Array<float> y;
};

#endif // HALVOREN_SUBDISPLAYDATA_H
