#ifndef HALVOREN_TIMELABELSPACING_H
#define HALVOREN_TIMELABELSPACING_H

class QwtScaleDiv;
class QwtScaleWidget;

// Whether the labels a time axis would write for a division stand apart over its length, in
// its font: the first with its full date, the others with their short time, each a digit's
// width clear of the next. The widths are measured, so that a large font gets fewer ticks
// rather than labels run into each other, and a small one as many as fit.
class TimeLabelSpacing
{
public:
    // An axis not laid out yet (no length) or not drawn as time takes any division.
    static bool standApart(const QwtScaleWidget& axis, const QwtScaleDiv& division);
};

#endif // HALVOREN_TIMELABELSPACING_H
