#ifndef HALVOREN_CBUTTERWORTHFILTER_H
#define HALVOREN_CBUTTERWORTHFILTER_H

#include "HalvorenCoreExport.h"
#include "processing/filter/FilteringParameters.h"
#include "processing/filter/IFilter.h"

// A Butterworth low-, high- or band-pass design; cut-offs in Hz.
class HALVOREN_CORE_EXPORT CButterworthFilter : public IFilter
{
public:
    CButterworthFilter(FilterType type, double fmin, double fmax, int order);

    IFilterInstance* createInstance() const override;

private:
    FilterType m_type;
    double m_fmin;
    double m_fmax;
    int m_order;
};

#endif // HALVOREN_CBUTTERWORTHFILTER_H
