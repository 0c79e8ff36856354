#ifndef HALVOREN_PLOTROWIMAGE_H
#define HALVOREN_PLOTROWIMAGE_H

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QRect>

class PlotRowCaption;
class QwtPlot;

// The image of a time-series plot row, for copying, printing and saving: the caption's
// lines in a column at the left, the plot's picture beside it, and the whole node's name
// and unit in the image's "title" text, whatever the title's box leaves of them.
class PlotRowImage
{
public:
    // The room the caption's lines take in the column, margins included.
    static QRect captionGeometry(const PlotRowCaption& caption);
    // At that size, or at the plot's own (0 × 0), as high as the column at the least, with a
    // column `xSeparatorInfoPlot` wide. An imposed width narrower than the column leaves no room
    // for the plot: the column alone.
    static QImage draw(QwtPlot& plot, const PlotRowCaption& caption, int width, int height, int xSeparatorInfoPlot,
                       const QColor& background, const QBrush& columnBrush);
};

#endif // HALVOREN_PLOTROWIMAGE_H
