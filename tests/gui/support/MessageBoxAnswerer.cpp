#include "MessageBoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>

MessageBoxAnswerer::MessageBoxAnswerer(QMessageBox::StandardButton button)
    : m_button(button)
{
    // The box runs its own event loop, in which this timer goes on firing.
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxAnswerer::onTimeout);
    m_timer.start(10);
}

void MessageBoxAnswerer::onTimeout()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
        return;
    m_timer.stop();
    m_text = box->text();
    box->button(m_button)->click();
}
