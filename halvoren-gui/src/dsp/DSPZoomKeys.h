#ifndef HALVOREN_DSPZOOMKEYS_H
#define HALVOREN_DSPZOOMKEYS_H

#include <QKeySequence>
#include <QMap>

class QAbstractButton;
class QKeyEvent;

// The keys of the spectral view's zoom buttons. The window holds the same keys for the
// time-series view, so the view claims them while the focus is inside it.
class DSPZoomKeys
{
public:
    void add(const QKeySequence& key, QAbstractButton* button);
    // The zoom button a key stands for, matched as the window's shortcut map matches keys:
    // a keypad key as its main-keyboard twin, and a character typed with Shift as the
    // character ("+" is Shift and "=" on US and French keyboards, so Ctrl, Shift and "="
    // is "Ctrl++"). Shift still counts on other keys: Shift and Esc is not Esc.
    QAbstractButton* buttonFor(const QKeyEvent* event) const;

private:
    QMap<QKeySequence, QAbstractButton*> m_buttons;
};

#endif // HALVOREN_DSPZOOMKEYS_H
