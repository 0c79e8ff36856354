/*
 * Edits the recording settings held by the controller through a dialog. The trigger fills the
 * dialog from the controller, and the acceptance callback writes the folder, format and health
 * state choice back before calling updateSettings(). The controller's state signal disables the
 * action while a recording runs. The pointer to the controller is borrowed: nothing here deletes
 * it.
 */
#include "ConfigureRecordingAction.h"

#include "Recording/RecordingController.h"
#include "dialogs/ConfigureRecordingDialog.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "log/LoggerFactory.h"
#include <QPointer>

using namespace Halvoren::Core::Log;

class ConfigureRecordingActionPrivate
{
public:
    RecordingController* m_recordingController = nullptr;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("ConfigureRecordingAction"));
};

ConfigureRecordingAction::ConfigureRecordingAction(QObject* parent)
    : QAction(parent)
    , d(new ConfigureRecordingActionPrivate)
{
    setText(tr("Configurer l'enregistrement des données..."));
    setIcon(QIcon(QStringLiteral(":/icones/recording-config.png")));
    connect(this, &QAction::triggered, this, &ConfigureRecordingAction::onActionTriggered);
}

ConfigureRecordingAction::~ConfigureRecordingAction() = default;

void ConfigureRecordingAction::setRecordingController(RecordingController* controller)
{
    d->m_recordingController = controller;
    if (controller)
        connect(controller, &RecordingController::recordingStateChanged, this,
                &ConfigureRecordingAction::onRecordingStateChanged);
}

void ConfigureRecordingAction::onActionTriggered()
{
    auto* dialog = new ConfigureRecordingDialog;
    RecordingController* controller = d->m_recordingController;
    // Without a controller the error is logged but the dialog still opens, with its own initial
    // values.
    if (!controller) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'initaliser la fenêtre de configuration des paramètre de sauvegardes car le controller d'enregistrement des données vaut null"));
    } else {
        dialog->setFormat(controller->getFormat());
        dialog->setFolder(controller->getFolder());
        dialog->enableHealthStateRecording(controller->isEnableHealthStateRecording());
    }
    // Guards the callback against the action being destroyed while the dialog is open; self is
    // tested before anything is read through it.
    const QPointer<ConfigureRecordingAction> self(this);
    Prompter::instance().open(dialog, [self, dialog](int result) {
        if (!self || result != QDialog::Accepted)
            return;
        // Fetched again instead of captured, because setRecordingController() may have changed or
        // cleared it since the dialog opened.
        RecordingController* controller = self->d->m_recordingController;
        if (!controller) {
            HALVOREN_LOG(self->d->m_logger, LogLevels::Error,
                         tr("Impossible d'utiliser les paramètre de sauvegarde car le controller d'enregistrement des données vaut null"));
            return;
        }
        controller->setFolder(dialog->getFolder());
        controller->setFormat(dialog->getFormat());
        controller->enableHealthStateRecording(dialog->isEnableHealthStateRecording());
        // Called last, once the three values are in place, so that it works on the complete new
        // set.
        controller->updateSettings();
    });
}

void ConfigureRecordingAction::onRecordingStateChanged()
{
    // Runs at both start and end of a recording, so the same line disables the action and enables
    // it again.
    setEnabled(!d->m_recordingController->isRecording());
}
