#ifndef RETURNPRESSESFOCUSEDBUTTON_H
#define RETURNPRESSESFOCUSEDBUTTON_H

#include <QObject>

// Return (or Enter) on a focused push or tool button presses that button, in every window of
// the program, as Space does. Qt leaves it to the window: a dialog takes it as its OK
// (the recording dialog closed on its "…" instead of opening the chooser), the main window
// drops it.
class ReturnPressesFocusedButton : public QObject
{
    Q_OBJECT
public:
    explicit ReturnPressesFocusedButton(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

#endif // RETURNPRESSESFOCUSEDBUTTON_H
