#include "visualization/HalvornDateScaleDraw.h"

#include <QPainter>

#include <qwt_text.h>

HalvornDateScaleDraw::HalvornDateScaleDraw(Qt::TimeSpec timeSpec) : QwtDateScaleDraw(timeSpec)
{
    // The full dates of the first label, by tick interval.
    setDateFormat(QwtDate::Millisecond, QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz"));
    setDateFormat(QwtDate::Second, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    setDateFormat(QwtDate::Minute, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    setDateFormat(QwtDate::Hour, QStringLiteral("dd/MM/yyyy hh:mm"));
    setDateFormat(QwtDate::Day, QStringLiteral("dd/MM/yyyy hh:mm"));
    setDateFormat(QwtDate::Week, QStringLiteral("dd/MM/yyyy"));
    setDateFormat(QwtDate::Month, QStringLiteral("dd/MM/yyyy"));
    setDateFormat(QwtDate::Year, QStringLiteral("MM/yyyy"));
}

void HalvornDateScaleDraw::draw(QPainter* painter, const QPalette& palette) const
{
    m_bFirst = true;
    QwtDateScaleDraw::draw(painter, palette);
}

void HalvornDateScaleDraw::drawLabel(QPainter* painter, double value) const
{
    if (m_bFirst) {
        QwtScaleDraw::drawLabel(painter, value);
        m_bFirst = false;
        return;
    }

    // Ticks a day or more apart each carry their date: a time alone would read the same on
    // every one of them.
    QString format;
    switch (intervalType(scaleDiv())) {
    case QwtDate::Millisecond:
        format = QStringLiteral("ss.zzz");
        break;
    case QwtDate::Second:
        format = QStringLiteral("hh:mm:ss");
        break;
    case QwtDate::Minute:
    case QwtDate::Hour:
        format = QStringLiteral("hh:mm");
        break;
    case QwtDate::Day:
        format = QStringLiteral("dd/MM hh:mm");
        break;
    case QwtDate::Week:
    case QwtDate::Month:
        format = QStringLiteral("dd/MM/yyyy");
        break;
    case QwtDate::Year:
        format = QStringLiteral("MM/yyyy");
        break;
    }
    const QString text = QwtDate::toString(toDateTime(value), format, week0Type());

    // The cached label stands for the extent the axis reserved; only its text changes.
    QwtText label = tickLabel(painter->font(), value);
    if (label.isEmpty())
        return;
    label.setText(text, QwtText::AutoText);
    const QPointF position = labelPosition(value);
    const QSizeF labelSize = label.textSize(painter->font());
    const QTransform transform = labelTransformation(position, labelSize);
    painter->save();
    painter->setWorldTransform(transform, true);
    label.draw(painter, QRect(QPoint(0, 0), labelSize.toSize()));
    painter->restore();
}
