#include "OwnedWorkEnd.h"
#include "DiskSituation.h"
#include "EventLoopStallMeter.h"
#include "FailingDisk.h"
#include "FifoReader.h"
#include "HalvorenGuiTest.h"
#include "LinkDuringTheQuestion.h"
#include "LogCapture.h"
#include "OtherProcessLock.h"
#include "ScriptedPrompter.h"
#include "../core/VisualizationTestDataManager.h"

#include "actions/ActionManager.h"
#include "actions/Visualization/ExportAsImageVisualizationAction.h"

#include "visualization/IVisualization.h"
#include "visualization/VisualizationController.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>

using namespace Halvoren::Core::Log;

namespace {

// The time-series view as the core sees it: hands out prepared page images and records the
// sizes it was asked for.
class TestVisualization : public IVisualization
{
public:
    // One answer whatever the plots asked about.
    bool isMarkersExist(QList<NodeIdentifier>) override { return markers; }
    QList<QImage> createImage(int width, int height) override
    {
        // Noted even when there is no picture to hand out, so a test can tell a view that was not
        // asked from one that had nothing.
        requests << QSize(width, height);
        return images;
    }
    // value(0) gives a null image when the list is empty, where at(0) would be out of range.
    QImage createImage(NodeIdentifier, int, int) override { return images.value(0); }
    QImage createSpanImage(const SpanChannel&, double, double) override { return images.value(0); }

    // Whether the view claims to have markers; the escape test switches it by hand.
    bool markers = false;
    // What createImage() hands out, one picture for each page.
    QList<QImage> images;
    // Sizes asked of the list form of createImage(), in order of the calls. Nothing clears it, so
    // its length counts the calls of a whole test.
    QList<QSize> requests;
};

// A picture of one colour carrying a title in its text data, from which the export proposes a file
// name.
QImage titledImage(int width, int height, QColor colour, const QString& title)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.setText(QStringLiteral("title"), title);
    return image;
}

// A visualization controller of its own over a scripted selection, the plot commands of a
// manager of their own bound to it, and a stand-in for the time-series view.
struct PlotCommands
{
    // The controller gets its data and its view before the commands are bound to it, so the
    // actions start from a complete controller.
    PlotCommands()
    {
        controller.setDataManager(&data);
        controller.setVisualization(&view);
        commands.setVisualizationController(&controller);
    }
    // Adds a plot to those shown. Tests then choose the selected plot themselves through the
    // controller.
    void show(NodeIdentifier id, VisualizationTestDataManager::Origin origin)
    {
        data.addNode(id, origin);
        data.select();
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // commands go before the controller they use, and the controller before the data and the view
    // it points to.
    VisualizationTestDataManager data;
    TestVisualization view;
    VisualizationController controller;
    ActionManager commands{nullptr};
};

} // namespace

// The plot commands over a scripted selection: enabled with it, synchronisation, escape and
// pause, and the pictures they copy, export and print.
class TestPlotCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void plotCommandsFollowTheSelection();
    void synchronisationFollowsThePlotsShown();
    void escapeClearsMarkersThenZoom();
    void pauseFollowsZoomAndAcquisitionMode();
    void copyPutsTheSelectedPlotsOnTheClipboard();
    void exportWritesACleanlyNamedImage_data();
    void exportWritesACleanlyNamedImage();
    void exportReportsAFailedWrite_data();
    void exportReportsAFailedWrite();
    void exportOnEveryDisk_data();
    void exportOnEveryDisk();
    void exportAsksAgainWhenTheTargetChangedDuringTheQuestion_data();
    void exportAsksAgainWhenTheTargetChangedDuringTheQuestion();
    void printPutsEachPageImageOnItsPage_data();
    void printPutsEachPageImageOnItsPage();
};

void TestPlotCommands::initTestCase()
{
    // Makes lists of identifiers known to Qt's meta-type system under this name, so that signal
    // arguments of this type can be queued or recorded by a QSignalSpy.
    qRegisterMetaType<QList<NodeIdentifier>>("QList<NodeIdentifier>");
}

