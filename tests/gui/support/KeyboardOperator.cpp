/*
 * Plays the operator's keys on real widgets: press() sends them where the focus is, while combo
 * boxes and opened menus get theirs directly. The key loops are bounded, so a target out of reach
 * ends in false instead of a hang. The check set by watchStops() is shared state that tabTo()
 * reads after each Tab.
 */
#include "KeyboardOperator.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QTest>

namespace KeyboardOperator {

namespace {

std::function<void(QWidget*)>& stopCheck()
{
    // Lives as long as the process, so a check stays set for later tests until watchStops() is
    // given another or an empty one.
    static std::function<void(QWidget*)> check;
    return check;
}

} // namespace

QWidget* keyboard()
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
}

void press(int key, Qt::KeyboardModifiers modifiers)
{
    if (QWidget* where = keyboard())
        QTest::keyClick(where, Qt::Key(key), modifiers);
}

bool tabTo(QWidget* target, int limit)
{
    // Focus is tested before each press: a target already focused gets no Tab and is not shown to
    // the check.
    for (int presses = 0; presses < limit && !target->hasFocus(); ++presses) {
        press(Qt::Key_Tab);
        if (stopCheck())
            stopCheck()(QApplication::focusWidget());
    }
    return target->hasFocus();
}

bool chooseByKeys(QComboBox* box, const QString& text)
{
    // Down stops at the last entry without wrapping, so an entry above the current one is not
    // found.
    for (int presses = 0; presses <= box->count() && box->currentText() != text; ++presses)
        QTest::keyClick(box, Qt::Key_Down);
    return box->currentText() == text;
}

bool chooseInMenu(int mnemonic, QAction* command)
{
    press(mnemonic, Qt::AltModifier);
    if (!QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 5000))
        return false;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Shown as the window system shows it, before the keys go to it.
    if (!QTest::qWaitForWindowExposed(menu))
        return false;
    // Separators count towards the limit although Down skips them, so the presses suffice to go
    // through the whole menu.
    for (int presses = 0; presses < menu->actions().size() && menu->activeAction() != command; ++presses)
        QTest::keyClick(menu, Qt::Key_Down);
    if (menu->activeAction() != command)
        return false;
    QTest::keyClick(menu, Qt::Key_Return);
    return true;
}

bool activate(QWidget* window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    // activateWindow() only asks the window system; setActiveWindow() also tells Qt directly.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

int driveDialog(QDialog* dialog, QString& trouble, const std::function<void()>& keys)
{
    if (!activate(dialog)) {
        trouble = QStringLiteral("%1 never active").arg(dialog->objectName());
        return QDialog::Rejected;
    }
    keys();
    // A message already left by the keys is kept, being closer to the cause.
    if (dialog->isVisible() && trouble.isEmpty())
        trouble = QStringLiteral("%1 still open").arg(dialog->objectName());
    return dialog->result();
}

void watchStops(const std::function<void(QWidget*)>& check)
{
    stopCheck() = check;
}

} // namespace KeyboardOperator
