/*
 * Sizes plot images for a page and paints them onto page images. fitToPage works on numbers alone
 * and gives the heights, band, width and total that combine can then be called with. combine first
 * shares the images out among pages, then paints each page from top to bottom.
 */
#include "visualization/PageImageLayout.h"

#include <QPainter>

#include <algorithm>

namespace {
const QString TitleKey = QStringLiteral("title");
}

PageImageLayout::Fit PageImageLayout::fitToPage(const QList<int>& heights, const QList<int>& minimalHeights, int width,
                                                int height)
{
    Fit fit;
    fit.heights = heights;
    fit.margin = DefaultMargin;
    fit.imageWidth = width;
    const int n = heights.size();
    fit.totalHeight = (n - 1) * fit.margin;
    for (int h : heights)
        fit.totalHeight += h;
    if (fit.totalHeight <= height)
        return fit;

    const double heightRatio = double(fit.totalHeight) / height;
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        // Two plots of 600 on a page of 605 total 1210 with their band, a ratio of 2, so each
        // becomes 300. minimalHeights needs an entry for each plot.
        fit.heights[i] = int(std::max(heights.at(i) / heightRatio, double(minimalHeights.at(i))));
        sum += fit.heights.at(i);
    }
    // The share of the page the plots now take. Here 600 / 605 makes the band 4 and a width of 800
    // becomes 396; where minimal heights win, the share grows and the width shrinks less.
    const double heightInverseExtraRatio = double(sum) / height;
    fit.margin = int(fit.margin * heightInverseExtraRatio / heightRatio);
    fit.imageWidth = int(fit.imageWidth * heightInverseExtraRatio / heightRatio);
    fit.totalHeight = sum + (n - 1) * fit.margin;
    return fit;
}

QList<QImage> PageImageLayout::combine(const QList<QImage>& images, int imageWidth, int pageHeight, int totalHeight,
                                       int margin, const QBrush& background)
{
    const QString title = images.isEmpty() ? QStringLiteral("EmptyImage") : images.first().text(TitleKey);
    QList<QList<QImage>> pages;
    if (pageHeight == 0) {
        pages.append(images);
    } else {
        // Pages are counted from the images they receive, so that no plot is dropped.
        QList<QImage> page;
        int used = 0;
        for (const QImage& image : images) {
            // The band after the candidate is not counted: two images of 300 with a band of 10
            // share a page of 610.
            if (!page.isEmpty() && used + image.height() > pageHeight) {
                pages.append(page);
                page.clear();
                used = 0;
            }
            page.append(image);
            used += image.height() + margin;
        }
        if (!page.isEmpty())
            pages.append(page);
    }

    QList<QImage> result;
    for (const QList<QImage>& pageImages : qAsConst(pages)) {
        int height = totalHeight;
        if (pageHeight != 0) {
            // Counts a band under each image, the last included.
            height = 0;
            for (const QImage& image : pageImages)
                height += image.height() + margin;
        }
        QImage page(imageWidth, height, QImage::Format_RGB32);
        // A null page is still appended, so the result keeps one entry per page.
        if (page.isNull()) {
            result.append(page);
            continue;
        }
        QPainter painter(&page);
        painter.fillRect(page.rect(), background);
        int y = 0;
        for (const QImage& image : pageImages) {
            painter.drawImage(0, y, image);
            y += image.height();
            painter.fillRect(QRect(0, y, imageWidth, margin), Qt::lightGray);
            y += margin;
        }
        // Painting must end before the page is copied into the result, as QImage shares its data
        // between copies.
        painter.end();
        page.setText(TitleKey, title);
        result.append(page);
    }
    return result;
}
