/*
 * Draws a text too wide for its contents with a middle ellipsis; the small minimum width lets a
 * layout squeeze it that far.
 */
#include "ElidingLabel.h"

#include <QPainter>
#include <QStyle>

namespace {
// The narrowest the label goes: a few characters around the ellipsis.
const int MinimumCharacters = 8;
}

ElidingLabel::ElidingLabel(QWidget* parent)
    : QLabel(parent)
{
    // Markup would be measured as characters, so the text is taken literally.
    setTextFormat(Qt::PlainText);
}

QSize ElidingLabel::minimumSizeHint() const
{
    const QSize whole = QLabel::minimumSizeHint();
    // A text shorter than the bound keeps its own smaller minimum.
    return {qMin(whole.width(), fontMetrics().averageCharWidth() * MinimumCharacters), whole.height()};
}

void ElidingLabel::paintEvent(QPaintEvent* event)
{
    const QRect area = contentsRect();
    if (fontMetrics().horizontalAdvance(text()) <= area.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The base painting is skipped on this path, frame included.
    drawFrame(&painter);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shown, foregroundRole());
}
