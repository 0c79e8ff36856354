#ifndef EXPORTASIMAGEVISUALIZATIONACTION_H
#define EXPORTASIMAGEVISUALIZATIONACTION_H

#include "VisualizationAction.h"

// Saves the selected plots as one PNG or JPG picture.
class ExportAsImageVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    explicit ExportAsImageVisualizationAction(QObject* parent);

    // The plot's title made a file name: path separators, dots and control characters (the
    // view joins title lines with line feeds) become '_'.
    static QString fileNameFromTitle(const QString& title);

protected Q_SLOTS:
    void onSelectedPlotWidgetsChanged() override;

private Q_SLOTS:
    void onActionTriggered();
};

#endif // EXPORTASIMAGEVISUALIZATIONACTION_H
