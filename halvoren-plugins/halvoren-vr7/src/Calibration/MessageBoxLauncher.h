#ifndef MESSAGEBOXLAUNCHER_H
#define MESSAGEBOXLAUNCHER_H

#include <QObject>

class QMessageBox;

// Shows the polarity instruction box in the GUI thread on behalf of a procedure of the
// data-source thread: it is moved there without a parent and posted an event of type
// ShowEventType. It frees itself and its box once the operator closed it.
class MessageBoxLauncher : public QObject
{
    Q_OBJECT
public:
    static const int ShowEventType = 1000;

    MessageBoxLauncher();
    ~MessageBoxLauncher() override;

    bool event(QEvent* event) override;

Q_SIGNALS:
    void closed();

private:
    QMessageBox* msgBox = nullptr;
};

#endif // MESSAGEBOXLAUNCHER_H
