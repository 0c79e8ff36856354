#ifndef CLOSEDURINGMODALQUESTION_H
#define CLOSEDURINGMODALQUESTION_H

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

class QWidget;

// The window manager's close of the main window asked while a modal question or dialog is
// open: Qt drops it, the window being blocked, and the operator's close would be lost without
// a word. It is kept here, seen as the window manager's message before Qt drops it (X11), and
// the window is closed once the question is answered and what its answer started is under
// way: asked again like any close, the saves under way still coming first.
class CloseDuringModalQuestion : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit CloseDuringModalQuestion(QWidget* window);
    ~CloseDuringModalQuestion() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Closes the window once no question is left; until then waits for the one shown.
    void closeWhenAnswered();
    // The question was answered, or went: its asker acts on the answer first.
    void onQuestionGone();

    QWidget* const m_window;
    quint32 m_protocolsAtom = 0;
    quint32 m_deleteWindowAtom = 0;
    bool m_held = false;
    QPointer<QWidget> m_question;
};

#endif // CLOSEDURINGMODALQUESTION_H
