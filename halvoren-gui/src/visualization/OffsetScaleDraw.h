#ifndef HALVOREN_OFFSETSCALEDRAW_H
#define HALVOREN_OFFSETSCALEDRAW_H

#include "qwt/OperatorScaleDraw.h"

// Amplitude-axis labels read relative to an offset (the mean of the displayed values when
// the operator centres the amplitudes): a tick at v shows v - offset.
class OffsetScaleDraw : public OperatorScaleDraw
{
public:
    OffsetScaleDraw() = default;

    // Rebuilds every label at the next drawing.
    void setOffset(const double& offset);

    QwtText label(double value) const override;

private:
    double m_offset = 0.0;
};

#endif // HALVOREN_OFFSETSCALEDRAW_H
