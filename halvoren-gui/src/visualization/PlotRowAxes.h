#ifndef HALVOREN_PLOTROWAXES_H
#define HALVOREN_PLOTROWAXES_H

#include <qwt_scale_div.h>

class HalvornDateScaleEngine;
class OffsetScaleDraw;
class OffsetScaleEngine;
class QwtPlot;

// The axes of a time-series plot row: UTC time along the bottom, the amplitude at the left
// with its labels read from an offset (the display's mean when the amplitudes are centred),
// as many ticks on each as their labels leave room for, and the width the amplitude labels
// need, which the view measures on every row to impose the widest on all.
class PlotRowAxes
{
public:
    // Installs the axes' fonts, divisions and labels on the plot.
    explicit PlotRowAxes(QwtPlot* plot);

    // Reads the amplitude labels from that offset, the range shown staying as it is.
    void setOffset(double offset);
    double offset() const;

    // The width the amplitude labels need, whatever width is imposed.
    double labelsExtent();
    // The width imposed on the amplitude axis.
    void setImposedExtent(double extent);
    double imposedExtent() const;

    // As many amplitude ticks as their labels leave room for at the plot's height, from the
    // axis's next division.
    void fitTicksToSize();
    // The time labels move the axis's ends, and the view imposes the canvas's width: ticks
    // chosen for another length are chosen again for this one. True when the axis was
    // divided again, to be drawn anew.
    bool divideTimeAgainForItsLength();

private:
    QwtPlot* m_plot;
    HalvornDateScaleEngine* m_timeScaleEngine;
    OffsetScaleEngine* m_yScaleEngine;
    OffsetScaleDraw* m_yScaleDraw;
    double m_scaleOffset = 0.0;
    // The amplitude labels' last measured width and what it was measured for.
    QwtScaleDiv m_measuredDivision;
    double m_measuredOffset = 0.0;
    double m_measuredExtent = -1.0;
};

#endif // HALVOREN_PLOTROWAXES_H
