#ifndef TIMERPROGRESSBAR_H
#define TIMERPROGRESSBAR_H

#include <QProgressBar>
#include <QScopedPointer>

class TimerProgressBarPrivate;

// A progress bar that counts down, one step a second, the seconds left before the next
// query: its text is "Mise à jour dans N s" with N = maximum − value.
class TimerProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit TimerProgressBar(QWidget* parent = nullptr);
    ~TimerProgressBar() override;

    QString text() const override;

    virtual void startCountdown();
    // Back to the full count; a running countdown restarts its second.
    virtual void resetCountdown();
    virtual void stopCountdown();

private Q_SLOTS:
    virtual void updateCountdown();

private:
    QScopedPointer<TimerProgressBarPrivate> d;
};

#endif // TIMERPROGRESSBAR_H
