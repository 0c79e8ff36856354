/*
 * Gives the shared axis toggle its horizontal orientation, text and icon; the base does the rest.
 */
#include "SynchronizeHorizontalVisualizationAction.h"

SynchronizeHorizontalVisualizationAction::SynchronizeHorizontalVisualizationAction(QObject* parent)
    : SynchronizeAxisVisualizationAction(Qt::Horizontal, parent)
{
    setText(tr("Synchroniser les axes de temps"));
    setIcon(QIcon(QStringLiteral(":/icones/sync_x.png")));
}
