#ifndef SEENFOCUSCHAIN_H
#define SEENFOCUSCHAIN_H

#include <QObject>
#include <QPointer>

#include <functional>

class QDockWidget;
class QWidget;

// Keeps the keyboard on what the operator sees in one window. A dock tabbed behind another
// stays shown for Qt, only moved out of the window's sight, and a floating dock is a window
// of its own: the window's Tab would stop on their controls, with no focus seen anywhere,
// and a Space there would press a button the operator cannot see (the connection dock's
// "disconnect" under the spectra). Tab walks the controls seen only, and a focus left in a
// dock as it goes behind another goes on to a control seen.
class SeenFocusChain : public QObject
{
    Q_OBJECT
public:
    // Watches the window's docks present now (a dock added later: watch()).
    explicit SeenFocusChain(QWidget* window);

    void watch(QDockWidget* dock);

    // The window's own move of the focus (its base class's focusNextPrevChild), made over
    // the controls seen only.
    bool moveFocus(const std::function<bool()>& windowMove) const;

    // Whether the operator sees the control in `window`: a control of that window whose
    // parents all stand in sight within theirs.
    static bool isSeen(const QWidget* control, const QWidget* window);

private:
    // A focus left on a control no longer seen goes on to the next one seen.
    void leaveUnseenFocus() const;

    QPointer<QWidget> m_window;
};

#endif // SEENFOCUSCHAIN_H
