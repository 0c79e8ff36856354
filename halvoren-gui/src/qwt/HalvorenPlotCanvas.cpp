#include "qwt/HalvorenPlotCanvas.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <qwt_painter.h>
#include <qwt_plot.h>

HalvorenPlotCanvas::HalvorenPlotCanvas(QwtPlot* plot) : QwtPlotCanvas(plot)
{
    // The picture is this class's own: the base class draws none.
    setPaintAttribute(QwtPlotCanvas::BackingStore, false);
}

void HalvorenPlotCanvas::setContentKey(const ContentKey& key)
{
    m_contentKey = key;
    m_pictureValid = false;
}

void HalvorenPlotCanvas::replot()
{
    if (m_pictureValid && m_contentKey && m_contentKey() == m_pictureContent)
        return;
    m_pictureValid = false;
    update(contentsRect());
}

bool HalvorenPlotCanvas::event(QEvent* event)
{
    // The background and the frame follow the palette and the style, which the key leaves out.
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
        m_pictureValid = false;
        break;
    default:
        break;
    }
    return QwtPlotCanvas::event(event);
}

void HalvorenPlotCanvas::paintEvent(QPaintEvent* event)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (m_picture.size() != pixels) {
        m_picture = QPixmap(pixels);
        m_picture.setDevicePixelRatio(ratio);
        m_pictureValid = false;
    }
    if (!m_pictureValid) {
        // Taken before drawing: what the items change while they draw is for the next replot.
        m_pictureContent = m_contentKey ? m_contentKey() : QVector<double>();
        QwtPainter::fillPixmap(this, m_picture);
        QPainter picturePainter(&m_picture);
        // As the Qwt canvas draws a plain (unstyled, square-cornered) canvas.
        picturePainter.save();
        picturePainter.setClipRect(contentsRect(), Qt::IntersectClip);
        plot()->drawCanvas(&picturePainter);
        picturePainter.restore();
        if (frameWidth() > 0)
            drawBorder(&picturePainter);
        m_pictureValid = true;
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawPixmap(0, 0, m_picture);
    if (hasFocus() && focusIndicator() == CanvasFocusIndicator)
        drawFocusIndicator(&painter);
}
