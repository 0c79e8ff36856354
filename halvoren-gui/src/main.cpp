/*
 * Starts the program: the main window is built only in the callback given to the global settings
 * step, after initialize(), and is shown before it receives the command line.
 */
#include "application/HalvorenApplication.h"
#include "application/ProgramStart.h"
#include "mainwindow/MainWindow.h"

#include "settings/GlobalSettings.h"

#include <QIcon>

#include <memory>

int main(int argc, char* argv[])
{
    HalvorenApplication application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/icones/halvoren.ico")));

    // Made once the folders are known, gone before the application.
    std::unique_ptr<MainWindow> window;
    GlobalSettings globalSettings;
    // The callback holds references to locals of main, which stay valid until exec() returns.
    ProgramStart::offerGlobalSettings(globalSettings, QCoreApplication::applicationDirPath(), [&application, &window] {
        application.initialize();
        window = std::make_unique<MainWindow>();
        ProgramStart::showMainWindow(*window);
        ProgramStart::openCommandLine(*window, application.arguments());
    });

    return application.exec();
}
