#ifndef HALVOREN_SUBDISPLAYDATA_H
#define HALVOREN_SUBDISPLAYDATA_H

#include "visualization/ChainSamples.h"

// The samples of one chain taken from the container, kept while regions are classified.
struct SubDisplayData
{
    ChainSamples samples;
};

#endif // HALVOREN_SUBDISPLAYDATA_H
