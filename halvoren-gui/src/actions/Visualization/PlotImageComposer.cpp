/*
 * Merges images onto one canvas sized by the largest width and the largest height, taken
 * separately: 800x300 and 600x500 give 800x500.
 */
#include "PlotImageComposer.h"

#include <QPainter>

#include <algorithm>

QImage PlotImageComposer::compose(const QList<QImage>& images)
{
    int width = 0;
    int height = 0;
    for (const QImage& image : images) {
        width = std::max(width, image.width());
        height = std::max(height, image.height());
    }
    if (width == 0 || height == 0)
        return QImage();

    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(Qt::lightGray);
    QPainter painter(&canvas);
    // All share the top-left corner, so later images cover earlier ones.
    for (const QImage& image : images)
        painter.drawImage(0, 0, image);
    return canvas;
}
