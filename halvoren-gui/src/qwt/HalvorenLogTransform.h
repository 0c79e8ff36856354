#ifndef HALVOREN_HALVORENLOGTRANSFORM_H
#define HALVOREN_HALVORENLOGTRANSFORM_H

#include <qwt_transform.h>

// A logarithmic transform with limits of its own, so that a frequency axis can reach far
// below Qwt's default lower limit while no value ever reaches the logarithm of zero.
class HalvorenLogTransform : public QwtLogTransform
{
public:
    HalvorenLogTransform();
    ~HalvorenLogTransform() override;

    void setLogMin(const double& logMin);
    double logMin() const;
    double logMax() const;

    double bounded(double value) const override;
    QwtTransform* copy() const override;

private:
    double m_logMin;
    double m_logMax;
};

#endif // HALVOREN_HALVORENLOGTRANSFORM_H
