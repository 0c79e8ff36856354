#ifndef HALVOREN_HALVORENLOGSCALEENGINE_H
#define HALVOREN_HALVORENLOGSCALEENGINE_H

#include <qwt_scale_engine.h>

// A base-10 logarithmic scale engine whose divisions never start below a lowest frequency,
// whatever range a zoom, a magnifier or a panner asks for.
class HalvorenLogScaleEngine : public QwtLogScaleEngine
{
public:
    HalvorenLogScaleEngine();
    ~HalvorenLogScaleEngine() override;

    void setFMin(double fmin);
    double fmin() const;

    QwtScaleDiv divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                            double stepSize = 0.0) const override;

private:
    double m_fmin = 0.0;
};

#endif // HALVOREN_HALVORENLOGSCALEENGINE_H
