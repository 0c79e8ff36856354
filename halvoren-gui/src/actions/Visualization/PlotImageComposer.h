#ifndef PLOTIMAGECOMPOSER_H
#define PLOTIMAGECOMPOSER_H

#include <QImage>
#include <QList>

// Lays the images the time-series view rendered for the selected plots on one canvas, as the
// copy and export commands hand them on.
class PlotImageComposer
{
public:
    // A light grey canvas as large as the largest image, each image drawn at its top-left
    // corner; a null image when there is nothing to draw.
    static QImage compose(const QList<QImage>& images);

private:
    PlotImageComposer() = delete;
};

#endif // PLOTIMAGECOMPOSER_H
