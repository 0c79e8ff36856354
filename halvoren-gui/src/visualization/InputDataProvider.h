#ifndef HALVOREN_INPUTDATAPROVIDER_H
#define HALVOREN_INPUTDATAPROVIDER_H

#include "visualization/Array.h"
#include "visualization/IDataProvider.h"

// A chain's copied values as the first sequence of the random-access upsampler.
class InputDataProvider : public IDataProvider
{
public:
    explicit InputDataProvider(const Array<float>& input) : m_input(input) {}

    int count() const override { return m_input.count(); }
    float value(int i) override { return m_input[i]; }

private:
    Array<float> m_input;
};

#endif // HALVOREN_INPUTDATAPROVIDER_H
