#include "ProgramStart.h"

#include "dialogs/GlobalSettingDialog.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "mainwindow/MainWindow.h"

#include "settings/GlobalSettings.h"

void ProgramStart::offerGlobalSettings(const GlobalSettings& global, const QString& programFolder)
{
    if (global.isGlobalSettings())
        return;
    GlobalSettingDialog dialog;
    dialog.setProgramFolder(programFolder);
    Prompter::instance().execDialog(&dialog);
}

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
