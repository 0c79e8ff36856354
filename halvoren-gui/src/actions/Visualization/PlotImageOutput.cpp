#include "PlotImageOutput.h"

#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "io/ReplaceQuestion.h"
#include "io/ReplacingFileWriter.h"
#include "log/LoggerFactory.h"
#include "utils/qt/OffWindowWork.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <cmath>
#include <memory>

using namespace Halvoren::Core::Log;

void PlotImageOutput::exportImage(const QImage& image, const QString& suggestedName, QObject* owner)
{
    if (image.isNull())
        return;
    const QString pngFilter = tr("Image png(*.png)");
    const QString jpgFilter = tr("Image jpg (*.jpg)");
    const QString title = tr("Export de la visualisation");
    const QPointer<QObject> writer(owner);
    Prompter::instance().saveFileName(
        nullptr, title, suggestedName, pngFilter + QStringLiteral(";;") + jpgFilter,
        [image, jpgFilter, title, writer](const QString& path, const QString& selectedFilter) {
            if (path.isEmpty() || !writer)
                return;
            // A name without an image suffix takes the chosen filter's format, PNG unless JPG was
            // chosen, and its suffix; a pipe or a device (/dev/null) keeps its name, a suffix would
            // make a new file beside it.
            QString fileName = path;
            const QFileInfo chosen(fileName);
            const QString suffix = chosen.suffix().toLower();
            QByteArray format;
            if (suffix != QLatin1String("png") && suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg")) {
                format = selectedFilter == jpgFilter ? QByteArrayLiteral("jpg") : QByteArrayLiteral("png");
                if (!chosen.exists() || chosen.isFile() || chosen.isDir())
                    fileName += QLatin1Char('.') + QString::fromLatin1(format);
            }
            // Asked about the name that is written, suffix included.
            ReplaceQuestion::confirm(fileName, Prompter::replaceQuestion(nullptr, title),
                                     [image, fileName, format, writer](bool go, const AnsweredTarget& answered) {
                                         if (go && writer)
                                             writeImage(image, fileName, format, answered, writer);
                                     });
        });
}

void PlotImageOutput::writeImage(const QImage& image, const QString& fileName, const QByteArray& format,
                                 const AnsweredTarget& answered, QObject* owner)
{
    // Written beside the file, which an earlier image keeps until the new one is whole; a file
    // another program holds is waited for off the window's thread.
    // Told under way, as the validation save is: a slow disk makes the write last seconds.
    HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("PlotImageOutput"));
    HALVOREN_LOG(logger, LogLevels::InfoToast, tr("Enregistrement de l'image %1 en cours…").arg(fileName));
    const auto cause = std::make_shared<QString>();
    const auto written = std::make_shared<bool>(false);
    const auto writtenName = std::make_shared<QString>();
    auto* writing = new OffWindowWork(owner);
    writing->start(
        [image, fileName, cause, written, writtenName, format, answered] {
            *written = ReplacingFileWriter::writeImage(image, fileName, cause.get(), format, answered);
            if (*written)
                *writtenName = ReplaceQuestion::writtenName(fileName);
        },
        [writing, logger, fileName, cause, written, writtenName] {
            writing->deleteLater();
            if (*written)
                HALVOREN_LOG(logger, LogLevels::InfoToast, tr("Image %1 enregistrée").arg(*writtenName));
            else
                HALVOREN_LOG(logger, LogLevels::ErrorToast, tr("Impossible d'enregistrer l'image %1 : %2").arg(fileName, *cause));
        },
        QDir::toNativeSeparators(fileName));
}

void PlotImageOutput::print(QWidget* parent, const PageRenderer& render)
{
    // Over the asker's window: the preview, which draws with it, goes with it.
    auto* preview = new QPrintPreviewDialog(parent);
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview,
                     [render](QPrinter* printer) { paintPages(printer, render); });
    Prompter::instance().open(preview, nullptr);
}

void PlotImageOutput::paintPages(QPrinter* printer, const PageRenderer& render)
{
    if (!printer)
        return;
    // Pixels per millimetre of an image at the default resolution.
    const QImage imageToGetRatio(1000, 1400, QImage::Format_RGB32);
    const double ratio = double(imageToGetRatio.width()) / imageToGetRatio.widthMM();
    const int margin = 30;
    const QSizeF page = printer->pageLayout().pageSize().size(QPageSize::Millimeter);
    const int width = int(std::floor(page.width() * ratio - 2 * margin + 0.5));
    const int height = int(std::floor(page.height() * ratio - 2 * margin + 0.5));
    const QList<QImage> images = printer->pageLayout().orientation() == QPageLayout::Landscape
        ? render(height, width)
        : render(width, height);

    // A page starts only for an image that is drawn, so no empty page follows a null one.
    QPainter painter(printer);
    bool firstPage = true;
    for (const QImage& image : images) {
        if (image.isNull())
            continue;
        if (!firstPage)
            printer->newPage();
        painter.drawImage(margin, margin, image);
        firstPage = false;
    }
    painter.end();
}

void PlotImageOutput::copyToClipboard(const QImage& image)
{
    if (!image.isNull())
        QGuiApplication::clipboard()->setImage(image, QClipboard::Clipboard);
}
