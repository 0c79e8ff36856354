#ifndef MESSAGEBOXANSWERER_H
#define MESSAGEBOXANSWERER_H

#include <QMessageBox>
#include <QObject>
#include <QTimer>

// Answers the next message box shown with the given button, as the operator would, and
// keeps its text: for the plug-in's pages, whose questions do not go through the program's
// prompter.
class MessageBoxAnswerer : public QObject
{
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton button);

    bool answered() const { return m_answered; }
    QString text() const { return m_text; }

private:
    void onTimeout();

    QTimer m_timer;
    QMessageBox::StandardButton m_button;
    QString m_text;
    bool m_answered = false;
};

#endif // MESSAGEBOXANSWERER_H
