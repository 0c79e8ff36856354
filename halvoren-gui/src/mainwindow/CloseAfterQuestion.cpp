/*
 * Defers a window's close with one callback, registered at the first refused attempt.
 */
#include "CloseAfterQuestion.h"

#include "utils/qt/ShownQuestions.h"

#include <QWidget>

CloseAfterQuestion::CloseAfterQuestion(QWidget* window)
    : QObject(window)
    , m_window(window)
{
}

bool CloseAfterQuestion::holds()
{
    ShownQuestions& questions = ShownQuestions::instance();
    if (questions.isEmpty())
        return false;
    questions.raiseCurrent();
    if (!m_held) {
        m_held = true;
        questions.whenAnswered(this, [this] {
            // Cleared before close(), so that a holds() call made during that close can register
            // again for a further question.
            m_held = false;
            m_window->close();
        });
    }
    return true;
}
