#include "dsp/SpectrumNoteLabel.h"

#include <QColor>

SpectrumNoteLabel::SpectrumNoteLabel()
{
    // Above the curves and the grid.
    setZ(100.0);
    setMargin(4);
}

void SpectrumNoteLabel::setNotes(const QStringList& notes, const QFont& font)
{
    if (notes == m_notes && text().font() == font)
        return;
    m_notes = notes;
    QwtText text(notes.join(QLatin1Char('\n')), QwtText::PlainText);
    text.setFont(font);
    text.setRenderFlags(Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap);
    text.setBackgroundBrush(QColor(255, 255, 255, 225));
    text.setColor(Qt::black);
    setText(text);
}

QStringList SpectrumNoteLabel::notes() const
{
    return m_notes;
}

QRectF SpectrumNoteLabel::textRect(const QRectF& rect, const QSizeF& textSize) const
{
    // Only the text's own box, so that its ground hides no more of the curves than needed.
    const double width = qMin(textSize.width() + 1.0, rect.width());
    const double height = qMin(text().heightForWidth(width, text().font()), rect.height());
    return QRectF(rect.left(), rect.bottom() - height, width, height);
}
