#ifndef FOCUSSCROLLEDINTOVIEW_H
#define FOCUSSCROLLEDINTOVIEW_H

#include <QObject>

// Scrolls a control that takes the keyboard's focus into the view of every scroll area
// holding it, in every window of the program. A scroll area does it for Tab moves it makes
// itself only: the focus coming from outside it (Shift+Tab from the control after the plot
// list, a control given the focus by the program) could stop on a plot's fold button
// scrolled out of sight. A click puts the focus where the pointer is, already in sight: the
// view does not move under it.
class FocusScrolledIntoView : public QObject
{
    Q_OBJECT
public:
    explicit FocusScrolledIntoView(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

#endif // FOCUSSCROLLEDINTOVIEW_H
