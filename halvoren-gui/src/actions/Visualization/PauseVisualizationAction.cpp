#include "PauseVisualizationAction.h"

#include "calibration/CalibrationManager.h"
#include "visualization/VisualizationController.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>

namespace {

// A control that does something with Space when it has the focus: presses a button, ticks a
// box or a tree's item, types a space. A tab bar does nothing with it, but an operator walking
// the tabs means no pause of the plots.
bool usesSpace(const QObject* focused)
{
    const auto* widget = qobject_cast<const QWidget*>(focused);
    if (!widget || !widget->isEnabled())
        return false;
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return !text->isReadOnly();
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QAbstractItemView*>(widget)
           || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QLineEdit*>(widget)
           || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QTabBar*>(widget);
}

} // namespace

PauseVisualizationAction::PauseVisualizationAction(QObject* parent)
    : VisualizationAction(parent)
{
    setText(tr("Figer le défilement automatique"));
    setCheckable(true);
    setIcon(QIcon(QStringLiteral(":/icones/pause.png")));
    setShortcut(QKeySequence(Qt::Key_Space));
    connect(this, &QAction::triggered, this, &PauseVisualizationAction::onActionTriggered);
    // Only the operator triggers the action: his freeze or release is his own.
    connect(this, &QAction::triggered, this, [this] { m_pausedByCalibration = false; });
    // Before a shortcut is taken, its key is offered to the focused control.
    qApp->installEventFilter(this);
}

bool PauseVisualizationAction::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && usesSpace(watched)) {
            event->accept();
            return true;
        }
    }
    return VisualizationAction::eventFilter(watched, event);
}

void PauseVisualizationAction::setCalibrationManager(CalibrationManager* manager)
{
    m_calibrationManager = manager;
    if (manager)
        connect(manager, &CalibrationManager::calibrationStateChanged, this,
                &PauseVisualizationAction::onCalibrationStateChanged);
}

void PauseVisualizationAction::setVisualizationController(VisualizationController* controller)
{
    VisualizationAction::setVisualizationController(controller);
    VisualizationController* stored = getVisualizationController();
    if (!stored)
        return;
    connect(stored, &VisualizationController::viewCentred, this, &PauseVisualizationAction::onViewCentred);
    connect(stored, &IVisualizationController::zoomAdded, this, &PauseVisualizationAction::onForcePause);
    connect(stored, &IVisualizationController::acquisitionModeChanged, this,
            &PauseVisualizationAction::onAcquisitionModeChanged);
}

void PauseVisualizationAction::onForcePause()
{
    if (!isChecked())
        trigger();
}

void PauseVisualizationAction::onViewCentred()
{
    // A freeze already set, the operator's, stays his.
    if (isChecked())
        return;
    trigger();
    m_pausedByCalibration = true;
}

void PauseVisualizationAction::onCalibrationStateChanged()
{
    // The run's centring comes before its end: once the run ends (or a new one starts) the
    // plots follow the live data again. Its record is taken from the run's data, not from
    // the view.
    if (m_pausedByCalibration)
        release();
}

void PauseVisualizationAction::release()
{
    m_pausedByCalibration = false;
    setChecked(false);
    onActionTriggered();
}

void PauseVisualizationAction::onAcquisitionModeChanged(AcquisitionMode mode)
{
    setEnabled(mode == REAL_TIME_ACQ_MODE);
    // trigger() does nothing on a disabled action: release the pause directly then.
    if (isChecked())
        release();
}

void PauseVisualizationAction::onActionTriggered()
{
    if (VisualizationController* controller = getVisualizationController())
        controller->setPause(isChecked());
}
