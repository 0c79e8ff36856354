#ifndef HALVOREN_X2UPSCALER_H
#define HALVOREN_X2UPSCALER_H

#include "visualization/IDataProvider.h"

// The doubled sequence of a provider, computed value by value on demand.
class X2Upscaler : public IDataProvider
{
public:
    // The provider stays owned by the caller.
    explicit X2Upscaler(IDataProvider* provider) : m_provider(provider) {}

    int count() const override;
    float value(int i) override;

private:
    IDataProvider* m_provider;
};

#endif // HALVOREN_X2UPSCALER_H
