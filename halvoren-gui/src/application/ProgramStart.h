#ifndef PROGRAMSTART_H
#define PROGRAMSTART_H

#include <QStringList>

class MainWindow;

// The steps of the program's start that follow the building of the main window.
class ProgramStart
{
public:
    // Shows the window, then applies the saved layout to it.
    static void showMainWindow(MainWindow& window);
    // Imports the files named after the program's own path, in order; with none, recreates
    // the most recent connection configuration without connecting it.
    static void openCommandLine(MainWindow& window, QStringList arguments);

private:
    ProgramStart() = delete;
};

#endif // PROGRAMSTART_H
