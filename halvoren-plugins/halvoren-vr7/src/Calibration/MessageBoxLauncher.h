#ifndef MESSAGEBOXLAUNCHER_H
#define MESSAGEBOXLAUNCHER_H

#include <QObject>
#include <QPointer>

class QMessageBox;

// Shows the polarity instruction box in the GUI thread on behalf of a procedure of the
// data-source thread: it is moved there without a parent and posted an event of type
// ShowEventType. The box leaves the rest of the program usable, so that the run can be
// stopped while it shows, and stays above the main window while the run waits for it. It frees itself and its box once the box is closed, by the
// operator or by closeBox().
class MessageBoxLauncher : public QObject
{
    Q_OBJECT
public:
    static const int ShowEventType = 1000;

    MessageBoxLauncher();
    ~MessageBoxLauncher() override;

    bool event(QEvent* event) override;

public Q_SLOTS:
    // The run ended otherwise: the box goes without an answer.
    void closeBox();

Q_SIGNALS:
    // The operator turned the sensor over and said so.
    void closed();
    // The operator gave up the calibration.
    void canceled();

private:
    // Goes with the main window it stands above, should that go first.
    QPointer<QMessageBox> msgBox;
    bool m_closeRequested = false;
};

#endif // MESSAGEBOXLAUNCHER_H
