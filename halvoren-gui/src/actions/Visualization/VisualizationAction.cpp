/*
 * Stores the controller given to a plot command and connects its signals to virtual slots that do
 * nothing unless a command overrides them. Until a controller is set, the getter returns null and
 * no hook runs.
 */
#include "VisualizationAction.h"

#include "log/LoggerFactory.h"
#include "visualization/VisualizationController.h"

using namespace Halvoren::Core::Log;

class VisualizationActionPrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("VisualizationAction"));
    VisualizationController* m_visualizationController = nullptr;
};

VisualizationAction::VisualizationAction(QObject* parent)
    : QAction(parent)
    , d(new VisualizationActionPrivate)
{
}

// Defined here because QScopedPointer needs the complete VisualizationActionPrivate to delete it.
VisualizationAction::~VisualizationAction() = default;

void VisualizationAction::setVisualizationController(VisualizationController* controller)
{
    // A null is logged and refused; a controller set earlier stays in place.
    if (!controller) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'associer un controller de visualisation NULL à l'action manager"));
        return;
    }
    d->m_visualizationController = controller;
    // Comes after the controller is stored, since overrides read it. The selection hook is not
    // called here: it waits for the first signal.
    initSettings();
    connect(controller, &IVisualizationController::selectedPlotWidgetsChanged, this,
            &VisualizationAction::onSelectedPlotWidgetsChanged);
    connect(controller, &IVisualizationController::synchronizationHorizontalStateChanged, this,
            &VisualizationAction::onSynchronizationHorizontalStateChanged);
    connect(controller, &IVisualizationController::synchronizationVerticalStateChanged, this,
            &VisualizationAction::onSynchronizationVerticalStateChanged);
}

void VisualizationAction::initSettings()
{
}

VisualizationController* VisualizationAction::getVisualizationController() const
{
    return d->m_visualizationController;
}

void VisualizationAction::onSelectedPlotWidgetsChanged()
{
}

void VisualizationAction::onSynchronizationHorizontalStateChanged(int)
{
}

void VisualizationAction::onSynchronizationVerticalStateChanged(int)
{
}
