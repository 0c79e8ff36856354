#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "Screenshots.h"
#include "SimulatedVr7Acquisition.h"
#include "StationFile.h"
#include "TreeItemSearch.h"

#include "Vr7Simulator.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "qwt/HalvorenPlotMarker.h"
#include "qwt/ScrollBar.h"
#include "qwt/ScrollZoomer.h"
#include "selection/SelectionNodeMimeData.h"
#include "visualization/HalvorenCurve.h"
#include "visualization/HalvorenPlotMarkerManager.h"
#include "visualization/VisualizationPlotWidget.h"
#include "visualization/VisualizationWidget.h"

#include "DataSourceController.h"
#include "IDataManager.h"
#include "data/DataContainer.h"
#include "io/ImportDataController.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "visualization/VisualizationController.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <limits>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_map.h>

// The time-series view on a real X server, in the program with its commands, following a
// live acquisition of three channels of the simulated VR7 through the staged plug-in (one
// of them dropped on the view from the selection); zoomed and scrolled, its picture is left
// in <build>/screenshots/timeseriesview.png for review. Channels of an imported file with
// long paths follow, their titles left in timeseriesview-titles.png.

namespace {

void send(QWidget* widget, QEvent::Type type, Qt::MouseButtons held, QPoint pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// How many pixels a title's text needs beyond its box, by the label's own measure.
int titleOverflow(const QLabel* title)
{
    return title->sizeHint().width() - title->width();
}

} // namespace

class TestTimeSeriesViewXvfb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void liveAcquisitionOfThreeChannels();
    void titlesShowTheEndOfLongPathsWhole();
    void timeLabelsStandApartOnANarrowPlot();

private:
    QScopedPointer<ProgramFixture> m_program;
    QScopedPointer<SimulatedVr7Acquisition> m_vr7;
    QScopedPointer<VisualizationWidget> m_view;
    DataSourceController* m_controller = nullptr;
    const IDataManager* m_dataManager = nullptr;
    VisualizationController* m_visualization = nullptr;
};

void TestTimeSeriesViewXvfb::initTestCase()
{
    m_program.reset(new ProgramFixture([](const TestInstallation& installation) {
        const QString plugins = installation.path(QStringLiteral("plugins"));
        QFile::remove(plugins);
        QDir().mkpath(plugins);
        QFile::link(QStringLiteral(HALVOREN_STAGE_DIR "/plugins/libHalvoren-VR7.so"),
                    plugins + QStringLiteral("/libHalvoren-VR7.so"));
    }));
    m_controller = DataSourceController::instance();
    m_vr7.reset(new SimulatedVr7Acquisition(m_controller));
    m_vr7->simulator().state().environmentSampleRate = 10.0;
    m_dataManager = m_controller->getDataManager();
    m_visualization = m_program->application()->getVisualizationController();
    // The view as the main window makes it, in a window of its own.
    m_view.reset(new VisualizationWidget);
    m_view->setDataManager(m_dataManager);
    m_view->setVisualizationController(m_visualization);
    m_visualization->setVisualization(m_view.data());
}

void TestTimeSeriesViewXvfb::cleanupTestCase()
{
    m_visualization->setVisualization(nullptr);
    m_view.reset();
    ProgramFixture::unloadDataSource();
    // The application's own workers run on until it quits.
    QCoreApplication::sendPostedEvents();
    m_vr7.reset();
    m_program.reset();
}

