#ifndef FOCUSSTAYSNEAR_H
#define FOCUSSTAYSNEAR_H

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// A control holding the keyboard's focus as it is disabled or hidden (a button whose command
// runs, a link gone, a panel folded away) leaves the focus to the next control of the
// window's Tab chain, wherever that is: "Envoyer" disabled by a lost link sent it to the
// view's tab bar, and ■ pressed by Space handed it to the ● beside it, where a second Space
// started a recording. The focus goes instead where a key starts nothing: back to the control
// the operator came from, else to the nearest control of the same panel (no further than its
// dock), else to the next one of the window, that is no command button; in every window of
// the program.
class FocusStaysNear : public QObject
{
    Q_OBJECT
public:
    explicit FocusStaysNear(QObject* parent = nullptr);

    // Whether Space or Return on the control runs nothing: it is no push or tool button.
    static bool startsNothing(const QWidget* control);

    // Where the focus of `left`, disabled, goes; null when no control of its window is fit.
    QWidget* harmlessAfter(QWidget* left) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The latest controls that lost the focus, the last one last.
    static const int RememberedMoves = 16;

    void onFocusChanged(QWidget* before, QWidget* now);
    // Whether the control holding the focus was disabled, or hidden inside its shown window.
    static bool leftUnreachable(const QWidget* control);

    QList<QPointer<QWidget>> m_cameFrom;
};

#endif // FOCUSSTAYSNEAR_H
