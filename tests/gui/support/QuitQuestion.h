#ifndef QUITQUESTION_H
#define QUITQUESTION_H

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <QWindow>

// The program's quit as the operator asks for it, and the box that asks him what the work
// still running becomes.
namespace QuitQuestion {

// "menu": the Quit command; "window manager": the close the title bar's button or Alt+F4
// sends the window.
inline void ask(QWidget* window, const QString& end)
{
    if (end == QLatin1String("menu")) {
        window->findChild<QAction*>(QStringLiteral("actionQuit"))->trigger();
        return;
    }
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}

// The quit's box once it shows, none when it does not within the time-out.
inline QMessageBox* shown(QWidget* window, int timeoutMs = 10000)
{
    const auto visibleBox = [window] {
        auto* box = window->findChild<QMessageBox*>(QStringLiteral("savesAtQuitBox"));
        return box && box->isVisible() ? box : nullptr;
    };
    QTest::qWaitFor([&] { return visibleBox() != nullptr; }, timeoutMs);
    return visibleBox();
}

// The box's button showing `text`, none when it has no such button.
inline QAbstractButton* button(const QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Clicks the box's button showing `text`; false when it has no such button.
inline bool choose(const QMessageBox* box, const QString& text)
{
    QAbstractButton* chosen = button(box, text);
    if (chosen)
        chosen->click();
    return chosen != nullptr;
}

} // namespace QuitQuestion

#endif // QUITQUESTION_H
