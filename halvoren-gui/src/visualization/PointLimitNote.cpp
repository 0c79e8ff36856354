/*
 * Composes a note from up to two wrapped paragraphs and shows it in a text label attached to the
 * plot. update builds the whole text each time and compares it with the label's, so the label and
 * the revision change only with the text.
 */
#include "visualization/PointLimitNote.h"

#include <QFontMetrics>
#include <QStringList>

#include <qwt_plot.h>
#include <qwt_plot_textlabel.h>
#include <qwt_scale_widget.h>

namespace {

// The words of text in lines no wider than width, as far as a word allows.
QString wrappedText(const QString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    QStringList lines;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        // A word wider than the width still gets a line of its own and runs over it, since words
        // are not cut.
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= width)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines.append(word);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

PointLimitNote::PointLimitNote(QwtPlot* plot, double z) : m_plot(plot), m_label(new QwtPlotTextLabel)
{
    m_label->setZ(z);
    m_label->attach(plot);
}

bool PointLimitNote::update(const PDataContainer& data, Emptiness emptiness)
{
    const QString spans = data ? data->leftOutDescription() : QString();
    QFont font = m_plot->axisFont(QwtPlot::xBottom);
    // The width left beside the amplitude axis. When it changes, the line breaks may move, and
    // that counts as a change of text.
    const int width = m_plot->width() - m_plot->axisWidget(QwtPlot::yLeft)->width();
    QStringList paragraphs;
    if (emptiness == Emptiness::NoFiniteValue)
        paragraphs << wrappedText(tr("Aucune valeur finie dans la plage affichée (NaN ou infini)"), font, width);
    else if (emptiness == Emptiness::TextChannel)
        paragraphs << wrappedText(tr("Voie de texte, aucun échantillon à tracer"), font, width);
    if (!spans.isEmpty())
        paragraphs << wrappedText(tr("Limite de points atteinte : %1").arg(spans), font, width);
    const QString note = paragraphs.join(QLatin1Char('\n'));
    // With nothing to say the note is empty, which clears an earlier one and counts as a change.
    if (note == m_label->text().text())
        return false;
    QwtText text(note);
    text.setFont(font);
    text.setRenderFlags(Qt::AlignTop | Qt::AlignHCenter);
    text.setBackgroundBrush(QColor(255, 255, 255, 210));
    text.setBorderRadius(2.0);
    m_label->setText(text);
    ++m_revision;
    return true;
}

int PointLimitNote::revision() const
{
    return m_revision;
}
