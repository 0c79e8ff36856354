#include "utils/qt/ShownQuestions.h"
#include "utils/qt/TitleRoom.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

ShownQuestions& ShownQuestions::instance()
{
    static ShownQuestions questions;
    return questions;
}

void ShownQuestions::show(QDialog* question, std::function<void(int)> answered)
{
    if (!m_questions.contains(question)) {
        if (isEmpty())
            qApp->installEventFilter(this);
        m_questions.removeAll(nullptr);
        m_questions.append(question);
        question->installEventFilter(this);
        connect(question, &QObject::destroyed, this, &ShownQuestions::forget);
        if (answered)
            connect(question, &QDialog::finished, this, [question, answered](int result) {
                disconnect(question, &QDialog::finished, &ShownQuestions::instance(), nullptr);
                answered(result);
            });
    } else {
        // Shown again: on top of the others.
        m_questions.removeAll(question);
        m_questions.append(question);
    }
    // The window stays unblocked: its close comes to it (see the class's note).
    question->setWindowModality(Qt::NonModal);
    // Answered, a question shown before the main window (the first start's) ends nothing.
    question->setAttribute(Qt::WA_QuitOnClose, false);
    // Wide enough for the desktop to show its whole title.
    if (!question->isVisible())
        TitleRoom::make(question);
    question->show();
    raiseCurrent();
}

QDialog* ShownQuestions::current() const
{
    for (int i = m_questions.size() - 1; i >= 0; --i) {
        if (m_questions.at(i))
            return m_questions.at(i);
    }
    return nullptr;
}

void ShownQuestions::raiseCurrent() const
{
    if (QDialog* question = current()) {
        question->raise();
        question->activateWindow();
    }
}

void ShownQuestions::whenAnswered(QObject* context, std::function<void()> then)
{
    m_waiting.append({context, std::move(then)});
    if (isEmpty())
        forget(nullptr);
}

void ShownQuestions::forget(QObject* question)
{
    for (QPointer<QDialog>& shown : m_questions) {
        if (shown == question)
            shown = nullptr;
    }
    m_questions.removeAll(nullptr);
    if (question)
        question->removeEventFilter(this);
    if (!isEmpty())
        return;
    qApp->removeEventFilter(this);
    // The last answer's slot runs after its box hid (QDialog::done): queued, the waiters come
    // after it, nothing of the answered box on the stack.
    const QList<Waiting> waiting = std::exchange(m_waiting, {});
    for (const Waiting& waiter : waiting) {
        if (!waiter.context)
            continue;
        QMetaObject::invokeMethod(waiter.context, [context = waiter.context, then = waiter.then] {
            if (!context)
                return;
            // A question the waiter's turn met waits for its answer in turn.
            if (!instance().isEmpty()) {
                instance().whenAnswered(context, then);
                return;
            }
            then();
        }, Qt::QueuedConnection);
    }
}

bool ShownQuestions::eventFilter(QObject* watched, QEvent* event)
{
    // Minimised, a question still waits for its answer.
    if (event->type() == QEvent::Hide && !event->spontaneous() && m_questions.contains(qobject_cast<QDialog*>(watched))) {
        forget(watched);
        return false;
    }
    if (!holdsInput(watched, event))
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken by the held widget: no shortcut of the window fires either.
        event->accept();
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::NonClientAreaMouseButtonPress)
        raiseCurrent();
    return true;
}

bool ShownQuestions::holdsInput(QObject* receiver, QEvent* event) const
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        break;
    default:
        return false;
    }
    if (!receiver->isWidgetType())
        return false;
    const QDialog* question = current();
    if (!question)
        return false;
    // The question's own widgets and pop-ups (a combo box's list, a menu) take it. A pop-up opens
    // only from the window that has the focus, the question: one without a parent widget (a file
    // chooser's completion list) is the question's too.
    const auto* widget = static_cast<QWidget*>(receiver);
    if (widget->window()->windowType() == Qt::Popup)
        return false;
    for (; widget; widget = widget->parentWidget()) {
        if (widget == question)
            return false;
    }
    return true;
}
