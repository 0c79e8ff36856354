#include "PrintVisualizationAction.h"

#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "visualization/VisualizationController.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <cmath>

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
    QPrintPreviewDialog printPreviewDialog;
    connect(&printPreviewDialog, &QPrintPreviewDialog::paintRequested, this,
            &PrintVisualizationAction::onPaintRequested);
    Prompter::instance().execDialog(&printPreviewDialog);
}

void PrintVisualizationAction::onPaintRequested(QPrinter* printer)
{
    VisualizationController* controller = getVisualizationController();
    if (!controller || !printer)
        return;

    // Pixels per millimetre of an image at the default resolution.
    const QImage imageToGetRatio(1000, 1400, QImage::Format_RGB32);
    const double ratio = double(imageToGetRatio.width()) / imageToGetRatio.widthMM();
    const int margins = 30;
    const QSizeF pageSize = printer->pageLayout().pageSize().size(QPageSize::Millimeter);
    const int pageSizeW = int(std::floor(0.5 + pageSize.width() * ratio - 2 * margins));
    const int pageSizeH = int(std::floor(0.5 + pageSize.height() * ratio - 2 * margins));

    const QList<QImage> images = printer->pageLayout().orientation() == QPageLayout::Landscape
        ? controller->createImage(pageSizeH, pageSizeW)
        : controller->createImage(pageSizeW, pageSizeH);

    // A page starts only for an image that is drawn, so no empty page follows a null one.
    QPainter painter(printer);
    bool firstPage = true;
    for (const QImage& image : images) {
        if (image.isNull())
            continue;
        if (!firstPage)
            printer->newPage();
        painter.drawImage(margins, margins, image);
        firstPage = false;
    }
    painter.end();
}
