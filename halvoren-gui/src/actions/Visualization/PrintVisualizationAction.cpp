/*
 * Hands the print preview a renderer that asks the controller for page images at the size given;
 * the command is enabled only while a plot is selected.
 */
#include "PrintVisualizationAction.h"

#include "PlotImageOutput.h"

#include "actions/ActionDialogParent.h"

#include "visualization/VisualizationController.h"

PrintVisualizationAction::PrintVisualizationAction(QObject* parent)
    : VisualizationAction(parent)
{
    setText(tr("Imprimer..."));
    setIcon(QIcon(QStringLiteral(":/icones/print.png")));
    setShortcut(QKeySequence::Print);
    connect(this, &QAction::triggered, this, &PrintVisualizationAction::onActionTriggered);
    setEnabled(false);
}

void PrintVisualizationAction::onSelectedPlotWidgetsChanged()
{
    setEnabled(!getVisualizationController()->isSelectedPlotWidgetEmpty());
}

void PrintVisualizationAction::onActionTriggered()
{
    PlotImageOutput::print(ActionDialogParent::of(this), [this](int width, int height) {
        // Fetched at each rendering, since the preview may draw its pages again; without a
        // controller the empty list gives no page.
        VisualizationController* controller = getVisualizationController();
        return controller ? controller->createImage(width, height) : QList<QImage>();
    });
}
