#ifndef ACTIONDIALOGPARENT_H
#define ACTIONDIALOGPARENT_H

class QAction;
class QWidget;

// The parent of a command's file dialog: the command's parent widget, else the top-level
// window of the first widget that shows the command, else none.
class ActionDialogParent
{
public:
    static QWidget* of(const QAction* action);

private:
    ActionDialogParent() = delete;
};

#endif // ACTIONDIALOGPARENT_H
