/*
 * Lays the notes out as one Qwt footer text, measured against the size it is given. The
 * constructor installs the object as an event filter on the plot, so a resize or a font change
 * runs the same fitTo as a new set of notes.
 */
#include "dsp/SpectrumNoteFooter.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

#include <qwt_plot.h>
#include <qwt_text.h>
#include <qwt_text_label.h>

SpectrumNoteFooter::SpectrumNoteFooter(QwtPlot* plot)
    : QObject(plot)
    , m_plot(plot)
{
    plot->installEventFilter(this);
}

void SpectrumNoteFooter::setNotes(const QStringList& notes)
{
    m_notes = notes;
    fitTo(m_plot->size());
}

QStringList SpectrumNoteFooter::notes() const
{
    return m_notes;
}

void SpectrumNoteFooter::fitTo(const QSize& plotSize)
{
    const QFont font = m_plot->font();
    const QString whole = m_notes.join(QLatin1Char('\n'));
    QwtText text(whole, QwtText::PlainText);
    text.setFont(font);
    text.setRenderFlags(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    // The footer stands under the canvas: the plot's width less its axes and frame, with
    // room to spare.
    const int axes = std::clamp(m_plot->width() - m_plot->canvas()->width(), 0, plotSize.width() / 2);
    // With a plot 600 wide and a canvas 540 wide, the axes take 60 and 520 is left for the text; a
    // tiny plot still gets 1.
    const int width = std::max(1, plotSize.width() - axes - 20);
    const bool compact = text.heightForWidth(width, font) > plotSize.height() / 3.0;
    if (compact) {
        const QFontMetrics metrics(font);
        QStringList lines;
        // The joined text is split again, so a note that holds line breaks has each of its lines
        // cut on its own.
        for (const QString& line : whole.split(QLatin1Char('\n')))
            lines << metrics.elidedText(line, Qt::ElideRight, width);
        text.setText(lines.join(QLatin1Char('\n')));
        text.setRenderFlags(Qt::AlignLeft | Qt::AlignTop);
    }
    if (m_plot->footer().text() != text.text() || m_plot->footer().font() != font)
        m_plot->setFooter(text);
    m_plot->footerLabel()->setToolTip(compact ? whole : QString());
}

bool SpectrumNoteFooter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_plot && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        fitTo(m_plot->size());
    // The base filter returns false, so the plot still handles the event itself.
    return QObject::eventFilter(watched, event);
}