void TestPlotCommands::plotCommandsFollowTheSelection()
{
    PlotCommands plots;
    // Commands that act on the selected plots and must go grey without one.
    const QList<QAction*> followSelection{plots.commands.copyToClipboardAction(), plots.commands.exportAsImageAction(),
                                          plots.commands.printAction(), plots.commands.escapeAction(),
                                          plots.commands.removeAllSelectedlPlotMarkersAction(),
                                          plots.commands.zoomDefaultAction(), plots.commands.zoomInHorizontalAction(),
                                          plots.commands.zoomOutHorizontalAction(),
                                          plots.commands.zoomInVerticalAction(),
                                          plots.commands.zoomOutVerticalAction()};
    // Commands that stay available even with nothing selected. They are checked below in just that
    // state.
    const QList<QAction*> alwaysEnabled{plots.commands.removeSelectedGraphAction(),
                                        plots.commands.selectAllGraphAction(),
                                        plots.commands.unselectAllGraphAction()};

    plots.show(1, VisualizationTestDataManager::File);
    // Starts from an empty selection, whatever adding the plot has done to it.
    plots.controller.unselectAll();
    for (QAction* action : followSelection)
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));

    plots.controller.setSelectedPlotWidget(1);
    for (QAction* action : followSelection)
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));

    // Goes through the command this time, not the controller, so the command's own effect on the
    // selection and on the other actions is covered.
    plots.commands.unselectAllGraphAction()->trigger();
    QVERIFY(plots.controller.isSelectedPlotWidgetEmpty());
    for (QAction* action : followSelection)
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    for (QAction* action : alwaysEnabled)
        QVERIFY(action->isEnabled());

    // Closes the circle: from an empty selection, selecting all brings a command that needs one
    // back to life.
    plots.commands.selectAllGraphAction()->trigger();
    QVERIFY(!plots.controller.isSelectedPlotWidgetEmpty());
    QVERIFY(plots.commands.printAction()->isEnabled());
}

void TestPlotCommands::synchronisationFollowsThePlotsShown()
{
    PlotCommands plots;
    QAction* time = plots.commands.synchronizeHorizontalAction();
    QAction* amplitude = plots.commands.synchronizeVerticalAction();
    plots.show(1, VisualizationTestDataManager::File);
    plots.controller.setSelectedPlotWidget(1);
    // One plot on its own has nothing to be synchronised with, though it is selected.
    QVERIFY(!time->isEnabled());
    QVERIFY(!amplitude->isEnabled());

    // A live plot joins without any change of the selection: the toggles follow it.
    plots.show(2, VisualizationTestDataManager::Live);
    QVERIFY(time->isEnabled());
    QVERIFY(amplitude->isEnabled());
    time->trigger();
    QVERIFY(plots.controller.isSynchronizedHorizontal());
    QVERIFY(time->isChecked());

    // The live plot goes: nothing left to synchronise, the flag itself is kept.
    plots.data.dropNode(2);
    // The removal is followed by select(), just as show() follows each addition.
    plots.data.select();
    QVERIFY(!time->isEnabled());
    // The toggle and the controller's flag part here: the disabled action shows unchecked while
    // the flag stays true.
    QVERIFY(!time->isChecked());
    QVERIFY(plots.controller.isSynchronizedHorizontal());
}

