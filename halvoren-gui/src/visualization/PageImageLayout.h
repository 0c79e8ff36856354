#ifndef HALVOREN_PAGEIMAGELAYOUT_H
#define HALVOREN_PAGEIMAGELAYOUT_H

#include <QBrush>
#include <QImage>
#include <QList>

// Lays plot images out on pages, one below the other with a light-grey band between them.
class PageImageLayout
{
public:
    struct Fit
    {
        QList<int> heights; // of each plot image
        int margin = 0;     // height of the band between two images
        int imageWidth = 0;
        int totalHeight = 0;
    };

    // Shrinks plots of the given heights (never below their minimal heights) so that they
    // and their bands fit a page of `height`, narrowing the width in proportion.
    static Fit fitToPage(const QList<int>& heights, const QList<int>& minimalHeights, int width, int height);

    // The pages of the images: with a pageHeight, each page takes the images that fit in
    // turn (an image taller than a page gets one of its own); without one, a single page of
    // totalHeight. Every page carries the first image's title.
    static QList<QImage> combine(const QList<QImage>& images, int imageWidth, int pageHeight, int totalHeight,
                                 int margin, const QBrush& background);

    static const int DefaultMargin = 10;
};

#endif // HALVOREN_PAGEIMAGELAYOUT_H
