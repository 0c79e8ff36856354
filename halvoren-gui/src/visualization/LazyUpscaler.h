#ifndef HALVOREN_LAZYUPSCALER_H
#define HALVOREN_LAZYUPSCALER_H

#include "visualization/Array.h"
#include "visualization/InputDataProvider.h"
#include "visualization/X2Upscaler.h"
#include "visualization/X2UpscalerWithCache.h"

#include <QtGlobal>

// Random access to the eight-fold upsampled signal of a chain, for the few values read
// out of order (the neighbour points just outside the columns).
class LazyUpscaler
{
public:
    explicit LazyUpscaler(const Array<float>& input);
    virtual ~LazyUpscaler() = default;

    // u[i], 0 <= i <= 8 N - 8.
    float getValue(int i);

private:
    Q_DISABLE_COPY(LazyUpscaler)

    InputDataProvider inputData;
    X2UpscalerWithCache x2Upscaler;
    X2UpscalerWithCache x4Upscaler;
    X2Upscaler x8Upscaler;
};

#endif // HALVOREN_LAZYUPSCALER_H
