#ifndef HALVOREN_SCROLLBAR_H
#define HALVOREN_SCROLLBAR_H

#include <QScrollBar>

// A scroll bar whose integer ticks stand for a range of axis values: the whole bar spans
// the base range and the slider the range shown.
class ScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    ScrollBar(Qt::Orientation orientation, QWidget* parent);

    void setInverted(bool inverted);
    bool isInverted() const;

    double minBaseValue() const;
    double maxBaseValue() const;
    double minSliderValue() const;
    double maxSliderValue() const;

    double currentTickValue() const;
    void setCurrentTickValue(double value);

    // Thickness in pixels.
    int extent() const;

public Q_SLOTS:
    virtual void setBase(double min, double max);
    virtual void moveSlider(double min, double max);

Q_SIGNALS:
    // The axis range the slider covers.
    void valueChanged(Qt::Orientation orientation, double min, double max);

private Q_SLOTS:
    void catchValueChanged(int value);

private:
    int mapToTick(double value) const;
    double mapFromTick(int tick) const;
    int unmirrored(int value) const;
    void sliderRange(int value, double& min, double& max) const;

    bool d_inverted;
    double d_minBase = 0.0;
    double d_maxBase = 1.0;
    int d_baseTicks = 1000000;
};

#endif // HALVOREN_SCROLLBAR_H
