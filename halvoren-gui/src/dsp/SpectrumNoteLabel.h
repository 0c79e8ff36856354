#ifndef HALVOREN_SPECTRUMNOTELABEL_H
#define HALVOREN_SPECTRUMNOTELABEL_H

#include <QStringList>

#include <qwt_plot_textlabel.h>

// The spectral view's notes, one line per channel, in the canvas's lower left corner on a
// light ground, wrapped to the canvas's width: on screen and in every picture of the plot.
class SpectrumNoteLabel : public QwtPlotTextLabel
{
public:
    SpectrumNoteLabel();

    void setNotes(const QStringList& notes, const QFont& font);
    QStringList notes() const;

protected:
    QRectF textRect(const QRectF& rect, const QSizeF& textSize) const override;

private:
    QStringList m_notes;
};

#endif // HALVOREN_SPECTRUMNOTELABEL_H
