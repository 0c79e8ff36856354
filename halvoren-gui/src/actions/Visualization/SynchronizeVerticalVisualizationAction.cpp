/*
 * Gives the shared axis toggle its vertical orientation, text and icon; the base does the rest.
 */
#include "SynchronizeVerticalVisualizationAction.h"

SynchronizeVerticalVisualizationAction::SynchronizeVerticalVisualizationAction(QObject* parent)
    : SynchronizeAxisVisualizationAction(Qt::Vertical, parent)
{
    setText(tr("Synchroniser les axes des ordonnées"));
    setIcon(QIcon(QStringLiteral(":/icones/sync_y.png")));
}
