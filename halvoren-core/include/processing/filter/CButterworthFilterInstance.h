#ifndef HALVOREN_CBUTTERWORTHFILTERINSTANCE_H
#define HALVOREN_CBUTTERWORTHFILTERINSTANCE_H

#include "HalvorenCoreExport.h"
#include "processing/filter/FilteringParameters.h"
#include "processing/filter/IFilterInstance.h"

#include <QScopedPointer>

class CButterworthFilterInstancePrivate;

// A Butterworth filter designed with the bilinear transform for the sampling frequency of
// the blocks it meets, run sample by sample in direct form I. A fresh instance warms up
// in the steady state of its first input so that a chain's start shows no transient.
class HALVOREN_CORE_EXPORT CButterworthFilterInstance : public IFilterInstance
{
public:
    CButterworthFilterInstance();
    ~CButterworthFilterInstance() override;

    void setFilterParameter(FilterType type, double fmin, double fmax, int order);

    void reset() override;
    void filter(Data& data) override;

private:
    Q_DISABLE_COPY(CButterworthFilterInstance)
    QScopedPointer<CButterworthFilterInstancePrivate> d;
};

#endif // HALVOREN_CBUTTERWORTHFILTERINSTANCE_H