void TestPlotCommands::escapeClearsMarkersThenZoom()
{
    PlotCommands plots;
    plots.show(1, VisualizationTestDataManager::File);
    plots.controller.setSelectedPlotWidget(1);
    // Ten values from 1 to 10. QRectF takes a corner and a size, so the zoom below runs from 2000
    // to 5000 across and from 2 to 5 in amplitude, inside these values.
    plots.data.addSamples(1, 0, 1.0, QVector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    plots.controller.addZoom(1, QRectF(2000, 2, 3000, 3));
    // The depth with the zoom in place. Later checks compare with it, so they do not depend on how
    // many entries the stack starts with.
    const int zoomed = plots.controller.getZoomStack(1).size();
    QSignalSpy markersRemoved(&plots.controller, &IVisualizationController::plotMarkersRemoved);

    // First the markers, the zoom stays.
    plots.view.markers = true;
    plots.commands.escapeAction()->trigger();
    // One press does one thing: the markers go and the zoom stack is untouched.
    QCOMPARE(markersRemoved.count(), 1);
    QCOMPARE(plots.controller.getZoomStack(1).size(), zoomed);

    // No marker left: the default zoom comes back.
    plots.view.markers = false;
    plots.commands.escapeAction()->trigger();
    // Still one: the second press took the zoom back without announcing a removal of markers.
    QCOMPARE(markersRemoved.count(), 1);
    QVERIFY(plots.controller.getZoomStack(1).size() < zoomed);
}

void TestPlotCommands::pauseFollowsZoomAndAcquisitionMode()
{
    PlotCommands plots;
    QAction* pause = plots.commands.pauseVisuAction();
    QVERIFY(!pause->isChecked());

    // The signal is emitted by itself, with no zoom made. The second emission shows that it sets
    // the pause and does not toggle it: pause stays checked.
    Q_EMIT plots.controller.zoomAdded();
    QVERIFY(pause->isChecked());
    Q_EMIT plots.controller.zoomAdded();
    QVERIFY(pause->isChecked());

    ParamAcquisitionData deferred;
    // Deferred acquisition both disables the action and clears the pause that the zoom had left
    // on.
    deferred.mode = DIFFERED_TIME_ACQ_MODE;
    plots.controller.setParamAcquisition(deferred);
    QVERIFY(!pause->isEnabled());
    QVERIFY(!pause->isChecked());

    // Default parameters lead back to a mode that can be paused, with pause still off.
    plots.controller.setParamAcquisition(ParamAcquisitionData());
    QVERIFY(pause->isEnabled());
    pause->trigger();
    QVERIFY(pause->isChecked());
    // The same parameters again: setting them ends a pause even when the mode does not change.
    plots.controller.setParamAcquisition(ParamAcquisitionData());
    QVERIFY(!pause->isChecked());
}

void TestPlotCommands::copyPutsTheSelectedPlotsOnTheClipboard()
{
    PlotCommands plots;
    plots.show(1, VisualizationTestDataManager::File);
    plots.controller.setSelectedPlotWidget(1);

    // Two plots stacked by the view: the clipboard holds exactly its picture.
    QImage stacked(120, 80, QImage::Format_RGB32);
    // White above and dark in rows 40 to 79. The halves differ, so a flipped or cropped copy would
    // not compare equal.
    stacked.fill(Qt::white);
    for (int y = 40; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            stacked.setPixel(x, y, qRgb(10, 20, 30));
    plots.view.images = {stacked};
    plots.commands.copyToClipboardAction()->trigger();
    // The copy asks the view once, with a size of 0 by 0, and so names no size of its own.
    QCOMPARE(plots.view.requests, QList<QSize>{QSize(0, 0)});
    // The clipboard may hand the picture back in another pixel format, and QImage's comparison
    // counts images of different formats as unequal.
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), stacked);

    // Nothing rendered: the clipboard keeps what it held.
    plots.view.images.clear();
    plots.commands.copyToClipboardAction()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), stacked);
}

// The answer is the name given to the file dialog; written is the name that must be on disk
// afterwards, which differs when a suffix has to be added.
void TestPlotCommands::exportWritesACleanlyNamedImage_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("jpgFilter");
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");

    QTest::newRow("png") << "plot.png" << false << false << "plot.png" << QByteArray("png");
    QTest::newRow("jpg") << "plot.jpg" << false << false << "plot.jpg" << QByteArray("jpeg");
    // With no suffix in the name, the chosen filter decides; without a choice it is png.
    QTest::newRow("no suffix") << "plot" << false << false << "plot.png" << QByteArray("png");
    QTest::newRow("no suffix, jpg filter") << "plot" << true << false << "plot.jpg" << QByteArray("jpeg");
    // "v2" names no image format, so it counts as part of the name: the suffix is added after it
    // and does not replace it.
    QTest::newRow("unknown suffix") << "plot.v2" << false << false << "plot.v2.png" << QByteArray("png");
    // A pipe (or a device such as /dev/null) is written into under its own name, in the
    // chosen filter's format: a suffix would make a new file beside it.
    QTest::newRow("pipe") << "pipe" << false << true << "pipe" << QByteArray("png");
    QTest::newRow("pipe, jpg filter") << "pipe" << true << true << "pipe" << QByteArray("jpeg");
}

