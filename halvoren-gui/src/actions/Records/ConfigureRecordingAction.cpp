#include "ConfigureRecordingAction.h"

#include "Recording/RecordingController.h"
#include "log/LoggerFactory.h"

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
    if (!d->m_recordingController) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'initaliser la fenêtre de configuration des paramètre de sauvegardes car le controller d'enregistrement des données vaut null"));
        return;
    }
    // The recording configuration dialog is not part of this build yet.
    HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                 tr("La configuration de l'enregistrement n'est pas encore disponible"));
}

void ConfigureRecordingAction::onRecordingStateChanged()
{
    setEnabled(!d->m_recordingController->isRecording());
}
