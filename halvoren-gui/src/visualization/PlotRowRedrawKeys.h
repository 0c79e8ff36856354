#ifndef HALVOREN_PLOTROWREDRAWKEYS_H
#define HALVOREN_PLOTROWREDRAWKEYS_H

#include <QList>
#include <QVector>

class HalvorenPlotMarker;
class QwtPlot;

// What a time-series plot row's canvas picture and layout are computed from. The view
// replots every row when one changed: a row whose keys stay keeps its picture and layout.
class PlotRowRedrawKeys
{
public:
    // The two maps (which hold the canvas's extent), the ticks the grid follows, the
    // revisions of the curve and of the point limit's note, and the cursors' state.
    static QVector<double> canvasContent(const QwtPlot& plot, quint64 curveRevision, int noteRevision,
                                         const QList<HalvorenPlotMarker*>& markers);
    // The plot's own extent, the axes' ticks, labels and imposed widths, where its parts
    // stand (the view imposes the canvas width), and the amplitude labels' offset.
    static QVector<double> layoutInputs(const QwtPlot& plot, double labelsOffset);
};

#endif // HALVOREN_PLOTROWREDRAWKEYS_H
