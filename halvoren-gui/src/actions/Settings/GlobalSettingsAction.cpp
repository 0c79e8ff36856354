#include "GlobalSettingsAction.h"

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
    GlobalSettingDialog dialog;
    Prompter::instance().execDialog(&dialog);
}
