#ifndef PROGRAMSTART_H
#define PROGRAMSTART_H

#include <QCoreApplication>
#include <QStringList>

#include <functional>

class GlobalSettings;
class MainWindow;

// The steps of the program's start around the building of the main window.
class ProgramStart
{
    Q_DECLARE_TR_FUNCTIONS(ProgramStart)

public:
    // Before the application is initialised: when a per-user folder is unset or missing, or
    // the user's settings file cannot take changes, offers the global settings dialog once.
    // Whatever the answer, the start goes on with the folders that are stored: `then` runs
    // once answered, at once when nothing is offered.
    static void offerGlobalSettings(const GlobalSettings& global, const QString& programFolder,
                                    std::function<void()> then);
    // Shows the window, then applies the saved layout to it; settings that cannot be stored
    // are told there, with the choice of another folder.
    static void showMainWindow(MainWindow& window);
    // Imports the files named after the program's own path, in order; with none, recreates
    // the most recent connection configuration without connecting it.
    static void openCommandLine(MainWindow& window, QStringList arguments);

private:
    ProgramStart() = delete;
};

#endif // PROGRAMSTART_H
