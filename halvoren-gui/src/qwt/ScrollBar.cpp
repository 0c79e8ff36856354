/*
 * Maps an axis range onto the integer ticks of a Qt scroll bar. The bar's value is the tick at the
 * slider's middle and its page step the slider's length, so the shown range can be rebuilt from
 * the two. moveSlider sets the bar from the program's side in silence, while a move of the bar
 * itself is caught and sent on as an axis range.
 */
#include "qwt/ScrollBar.h"

#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent), d_inverted(orientation == Qt::Vertical)
{
    moveSlider(0.0, 1.0);
    connect(this, &QScrollBar::valueChanged, this, &ScrollBar::catchValueChanged);
}

void ScrollBar::setInverted(bool inverted)
{
    if (d_inverted == inverted)
        return;
    d_inverted = inverted;
    // The bar's value is read under the new direction, so the slider stays put and the range it
    // stands for is mirrored.
    moveSlider(minSliderValue(), maxSliderValue());
}

bool ScrollBar::isInverted() const
{
    return d_inverted;
}

// The two bounds must differ, since the mappings divide by their distance. The slider keeps its
// ticks, so its axis range scales with the new base until moveSlider sets another.
void ScrollBar::setBase(double min, double max)
{
    if (min == d_minBase && max == d_maxBase)
        return;
    d_minBase = min;
    d_maxBase = max;
    moveSlider(minSliderValue(), maxSliderValue());
}

void ScrollBar::moveSlider(double min, double max)
{
    // With a base of 0 to 100, a range of 25 to 50 takes 250000 ticks; the middle may run from
    // 125000 to 875000 and sits at 375000, or 625000 when inverted.
    const int sliderTicks = int(std::lround((max - min) / (d_maxBase - d_minBase) * d_baseTicks));

    // A change of range is no move of the operator's.
    const QSignalBlocker blocker(this);
    setRange(sliderTicks / 2, d_baseTicks - sliderTicks / 2);
    setSingleStep(qMax(1, sliderTicks / 200));
    setPageStep(sliderTicks);
    int tick = mapToTick(min + (max - min) / 2);
    if (d_inverted)
        tick = d_baseTicks - tick;
    setSliderPosition(tick);
}

double ScrollBar::minBaseValue() const
{
    return d_minBase;
}

double ScrollBar::maxBaseValue() const
{
    return d_maxBase;
}

double ScrollBar::minSliderValue() const
{
    double min = 0.0;
    double max = 0.0;
    sliderRange(value(), min, max);
    return min;
}

double ScrollBar::maxSliderValue() const
{
    double min = 0.0;
    double max = 0.0;
    sliderRange(value(), min, max);
    return max;
}

double ScrollBar::currentTickValue() const
{
    return mapFromTick(unmirrored(value()));
}

void ScrollBar::setCurrentTickValue(double value)
{
    // Unlike moveSlider this lets the change signal out, and Qt holds the tick within the bar's
    // range.
    setValue(unmirrored(mapToTick(value)));
}

int ScrollBar::extent() const
{
    QStyleOptionSlider option;
    option.initFrom(this);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = orientation();
    option.minimum = minimum();
    option.maximum = maximum();
    option.sliderPosition = sliderPosition();
    option.sliderValue = value();
    option.singleStep = singleStep();
    option.pageStep = pageStep();
    option.upsideDown = invertedAppearance();
    if (orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, this);
}

void ScrollBar::catchValueChanged(int value)
{
    double min = 0.0;
    double max = 0.0;
    sliderRange(value, min, max);
    Q_EMIT valueChanged(orientation(), min, max);
}

int ScrollBar::mapToTick(double value) const
{
    return int((value - d_minBase) / (d_maxBase - d_minBase) * d_baseTicks);
}

double ScrollBar::mapFromTick(int tick) const
{
    return d_minBase + (d_maxBase - d_minBase) * tick / d_baseTicks;
}

// Ticks run against the axis values on an inverted bar: the mirror is its own inverse.
int ScrollBar::unmirrored(int value) const
{
    return d_inverted ? d_baseTicks - value : value;
}

void ScrollBar::sliderRange(int value, double& min, double& max) const
{
    const int tick = unmirrored(value);
    const int half = pageStep() / 2;
    min = mapFromTick(tick - half);
    max = mapFromTick(tick + half);
}
