#ifndef HALVOREN_HALVORNDATESCALEENGINE_H
#define HALVOREN_HALVORNDATESCALEENGINE_H

#include <qwt_date_scale_engine.h>

class QwtScaleWidget;

// Divides the time axis on UTC boundaries (whole hours, days...), where its labels are
// written: divided in local time, the ticks of a zone half an hour off UTC would read xx:30.
// Of the divisions up to the plot's maximum of steps, it takes the one with the most ticks
// whose labels stand apart on the axis (TimeLabelSpacing).
class HalvornDateScaleEngine : public QwtDateScaleEngine
{
public:
    HalvornDateScaleEngine();

    // The axis whose labels the division makes room for; taken at its next division.
    void setLabelledAxis(const QwtScaleWidget* axis);

    // Whether the labelled axis's length changed since its last division.
    bool isDividedForAnotherLength() const;

    QwtScaleDiv divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                            double stepSize = 0.0) const override;

private:
    const QwtScaleWidget* m_axis = nullptr;
    mutable double m_dividedLength = -1.0;
};

#endif // HALVOREN_HALVORNDATESCALEENGINE_H
