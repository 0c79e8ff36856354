/*
 * Draws a plot cursor and remembers where it drew it. Setters store the value and label and report
 * a change to the plot, and draw then turns the value into canvas pixels, sizes and places the box
 * and records the box and close square. The hit tests read those recorded areas, so they answer
 * for the last drawing, not for a value set since.
 */
#include "qwt/HalvorenPlotMarker.h"

#include <QFrame>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <qwt_painter.h>
#include <qwt_scale_map.h>

#include <cmath>

namespace {
const double BoxWidth = 80.0;
const double BoxHeight = 50.0;
const double BoxLift = 10.0;
const double CloseSide = 20.0;
const double TextInset = 5.0;
const double CrossHalf = 5.0;
}

class HalvorenPlotMarkerPrivate
{
public:
    double m_xValue = 0.0;
    double m_yValue = 0.0;
    QwtText m_label;
    // The areas are written while drawing, which Qwt declares const.
    mutable QRectF m_closeArea;
    mutable QRectF m_markerArea;
    bool m_focus = false;
    mutable double m_width = 0.0;
};

HalvorenPlotMarker::HalvorenPlotMarker(const QString& title) : QwtPlotItem(QwtText(title)), d(new HalvorenPlotMarkerPrivate)
{
    setZ(0.0);
    setItemInterest(QwtPlotItem::ScaleInterest, true);
}

HalvorenPlotMarker::~HalvorenPlotMarker() = default;

void HalvorenPlotMarker::setValue(const QPointF& point)
{
    setValue(point.x(), point.y());
}

void HalvorenPlotMarker::setValue(double x, double y)
{
    // An unchanged point reports nothing, which spares the plot a needless replot.
    if (x == d->m_xValue && y == d->m_yValue)
        return;
    d->m_xValue = x;
    d->m_yValue = y;
    itemChanged();
}

QPointF HalvorenPlotMarker::getValue() const
{
    return QPointF(d->m_xValue, d->m_yValue);
}

void HalvorenPlotMarker::setLabel(const QwtText& text)
{
    if (text == d->m_label)
        return;
    d->m_label = text;
    itemChanged();
}

QwtText HalvorenPlotMarker::label() const
{
    return d->m_label;
}

void HalvorenPlotMarker::setFocus(bool focus)
{
    // The flag only picks the frame width in draw, and setting it asks for no replot.
    d->m_focus = focus;
}

bool HalvorenPlotMarker::hasFocus() const
{
    return d->m_focus;
}

void HalvorenPlotMarker::setPriority(double priority)
{
    // Qwt draws items in rising z order, so a higher priority lands on top of lower ones.
    setZ(priority);
}

double HalvorenPlotMarker::getPriority() const
{
    return z();
}

bool HalvorenPlotMarker::isCloseArea(const QPointF& pixel) const
{
    // The area is empty until the first drawing, and an empty rectangle contains no point.
    return d->m_closeArea.contains(pixel);
}

QRectF HalvorenPlotMarker::getMarkerArea() const
{
    return d->m_markerArea;
}

double HalvorenPlotMarker::getWidth() const
{
    return d->m_width;
}

int HalvorenPlotMarker::rtti() const
{
    return Rtti;
}

void HalvorenPlotMarker::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                              const QRectF& canvasRect) const
{
    const QPointF point(xMap.transform(d->m_xValue), yMap.transform(d->m_yValue));
    // The box holds its whole text below the close square: a value of many digits widens it
    // rather than being cut at both ends.
    const QSizeF text = d->m_label.textSize(painter->font());
    // A text 93.2 wide gives 94 + 10 = 104 pixels; one 60 wide gives 70 and falls back to the
    // minimum of 80.
    const double width = qMax(BoxWidth, std::ceil(text.width()) + 2.0 * TextInset);
    // Text 32 high needs 52 with the close square's strip above it; text 16 high stays at 50.
    const double height = qMax(BoxHeight, std::ceil(text.height()) + CloseSide);
    const QRectF box = boxPlace(point, QSizeF(width, height), canvasRect);
    d->m_width = width;

    QPalette palette;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    palette.setColor(QPalette::Window, Qt::lightGray);

    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0.0, dark);
    gradient.setColorAt(1.0, light);
    painter->fillRect(box, gradient);
    QwtPainter::drawRoundedFrame(painter, box, 1.0, 1.0, palette, d->m_focus ? 2 : 1, QFrame::Plain);

    d->m_markerArea = box;
    d->m_closeArea = QRectF(box.right() - CloseSide, box.top(), CloseSide, CloseSide);
    const QPixmap closeSquare(QStringLiteral(":/icones/closesquare.png"));
    painter->drawPixmap(d->m_closeArea, closeSquare, QRectF(closeSquare.rect()));

    // The stem meets the edge facing the point: the bottom of a box above it, otherwise the top.
    painter->drawLine(point, QPointF(box.center().x(), box.bottom() <= point.y() ? box.bottom() : box.top()));
    painter->drawLine(QPointF(point.x() - CrossHalf, point.y() - CrossHalf), QPointF(point.x() + CrossHalf, point.y() + CrossHalf));
    painter->drawLine(QPointF(point.x() - CrossHalf, point.y() + CrossHalf), QPointF(point.x() + CrossHalf, point.y() - CrossHalf));

    const QRectF textRect = box.adjusted(TextInset, CloseSide, -TextInset, 0.0);
    d->m_label.draw(painter, textRect);
}

QRectF HalvorenPlotMarker::boxPlace(const QPointF& point, const QSizeF& size, const QRectF& canvasRect)
{
    // Centred above the point; below it where the canvas has no room above, and shifted
    // sideways at the canvas's left and right edges, so that the value is never cut.
    double top = point.y() - size.height() - BoxLift;
    // On a canvas from 0 to 300, a point at 40 with a box 50 high would start at -20; below, the
    // box ends at 100 and fits, so it starts at 50.
    if (top < canvasRect.top() && point.y() + BoxLift + size.height() <= canvasRect.bottom())
        top = point.y() + BoxLift;
    // Centring can overshoot a side: a point at 10 with a box 80 wide gives -30, which the clamp
    // below brings back to the canvas edge at 0.
    const double left = point.x() - 0.5 * size.width();
    // A canvas smaller than the box keeps the box's top left corner in view.
    return QRectF(qMax(canvasRect.left(), qMin(left, canvasRect.right() - size.width())),
                  qMax(canvasRect.top(), qMin(top, canvasRect.bottom() - size.height())), size.width(), size.height());
}

void HalvorenPlotMarker::updateScaleDiv(const QwtScaleDiv& /*xScaleDiv*/, const QwtScaleDiv& /*yScaleDiv*/)
{
    // The geometry is recomputed at each drawing.
}
