/*
 * Measures a row's caption and paints it in a column to the left of the rendered plot.
 * captionGeometry and draw both size the text through textGeometry and use the same vertical
 * margins, so the geometry serves to choose the column width and the height passed to draw. draw
 * settles the sizes first, then renders the plot into an image of its own, and paints the caption
 * last.
 */
#include "visualization/PlotRowImage.h"

#include "visualization/PlotRowCaption.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

#include <qwt_plot.h>
#include <qwt_plot_renderer.h>

#include <algorithm>

namespace {

const int ImageMargin = 10;
// On each side of the caption's lines: a line measured exactly as wide as the column would
// be broken in two where the painter rounds its glyphs otherwise (at 144 dpi).
const int ColumnSideMargin = 5;
const QString TitleKey = QStringLiteral("title");

// The width is that of the longest line and the height counts the non-empty ones: three lines of
// 16 pixels give 48.
QRect textGeometry(const QStringList& lines)
{
    const QFontMetrics metrics{QFont()};
    int count = 0;
    int width = 0;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        ++count;
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    return QRect(0, 0, width, count * metrics.height());
}

} // namespace

QRect PlotRowImage::captionGeometry(const PlotRowCaption& caption)
{
    const QRect title = textGeometry(caption.titleLines());
    const QRect extra = textGeometry(caption.informationLines());
    // One ImageMargin stands above the title and one above the information, as draw places them. A
    // widest line of 120 gives a column of 130.
    return QRect(0, 0, std::max(title.width(), extra.width()) + 2 * ColumnSideMargin,
                 title.height() + extra.height() + 2 * ImageMargin);
}

QImage PlotRowImage::draw(QwtPlot& plot, const PlotRowCaption& caption, int width, int height, int xSeparatorInfoPlot,
                          const QColor& background, const QBrush& columnBrush)
{
    // Both sizes must be given: a single zero falls back to the plot's own size.
    const bool dimensionImposed = width != 0 && height != 0;
    const int labelTitleHeight = textGeometry(caption.titleLines()).height();
    const int labelExtraInfoHeight = textGeometry(caption.informationLines()).height();
    int imageWidth = width;
    int imageHeight = height;
    int plotImageWidth = width - xSeparatorInfoPlot;
    if (!dimensionImposed) {
        imageWidth = plot.width() + xSeparatorInfoPlot;
        imageHeight = std::max(plot.height(), 2 * ImageMargin + labelTitleHeight + labelExtraInfoHeight);
        plotImageWidth = plot.width();
    }
    const QString title = caption.titleLines().join(QStringLiteral("\n"));
    const QString extraInfo = caption.informationLines().join(QStringLiteral("\n"));

    QImage result(imageWidth, imageHeight, QImage::Format_RGB32);
    // QImage is null for an empty size or when its memory cannot be had; nothing can be painted on
    // it, so the caller receives it as it is.
    if (result.isNull())
        return result;
    result.fill(background);
    result.setText(TitleKey, QStringList{caption.name(), caption.unit()}.join(QLatin1Char('\n')));

    QPainter painter(&result);
    // A width of 100 with a column of 130 leaves -30 for the plot, which is then skipped.
    if (plotImageWidth > 0) {
        QImage plotImage(plotImageWidth, imageHeight, QImage::Format_RGB32);
        plotImage.fill(Qt::white);
        QwtPlotRenderer renderer;
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardBackground, false);
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasFrame, false);
        renderer.renderTo(&plot, plotImage);
        painter.drawImage(xSeparatorInfoPlot, 0, plotImage);
    }

    // Each line of the caption stays one line: the column's height counts them.
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::NoWrap);
    // The max keeps a negative plot width from widening the column past the image: in that case it
    // takes the whole width.
    const int columnWidth = imageWidth - std::max(plotImageWidth, 0);

    const QRect titleRect(0, 0, columnWidth, labelTitleHeight + ImageMargin);
    painter.fillRect(titleRect, columnBrush);
    painter.drawText(QRectF(0, ImageMargin, columnWidth, labelTitleHeight), title, option);

    // Starts where the title's band ends, so the two fills join without a gap; below them the
    // column shows the background colour.
    const QRect extraRect(0, titleRect.height(), columnWidth, labelExtraInfoHeight + ImageMargin);
    painter.fillRect(extraRect, columnBrush);
    painter.drawText(QRectF(0, extraRect.top() + ImageMargin, columnWidth, labelExtraInfoHeight), extraInfo,
                     option);
    return result;
}
