#ifndef KEYBOARDOPERATOR_H
#define KEYBOARDOPERATOR_H

#include <QString>

#include <functional>

class QAction;
class QComboBox;
class QDialog;
class QWidget;

// The operator's keyboard, for scenarios run without the mouse: keys pressed where the
// focus is, as he presses them.
namespace KeyboardOperator {

// Where the keyboard is: the focused control, else the active window.
QWidget* keyboard();
// A key pressed where the keyboard is.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Tab pressed where the keyboard is, as the operator presses it, until `target` has the
// focus; false when `limit` presses never bring it there. Each stop on the way is shown to
// the check set by watchStops().
bool tabTo(QWidget* target, int limit = 200);
// Down pressed in a focused combo box until it shows `text`; false when it never does.
bool chooseByKeys(QComboBox* box, const QString& text);
// The menu of the window's menu bar opened by its mnemonic (Alt and `mnemonic`), Down
// pressed until `command` is the active entry, and Return; false when the menu or the entry
// never shows.
bool chooseInMenu(int mnemonic, QAction* command);
// A dialog the program asks for, shown and active as the operator sees it; `keys` drives it
// and says what went wrong, if anything.
int driveDialog(QDialog* dialog, QString& trouble, const std::function<void()>& keys);
// The window shown and made the active one, as the window system makes it (on a real X
// server too); false when it never becomes active.
bool activate(QWidget* window);
// Every stop of tabTo() from now on is given to `check` (none when empty).
void watchStops(const std::function<void(QWidget*)>& check);

} // namespace KeyboardOperator

#endif // KEYBOARDOPERATOR_H
