/*
 * Gives Escape two meanings by delegating to two other actions handed in through the setters. Each
 * trigger runs at most one of them, chosen by whether the controller reports markers, so clearing
 * markers and resetting the zoom take two presses.
 */
#include "EscapeVisualizationAction.h"

#include "RemoveAllSelectedlPlotMarkersVisualizationAction.h"
#include "ZoomDefaultVisualizationAction.h"

#include "visualization/VisualizationController.h"

#include <QPointer>

class EscapeVisualizationActionPrivate
{
public:
    // Guarded pointers: they turn null if the actions, which this class does not own, are
    // destroyed first.
    QPointer<VisualizationAction> m_removeMarkersAction;
    QPointer<VisualizationAction> m_zoomDefaultAction;
};

EscapeVisualizationAction::EscapeVisualizationAction(QObject* parent)
    : VisualizationAction(parent)
    , d(new EscapeVisualizationActionPrivate)
{
    setShortcut(QKeySequence(Qt::Key_Escape));
    connect(this, &QAction::triggered, this, &EscapeVisualizationAction::onActionTriggered);
    setEnabled(false);
}

EscapeVisualizationAction::~EscapeVisualizationAction() = default;

void EscapeVisualizationAction::setRemoveAllSelectedlPlotMarkersVisualizationAction(
    VisualizationAction* removeMarkersAction)
{
    // A null or an action of another class is ignored and leaves the earlier one in place.
    if (qobject_cast<RemoveAllSelectedlPlotMarkersVisualizationAction*>(removeMarkersAction))
        d->m_removeMarkersAction = removeMarkersAction;
}

void EscapeVisualizationAction::setZoomDefaultVisualizationAction(VisualizationAction* zoomDefaultAction)
{
    if (qobject_cast<ZoomDefaultVisualizationAction*>(zoomDefaultAction))
        d->m_zoomDefaultAction = zoomDefaultAction;
}

void EscapeVisualizationAction::onSelectedPlotWidgetsChanged()
{
    setEnabled(!getVisualizationController()->isSelectedPlotWidgetEmpty());
}

void EscapeVisualizationAction::onActionTriggered()
{
    VisualizationController* controller = getVisualizationController();
    if (!controller)
        return;
    // While markers exist the zoom is left alone, even if no removal action was set. trigger()
    // also does nothing on a disabled action.
    if (controller->isMarkersExist()) {
        if (d->m_removeMarkersAction)
            d->m_removeMarkersAction->trigger();
    } else if (d->m_zoomDefaultAction) {
        d->m_zoomDefaultAction->trigger();
    }
}
