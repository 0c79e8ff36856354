#ifndef HALVOREN_IFILTER_H
#define HALVOREN_IFILTER_H

#include "HalvorenCoreExport.h"

class IFilterInstance;

// Description of a display filter, shared by every chain of a node's container.
class HALVOREN_CORE_EXPORT IFilter
{
public:
    virtual ~IFilter() = default;
    // A new running instance with a fresh state; the caller owns it.
    virtual IFilterInstance* createInstance() const = 0;
};

#endif // HALVOREN_IFILTER_H
