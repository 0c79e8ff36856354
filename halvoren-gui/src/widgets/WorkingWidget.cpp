/*
 * Drives a busy indicator from a Qt timer whose identifier also records the running state: -1
 * means stopped. Each tick turns the angle by 30 degrees and asks for a repaint, and paintEvent()
 * derives the bars from that angle, the colour and barGeometry(). Once stopped, the widget paints
 * nothing unless it is set to be displayed when stopped.
 */
#include "widgets/WorkingWidget.h"

#include <QPainter>
#include <QTimerEvent>

WorkingWidget::WorkingWidget(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

void WorkingWidget::startAnimation()
{
    m_angle = 0;
    // A second start only resets the angle: the running timer is kept, so its identifier is not
    // lost.
    if (m_timerId == -1)
        m_timerId = startTimer(m_delay, Qt::CoarseTimer);
}

void WorkingWidget::stopAnimation()
{
    if (m_timerId != -1)
        killTimer(m_timerId);
    m_timerId = -1;
    update();
}

bool WorkingWidget::isAnimated() const
{
    return m_timerId != -1;
}

void WorkingWidget::setAnimationDelay(int ms)
{
    m_delay = ms;
    if (m_timerId != -1) {
        // A running timer keeps its interval, so a new delay needs a new timer.
        killTimer(m_timerId);
        m_timerId = startTimer(m_delay, Qt::CoarseTimer);
    }
}

void WorkingWidget::setDisplayedWhenStopped(bool displayed)
{
    m_displayedWhenStopped = displayed;
    update();
}

bool WorkingWidget::isDisplayedWhenStopped() const
{
    return m_displayedWhenStopped;
}

void WorkingWidget::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QSize WorkingWidget::sizeHint() const
{
    return QSize(20, 20);
}

int WorkingWidget::heightForWidth(int w) const
{
    return w;
}

WorkingWidget::BarGeometry WorkingWidget::barGeometry(int side)
{
    BarGeometry bar;
    // Each step truncates: side 20 gives outer radius 9, inner radius 3, length 6, width 2 and
    // corner radius 1.
    bar.outerRadius = int((side - 1) * 0.5);
    bar.innerRadius = int(bar.outerRadius * 0.38);
    bar.length = bar.outerRadius - bar.innerRadius;
    bar.width = int(bar.length * (side > 32 ? 0.23 : 0.35));
    bar.cornerRadius = bar.width / 2;
    return bar;
}

void WorkingWidget::timerEvent(QTimerEvent* event)
{
    Q_UNUSED(event)
    m_angle = (m_angle + 30) % 360;
    update();
}

void WorkingWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    if (!isAnimated() && !m_displayedWhenStopped)
        return;
    const BarGeometry bar = barGeometry(qMin(width(), height()));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        QColor color = m_color;
        color.setAlphaF(1.0 - i / 12.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.save();
        painter.translate(rect().center());
        // Bar 0 leads at full opacity; with m_angle at 90, bar 1 stands at 60 degrees with 11/12
        // of it.
        painter.rotate(m_angle - 30 * i);
        painter.drawRoundedRect(-int(bar.width * 0.5), -(bar.innerRadius + bar.length), bar.width, bar.length,
                                bar.cornerRadius, bar.cornerRadius, Qt::AbsoluteSize);
        painter.restore();
    }
}
