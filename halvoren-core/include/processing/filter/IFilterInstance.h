#ifndef HALVOREN_IFILTERINSTANCE_H
#define HALVOREN_IFILTERINSTANCE_H

#include "HalvorenCoreExport.h"

class Data;

// A running filter: carries its state from one block of a chain to the next.
class HALVOREN_CORE_EXPORT IFilterInstance
{
public:
    virtual ~IFilterInstance() = default;
    // The next block starts the filter afresh.
    virtual void reset() = 0;
    // Filters one block's physical values and serves the result from the block.
    virtual void filter(Data& data) = 0;
};

#endif // HALVOREN_IFILTERINSTANCE_H
