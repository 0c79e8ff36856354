/*
 * Answers repeat reads from a hash that is never cleared, so the source must stay unchanged.
 */
#include "visualization/X2UpscalerWithCache.h"

float X2UpscalerWithCache::value(int i)
{
    const auto cached = m_cache.constFind(i);
    if (cached != m_cache.constEnd())
        return cached.value();
    const float computed = X2Upscaler::value(i);
    m_cache.insert(i, computed);
    return computed;
}
