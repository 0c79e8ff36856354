#ifndef COPYTOCLIPBOARDVISUALIZATIONACTION_H
#define COPYTOCLIPBOARDVISUALIZATIONACTION_H

#include "VisualizationAction.h"

// Puts the selected plots, as the view renders them at their natural size, on the clipboard.
class CopyToClipboardVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    explicit CopyToClipboardVisualizationAction(QObject* parent);

protected Q_SLOTS:
    void onSelectedPlotWidgetsChanged() override;

private Q_SLOTS:
    void onActionTriggered();
};

#endif // COPYTOCLIPBOARDVISUALIZATIONACTION_H
