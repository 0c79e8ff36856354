/*
 * Keeps a checkable action and the recording controller in step, in both directions. A click asks
 * the controller to start or stop, while the controller's signals set the check mark, the icon
 * with its tooltip, and the availability. Each slot reads the state back from the controller, so
 * the action holds no copy of it beyond what it displays.
 */
#include "ActivateRecordingAction.h"

#include "Recording/RecordingController.h"
#include "log/LoggerFactory.h"

using namespace Halvoren::Core::Log;

class ActivateRecordingActionPrivate
{
public:
    RecordingController* m_recordingController = nullptr;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("ActivateRecordingAction"));
};

ActivateRecordingAction::ActivateRecordingAction(QObject* parent)
    : QAction(parent)
    , d(new ActivateRecordingActionPrivate)
{
    setText(tr("Activer l'enregistrement"));
    setCheckable(true);
    setIcon(QIcon(QStringLiteral(":/icones/activate-recording.png")));
    // Bound to triggered rather than toggled: setChecked() in onRecordStateChanged emits only the
    // latter, so following the controller never starts or stops a recording.
    connect(this, &QAction::triggered, this, &ActivateRecordingAction::onActionTriggered);
}

ActivateRecordingAction::~ActivateRecordingAction() = default;

void ActivateRecordingAction::setRecordingController(RecordingController* controller)
{
    d->m_recordingController = controller;
    if (!controller)
        return;
    connect(controller, &RecordingController::recordingStateChanged, this,
            &ActivateRecordingAction::onRecordStateChanged);
    connect(controller, &RecordingController::recordingErrorStateChanged, this,
            &ActivateRecordingAction::onRecordingErrorStateChanged);
    connect(controller, &RecordingController::recordingAvailabilityChanged, this,
            &ActivateRecordingAction::onRecordingAvailabilityChanged);
    // The signals report later changes only, so the availability at this moment is read here.
    onRecordingAvailabilityChanged();
}

void ActivateRecordingAction::onActionTriggered()
{
    if (!d->m_recordingController) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de démarer l'enregistrement des données car le controller d'enregistrement des données vaut null"));
        return;
    }
    // Qt flips the check mark before emitting triggered, so isChecked() already gives the state
    // the operator wants.
    if (isChecked())
        d->m_recordingController->startRecording();
    else
        d->m_recordingController->stopRecording();
}

void ActivateRecordingAction::onRecordStateChanged()
{
    setChecked(d->m_recordingController->isRecording());
    onRecordingErrorStateChanged();
    onRecordingAvailabilityChanged();
}

// Idle with no start possible disables the action; a running recording keeps it enabled even when
// canStartRecording() is false.
void ActivateRecordingAction::onRecordingAvailabilityChanged()
{
    // A running recording can always be stopped.
    setEnabled(d->m_recordingController->isRecording() || d->m_recordingController->canStartRecording());
}

void ActivateRecordingAction::onRecordingErrorStateChanged()
{
    if (d->m_recordingController->isRecordingInError()) {
        setIcon(QIcon(QStringLiteral(":/icones/error.png")));
        setToolTip(tr("Enregistrement en erreur : les données ne peuvent pas être écrites"));
    } else {
        setIcon(QIcon(QStringLiteral(":/icones/activate-recording.png")));
        // With an empty tooltip QAction falls back to showing its text.
        setToolTip(QString());
    }
}
