#ifndef PLOTIMAGEOUTPUT_H
#define PLOTIMAGEOUTPUT_H

#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class AnsweredTarget;
class QObject;
class QPrinter;
class QWidget;

// Where the plot views' pictures go: an image file, the printer, the clipboard. The
// time-series commands and the spectral view both go through it, so that their exports,
// pages and copies stay alike.
class PlotImageOutput
{
    Q_DECLARE_TR_FUNCTIONS(PlotImageOutput)
public:
    // The view's pictures rendered at a size, one per page.
    using PageRenderer = std::function<QList<QImage>(int width, int height)>;

    // Asks for a PNG or JPG file, suggesting `suggestedName`, and writes the image there. A
    // name without an image suffix gets the chosen filter's, so the writer always knows
    // the format. The file is written off the window's thread, after the call returns; the
    // owner's end waits for the write. A failed write is reported to the operator. A null
    // image asks nothing.
    static void exportImage(const QImage& image, const QString& suggestedName, QObject* owner);

    // The print preview, whose pages `render` draws (see paintPages); `render` may be called
    // as long as the preview shows.
    static void print(QWidget* parent, const PageRenderer& render);
    // One page per image that `render` gives at the page's size less a margin of 30 on each
    // side (width and height swapped in landscape), drawn at the margin's corner. The size
    // is counted at the screen's resolution, as the preview's printer uses it.
    static void paintPages(QPrinter* printer, const PageRenderer& render);

    // Puts the image on the clipboard; a null image leaves the clipboard as it was.
    static void copyToClipboard(const QImage& image);

private:
    static void writeImage(const QImage& image, const QString& fileName, const QByteArray& format,
                           const AnsweredTarget& answered, QObject* owner);

    PlotImageOutput() = delete;
};

#endif // PLOTIMAGEOUTPUT_H
