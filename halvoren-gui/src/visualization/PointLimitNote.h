#ifndef HALVOREN_POINTLIMITNOTE_H
#define HALVOREN_POINTLIMITNOTE_H

#include "data/DataContainer.h"

#include <QCoreApplication>

class QwtPlot;
class QwtPlotTextLabel;

// What a plot's point limit left out of its data, and why the view holds no value to draw (all
// NaN or infinite, or a channel of text), written at the top of its canvas: an empty frame
// says why it is empty. The label sizes its text unwrapped: the lines are broken here, at the
// plot's width.
class PointLimitNote
{
    Q_DECLARE_TR_FUNCTIONS(PointLimitNote)
public:
    // Why a frame holds no curve where it holds none.
    enum class Emptiness
    {
        None,
        // Every value in view is NaN or infinite.
        NoFiniteValue,
        // A file's channel whose records hold text (a log): no sample, ever.
        TextChannel
    };

    // On that plot (which owns it), above the items of a lower z.
    PointLimitNote(QwtPlot* plot, double z);

    // Writes why the frame is empty, then what these data left out (nothing without data);
    // true when the text changed.
    bool update(const PDataContainer& data, Emptiness emptiness = Emptiness::None);
    // Counts the changes of the text: the canvas is drawn again at each.
    int revision() const;

private:
    QwtPlot* m_plot;
    QwtPlotTextLabel* m_label;
    int m_revision = 0;
};

#endif // HALVOREN_POINTLIMITNOTE_H
