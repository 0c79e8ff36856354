#ifndef WORKINGWIDGET_H
#define WORKINGWIDGET_H

#include <QColor>
#include <QWidget>

// A small busy indicator: twelve rounded bars set like the hours of a clock face, fading
// from the leading bar backwards and turning by one position at every tick.
class WorkingWidget : public QWidget
{
public:
    explicit WorkingWidget(QWidget* parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimated() const;
    void setAnimationDelay(int ms);
    void setDisplayedWhenStopped(bool displayed);
    bool isDisplayedWhenStopped() const;
    void setColor(const QColor& color);

    QSize sizeHint() const override;
    int heightForWidth(int w) const override;

    // The geometry of one bar for a widget side, in pixels.
    struct BarGeometry
    {
        int outerRadius;
        int innerRadius;
        int length;
        int width;
        int cornerRadius;
    };
    static BarGeometry barGeometry(int side);

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_angle = 0;
    int m_timerId = -1;
    int m_delay = 40;
    bool m_displayedWhenStopped = false;
    QColor m_color = Qt::black;
};

#endif // WORKINGWIDGET_H
