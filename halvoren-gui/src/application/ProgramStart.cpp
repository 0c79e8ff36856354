#include "ProgramStart.h"

#include "dialogs/GlobalSettingDialog.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "mainwindow/MainWindow.h"

#include "log/LoggerFactory.h"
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
    // A log file lost from the start was told before the banner and the log dock existed.
    Halvoren::Core::Log::LoggerFactory::instance().tellOngoingLogFileLosses();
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
