/*
 * Chains three stages over the copied input, each reading the one before it.
 */
#include "visualization/LazyUpscaler.h"

LazyUpscaler::LazyUpscaler(const Array<float>& input)
    : inputData(input), x2Upscaler(&inputData), x4Upscaler(&x2Upscaler), x8Upscaler(&x4Upscaler)
{
}

float LazyUpscaler::getValue(int i)
{
    return x8Upscaler.value(i);
}
