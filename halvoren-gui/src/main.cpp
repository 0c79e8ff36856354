#include "application/HalvorenApplication.h"
#include "application/ProgramStart.h"
#include "mainwindow/MainWindow.h"

#include "settings/GlobalSettings.h"

#include <QIcon>

int main(int argc, char* argv[])
{
    HalvorenApplication application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/icones/halvoren.ico")));

    GlobalSettings globalSettings;
    ProgramStart::offerGlobalSettings(globalSettings, QCoreApplication::applicationDirPath());

    application.initialize();

    MainWindow window;
    ProgramStart::showMainWindow(window);

    const QStringList arguments = application.arguments();
    ProgramStart::openCommandLine(window, arguments);

    return application.exec();
}
