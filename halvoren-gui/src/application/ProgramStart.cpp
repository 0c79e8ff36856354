#include "ProgramStart.h"

#include "mainwindow/MainWindow.h"

void ProgramStart::showMainWindow(MainWindow& window)
{
    window.show();
    window.loadUserDisplaySettings();
}

void ProgramStart::openCommandLine(MainWindow& window, QStringList arguments)
{
    if (!arguments.isEmpty())
        arguments.removeFirst();
    if (arguments.isEmpty())
        window.runLastAcquisition();
    else
        window.openFiles(arguments);
}
