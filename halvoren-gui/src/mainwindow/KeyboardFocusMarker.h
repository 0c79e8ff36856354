#ifndef KEYBOARDFOCUSMARKER_H
#define KEYBOARDFOCUSMARKER_H

#include <QObject>
#include <QPointer>

class QFocusFrame;
class QStyle;
class QWidget;

// Rings the control the keyboard brought the focus to, in every window of the program. Many
// controls show their focus faintly or not at all (a plot, a table with no current cell, a
// flat button): an operator walking the window with Tab must see where a Space or a Return
// will go. A click puts the focus where the pointer is: no ring then.
class KeyboardFocusMarker : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardFocusMarker(QObject* parent = nullptr);
    ~KeyboardFocusMarker() override;

    // The control ringed now; null when none is.
    QWidget* markedControl() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Pixels, around the control.
    static const int RingWidth = 2;

    void mark(QWidget* control);

    QPointer<QFocusFrame> m_frame;
    // The frame's style; a frame gone with its parent leaves it to the marker.
    QPointer<QStyle> m_ringStyle;
    // The last move of the focus was the keyboard's, not the pointer's.
    bool m_keyboardLed = false;
};

#endif // KEYBOARDFOCUSMARKER_H
