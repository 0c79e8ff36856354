#ifndef CLOSEAFTERQUESTION_H
#define CLOSEAFTERQUESTION_H

#include <QObject>

class QWidget;

// A close asked while a question shows (the program's or a plug-in's) waits for its answer:
// the question is raised, and the window is closed again once it is answered, that close then
// waiting for what the answer started (a save, a write) as for the saves under way.
class CloseAfterQuestion : public QObject
{
    Q_OBJECT
public:
    explicit CloseAfterQuestion(QWidget* window);

    // Whether a question shows: the close is then held, to come once it is answered (one
    // close however often the operator asks).
    bool holds();

private:
    QWidget* const m_window;
    bool m_held = false;
};

#endif // CLOSEAFTERQUESTION_H
