#ifndef HALVOREN_X2UPSCALERWITHCACHE_H
#define HALVOREN_X2UPSCALERWITHCACHE_H

#include "visualization/X2Upscaler.h"

#include <QHash>

// A doubling stage that computes each value once: the next stage reads every value of
// this one up to 24 times.
class X2UpscalerWithCache : public X2Upscaler
{
public:
    explicit X2UpscalerWithCache(IDataProvider* provider) : X2Upscaler(provider) {}

    float value(int i) override;

private:
    QHash<int, float> m_cache;
};

#endif // HALVOREN_X2UPSCALERWITHCACHE_H
