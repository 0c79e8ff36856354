/*
 * Writes the time axis with a full date on its first label and shorter texts on the rest. Each
 * drawing raises a flag, and the base class then calls drawLabel tick by tick; the first call
 * writes the cached label and lowers the flag, and later calls swap in the short text. labelText
 * gives the same choice without painting, for a division that need not be the current one.
 */
#include "visualization/HalvornDateScaleDraw.h"

#include <QPainter>

#include <qwt_text.h>

namespace {

QString shortFormat(QwtDate::IntervalType type)
{
    // Ticks a day or more apart each carry their date: a time alone would read the same on
    // every one of them.
    switch (type) {
    // Hours and minutes are left to the first label, which shows them in full.
    case QwtDate::Millisecond:
        return QStringLiteral("ss.zzz");
    case QwtDate::Second:
        return QStringLiteral("hh:mm:ss");
    case QwtDate::Minute:
    case QwtDate::Hour:
        return QStringLiteral("hh:mm");
    case QwtDate::Day:
        return QStringLiteral("dd/MM hh:mm");
    case QwtDate::Week:
    case QwtDate::Month:
        return QStringLiteral("dd/MM/yyyy");
    case QwtDate::Year:
        break;
    }
    return QStringLiteral("MM/yyyy");
}

} // namespace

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
    // Has to be set before the base class starts on the labels, otherwise this drawing would have
    // no full date.
    m_bFirst = true;
    QwtDateScaleDraw::draw(painter, palette);
}

QString HalvornDateScaleDraw::labelText(double value, const QwtScaleDiv& division, bool first) const
{
    const QDateTime date = toDateTime(value);
    const QwtDate::IntervalType type = intervalType(division);
    return QwtDate::toString(date, first ? dateFormatOfDate(date, type) : shortFormat(type), week0Type());
}

void HalvornDateScaleDraw::drawLabel(QPainter* painter, double value) const
{
    if (m_bFirst) {
        QwtScaleDraw::drawLabel(painter, value);
        m_bFirst = false;
        return;
    }

    // With hourly ticks the first label reads dd/MM/yyyy hh:mm and those after it hh:mm.
    const QString text = labelText(value, scaleDiv(), false);

    // The cached label stands for the extent the axis reserved; only its text changes.
    QwtText label = tickLabel(painter->font(), value);
    if (label.isEmpty())
        return;
    label.setText(text, QwtText::AutoText);
    const QPointF position = labelPosition(value);
    // Measured again after the text change, so that the shorter label is aligned on its tick by
    // its own size.
    const QSizeF labelSize = label.textSize(painter->font());
    const QTransform transform = labelTransformation(position, labelSize);
    painter->save();
    painter->setWorldTransform(transform, true);
    label.draw(painter, QRect(QPoint(0, 0), labelSize.toSize()));
    painter->restore();
}