void TestPlotCommands::exportWritesACleanlyNamedImage()
{
    QFETCH(QString, answer);
    QFETCH(bool, jpgFilter);
    QFETCH(bool, pipe);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);

    PlotCommands plots;
    plots.show(1, VisualizationTestDataManager::File);
    plots.controller.setSelectedPlotWidget(1);
    // The slash, the dot and the line break must not reach a file name; in the name proposed below
    // each is an underscore, while the space and the hyphens stay.
    plots.view.images = {titledImage(64, 48, Qt::darkGreen, QStringLiteral("VR7/NX.SX\nLKO 2026-12-14"))};

    QTemporaryDir folder;
    // The reader must be there before the export starts: opening a pipe for writing waits until
    // someone reads it.
    QScopedPointer<FifoReader> reader(pipe ? new FifoReader(folder.filePath(answer)) : nullptr);
    QVERIFY(!reader || reader->isReady());
    ScriptedPrompter prompter;
    prompter.answerFile(folder.filePath(answer));
    prompter.answerMessage(QMessageBox::Yes);
    if (jpgFilter)
        prompter.chooseSaveFilter(QStringLiteral("Image jpg (*.jpg)"));
    LogCapture log;
    plots.commands.exportAsImageAction()->trigger();
    // The picture is finished after trigger() has returned; checking earlier could meet a missing
    // or partial file.
    QVERIFY(OwnedWorkEnd::wait(plots.commands.exportAsImageAction()));

    // Told under way as it starts, then done, as the validation save is.
    const QString target = folder.filePath(written);
    QStringList told;
    // The toasts are collected in order and compared as a whole list below, so one too many fails
    // as surely as a missing one.
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.level == LogLevels::InfoToast)
            told << entry.message;
    }
    QCOMPARE(told, (QStringList{QStringLiteral("Enregistrement de l'image %1 en cours…").arg(target),
                                QStringLiteral("Image %1 enregistrée").arg(target)}));

    const QList<ScriptedPrompter::Prompt> asked = prompter.prompts(ScriptedPrompter::Kind::SaveFile);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("Export de la visualisation"));
    QCOMPARE(asked.first().text, QStringLiteral("VR7_NX_SX_LKO 2026-12-14"));
    // What went into a pipe cannot be read again from its path, so the bytes the reader received
    // are put in a buffer and decoded like a file.
    QBuffer piped;
    if (reader)
        piped.setData(reader->received());
    QFile file(folder.filePath(written));
    QImageReader image(reader ? static_cast<QIODevice*>(&piped) : &file);
    // The picture is decoded again: the bytes must be a real image of that format, not merely a
    // file with the right suffix.
    QCOMPARE(image.format(), format);
    QCOMPARE(image.read().size(), QSize(64, 48));
    // Hidden and system entries are listed too. The first would reveal a temporary file left
    // behind; the second is what makes Qt list a pipe on Unix.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{written});
}

void TestPlotCommands::exportReportsAFailedWrite_data()
{
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("cause");

    QTest::newRow("missing folder") << "missing" << "fichier ou dossier introuvable";
    QTest::newRow("disk filling during the write") << "fills" << "taille de fichier maximale atteinte";
    // Waited for a while off the window's thread, then refused.
    QTest::newRow("image another program holds") << "held" << "verrouillé par un autre programme";
}

