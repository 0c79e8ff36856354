#ifndef HALVOREN_SHOWNQUESTIONS_H
#define HALVOREN_SHOWNQUESTIONS_H

#include "HalvorenCoreExport.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QDialog;

// The questions the program and its plug-ins show the operator: dialogs, message boxes and
// choosers shown without the toolkit's modality and without a loop of their own, the answer
// coming by a slot. The toolkit drops a window system's close sent to a window its modal
// question blocks, before any object sees it; here the window stays unblocked, so its close
// comes to it on every platform, and the input a modal question would refuse is held here:
// while questions show, the operator's clicks, keys and wheel reach the last one shown (and
// its pop-ups) only. GUI thread only.
class HALVOREN_CORE_EXPORT ShownQuestions : public QObject
{
    Q_OBJECT
public:
    static ShownQuestions& instance();

    // Shows `question` on top of the others, focused. `answered` (may be empty) runs once, with
    // the dialog's result, when the operator answered; the caller owns the dialog and deletes
    // it. The question leaves the list once hidden, answered or not.
    void show(QDialog* question, std::function<void(int result)> answered = nullptr);
    // The question the operator answers now; null when none shows.
    QDialog* current() const;
    bool isEmpty() const { return current() == nullptr; }
    // Brings the current question to the operator's eyes.
    void raiseCurrent() const;
    // Runs `then` once no question shows any more, after the last answer's own slot ran (what
    // the answer started is under way then), from the event loop, unless `context` went.
    void whenAnswered(QObject* context, std::function<void()> then);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ShownQuestions() = default;
    void forget(QObject* question);
    bool holdsInput(QObject* receiver, QEvent* event) const;

    QList<QPointer<QDialog>> m_questions;
    struct Waiting
    {
        QPointer<QObject> context;
        std::function<void()> then;
    };
    QList<Waiting> m_waiting;
};

#endif // HALVOREN_SHOWNQUESTIONS_H
