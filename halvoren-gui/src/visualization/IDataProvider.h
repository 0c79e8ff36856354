#ifndef HALVOREN_IDATAPROVIDER_H
#define HALVOREN_IDATAPROVIDER_H

// A read-only sequence of floats read at random, one stage of the random-access upsampler.
class IDataProvider
{
public:
    virtual ~IDataProvider() = default;
    virtual int count() const = 0;
    virtual float value(int i) = 0;
};

#endif // HALVOREN_IDATAPROVIDER_H
