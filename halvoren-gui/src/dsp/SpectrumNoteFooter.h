#ifndef HALVOREN_SPECTRUMNOTEFOOTER_H
#define HALVOREN_SPECTRUMNOTEFOOTER_H

#include <QObject>
#include <QSize>
#include <QStringList>

class QwtPlot;

// The spectral view's notes, one per channel, in the plot's footer under the canvas, where
// they hide none of the curves: wrapped whole while they take at most a third of the plot's
// height; past that, one line each cut with "…", their whole text in the footer's tool tip.
class SpectrumNoteFooter : public QObject
{
public:
    explicit SpectrumNoteFooter(QwtPlot* plot);

    void setNotes(const QStringList& notes);
    QStringList notes() const;
    // Fits the footer to a plot of that size: the widget's own, or a picture's.
    void fitTo(const QSize& plotSize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QwtPlot* m_plot;
    QStringList m_notes;
};

#endif // HALVOREN_SPECTRUMNOTEFOOTER_H
