#include "KeyboardFocusMarker.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFocusFrame>
#include <QPalette>

KeyboardFocusMarker::KeyboardFocusMarker(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

KeyboardFocusMarker::~KeyboardFocusMarker()
{
    // The frame lives beside the control it rings, and goes with that control's parent.
    delete m_frame;
}

QWidget* KeyboardFocusMarker::markedControl() const
{
    return m_frame && m_frame->isVisible() ? m_frame->widget() : nullptr;
}

bool KeyboardFocusMarker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            m_keyboardLed = true;
            break;
        case Qt::MouseFocusReason:
            m_keyboardLed = false;
            break;
        default:
            // The focus moved by the program (a dialog's first field, a field given back
            // after a refusal) or back from another window: where the keyboard goes next.
            break;
        }
        mark(m_keyboardLed ? static_cast<QWidget*>(watched) : nullptr);
    } else if (event->type() == QEvent::FocusOut && m_frame && watched == m_frame->widget()) {
        m_frame->setWidget(nullptr);
    }
    return QObject::eventFilter(watched, event);
}

void KeyboardFocusMarker::mark(QWidget* control)
{
    // A control shown through another (a spin box's text) is ringed as that one.
    while (control && control->focusProxy())
        control = control->focusProxy();
    if (!control) {
        if (m_frame)
            m_frame->setWidget(nullptr);
        return;
    }
    if (!m_frame) {
        m_frame = new QFocusFrame;
        m_frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_frame->setWidget(control);
    // The style draws the ring in the text colour of the frame's palette: the selection's
    // colour stands out from the controls' own frames.
    QPalette ring = m_frame->palette();
    ring.setColor(QPalette::WindowText, control->palette().color(QPalette::Highlight));
    m_frame->setPalette(ring);
}
