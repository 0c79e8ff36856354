/*
 * Renders the selected plots through the controller, merges them into one image and hands that to
 * the clipboard.
 */
#include "CopyToClipboardVisualizationAction.h"

#include "PlotImageComposer.h"
#include "PlotImageOutput.h"

#include "visualization/VisualizationController.h"

CopyToClipboardVisualizationAction::CopyToClipboardVisualizationAction(QObject* parent)
    : VisualizationAction(parent)
{
    setText(tr("Copier vers le presse-papier"));
    setIcon(QIcon(QStringLiteral(":/icones/clipboard_sign.png")));
    connect(this, &QAction::triggered, this, &CopyToClipboardVisualizationAction::onActionTriggered);
    // Nothing is known to be selected yet; onSelectedPlotWidgetsChanged() enables the action
    // later.
    setEnabled(false);
}

void CopyToClipboardVisualizationAction::onSelectedPlotWidgetsChanged()
{
    setEnabled(!getVisualizationController()->isSelectedPlotWidgetEmpty());
}

void CopyToClipboardVisualizationAction::onActionTriggered()
{
    VisualizationController* controller = getVisualizationController();
    if (!controller)
        return;
    // When nothing was rendered, compose() gives a null image, which copyToClipboard() ignores, so
    // the clipboard keeps its content.
    PlotImageOutput::copyToClipboard(PlotImageComposer::compose(controller->createImage(0, 0)));
}