void TestPlotCommands::exportReportsAFailedWrite()
{
    QFETCH(QString, disk);
    QFETCH(QString, cause);
    // Each of the five unwanted characters becomes an underscore of its own. The two at the end
    // are neither merged nor trimmed, hence the double underscore.
    QCOMPARE(ExportAsImageVisualizationAction::fileNameFromTitle(QStringLiteral("VR7/NX.SX\nLKO\r\t")),
             QStringLiteral("VR7_NX_SX_LKO__"));

    PlotCommands plots;
    plots.show(1, VisualizationTestDataManager::File);
    plots.controller.setSelectedPlotWidget(1);
    // Noise: its picture is larger than what the filling disk takes.
    QImage image = titledImage(256, 256, Qt::red, QStringLiteral("x"));
    // 256 by 256 pixels with three random bytes each make 196608 bytes that PNG can hardly
    // compress, far beyond the limit of 16384 set below.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, QRandomGenerator::global()->generate());
    plots.view.images = {image};
    QTemporaryDir temporary;
    const QString folder = temporary.filePath(QStringLiteral("images"));
    QVERIFY(QDir().mkpath(folder));
    const QByteArray former("image d'avant");
    // An earlier picture stands at the usual name in each row, even where the export aims at a
    // missing folder, so the closing checks are the same for all three.
    QVERIFY(FailingDisk::write(folder + QStringLiteral("/serie.png"), former));
    const QString path = folder + (disk == "missing" ? QStringLiteral("/missing/serie.png") : QStringLiteral("/serie.png"));

    LogCapture log;
    ScriptedPrompter prompter;
    prompter.answerFile(path);
    prompter.answerMessage(QMessageBox::Yes);
    // Declared outside the block, because the meter that fills it ends with the block.
    qint64 stall = 0;
    {
        // Both obstacles last as long as this block. They are gone before the folder is examined,
        // so they cannot disturb the checks themselves.
        QScopedPointer<FailingDisk::SizeLimit> limit(disk == "fills" ? new FailingDisk::SizeLimit(16384) : nullptr);
        QScopedPointer<OtherProcessLock> holder(
            disk == "held" ? new OtherProcessLock(path, OtherProcessLock::Kind::WholeFile) : nullptr);
        // If the other program failed to take the lock, the export would succeed and the row would
        // prove nothing.
        QVERIFY(!holder || holder->held());
        // Measured from the command on: starting the other program is the test's own wait.
        EventLoopStallMeter window;
        plots.commands.exportAsImageAction()->trigger();
        // Waited for inside the block: the size limit or the lock must still be in force when the
        // write happens.
        QVERIFY(OwnedWorkEnd::wait(plots.commands.exportAsImageAction()));
        stall = window.longestMSecs();
    }
    // Waiting for the disk or for a lock must not block the event loop, even when the export fails
    // in the end.
    QVERIFY2(stall < EventLoopStallMeter::boundMSecs, qPrintable(QStringLiteral("the window stood still %1 ms").arg(stall)));
    // Counted over both error levels, so a failure told once as a toast and again as a plain error
    // would not pass.
    QCOMPARE(log.count(LogLevels::Error) + log.count(LogLevels::ErrorToast), 1);
    QVERIFY(log.contains(LogLevels::ErrorToast, path));
    QVERIFY2(log.contains(LogLevels::ErrorToast, cause), qPrintable(log.entries().last().message));
    // A failed export leaves the former picture as it was, byte for byte.
    QCOMPARE(FailingDisk::read(folder + QStringLiteral("/serie.png")), former);
    // No partial file beside it, and no "missing" folder made to please the path.
    QCOMPARE(FailingDisk::entries(folder), QStringList{QStringLiteral("serie.png")});
}

void TestPlotCommands::exportOnEveryDisk_data()
{
    DiskSituation::addRows(DiskSituation::AlsoNodes);
}

void TestPlotCommands::exportOnEveryDisk()
{
    PlotCommands plots;
    plots.show(1, VisualizationTestDataManager::File);
    plots.controller.setSelectedPlotWidget(1);
    plots.view.images = {titledImage(64, 48, Qt::red, QStringLiteral("x"))};
    QTemporaryDir temporary;
    // The last argument is the earlier content of the picture, for the situations that start with
    // one.
    const DiskSituation disk(temporary.path(), QStringLiteral("serie.png"), QByteArray("image d'avant"));
    // A situation that this machine cannot offer skips the row; it does not fail it.
    if (!disk.unavailable().isEmpty())
        QSKIP(qPrintable(disk.unavailable()));
    LogCapture log;
    ScriptedPrompter prompter;
    prompter.answerFile(disk.path());
    prompter.answerMessage(QMessageBox::Yes);
    // The wait belongs inside the callback, so that the whole write and not merely its start takes
    // place within run(). A failed QVERIFY in the lambda leaves the lambda alone, and the test
    // goes on to verify().
    disk.run([&plots] {
        plots.commands.exportAsImageAction()->trigger();
        QVERIFY(OwnedWorkEnd::wait(plots.commands.exportAsImageAction()));
    });
    QStringList told;
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.level == LogLevels::Error || entry.level == LogLevels::ErrorToast)
            told << entry.message;
    }
    // The outcome is given as success, when no error was told, with the messages and a test for
    // new content. A PNG file starts with the byte 0x89 followed by "PNG", which the earlier text
    // does not.
    disk.verify(told.isEmpty(), told, [](const QByteArray& content) { return content.startsWith("\x89PNG"); });
}

void TestPlotCommands::exportAsksAgainWhenTheTargetChangedDuringTheQuestion_data()
{
    // The answer to the second question, stored as an int and turned back into a button by the
    // test.
    QTest::addColumn<int>("second");
    QTest::newRow("then no") << int(QMessageBox::No);
    QTest::newRow("then yes") << int(QMessageBox::Yes);
}

