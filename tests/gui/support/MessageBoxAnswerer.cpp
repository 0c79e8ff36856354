/*
 * Polls every 10 ms for a message box, as timers still fire while a modal box runs its event loop.
 */
#include "MessageBoxAnswerer.h"

#include "utils/qt/ShownQuestions.h"

#include <QAbstractButton>

MessageBoxAnswerer::MessageBoxAnswerer(QMessageBox::StandardButton button)
    : m_button(button)
{
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxAnswerer::onTimeout);
    m_timer.start(10);
}

void MessageBoxAnswerer::onTimeout()
{
    auto* box = qobject_cast<QMessageBox*>(ShownQuestions::instance().current());
    if (!box)
        return;
    // All is recorded before the click, which may let the waiting code go on.
    m_timer.stop();
    m_text = box->text();
    m_answered = true;
    box->button(m_button)->click();
}
