/*
 * Maps key sequences to zoom buttons and finds the button for a key event, trying the exact key
 * first and then the character without Shift.
 */
#include "dsp/DSPZoomKeys.h"

#include <QKeyEvent>

void DSPZoomKeys::add(const QKeySequence& key, QAbstractButton* button)
{
    m_buttons.insert(key, button);
}

QAbstractButton* DSPZoomKeys::buttonFor(const QKeyEvent* event) const
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (QAbstractButton* button = m_buttons.value(QKeySequence(event->key() | int(modifiers))))
        return button;
    // Characters have codes below Key_Escape, where Qt's special keys begin.
    const bool typedCharacter = event->key() < Qt::Key_Escape;
    if (typedCharacter && (modifiers & Qt::ShiftModifier))
        return m_buttons.value(QKeySequence(event->key() | int(modifiers & ~Qt::ShiftModifier)));
    return nullptr;
}
