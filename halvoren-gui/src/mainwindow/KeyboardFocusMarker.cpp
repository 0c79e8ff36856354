#include "KeyboardFocusMarker.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFocusFrame>
#include <QPalette>
#include <QProxyStyle>

namespace {

// The ring stands over the control, in the nearest window, tool bar or scrolled view: a
// control flush with its panel's edges (a line at the dock's foot, a button at a tool bar's
// end) would otherwise clip it away.
class RingAboveControls : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_FocusFrame_AboveWidget)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

KeyboardFocusMarker::KeyboardFocusMarker(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

KeyboardFocusMarker::~KeyboardFocusMarker()
{
    // The frame lives over the control it rings, and goes with the frame's parent.
    delete m_frame;
    delete m_ringStyle;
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
        if (!m_ringStyle)
            m_ringStyle = new RingAboveControls;
        m_frame->setStyle(m_ringStyle);
    }
    m_frame->setWidget(control);
    // The ring is drawn in the selection's colour, which stands out from the controls' own
    // frames. It is the frame's own style sheet that draws it: the frame stands beside the
    // control, under the style sheets of the control's parents (the banner's), whose borders
    // of no width would otherwise leave it with no room and no line.
    const QString ring = QStringLiteral("QFocusFrame { border: %1px solid %2; background: transparent; }")
                             .arg(RingWidth)
                             .arg(control->palette().color(QPalette::Highlight).name());
    if (m_frame->styleSheet() != ring)
        m_frame->setStyleSheet(ring);
}
