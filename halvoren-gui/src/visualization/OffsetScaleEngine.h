#ifndef HALVOREN_OFFSETSCALEENGINE_H
#define HALVOREN_OFFSETSCALEENGINE_H

#include <qwt_scale_engine.h>

// The linear division of the amplitude axis carried out around an offset: ticks fall on
// offset + k * step, the visible range staying as it is.
class OffsetScaleEngine : public QwtLinearScaleEngine
{
public:
    OffsetScaleEngine();

    // Takes effect at the next division of the axis.
    void setOffset(const double& offset);

    QwtScaleDiv divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                            double stepSize = 0.0) const override;

private:
    double m_offset = 0.0;
};

#endif // HALVOREN_OFFSETSCALEENGINE_H
