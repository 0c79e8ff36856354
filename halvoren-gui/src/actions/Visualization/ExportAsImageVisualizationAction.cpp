#include "ExportAsImageVisualizationAction.h"

#include "PlotImageComposer.h"

#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "log/LoggerFactory.h"
#include "visualization/VisualizationController.h"

#include <QFileInfo>
#include <QImageWriter>

using namespace Halvoren::Core::Log;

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
    if (canvas.isNull())
        return;

    const QString pngFilter = tr("Image png(*.png)");
    const QString jpgFilter = tr("Image jpg (*.jpg)");
    QString selectedFilter = pngFilter;
    QString imageFileName = Prompter::instance().saveFileName(
        nullptr, tr("Export de la visualistion"), fileNameFromTitle(images.first().text(QStringLiteral("title"))),
        pngFilter + QStringLiteral(";;") + jpgFilter, &selectedFilter);
    if (imageFileName.isEmpty())
        return;

    // A name without an image suffix would leave the writer without a format: take the
    // chosen filter's, PNG unless JPG was chosen.
    const QString suffix = QFileInfo(imageFileName).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg"))
        imageFileName += selectedFilter == jpgFilter ? QStringLiteral(".jpg") : QStringLiteral(".png");

    QImageWriter imageWriter(imageFileName);
    if (!imageWriter.write(canvas)) {
        HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("VisualizationAction"));
        HALVOREN_LOG(logger, LogLevels::ErrorToast,
                     tr("Impossible d'enregistrer l'image %1 : %2").arg(imageFileName, imageWriter.errorString()));
    }
}
