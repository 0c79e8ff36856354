#ifndef HALVOREN_FOCUSRETURN_H
#define HALVOREN_FOCUSRETURN_H

#include "HalvorenCoreExport.h"

#include <QObject>
#include <QPointer>

class QWidget;

// A question shown by open() leaves the keyboard's focus where the window's activation puts
// it, and a control that the answer's work disables (a file written off the window's thread)
// hands it on, by Qt and then by the window, to a control the operator never chose. This
// gives it back to the control that had it when the question opened: once answered, and again
// when the work that disabled it enables it, unless the operator put the focus elsewhere in
// between. A button gets it back too: it is the operator's own, where it would have stayed had
// it never been disabled, not a neighbour whose command he never aimed at.
class HALVOREN_CORE_EXPORT FocusReturn : public QObject
{
    Q_OBJECT
public:
    // The control that has the focus of `parent`'s window (of the application without one).
    static QPointer<QWidget> opener(QWidget* parent);
    // After the answer: the focus goes back to `opener`, now and after the work it starts.
    static void giveBack(QWidget* opener);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusReturn(QWidget* opener);
    void onFocusChanged(QWidget* before, QWidget* now);
    void disabled();
    void followProgramMove();

    QWidget* m_opener;
    bool m_disabled = false;
    // Where the focus went when the opener was disabled: found elsewhere at the enabling, it
    // was put there by the operator.
    QPointer<QWidget> m_movedTo;
};

#endif // HALVOREN_FOCUSRETURN_H
