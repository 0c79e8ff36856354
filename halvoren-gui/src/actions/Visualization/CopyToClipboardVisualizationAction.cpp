#include "CopyToClipboardVisualizationAction.h"

#include "PlotImageComposer.h"

#include "visualization/VisualizationController.h"

#include <QClipboard>
#include <QGuiApplication>

CopyToClipboardVisualizationAction::CopyToClipboardVisualizationAction(QObject* parent)
    : VisualizationAction(parent)
{
    setText(tr("Copier vers le presse-papier"));
    setIcon(QIcon(QStringLiteral(":/icones/clipboard_sign.png")));
    connect(this, &QAction::triggered, this, &CopyToClipboardVisualizationAction::onActionTriggered);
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
    const QImage canvas = PlotImageComposer::compose(controller->createImage(0, 0));
    if (!canvas.isNull())
        QGuiApplication::clipboard()->setImage(canvas, QClipboard::Clipboard);
}
