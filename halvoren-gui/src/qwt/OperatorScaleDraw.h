#ifndef HALVOREN_OPERATORSCALEDRAW_H
#define HALVOREN_OPERATORSCALEDRAW_H

#include <qwt_scale_draw.h>

// Axis labels read as every number the operator reads: with the mark of the interface's
// language, where Qwt's own labels take the system's.
class OperatorScaleDraw : public QwtScaleDraw
{
public:
    OperatorScaleDraw() = default;

    QwtText label(double value) const override;
};

#endif // HALVOREN_OPERATORSCALEDRAW_H
