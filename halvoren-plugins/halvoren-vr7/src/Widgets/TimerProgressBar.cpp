/*
 * Drives a progress bar from a one-second timer: each tick adds one to the value, and the text
 * shows what remains.
 */
#include "Widgets/TimerProgressBar.h"

#include <QTimer>

class TimerProgressBarPrivate
{
public:
    QTimer m_timer;
};

TimerProgressBar::TimerProgressBar(QWidget* parent)
    : QProgressBar(parent),
      d(new TimerProgressBarPrivate)
{
    d->m_timer.setInterval(1000);
    connect(&d->m_timer, &QTimer::timeout, this, &TimerProgressBar::updateCountdown);
}

TimerProgressBar::~TimerProgressBar() = default;

QString TimerProgressBar::text() const
{
    // With a maximum of 30 and a value of 12, 18 s remain.
    return tr("Mise à jour dans %1 s").arg(maximum() - value());
}

void TimerProgressBar::startCountdown()
{
    setValue(0);
    d->m_timer.start();
}

void TimerProgressBar::resetCountdown()
{
    setValue(0);
    if (d->m_timer.isActive())
        d->m_timer.start();
}

void TimerProgressBar::stopCountdown()
{
    // The value stays where it was, but startCountdown() begins again from 0 rather than resuming.
    d->m_timer.stop();
}

void TimerProgressBar::updateCountdown()
{
    // Past the maximum the bar keeps its value: it shows 0 s until the next reset.
    setValue(value() + 1);
}
