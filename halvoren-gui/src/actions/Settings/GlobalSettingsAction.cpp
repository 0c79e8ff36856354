#include "GlobalSettingsAction.h"

#include "application/HalvorenApplication.h"
#include "dialogs/GlobalSettingDialog.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"

GlobalSettingsAction::GlobalSettingsAction(QObject* parent)
    : QAction(parent)
{
    setText(tr("Préférences globales..."));
    connect(this, &QAction::triggered, this, &GlobalSettingsAction::onActionTriggered);
}

void GlobalSettingsAction::onActionTriggered()
{
    // What the dialog saves on acceptance is its own business.
    auto* dialog = new GlobalSettingDialog;
    // The defaults to copy lie beside the folder the program was started from.
    if (auto* application = HalvorenApplication::instance(); application && !application->programFolder().isEmpty())
        dialog->setProgramFolder(application->programFolder());
    Prompter::instance().open(dialog, nullptr);
}
