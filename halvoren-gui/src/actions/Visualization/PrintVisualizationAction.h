#ifndef PRINTVISUALIZATIONACTION_H
#define PRINTVISUALIZATIONACTION_H

#include "VisualizationAction.h"

class QPrinter;

// Prints the selected plots through a print preview, one page image per page.
class PrintVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    explicit PrintVisualizationAction(QObject* parent);

public Q_SLOTS:
    // Paints the selected plots on the printer the preview hands over, 30 units from the
    // top-left corner of each page.
    void onPaintRequested(QPrinter* printer);

protected Q_SLOTS:
    void onSelectedPlotWidgetsChanged() override;

private Q_SLOTS:
    void onActionTriggered();
};

#endif // PRINTVISUALIZATIONACTION_H
