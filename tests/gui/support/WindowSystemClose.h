#ifndef WINDOWSYSTEMCLOSE_H
#define WINDOWSYSTEMCLOSE_H

class QWidget;

// Closes a window as its window system does (the title bar's button, Alt+F4, a window
// manager's close): the very call each platform plug-in of Qt makes, so that Qt's own rules
// apply to it as on every platform (a close sent to a window a modal one blocks is dropped).
class WindowSystemClose
{
public:
    // Whether the window accepted the close.
    static bool of(QWidget* window);

private:
    WindowSystemClose() = delete;
};

#endif // WINDOWSYSTEMCLOSE_H