void TestTimeSeriesViewXvfb::liveAcquisitionOfThreeChannels()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_view->resize(1100, 760);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.data()));

    QVERIFY(m_vr7->connectOverTcp({"VR7", "NX", "SX_LX", "LDO"}));
    for (const char* channel : {"BDF", "LKO"})
        m_vr7->item({"VR7", "NX", "SX_LX", QString::fromLatin1(channel)})->setCheckState(0, Qt::Checked);
    QTRY_COMPARE_WITH_TIMEOUT(m_view->plotWidgets().size(), 2, 5000);
    // The third channel dragged from the selection and dropped on the plots.
    QScopedPointer<QMimeData> drag(SelectionNodeMimeData::create(m_vr7->item({"VR7", "NX", "SX_LX", "LDO"}), m_dataManager));
    QVERIFY(drag);
    QWidget* target = m_view->plotWidgets().last()->plot()->canvas();
    QDragEnterEvent enter(target->rect().center(), Qt::CopyAction, drag.data(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(target->rect().center(), Qt::CopyAction, drag.data(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    QTRY_COMPARE_WITH_TIMEOUT(m_view->plotWidgets().size(), 3, 5000);
    QCOMPARE(m_vr7->item({"VR7", "NX", "SX_LX", "LDO"})->checkState(0), Qt::Checked);

    // The tool buttons carry the program's commands, icons and states included.
    const ActionManager* commands = m_program->application()->getActionManager();
    const QMap<QString, QAction*> bindings{
        {"pauseToolButton", commands->pauseVisuAction()},
        {"synchronizeHorizontalToolButton", commands->synchronizeHorizontalAction()},
        {"synchronizeVerticalToolButton", commands->synchronizeVerticalAction()},
        {"drawToolButton", commands->displaySamplesAction()},
        {"upscaleSignalToolButton", commands->upscaleCurvesAction()},
        {"centerSignalToolButton", commands->centerAmplitudesAction()},
        {"selectAllToolButton", commands->selectAllGraphAction()},
        {"unselectAllToolButton", commands->unselectAllGraphAction()},
        {"removeToolButton", commands->removeSelectedGraphAction()},
        {"zoomInHorizontalToolButton", commands->zoomInHorizontalAction()},
        {"zoomOutHorizontalToolButton", commands->zoomOutHorizontalAction()},
        {"zoomInVerticalToolButton", commands->zoomInVerticalAction()},
        {"zoomOutVerticalToolButton", commands->zoomOutVerticalAction()},
        {"zoomDefaultToolButton", commands->zoomDefaultAction()},
        {"printToolButton", commands->printAction()},
        {"exportAsImageToolButton", commands->exportAsImageAction()},
        {"copyToClipboardToolButton", commands->copyToClipboardAction()}};
    const QList<QToolButton*> buttons = m_view->findChildren<QToolButton*>();
    QCOMPARE(buttons.size(), bindings.size());
    for (QToolButton* button : buttons) {
        QCOMPARE(button->defaultAction(), bindings.value(button->objectName()));
        QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
        QCOMPARE(button->isEnabled(), button->defaultAction()->isEnabled());
        QCOMPARE(button->isChecked(), button->defaultAction()->isChecked());
    }

    QVERIFY(m_vr7->startRealTime());
    // Live: the plots draw what arrives, a few seconds of data for every channel.
    for (VisualizationPlotWidget* plot : m_view->plotWidgets())
        QTRY_VERIFY_WITH_TIMEOUT(plot->curve()->displayInfo().m_count > 50, 20000);
    QVERIFY(m_vr7->stopAcquisition());

    // Zoom on the pressure plot with the rubber band, then scroll it with its bar.
    VisualizationPlotWidget* pressure = m_view->plotWidgets().first();
    QVERIFY(pressure->titleLabel()->text().contains(QStringLiteral("BDF")));
    // The band spans the middle third of the data received and all its values.
    QWidget* canvas = pressure->plot()->canvas();
    const PDataContainer data = m_dataManager->getData(pressure->getNodeId());
    const double span = data->tEnd() - data->tStart();
    const DisplayInfo shown = pressure->curve()->displayInfo();
    const double margin = 0.1 * (shown.m_maxValue - shown.m_minValue) + 1e-9;
    const auto pixel = [pressure, canvas](double t, double value) {
        const QwtPlot* plot = pressure->plot();
        return QPoint(qBound(2, int(plot->transform(QwtPlot::xBottom, t)), canvas->width() - 2),
                      qBound(2, int(plot->transform(QwtPlot::yLeft, value)), canvas->height() - 2));
    };
    const QPoint from = pixel(data->tStart() + span / 3, shown.m_maxValue + margin);
    const QPoint to = pixel(data->tStart() + 2 * span / 3, shown.m_minValue - margin);
    send(canvas, QEvent::MouseButtonPress, Qt::LeftButton, from);
    send(canvas, QEvent::MouseMove, Qt::LeftButton, (from + to) / 2);
    send(canvas, QEvent::MouseMove, Qt::LeftButton, to);
    send(canvas, QEvent::MouseButtonRelease, Qt::NoButton, to);
    QCOMPARE(m_visualization->getZoomStack(pressure->getNodeId()).size(), 2);
    ScrollBar* bar = pressure->zoomer()->horizontalScrollBar();
    QVERIFY(bar && bar->isVisible());
    const double before = m_visualization->getCurrentView(pressure->getNodeId()).left();
    bar->setValue(bar->value() + bar->pageStep() / 3);
    QVERIFY(m_visualization->getCurrentView(pressure->getNodeId()).left() > before);

    // Every plot shows its new display before the picture is taken.
    QTRY_VERIFY_WITH_TIMEOUT(
        [this] {
            for (VisualizationPlotWidget* plot : m_view->plotWidgets()) {
                plot->plot()->canvas()->grab();
                if (plot->curve()->isDirtyDisplay() || plot->needReplot())
                    return false;
            }
            return true;
        }(),
        10000);

    const QString folder = QStringLiteral(HALVOREN_SCREENSHOT_DIR);
    const QImage picture = m_view->grab().toImage();
    QVERIFY(!Screenshots::save(picture, folder, QStringLiteral("timeseriesview")).isEmpty());
    QVERIFY(Screenshots::sampledColours(picture, 5) > 10);

    // The page of the three plots, as the copy command asks for it.
    m_visualization->selectAll();
    const QList<QImage> pages = m_view->createImage(0, 0);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages.first().save(folder + QStringLiteral("/timeseriesview-page.png")));

    // Cursors on the highest and the lowest value shown: each whole label inside the canvas.
    const QRectF view = m_visualization->getCurrentView(pressure->getNodeId());
    QPointF highest(0.0, -std::numeric_limits<double>::max());
    QPointF lowest(0.0, std::numeric_limits<double>::max());
    for (int step = 1; step < 200; ++step) {
        const QPointF point = data->getClosestPoint(QPointF(view.left() + view.width() * step / 200.0, 0.0));
        if (point.x() <= view.left() || point.x() >= view.right())
            continue;
        if (point.y() > highest.y())
            highest = point;
        if (point.y() < lowest.y())
            lowest = point;
    }
    QList<HalvorenPlotMarker*> cursors;
    for (const QPointF& point : {highest, lowest}) {
        cursors << pressure->markerManager()->addMarker(point);
        QVERIFY(cursors.last());
    }
    pressure->replot();
    canvas->grab();
    const QRectF canvasRect = canvas->contentsRect();
    for (const HalvorenPlotMarker* cursor : cursors) {
        const QRectF box = cursor->getMarkerArea();
        QVERIFY2(canvasRect.contains(box), qPrintable(QStringLiteral("label at %1, %2 outside a canvas of %3 x %4")
                                                          .arg(box.left())
                                                          .arg(box.top())
                                                          .arg(canvasRect.width())
                                                          .arg(canvasRect.height())));
    }
    // Neither label hides its own point.
    for (const HalvorenPlotMarker* cursor : cursors) {
        const QwtPlot* plot = pressure->plot();
        const QPointF point(plot->transform(QwtPlot::xBottom, cursor->getValue().x()),
                            plot->transform(QwtPlot::yLeft, cursor->getValue().y()));
        QVERIFY(!cursor->getMarkerArea().contains(point));
    }
    QVERIFY(!Screenshots::save(m_view->grab().toImage(), folder, QStringLiteral("timeseriesview-cursors")).isEmpty());

    QVERIFY(m_vr7->disconnectSource());
}

// A file whose channels sit at the end of long paths: each title box shows the end of its
// path whole (a character cut at the right edge read "LDO" as "LDC"), selected or not; a
// long unit of the operator's is shortened too, and the title keeps its channel's code.
void TestTimeSeriesViewXvfb::titlesShowTheEndOfLongPathsWhole()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("XX.TST.00.2026.349.mseed"));
    QVERIFY(StationFile::write(path, {QStringLiteral("LDO"), QStringLiteral("BDF")}, 1765800000000000LL));

    m_program->application()->getImportDataController()->loadNodes(path);
    QTRY_VERIFY(!m_dataManager->getImportAvailableNodesItemsRoot().isEmpty());
    QTreeWidgetItem* root = m_dataManager->getImportAvailableNodesItemsRoot().constLast();
    OverridingParameters longUnit;
    longUnit.isOverriddenUnit = true;
    longUnit.unit = QStringLiteral("mPa/s relatifs au capteur");
    for (const QString& channel : {QStringLiteral("LDO"), QStringLiteral("BDF")}) {
        SelectionTreeWidgetItem* item = TreeItemSearch::find(root, channel);
        QVERIFY2(item, qPrintable(channel));
        if (channel == QLatin1String("BDF"))
            item->setOverridingParameters(longUnit);
        item->setCheckState(0, Qt::Checked);
    }
    const auto importedPlots = [this]() {
        int count = 0;
        for (VisualizationPlotWidget* plot : m_view->plotWidgets())
            count += plot->titleLabel()->text().contains(QStringLiteral("/00/")) ? 1 : 0;
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(importedPlots(), 2, 5000);

    const auto titleLines = [](const VisualizationPlotWidget* plot) {
        return QTextDocumentFragment::fromHtml(plot->titleLabel()->text()).toPlainText()
            .replace(QChar::LineSeparator, QLatin1Char('\n'))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    const auto titles = [&]() {
        QStringList all;
        for (VisualizationPlotWidget* plot : m_view->plotWidgets())
            all << titleLines(plot).join(QLatin1Char('|'));
        return all;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(titles().join(QLatin1Char('\n')).contains(QStringLiteral("|mPa/s")),
                              qPrintable(titles().join(QLatin1Char('\n'))), 10000);

    const auto checkTitles = [this, &titleLines]() -> QString {
        QStringList faults;
        for (VisualizationPlotWidget* plot : m_view->plotWidgets()) {
            if (titleOverflow(plot->titleLabel()) > 0)
                faults << QStringLiteral("%1 by %2 px").arg(plot->titleLabel()->text()).arg(titleOverflow(plot->titleLabel()));
            // The path's end, a channel's code, stands whole after a separator or the ellipsis,
            // or at the start of the name's last line, over the unit.
            static const QRegularExpression channelCode(QStringLiteral("(^|[/…])[A-Z0-9]{3}$"));
            const QStringList lines = titleLines(plot);
            if (!lines.value(lines.size() - 2).contains(channelCode))
                faults << QStringLiteral("%1: no channel code").arg(plot->titleLabel()->text());
        }
        return faults.join(QLatin1Char('\n'));
    };
    QCOMPARE(checkTitles(), QString());
    m_visualization->selectAll();
    QTRY_COMPARE(checkTitles(), QString());
    QVERIFY(!Screenshots::save(m_view->grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                               QStringLiteral("timeseriesview-titles"))
                 .isEmpty());
}

// The view as narrow as beside the docks of a 1280×720 screen: no two time labels run into
// each other ("17:14:2217:14:24"), the first one writing the whole date.
void TestTimeSeriesViewXvfb::timeLabelsStandApartOnANarrowPlot()
{
    QVERIFY(!m_view->plotWidgets().isEmpty());
    m_view->resize(460, m_view->height());
    QTRY_COMPARE(m_view->width(), 460);
    for (VisualizationPlotWidget* widget : m_view->plotWidgets()) {
        QwtPlot* plot = widget->plot();
        // A minute of the file's day, divided as the view divides its time axis.
        plot->setAxisScale(QwtPlot::xBottom, 1765800000000.0, 1765800060000.0);
        widget->replot();
        const QFont font = plot->axisFont(QwtPlot::xBottom);
        const QwtScaleDraw* draw = plot->axisScaleDraw(QwtPlot::xBottom);
        const QwtScaleMap map = plot->canvasMap(QwtPlot::xBottom);
        const double shortLabel = QFontMetricsF(font).horizontalAdvance(QStringLiteral("00:00:00"));
        const QList<double> ticks = plot->axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick);
        QVERIFY2(!ticks.isEmpty(), qPrintable(QStringLiteral("%1: %2 to %3, %4 px")
                                                  .arg(widget->titleLabel()->text())
                                                  .arg(plot->axisScaleDiv(QwtPlot::xBottom).lowerBound(), 0, 'f', 0)
                                                  .arg(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), 0, 'f', 0)
                                                  .arg(plot->width())));
        for (int tick = 1; tick < ticks.size(); ++tick) {
            const double previous = tick == 1 ? draw->label(ticks.first()).textSize(font).width() : shortLabel;
            const double room = map.transform(ticks.at(tick)) - map.transform(ticks.at(tick - 1));
            QVERIFY2(room >= (previous + shortLabel) / 2,
                     qPrintable(QStringLiteral("ticks %1 and %2: %3 px apart, %4 needed")
                                    .arg(tick - 1)
                                    .arg(tick)
                                    .arg(room)
                                    .arg((previous + shortLabel) / 2)));
        }
    }
    QVERIFY(!Screenshots::save(m_view->grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                               QStringLiteral("timeseriesview-narrow"))
                 .isEmpty());
}

HALVOREN_GUI_TEST_MAIN(TestTimeSeriesViewXvfb)
#include "tst_timeseriesview_xvfb.moc"
