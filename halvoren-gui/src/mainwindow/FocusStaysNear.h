#ifndef FOCUSSTAYSNEAR_H
#define FOCUSSTAYSNEAR_H

#include <QObject>

class QWidget;

// A control holding the keyboard's focus as it is disabled (a button whose command runs, a
// link gone) leaves the focus to the next control of the window's Tab chain, wherever that
// is: "Envoyer" disabled by a lost link sent it to the view's tab bar. The focus goes instead
// to the nearest control in the same panel that takes it (the ■ beside a ▶), in every window
// of the program, so the operator's next key lands where he was working.
class FocusStaysNear : public QObject
{
    Q_OBJECT
public:
    explicit FocusStaysNear(QObject* parent = nullptr);

    // The control nearest to `left` in its window's Tab chain, within the smallest of its
    // parents that holds one and no further than its dock, that the operator sees and can
    // focus by Tab; null when none is.
    static QWidget* nearestTo(QWidget* left);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

#endif // FOCUSSTAYSNEAR_H
