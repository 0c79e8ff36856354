/*
 * Draws a label's text elided to the widget's length along its orientation, and swaps the width
 * and height of the size hints when vertical, so that layouts leave it a tall, narrow place.
 */
#include "CustomLabel.h"

#include <QPainter>

class CustomLabelPrivate
{
public:
    Qt::Orientation m_orientation = Qt::Horizontal;
};

CustomLabel::CustomLabel(QWidget* parent)
    : QLabel(parent)
    , d(new CustomLabelPrivate)
{
}

CustomLabel::~CustomLabel() = default;

void CustomLabel::setOrientation(Qt::Orientation orientation)
{
    d->m_orientation = orientation;
    // The hints follow the orientation, so the layout must ask for them again.
    updateGeometry();
    update();
}

Qt::Orientation CustomLabel::orientation() const
{
    return d->m_orientation;
}

QSize CustomLabel::sizeHint() const
{
    const QSize hint = QLabel::sizeHint();
    return d->m_orientation == Qt::Vertical ? hint.transposed() : hint;
}

QSize CustomLabel::minimumSizeHint() const
{
    if (d->m_orientation == Qt::Vertical)
        return QLabel::minimumSizeHint().transposed();
    // The width ignores the text, so a long title can shrink to 100 pixels and be elided.
    return QSize(100, QLabel::minimumSizeHint().height());
}

void CustomLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    if (d->m_orientation == Qt::Vertical) {
        // A quarter turn clockwise: the text reads downwards along the left edge.
        painter.rotate(90);
        const QString elided = fontMetrics().elidedText(text(), Qt::ElideRight, height());
        // After the turn, y grows towards the left: with a descent of 4 the baseline lies 4 pixels
        // right of the left edge, leaving room for the descenders.
        painter.drawText(0, -fontMetrics().descent(), elided);
    } else {
        const QString elided = fontMetrics().elidedText(text(), Qt::ElideRight, width());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, elided);
    }
}
