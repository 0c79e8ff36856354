#include "ProgramStart.h"

#include "application/HalvorenApplication.h"
#include "application/StartupPaths.h"
#include "dialogs/GlobalSettingDialog.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "mainwindow/MainWindow.h"

#include "log/LoggerFactory.h"
#include "settings/FileSettings.h"
#include "settings/GlobalSettings.h"
#include "settings/HalvorenSettings.h"
#include "settings/ISettings.h"
#include "settings/SettingsKeys.h"
#include "utils/qt/LeftAtEnd.h"

#include <QFileInfo>

using namespace Halvoren::Core::Log;

namespace {
// Whether the user's settings file can take changes: the file, or the folder it is to be made in.
bool canStore(const QString& userSettingsFile)
{
    const QFileInfo file(userSettingsFile);
    return file.exists() ? file.isFile() && file.isWritable() : QFileInfo(file.absolutePath()).isWritable();
}

// The language the settings name, read without making any file: the user's file when there is
// one, the shipped defaults otherwise.
QString settingsLanguage(const GlobalSettings& global, const StartupPaths& paths)
{
    for (const QString& path : {paths.userSettingsFile(global), paths.settingsDefaultsFile()}) {
        if (!QFileInfo::exists(path))
            continue;
        FileSettings file;
        file.loadFile(path, true);
        const QString code = file.getValue(SettingsKeys::I18N, QString()).toString();
        if (!code.isEmpty())
            return code;
    }
    return QStringLiteral("fr");
}

void offerFolders(const QString& programFolder, std::function<void()> then)
{
    auto* dialog = new GlobalSettingDialog;
    dialog->setProgramFolder(programFolder);
    Prompter::instance().open(dialog, [then](int) {
        if (then)
            then();
    });
}

// Said in the window, with the choice of another folder: before this, a change kept in memory
// only was told nowhere but in the log file.
void tellUnstoredSettings(MainWindow& window)
{
    const HalvorenApplication* application = HalvorenApplication::instance();
    const HalvorenSettings* settings = application ? application->getSettings() : nullptr;
    if (!settings || !settings->getSettings() || settings->getSettings()->isWritable())
        return;
    const QString file = StartupPaths(application->programFolder()).userSettingsFile(GlobalSettings());
    const QString told = ProgramStart::tr("Les préférences ne peuvent pas être enregistrées dans %1 : les changements "
                                          "de cette session ne seront pas conservés")
                             .arg(file);
    HALVOREN_LOG(LoggerFactory::instance().getLogger(QStringLiteral("ProgramStart")), LogLevels::ErrorToast, told);
    const QString programFolder = application->programFolder();
    Prompter::instance().ask(&window, ProgramStart::tr("Préférences"),
                             told + QStringLiteral("\n\n")
                                 + ProgramStart::tr("Choisir un dossier des préférences accessible en écriture ? Il "
                                                    "servira dès le prochain démarrage."),
                             QMessageBox::NoButton, [programFolder](bool yes) {
                                 if (yes)
                                     offerFolders(programFolder, nullptr);
                             });
}
} // namespace

void ProgramStart::offerGlobalSettings(const GlobalSettings& global, const QString& programFolder,
                                       std::function<void()> then)
{
    // A folder that takes no change is offered again at each start.
    const StartupPaths paths(programFolder);
    if (global.isGlobalSettings() && canStore(paths.userSettingsFile(global))) {
        then();
        return;
    }
    // The application's initialisation comes once this dialog is answered: without its
    // language now, Qt's own buttons would speak the system's language in a French window.
    if (HalvorenApplication* application = HalvorenApplication::instance())
        application->speakLanguage(paths.translationsFolder(), settingsLanguage(global, paths));
    offerFolders(programFolder, std::move(then));
}

void ProgramStart::showMainWindow(MainWindow& window)
{
    window.show();
    window.loadUserDisplaySettings();
    // A log file lost from the start was told before the banner and the log dock existed.
    Halvoren::Core::Log::LoggerFactory::instance().tellOngoingLogFileLosses();
    // So was a number of the settings file refused while the program was built.
    if (const HalvorenApplication* application = HalvorenApplication::instance())
        if (const HalvorenSettings* settings = application->getSettings())
            settings->tellRefusedNumbers();
    tellUnstoredSettings(window);
    // What the last end gave up or left behind was told as its window went, or to no window
    // at all: told once more, here.
    for (const QString& left : LeftAtEnd::take())
        HALVOREN_LOG(LoggerFactory::instance().getLogger(QStringLiteral("ProgramStart")), LogLevels::WarnToast,
                     tr("À la dernière fermeture de HALVOREN : %1").arg(left));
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
