#ifndef HALVOREN_HALVORNDATESCALEENGINE_H
#define HALVOREN_HALVORNDATESCALEENGINE_H

#include <qwt_date_scale_engine.h>

// Divides the time axis on UTC boundaries (whole hours, days...), where its labels are
// written: divided in local time, the ticks of a zone half an hour off UTC would read xx:30.
// A narrow plot caps its number of ticks, so that their labels stand apart.
class HalvornDateScaleEngine : public QwtDateScaleEngine
{
public:
    HalvornDateScaleEngine();

    // Taken at the next division of the axis; the plot's own maximum still holds.
    void setMaxMajorSteps(int steps);

    QwtScaleDiv divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                            double stepSize = 0.0) const override;

private:
    int m_maxMajorSteps;
};

#endif // HALVOREN_HALVORNDATESCALEENGINE_H
