#ifndef HALVOREN_CAPTIONOVERLAP_H
#define HALVOREN_CAPTIONOVERLAP_H

#include <QString>

class VisualizationPlotWidget;

// Whether a plot row's caption lies where its layout put it: the title whole in its box, the
// box clear of the expand box below it, both inside the row.
namespace CaptionOverlap
{
// Empty when nothing overlaps, else what overlaps, with the rectangles.
QString describe(const VisualizationPlotWidget* plot);
} // namespace CaptionOverlap

#endif // HALVOREN_CAPTIONOVERLAP_H
