/*
 * Renders the selected plots, composes them into one picture and passes it to the image export
 * with a file name suggested from the first plot's title.
 */
#include "ExportAsImageVisualizationAction.h"

#include "PlotImageComposer.h"
#include "PlotImageOutput.h"

#include "visualization/VisualizationController.h"

ExportAsImageVisualizationAction::ExportAsImageVisualizationAction(QObject* parent)
    : VisualizationAction(parent)
{
    setText(tr("Enregistrer dans une image..."));
    setIcon(QIcon(QStringLiteral(":/icones/picture_save.png")));
    connect(this, &QAction::triggered, this, &ExportAsImageVisualizationAction::onActionTriggered);
    setEnabled(false);
}

QString ExportAsImageVisualizationAction::fileNameFromTitle(const QString& title)
{
    QString name = title;
    for (QChar& c : name) {
        // A title "A/B 1.5" becomes "A_B 1_5". Without dots the suggestion carries no suffix, so a
        // title ending in ".jpg" cannot pick the format by itself.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('.') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return name;
}

void ExportAsImageVisualizationAction::onSelectedPlotWidgetsChanged()
{
    setEnabled(!getVisualizationController()->isSelectedPlotWidgetEmpty());
}

void ExportAsImageVisualizationAction::onActionTriggered()
{
    VisualizationController* controller = getVisualizationController();
    if (!controller)
        return;
    const QList<QImage> images = controller->createImage(0, 0);
    const QImage canvas = PlotImageComposer::compose(images);
    // Also guards first() below: a canvas that is not null means the list holds at least one
    // image.
    if (canvas.isNull())
        return;
    PlotImageOutput::exportImage(canvas, fileNameFromTitle(images.first().text(QStringLiteral("title"))), this);
}
