/*
 * Filters the whole application's key presses and turns a plain Return or Enter on a focused
 * button into a click. Every other event goes on its normal way.
 */
#include "ReturnPressesFocusedButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

ReturnPressesFocusedButton::ReturnPressesFocusedButton(QObject* parent) : QObject(parent)
{
    // Installed on the application object, the filter sees events before their receivers do, so
    // the application must exist first.
    qApp->installEventFilter(this);
}

bool ReturnPressesFocusedButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift+Return is let through, and so are the repeats of a held key, which would otherwise
    // click again and again.
    const bool returnKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad's Enter comes with its own modifier.
    if (!returnKey || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
        return QObject::eventFilter(watched, event);
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled()
        || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
        return QObject::eventFilter(watched, event);
    // A button's menu is opened by its arrow key, in its own loop: not from here.
    auto* tool = qobject_cast<QToolButton*>(button);
    if (tool && tool->menu() && tool->popupMode() != QToolButton::DelayedPopup)
        return QObject::eventFilter(watched, event);
    button->click();
    // Consumes the key, so that the dialog does not also take it for its default button.
    return true;
}