// The answer holds for what the name stood for when asked, not for a link put there meanwhile:
// asked again, the operator is told of the link, and a Yes then is told as the file written.
void TestPlotCommands::exportAsksAgainWhenTheTargetChangedDuringTheQuestion()
{
    QFETCH(int, second);
    PlotCommands plots;
    plots.show(1, VisualizationTestDataManager::File);
    plots.controller.setSelectedPlotWidget(1);
    plots.view.images = {titledImage(64, 48, Qt::red, QStringLiteral("x"))};
    LinkDuringTheQuestion target(QStringLiteral("serie.png"));
    ScriptedPrompter prompter;
    target.script(prompter, QMessageBox::StandardButton(second));
    LogCapture log;
    plots.commands.exportAsImageAction()->trigger();
    // Only a Yes leads to a write that has to be waited for.
    if (second == QMessageBox::Yes)
        QVERIFY(OwnedWorkEnd::wait(plots.commands.exportAsImageAction()));
    // An empty text means that the questions and the files turned out as expected; otherwise it is
    // the reason shown on failure.
    const QString failure = target.failure(prompter);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    if (second == QMessageBox::Yes) {
        // The message must name the link and also the file behind it, since that is the one
        // written.
        const QString told = QStringLiteral("Image %1 (lien symbolique vers %2) enregistrée").arg(target.target(), target.other());
        QCOMPARE(log.count(LogLevels::InfoToast, told), 1);
    }
}

// The images column counts real pictures; nullLast adds a null one after them.
void TestPlotCommands::printPutsEachPageImageOnItsPage_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("images");
    QTest::addColumn<bool>("nullLast");
    QTest::addColumn<int>("pages");

    QTest::newRow("portrait, three pages") << int(QPageLayout::Portrait) << 3 << false << 3;
    QTest::newRow("landscape, one page") << int(QPageLayout::Landscape) << 1 << false << 1;
    // Three entries are handed over but two pages expected: a null image must not leave a blank
    // page.
    QTest::newRow("null last image") << int(QPageLayout::Portrait) << 2 << true << 2;
}

void TestPlotCommands::printPutsEachPageImageOnItsPage()
{
    QFETCH(int, orientation);
    QFETCH(int, images);
    QFETCH(bool, nullLast);
    QFETCH(int, pages);

    PlotCommands plots;
    plots.show(1, VisualizationTestDataManager::File);
    plots.controller.setSelectedPlotWidget(1);
    // Hues of 0, 90 and 180 set the pages apart by colour.
    for (int i = 0; i < images; ++i)
        plots.view.images << titledImage(200, 300, QColor::fromHsv(i * 90, 200, 200), QStringLiteral("page"));
    if (nullLast)
        plots.view.images << QImage();

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("plots.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    // Printing to a PDF file needs no printer on the machine and leaves something to count pages
    // in.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Orientation(orientation));

    ScriptedPrompter prompter;
    // Stands in for the operator at the print preview. A dialog of another kind is rejected, in
    // which case nothing is painted and the checks below fail.
    prompter.answerDialog([&printer](QDialog* dialog) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
        if (!preview)
            return int(QDialog::Rejected);
        // The preview is never painted on screen; its signal is sent by hand with the test's own
        // printer, so the pages land in the PDF. The printer is captured by reference and outlives
        // the trigger.
        Q_EMIT preview->paintRequested(&printer);
        return int(QDialog::Accepted);
    });
    plots.commands.printAction()->trigger();

    // An A4 page at the default image resolution, less 30 px on each side.
    const QImage probe(1000, 1400, QImage::Format_RGB32);
    // Pixels per millimetre of a plain QImage. If its 1000 pixels measured 250 mm, the ratio would
    // be 4 and the portrait size 210 * 4 - 60 = 780 by 297 * 4 - 60 = 1128.
    const double ratio = double(probe.width()) / probe.widthMM();
    // Adding 0.5 before floor() rounds to the nearest pixel.
    const QSize portrait(int(std::floor(0.5 + 210 * ratio - 60)), int(std::floor(0.5 + 297 * ratio - 60)));
    QCOMPARE(plots.view.requests.size(), 1);
    // Landscape asks for the same size with width and height exchanged.
    QCOMPARE(plots.view.requests.first(), orientation == QPageLayout::Landscape ? portrait.transposed() : portrait);

    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The line end after "/Page" matters: a PDF also holds a "/Type /Pages" node for its page
    // tree, which a search without it would count as a page. Either kind of line end is accepted.
    QCOMPARE(content.count("/Type /Page\n") + content.count("/Type /Page\r"), pages);
}

// Supplies main() for the tests above; the .moc include that follows is needed because the
// Q_OBJECT class is defined in this .cpp.
HALVOREN_GUI_TEST_MAIN(TestPlotCommands)
#include "tst_plotcommands.moc"
