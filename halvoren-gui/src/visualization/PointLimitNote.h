#ifndef HALVOREN_POINTLIMITNOTE_H
#define HALVOREN_POINTLIMITNOTE_H

#include "data/DataContainer.h"

#include <QCoreApplication>

class QwtPlot;
class QwtPlotTextLabel;

// What a plot's point limit left out of its data, and that the view holds no finite value,
// written at the top of its canvas: an empty frame says why it is empty. The label sizes its
// text unwrapped: the lines are broken here, at the plot's width.
class PointLimitNote
{
    Q_DECLARE_TR_FUNCTIONS(PointLimitNote)
public:
    // On that plot (which owns it), above the items of a lower z.
    PointLimitNote(QwtPlot* plot, double z);

    // Writes what these data left out, nothing without data, and whether the view's values
    // are all NaN or infinite; true when the text changed.
    bool update(const PDataContainer& data, bool noFiniteValue = false);
    // Counts the changes of the text: the canvas is drawn again at each.
    int revision() const;

private:
    QwtPlot* m_plot;
    QwtPlotTextLabel* m_label;
    int m_revision = 0;
};

#endif // HALVOREN_POINTLIMITNOTE_H
