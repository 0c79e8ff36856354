/*
 * Drives the plot view through its public methods and synthetic mouse, key, drag and paint events,
 * then checks selection, zooms, captions, redraws and exported images. Each test starts from a
 * data manager, a controller and a view wired together afresh: nodes enter the manager, select()
 * makes the controller and view show them, and samples then reach the plots. Curves are computed
 * by workers of the global thread pool, so tests that depend on a drawn curve first wait for it
 * and then deliver queued calls. The page layout functions are also tested alone, on plain
 * coloured images whose separating bands can be found by colour.
 */
#include "BusyPool.h"
#include "LogCapture.h"
#include "ShownLanguageCases.h"
#include "TestSetup.h"
#include "../core/VisualizationTestDataManager.h"

#include "dsp/DSPWidget.h"
#include "qwt/HalvorenPlotMarker.h"
#include "qwt/LongRightClick.h"
#include "qwt/ScrollZoomer.h"
#include "processing/filter/CFilterFactory.h"
#include "visualization/HalvorenCurve.h"
#include "visualization/HalvorenPlotMarkerManager.h"
#include "visualization/PageImageLayout.h"
#include "visualization/PlotRowAxes.h"
#include "visualization/PlotRowCaption.h"
#include "visualization/VisualizationPlotWidget.h"
#include "visualization/VisualizationWidget.h"
#include "selection/SelectionNodeMimeData.h"
#include "widgets/WorkingWidget.h"

#include "tree/SelectionTreeWidgetItem.h"

#include "visualization/VisualizationController.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>

#include <qwt_plot.h>

#include <cmath>
#include <limits>
#include <qwt_plot_canvas.h>
#include <qwt_plot_textlabel.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

using namespace Halvoren::Core::Log;

namespace {

// The level handed to LogCapture where a test expects an error; the debug and warning checks take
// theirs from LogLevels.
const int ErrorLevel = 40000;
// Times are in milliseconds since 1970 in UTC, which puts this one in November 2023. At a rate of
// 1.0 two samples lie 1000 apart, so the ten samples of addNodes() run from T0 to T0 + 9000.
const double T0 = 1.7e12;

// Gives 0, 1, 2 and so on up to count - 1. Captions are checked against these values: ramp(10) has
// minimum 0, maximum 9, amplitude 9 and offset 4.5.
QVector<double> ramp(int count)
{
    QVector<double> values;
    for (int i = 0; i < count; ++i)
        values.append(i);
    return values;
}

// The text stored under "title" is what PageImageLayout::combine() carries over to its pages. The
// colour must not be light grey, or bandRows() would take the rows of the image for bands.
QImage titled(int width, int height, const QString& title, QColor colour = Qt::darkBlue)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.setText(QStringLiteral("title"), title);
    return image;
}

// Rows of the page, top first, that are entirely light grey: the bands.
QList<int> bandRows(const QImage& page)
{
    QList<int> rows;
    for (int y = 0; y < page.height(); ++y) {
        bool grey = true;
        // One pixel in seven is enough, since the test images are uniform and far wider than that:
        // 72 samples on a page of 500. The loop condition ends the row at the first pixel of
        // another colour.
        for (int x = 0; x < page.width() && grey; x += 7)
            grey = page.pixel(x, y) == QColor(Qt::lightGray).rgb();
        if (grey)
            rows.append(y);
    }
    return rows;
}

// Keeps the order of the given list, so comparing the result checks the stacking order as well as
// which plots are present.
QList<NodeIdentifier> ids(const QList<VisualizationPlotWidget*>& plots)
{
    QList<NodeIdentifier> result;
    for (const VisualizationPlotWidget* plot : plots)
        result.append(plot->getNodeId());
    return result;
}

// A device tree whose channels the operator may drop on the view: checking one acquires
// its node, which the controller then visualizes, as the real data manager does.
class DropDataManager : public VisualizationTestDataManager
{
public:
    QList<SelectionTreeWidgetItem*> getDataSourceAvailableNodesItemsRoot() const override { return roots; }
    bool isAcquiredItem(const SelectionTreeWidgetItem* item) const override { return acquired.contains(item); }
    // The call is recorded before the early return, so the tests can count refused requests too.
    // Acquisition needs both a Checked state and an item listed in channels; a station or an
    // unchecked item changes nothing. The item is marked acquired and its node added before
    // select(), so whatever runs inside select() already finds both.
    void computeNewState(SelectionTreeWidgetItem* item, QVariant state) override
    {
        requests.append(item);
        if (state.toInt() != Qt::Checked || !channels.contains(item))
            return;
        acquired.insert(item);
        addNode(channels.value(item), Live);
        select();
    }

    // Plain pointers to items that the test owns. They have to be cleared before the tree is
    // destroyed, because this manager outlives the test function and goes in cleanup().
    QList<SelectionTreeWidgetItem*> roots;
    // Gives the node that each droppable leaf stands for. An item has to be taken out before it is
    // deleted, since its address is the key.
    QHash<const SelectionTreeWidgetItem*, NodeIdentifier> channels;
    QSet<const SelectionTreeWidgetItem*> acquired;
    QList<SelectionTreeWidgetItem*> requests;
};

// Counts the paints of a plot canvas that redraw its middle, that is the curve, leaving out
// the small repaints under the busy indicator.
class CanvasPaintCounter : public QObject
{
public:
    // The canvas is watched, not owned. Paints made by grab() pass through the filter as well, so
    // a counter is created after the calls that use grab() to bring a plot up to date.
    explicit CanvasPaintCounter(QWidget* canvas) : m_canvas(canvas) { canvas->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The update region is tested against the centre of the canvas: a full redraw contains
        // that point, while a small repaint elsewhere does not and is left out of the count.
        if (watched == m_canvas && event->type() == QEvent::Paint
            && static_cast<QPaintEvent*>(event)->region().contains(m_canvas->rect().center()))
            ++count;
        // Returning false lets the event go on to the canvas, which still paints itself normally.
        return false;
    }
    int count = 0;

private:
    QWidget* m_canvas;
};

} // namespace

// Qt Test runs init() and cleanup() around each test function, and again for each row of its _data
// function, so no row sees the nodes or the selection left by another.
class TestVisualizationView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void plotsAreAppendedInAscendingOrderAndNeverReordered();
    void titleClicksSelect_data();
    void titleClicksSelect();
    void shiftClickIsRefusedWhileARemovedPlotAwaitsDeletion();
    void titleAndExtraInformationLines();
    void captionSaysWhatTheValuesAre_data();
    void captionSaysWhatTheValuesAre();
    void numbersTakeTheInterfaceMark_data();
    void numbersTakeTheInterfaceMark();
    void keyPanAndMagnifierZoomsGoToTheController();
    void markerQueriesAndRemovals();
    void replotTickRedrawsOnlyWhenAPlotAsks();
    void liveDataIsRedrawnAtMostOncePerTick();
    void aTickRedrawsTheCanvasesOfChangedPlotsOnly_data();
    void aTickRedrawsTheCanvasesOfChangedPlotsOnly();
    void busyIndicatorShowsWhileTheDisplayIsComputed();
    void aChannelDroppedOnTheViewIsAcquired_data();
    void aChannelDroppedOnTheViewIsAcquired();

    void fitToPageReducesHeights_data();
    void fitToPageReducesHeights();
    void pagesTakeTheImagesThatFit_data();
    void pagesTakeTheImagesThatFit();
    void naturalPageStacksTheSelectedPlotsInSelectionOrder();
    void imposedPagesKeepEveryPlot();
    void imageOfOneNode();
    void imagesHoldTheCurveTheViewHasNotDrawnYet();
    void spanPictureTakesTheSizeOfThePlotShown_data();
    void spanPictureTakesTheSizeOfThePlotShown();
    void thePlotNamesWhatItsPointLimitLeftOut();

private:
    void addNodes(const QList<NodeIdentifier>& nodes);
    // Null once the node's plot has been removed, even while the widget itself still awaits
    // deletion. The helpers below use the result unchecked, so they need a node that is shown.
    VisualizationPlotWidget* plot(NodeIdentifier id) const { return m_view->plotWidget(id); }
    void clickTitle(NodeIdentifier id, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void waitForDisplay(NodeIdentifier id);

    // The declaration order matters: members are destroyed in reverse, so the view would go before
    // the controller and the controller before the manager, the same order as in cleanup().
    QScopedPointer<DropDataManager> m_manager;
    QScopedPointer<VisualizationController> m_controller;
    QScopedPointer<VisualizationWidget> m_view;
};

void TestVisualizationView::initTestCase()
{
    // Signal spies and queued connections find argument types by their registered name, so the
    // list type is registered once, before a signal carrying it can be recorded or queued.
    qRegisterMetaType<QList<NodeIdentifier>>("QList<NodeIdentifier>");
}

void TestVisualizationView::init()
{
    // The manager comes first because the controller and the view are both given a plain pointer
    // to it. The view and the controller also know each other, so each has to exist before the two
    // are joined.
    m_manager.reset(new DropDataManager);
    m_controller.reset(new VisualizationController);
    m_controller->setDataManager(m_manager.data());
    m_view.reset(new VisualizationWidget);
    m_view->setDataManager(m_manager.data());
    m_view->setVisualizationController(m_controller.data());
    m_controller->setVisualization(m_view.data());
    // A fixed size, shown at once, gives the canvases real widths; the pan by one pixel and the
    // image sizes are worked out from them.
    m_view->resize(900, 700);
    m_view->show();
}

void TestVisualizationView::cleanup()
{
    // The view goes first, then the controller, then the manager, so that none of them is left
    // holding a pointer to an object already destroyed.
    m_view.reset();
    m_controller.reset();
    m_manager.reset();
    // Workers may still be computing a display for a plot that has just been destroyed. Waiting
    // for the pool to be idle, and then delivering what was posted, keeps their results from
    // arriving in the middle of the next test.
    QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 5000);
    QCoreApplication::sendPostedEvents();
}

void TestVisualizationView::addNodes(const QList<NodeIdentifier>& nodes)
{
    // All the nodes are added before a single select(), so they reach the view as one batch. The
    // samples come after it, when the plots already exist, as they would for a channel being read.
    for (NodeIdentifier id : nodes)
        m_manager->addNode(id, VisualizationTestDataManager::File);
    m_manager->select();
    for (NodeIdentifier id : nodes)
        m_manager->addSamples(id, T0, 1.0, ramp(10));
    // Lays the new plots out.
    QCoreApplication::sendPostedEvents();
}

void TestVisualizationView::clickTitle(NodeIdentifier id, Qt::KeyboardModifiers modifiers)
{
    // Sends a full press and release, with the modifiers on both, to the label that the operator
    // clicks in order to select a plot.
    QTest::mousePress(plot(id)->titleLabel(), Qt::LeftButton, modifiers);
    QTest::mouseRelease(plot(id)->titleLabel(), Qt::LeftButton, modifiers);
}

void TestVisualizationView::waitForDisplay(NodeIdentifier id)
{
    // The spy is set up before the paint that may start the worker, so a quick answer is not
    // missed. grab() paints the canvas at once, without waiting for the event loop, and that paint
    // asks for the display. If the curve is already current there is no signal to wait for. A
    // failed QVERIFY here leaves this helper only: the test is marked as failed but its next lines
    // still run.
    QSignalSpy updated(plot(id)->curve(), &HalvorenCurve::displayUpdated);
    plot(id)->replot();
    plot(id)->plot()->canvas()->grab();
    if (plot(id)->curve()->isDirtyDisplay())
        QVERIFY(updated.wait(10000));
    // The labels follow through a queued connection.
    QCoreApplication::sendPostedEvents();
}

void TestVisualizationView::plotsAreAppendedInAscendingOrderAndNeverReordered()
{
    // Sorting applies within a batch: 7, 3, 5 are stacked as 3, 5, 7. The later batch 4, 1 is
    // sorted to 1, 4 and goes below, although 1 is smaller than 3.
    addNodes({7, 3, 5});
    QCOMPARE(ids(m_view->plotWidgets()), QList<NodeIdentifier>({3, 5, 7}));
    addNodes({4, 1});
    QCOMPARE(ids(m_view->plotWidgets()), QList<NodeIdentifier>({3, 5, 7, 1, 4}));

    m_manager->dropNode(5);
    m_manager->select();
    QVERIFY(!plot(5));
    // The lookup by id forgets the plot at once, but the widget is deleted later. Delivering the
    // DeferredDelete events carries that deletion out here, before the remaining order is
    // compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(ids(m_view->plotWidgets()), QList<NodeIdentifier>({3, 7, 1, 4}));
    QCOMPARE(plot(7)->titleLabel()->text().contains(QStringLiteral("voie7")), true);
}

void TestVisualizationView::titleClicksSelect_data()
{
    QTest::addColumn<NodeIdentifier>("clicked");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<NodeIdentifier>>("selection");

    // The stack holds 1 to 5, with 4 alone selected and last.
    QTest::newRow("plain") << NodeIdentifier(2) << int(Qt::NoModifier) << QList<NodeIdentifier>{2};
    // The order of the expected list counts: 2 is clicked after 4 was selected, so it comes second
    // although it is higher in the stack.
    QTest::newRow("control toggles in") << NodeIdentifier(2) << int(Qt::ControlModifier) << QList<NodeIdentifier>{4, 2};
    QTest::newRow("control toggles out") << NodeIdentifier(4) << int(Qt::ControlModifier) << QList<NodeIdentifier>{};
    QTest::newRow("control wins over shift") << NodeIdentifier(2) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                             << QList<NodeIdentifier>{4, 2};
    // A modifier with no meaning of its own is not treated as a plain click: the selection stays
    // as it was.
    QTest::newRow("alt alone") << NodeIdentifier(2) << int(Qt::AltModifier) << QList<NodeIdentifier>{4};
    // The anchor is the plot selected last, here 4. It keeps its place at the head, and the rest
    // of the range follows in stack order, which gives 4, 2, 3 and not 4, 3, 2.
    QTest::newRow("shift up to the anchor") << NodeIdentifier(2) << int(Qt::ShiftModifier)
                                            << QList<NodeIdentifier>{4, 2, 3};
    QTest::newRow("shift down from the anchor") << NodeIdentifier(5) << int(Qt::ShiftModifier)
                                                << QList<NodeIdentifier>{4, 5};
    QTest::newRow("shift on the anchor") << NodeIdentifier(4) << int(Qt::ShiftModifier) << QList<NodeIdentifier>{4};
}

void TestVisualizationView::titleClicksSelect()
{
    QFETCH(NodeIdentifier, clicked);
    QFETCH(int, modifiers);
    addNodes({1, 2, 3, 4, 5});
    m_controller->setSelectedPlotWidget(4);
    clickTitle(clicked, Qt::KeyboardModifiers(modifiers));
    QTEST(m_controller->getSelectedNodeIds(), "selection");

    // The titles show the selection.
    const QList<NodeIdentifier> selected = m_controller->getSelectedNodeIds();
    // The style sheet of a title mentions black exactly when its plot is selected. Plots outside
    // the selection are checked too, so a highlight left behind would fail.
    for (VisualizationPlotWidget* widget : m_view->plotWidgets())
        QCOMPARE(widget->titleLabel()->styleSheet().contains(QStringLiteral("black")), selected.contains(widget->getNodeId()));
}

void TestVisualizationView::shiftClickIsRefusedWhileARemovedPlotAwaitsDeletion()
{
    addNodes({1, 2, 3, 4});
    m_controller->setSelectedPlotWidget(1);
    // From here until its DeferredDelete event is delivered, plot 3 is gone for the lookup but its
    // widget still exists. A range from 1 to 4 would pass over it, so the click is refused and 1
    // stays the whole selection.
    m_manager->dropNode(3);
    m_manager->select();
    m_controller->setSelectedPlotWidget(1);
    LogCapture log;
    clickTitle(4, Qt::ShiftModifier);
    QCOMPARE(m_controller->getSelectedNodeIds(), QList<NodeIdentifier>({1}));
    QVERIFY(log.contains(LogLevels::Debug, QStringLiteral("Impossible de faire du shit + click")));

    // Once the widget is really gone the same click works: the range from 1 to 4 now holds 1, 2
    // and 4.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clickTitle(4, Qt::ShiftModifier);
    QCOMPARE(m_controller->getSelectedNodeIds(), QList<NodeIdentifier>({1, 2, 4}));
}

void TestVisualizationView::numbersTakeTheInterfaceMark_data()
{
    ShownLanguageCases::addColumns();
    // The five fields joined by bars are the caption's last four lines and the amplitude of a
    // cursor, first written with a decimal comma, then with a point.
    ShownLanguageCases::addRows(QStringLiteral("caption and cursor"),
                                QStringLiteral("min: -0,5|max: 2,25|amplitude: 2,75|offset: 0,875|-1,5"),
                                QStringLiteral("min: -0.5|max: 2.25|amplitude: 2.75|offset: 0.875|-1.5"));
}

// The caption beside a plot, a cursor's label and the axes read with the interface language's
// mark, whatever the system's locale.
void TestVisualizationView::numbersTakeTheInterfaceMark()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    // Built before the caption, the axes and the spectral view, so that these are created under
    // the row's locale and language, and kept to the end of the test.
    const ShownLanguageCases::RowLanguage shown(locale, language);
    QLabel title;
    QLabel information;
    PlotRowCaption caption(&title, &information);
    DisplayInfo info;
    info.m_count = 1;
    // The four values fit together and are exact in binary, so no rounding can hide the mark: 2.25
    // - (-0.5) = 2.75 for the amplitude, and the middle of the two extremes is 0.875.
    info.m_minValue = -0.5;
    info.m_maxValue = 2.25;
    info.m_amplitude = 2.75;
    info.m_offset = 0.875;
    caption.setDisplayInfo(info);
    // Skips the first two lines, the rate and the one after it, which leaves min, max, amplitude
    // and offset.
    const QStringList lines = caption.informationLines().mid(2);
    // Drops the first line of the marker's text and keeps what follows, which here is the
    // amplitude -1.5.
    const QString cursor = HalvorenPlotMarkerManager::markerText(QPointF(0.0, -1.5)).section(QLatin1Char('\n'), 1);
    QCOMPARE((lines + QStringList{cursor}).join(QLatin1Char('|')), expected);

    // The amplitude axes of a time-series row and of the spectral view.
    QwtPlot row;
    // Created for its effect on the plot alone: the labels read below come from the axes of row.
    const PlotRowAxes axes(&row);
    DSPWidget spectra;
    // Takes field 1 of the expected text, such as "max: 2,25", and strips the prefix. The
    // remaining "2,25" is what each axis must write for 2.25.
    const QString halfAndAQuarter = expected.section(QLatin1Char('|'), 1, 1).remove(QStringLiteral("max: "));
    QCOMPARE(row.axisScaleDraw(QwtPlot::yLeft)->label(2.25).text(), halfAndAQuarter);
    QCOMPARE(spectra.plot()->axisScaleDraw(QwtPlot::yLeft)->label(2.25).text(), halfAndAQuarter);
    QCOMPARE(spectra.plot()->axisScaleDraw(QwtPlot::xBottom)->label(2.25).text(), halfAndAQuarter);
}

void TestVisualizationView::titleAndExtraInformationLines()
{
    // Before any display every value is missing.
    VisualizationPlotWidget lonely;
    // A plot without a node, a manager or a controller already has well-formed labels, with a dash
    // for each value. The extra information stays hidden until it is asked for, but its tooltip
    // holds the same text.
    QCOMPARE(lonely.titleLabel()->text(), QStringLiteral("<html><head/><body>-<br><center>-</center></body></html>"));
    QCOMPARE(lonely.extraInfoLabel()->text(),
             QStringLiteral("<html><head/><body>- Hz<br>-<br>min: -<br>max: -<br>amplitude: -<br>offset: -</body></html>"));
    QCOMPARE(lonely.extraInfoLabel()->toolTip(), lonely.extraInfoLabel()->text());
    QVERIFY(lonely.extraInfoLabel()->isHidden());

    addNodes({6});
    waitForDisplay(6);
    const QString title = plot(6)->titleLabel()->text();
    QVERIFY2(title.endsWith(QStringLiteral("<br><center>Pa</center></body></html>")), qPrintable(title));
    // A long name is elided at its start, so that the channel stays readable.
    QVERIFY2(title.contains(QStringLiteral("voie6<br>")), qPrintable(title));
    const QString extra = plot(6)->extraInfoLabel()->text();
    QVERIFY2(extra.contains(QStringLiteral("min: 0<br>max: 9<br>amplitude: 9<br>offset: 4.5")), qPrintable(extra));
    // The rate is a dash until the channel's own is known, so finding no "- Hz" shows that it has
    // arrived.
    QVERIFY2(!extra.contains(QStringLiteral("- Hz")), qPrintable(extra));

    // An unknown node keeps the dashes and logs.
    LogCapture log;
    VisualizationPlotWidget unknown;
    // Node 99 was never added to the manager, so the lookup finds nothing. The plot has to survive
    // that and keep its dashes, with the error in the log as the sole sign.
    unknown.setNodeId(99);
    unknown.setDataManager(m_manager.data());
    unknown.initialize();
    QVERIFY(log.contains(ErrorLevel, QStringLiteral("Aucun DataSourceNode attachée au noeud d'id 99")));
    QVERIFY(unknown.titleLabel()->text().contains(QStringLiteral("-<br><center>-")));
    unknown.setVisualizationController(nullptr);
    QVERIFY(log.contains(ErrorLevel, QStringLiteral("controller de visualisation qui vaut NULL")));
}

// An all-NaN channel's plot is empty: its caption says why. A filtered channel's values are
// not the ones measured: its caption says so, on the screen and in the row's pictures.
void TestVisualizationView::captionSaysWhatTheValuesAre_data()
{
    QTest::addColumn<bool>("finite");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<QStringList>("lines"); // beyond the six of every caption
    QTest::newRow("measured") << true << false << QStringList();
    QTest::newRow("no finite value") << false << false << QStringList{"aucune valeur finie"};
    QTest::newRow("filtered") << true << true << QStringList{"filtre d'affichage appliqué"};
    // Both lines can apply at once, and then their order is fixed: the missing values first, the
    // filter second.
    QTest::newRow("filtered, no finite value")
        << false << true << QStringList{"aucune valeur finie", "filtre d'affichage appliqué"};
}

void TestVisualizationView::captionSaysWhatTheValuesAre()
{
    QFETCH(bool, finite);
    QFETCH(bool, filtered);
    QFETCH(QStringList, lines);
    // The node is set up by hand instead of through addNodes(), because the filter has to be in
    // place before the first sample arrives and the samples are not a ramp.
    m_manager->addNode(4, VisualizationTestDataManager::File);
    m_manager->select();
    QVector<double> values(400);
    // One period of sin(i / 5) takes about 31.4 samples, which is 1.57 seconds at 20 samples a
    // second. The other case fills all 400 samples with NaN, so there is no extreme to show.
    for (int i = 0; i < values.size(); ++i)
        values[i] = finite ? std::sin(i / 5.0) : std::numeric_limits<double>::quiet_NaN();
    if (filtered) {
        FilteringParameters lowPass;
        lowPass.fmax = 1.0;
        const PDataContainer data = m_manager->getData(4);
        // The lock lasts until the end of this block. It is released before addSamples() puts data
        // into the same channel below.
        DataContainer::WriteLocker writer(*data);
        data->setFilter(CFilterFactory().createFilter(lowPass));
    }
    m_manager->addSamples(4, T0, 20.0, values);
    QCoreApplication::sendPostedEvents();
    waitForDisplay(4);
    const QString extra = plot(4)->extraInfoLabel()->text();
    // The six lines of every caption are fields 0 to 5 between the breaks, so section 6 onwards is
    // whatever was added for this channel, or nothing.
    const QString shown = extra.section(QStringLiteral("<br>"), 6).remove(QStringLiteral("</body></html>"));
    // Splitting an empty string would give a list of one empty string, not an empty list, hence
    // the separate case.
    QCOMPARE(shown.isEmpty() ? QStringList() : shown.split(QStringLiteral("<br>")), lines);
    // The rate is the channel's, its values finite or not; an empty frame says why on its face.
    QCOMPARE(extra.section(QStringLiteral("<br>"), 0, 0).remove(QStringLiteral("<html><head/><body>")),
             QStringLiteral("20 Hz"));
    const QwtPlotItemList labels = plot(4)->plot()->itemList(QwtPlotItem::Rtti_PlotTextLabel);
    // The text label is attached to the plot in each of the cases; what changes with the data is
    // its text.
    QCOMPARE(labels.size(), 1);
    const QString face = static_cast<const QwtPlotTextLabel*>(labels.first())->text().text();
    QCOMPARE(face.contains(QStringLiteral("Aucune valeur finie")), !finite);
    // The picture's column holds every line.
    const int titleLines = plot(4)->titleLabel()->text().count(QStringLiteral("<br>")) + 1;
    // The caption column is as tall as its lines, plus 20 pixels. With both extra lines and a
    // title of three lines that makes 6 + 2 + 3 = 11 line heights and 20 pixels.
    QCOMPARE(plot(4)->getMinimalPrintableExtraInfoAndTitleGeometry().height(),
             (6 + lines.size() + titleLines) * QFontMetrics(QFont()).height() + 20);
}

void TestVisualizationView::keyPanAndMagnifierZoomsGoToTheController()
{
    addNodes({2});
    VisualizationPlotWidget* widget = plot(2);
    widget->replot();
    const QRectF base = m_controller->getCurrentView(2);
    // A stack of one holds the base view alone. Each zoom or pan that reaches the controller adds
    // to it, which is how the test sees that a gesture was not kept inside the plot.
    QCOMPARE(m_controller->getZoomStack(2).size(), 1);

    // Left arrow without a cursor: one canvas pixel later in time, pushed to the controller.
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Left);
    QCOMPARE(m_controller->getZoomStack(2).size(), 2);
    const QRectF panned = m_controller->getCurrentView(2);
    // The time covered by one canvas pixel. The comparisons of positions below allow a thousandth
    // of it, since times near 1.7e12 leave few digits for the fraction.
    const double pixel = base.width() / widget->plot()->canvas()->width();
    QVERIFY(qAbs(panned.left() - (base.left() + pixel)) < 1e-3 * pixel);
    QCOMPARE(panned.width(), base.width());

    // A right drag of three pixels on the time magnifier widens the view by 5 %.
    QWidget* canvas = widget->plot()->canvas();
    const QPoint at(200, 100);
    QMouseEvent pressEvent(QEvent::MouseButtonPress, at, canvas->mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &pressEvent);
    const QPoint to = at + QPoint(3, 0);
    // Held past the long-click delay, so that the release does not zoom back to the base.
    auto* longClick = widget->zoomer()->findChild<LongRightClick*>();
    QVERIFY(longClick);
    // Waiting for the timer's own timeout ties the test to the real delay, whatever its length,
    // instead of to a copied number of milliseconds.
    QSignalSpy held(longClick->findChild<QTimer*>(), &QTimer::timeout);
    QMouseEvent moveEvent(QEvent::MouseMove, to, canvas->mapToGlobal(to), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &moveEvent);
    QVERIFY(held.wait(2000));
    QMouseEvent releaseEvent(QEvent::MouseButtonRelease, to, canvas->mapToGlobal(to), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &releaseEvent);
    const QRectF magnified = m_controller->getCurrentView(2);
    // The width grows by a factor of 1.05 while the centre and the height stay put, so the drag
    // acts on the time axis alone and around the middle of the view.
    QVERIFY2(qAbs(magnified.width() / panned.width() - 1.05) < 1e-9, qPrintable(QString::number(magnified.width() / panned.width())));
    QVERIFY(qAbs(magnified.center().x() - panned.center().x()) < 1e-3 * pixel);
    QCOMPARE(magnified.height(), panned.height());

    // Going back to the base zoom restores the controller's default view.
    widget->updatePlotData();
    // Zero is the index of the base in the zoomer's stack. The controller has to follow it there
    // and forget the views pushed by the pan and the drag.
    widget->zoomer()->zoom(0);
    QCOMPARE(m_controller->getZoomStack(2).size(), 1);
    QCOMPARE(m_controller->getCurrentView(2), base);
}

void TestVisualizationView::markerQueriesAndRemovals()
{
    addNodes({1, 2, 3});
    QVERIFY(!m_view->isMarkersExist({}));
    QVERIFY(!m_view->isMarkersExist({1, 2, 3}));
    // The marker sits on the ramp itself: the sample 2000 ms after T0 has the value 2.
    plot(2)->markerManager()->addMarker(QPointF(T0 + 2000.0, 2.0));
    QVERIFY(m_view->isMarkersExist({1, 2, 3}));
    LogCapture log;
    // An id without a plot is logged as a warning and passed over. The search goes on to plot 2,
    // which has a marker, so the answer is still true.
    QVERIFY(m_view->isMarkersExist({42, 2}));
    QVERIFY(log.contains(LogLevels::Warn, QStringLiteral("42")));

    m_controller->removeAllMarkers();
    QVERIFY(plot(2)->isMarkersEmpty());
}

void TestVisualizationView::replotTickRedrawsOnlyWhenAPlotAsks()
{
    addNodes({1, 2});
    // The first layout and the first samples ask for redraws of their own. Waiting until they are
    // served makes sure that the next redraw is due to invalidate().
    QTRY_VERIFY_WITH_TIMEOUT(!plot(1)->needReplot() && !plot(2)->needReplot(), 5000);
    // One changed plot: on the next tick every plot is aligned and redrawn.
    plot(1)->invalidate();
    QTRY_VERIFY_WITH_TIMEOUT(!plot(1)->needReplot() && !plot(2)->needReplot(), 5000);
    // Plots stacked on one another have to line up: with the same canvas width and the same room
    // for the left scale, a given time falls under the same column in both.
    QCOMPARE(plot(1)->plot()->canvas()->width(), plot(2)->plot()->canvas()->width());
    QCOMPARE(plot(1)->plot()->axisWidget(QwtPlot::yLeft)->scaleDraw()->minimumExtent(),
             plot(2)->plot()->axisWidget(QwtPlot::yLeft)->scaleDraw()->minimumExtent());
}

void TestVisualizationView::liveDataIsRedrawnAtMostOncePerTick()
{
    m_manager->addNode(1, VisualizationTestDataManager::Live);
    m_manager->select();
    QVector<double> wave;
    // Twenty samples at 100 Hz last 200 ms, which is why t starts at T0 + 200 and moves by 200:
    // each block begins exactly where the one before it ended.
    for (int i = 0; i < 20; ++i)
        wave.append(i % 2 ? 1.0 : -1.0);
    m_manager->addSamples(1, T0, 100.0, wave);
    QCoreApplication::sendPostedEvents();
    waitForDisplay(1);

    // Blocks in quick succession, each one moving the live view: the canvas is redrawn on the
    // view's 25 ms ticks only, never once per block.
    auto* tick = m_view->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(tick);
    QSignalSpy ticks(tick, &QTimer::timeout);
    CanvasPaintCounter paints(plot(1)->plot()->canvas());
    int blocks = 0;
    double t = T0 + 200.0;
    QElapsedTimer elapsed;
    elapsed.start();
    // The view's own ticks measure the time, and the blocks go on until they outnumber them
    // well, however loaded the machine: a redraw per block would then pass the bound below.
    // The event loop runs after every block, so that any paint asked for is made.
    const auto enough = [&] { return ticks.count() >= 12 && blocks >= ticks.count() + 12; };
    // The time limit ends the loop if the ticks never come; the check of enough() after it then
    // fails and reports the counts.
    while (!enough() && elapsed.elapsed() < 30000) {
        m_manager->addSamples(1, t, 100.0, wave);
        t += 200.0;
        ++blocks;
        QTest::qWait(1);
    }
    const QString counts =
        QStringLiteral("%1 paints, %2 ticks, %3 blocks").arg(paints.count).arg(ticks.count()).arg(blocks);
    QVERIFY2(enough(), qPrintable(counts));
    // At least one paint is required, or a view that had stopped drawing would pass. One paint
    // more than the ticks is accepted, which leaves room for a redraw already due when the
    // counting began.
    QVERIFY2(paints.count > 0 && paints.count <= ticks.count() + 1, qPrintable(counts));
}

void TestVisualizationView::aTickRedrawsTheCanvasesOfChangedPlotsOnly_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("redrawn");

    // The control case: a tick does run because plot 1 asks for it, yet the untouched plot 2 must
    // not be painted.
    QTest::newRow("nothing") << "nothing" << false;
    QTest::newRow("new data") << "data" << true;
    QTest::newRow("time axis") << "time" << true;
    QTest::newRow("amplitude axis") << "amplitude" << true;
    QTest::newRow("cursor focus") << "focus" << true;
    QTest::newRow("cursor moved") << "cursor" << true;
}

void TestVisualizationView::aTickRedrawsTheCanvasesOfChangedPlotsOnly()
{
    QFETCH(QString, change);
    QFETCH(bool, redrawn);
    addNodes({1, 2});
    VisualizationPlotWidget* watched = plot(2);
    HalvorenPlotMarker* marker = watched->markerManager()->addMarker(QPointF(T0 + 2000.0, 2.0));
    QVERIFY(marker);
    // Makes one attempt to bring both plots up to date and tells whether it succeeded. The macro
    // below calls it again and again and runs the event loop in between, which lets the workers'
    // results come in.
    const auto settled = [this] {
        for (NodeIdentifier id : {1, 2}) {
            plot(id)->replot();
            plot(id)->plot()->canvas()->grab();
            // Delivers the calls queued to this plot, so that what the paint asked for is taken
            // into account before the state is read.
            QCoreApplication::sendPostedEvents(plot(id), QEvent::MetaCall);
            if (plot(id)->curve()->isDirtyDisplay() || plot(id)->needReplot())
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
    QCoreApplication::sendPostedEvents();

    // Created after the plots have settled: the grab() calls above would otherwise count as paints
    // and hide the difference between the rows.
    CanvasPaintCounter paints(watched->plot()->canvas());
    if (change == QLatin1String("data"))
        m_manager->addSamples(2, T0 + 20000.0, 1.0, ramp(10));
    else if (change == QLatin1String("time"))
        watched->plot()->setAxisScale(QwtPlot::xBottom, T0 - 5000.0, T0 + 30000.0);
    else if (change == QLatin1String("amplitude"))
        watched->plot()->setAxisScale(QwtPlot::yLeft, -50.0, 50.0);
    else if (change == QLatin1String("focus"))
        watched->markerManager()->setActiveMarker(marker);
    else if (change == QLatin1String("cursor"))
        marker->setValue(QPointF(T0 + 5000.0, 5.0));
    // Another plot changed: the next tick aligns and replots every plot, and only the
    // canvases whose picture would differ are painted again.
    plot(1)->invalidate();
    QTRY_VERIFY_WITH_TIMEOUT(!plot(1)->needReplot() && !watched->needReplot(), 5000);
    QCoreApplication::sendPostedEvents();
    // The number of paints may vary with timing, so the test asks whether there were any and not
    // how many.
    QCOMPARE(paints.count > 0, redrawn);
}

void TestVisualizationView::busyIndicatorShowsWhileTheDisplayIsComputed()
{
    addNodes({1});
    VisualizationPlotWidget* widget = plot(1);
    WorkingWidget* indicator = widget->updateDisplayIndicator();
    QCOMPARE(indicator->parentWidget(), widget->plot()->canvas());
    QVERIFY(indicator->isAnimated());
    QWidget* canvas = widget->plot()->canvas();
    // Drawn with a display that is current: no indicator.
    const auto drawnCurrent = [widget, canvas] {
        widget->replot();
        canvas->grab();
        QCoreApplication::sendPostedEvents(widget, QEvent::MetaCall);
        return !widget->curve()->isDirtyDisplay() && !widget->needReplot();
    };
    QTRY_VERIFY_WITH_TIMEOUT(drawnCurrent(), 10000);
    QVERIFY(indicator->isHidden());

    // New data: the paint that asks for the new display shows the indicator, before the
    // worker's answer is taken.
    QSignalSpy updated(widget->curve(), &HalvorenCurve::displayUpdated);
    m_manager->addSamples(1, T0 + 10000.0, 1.0, ramp(10));
    widget->replot();
    canvas->grab();
    // Limited to calls queued to the plot widget: this brings the indicator up, while events
    // posted to other objects stay in the queue.
    QCoreApplication::sendPostedEvents(widget, QEvent::MetaCall);
    QVERIFY(widget->curve()->isDirtyDisplay());
    QVERIFY(!indicator->isHidden());
    // It leaves no mark on the tools: a click through it reaches the canvas.
    QVERIFY(indicator->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The display drawn, the indicator goes.
    QVERIFY(updated.wait(10000));
    QTRY_VERIFY_WITH_TIMEOUT(drawnCurrent(), 10000);
    QVERIFY(indicator->isHidden());
}

void TestVisualizationView::aChannelDroppedOnTheViewIsAcquired_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<bool>("payload");
    QTest::addColumn<bool>("deletedMeanwhile");
    QTest::addColumn<QList<NodeIdentifier>>("plots");
    QTest::addColumn<int>("requests");

    // The tree: VR7 > NX > STA > {BDF (node 11, already acquired), LDO (node 12)}.
    QTest::newRow("unchecked channel") << "LDO" << true << false << QList<NodeIdentifier>{11, 12} << 1;
    QTest::newRow("checked channel") << "BDF" << true << false << QList<NodeIdentifier>{11} << 0;
    QTest::newRow("partly checked station") << "STA" << true << false << QList<NodeIdentifier>{11} << 0;
    QTest::newRow("channel gone during the drag") << "LDO" << true << true << QList<NodeIdentifier>{11} << 0;
    QTest::newRow("anything else") << "LDO" << false << false << QList<NodeIdentifier>{11} << 0;
}

void TestVisualizationView::aChannelDroppedOnTheViewIsAcquired()
{
    QFETCH(QString, dropped);
    QFETCH(bool, payload);
    QFETCH(bool, deletedMeanwhile);

    // The root owns the tree: deleting it deletes the network, the station and the channels under
    // it, so the raw pointers below need no deletion of their own.
    QScopedPointer<SelectionTreeWidgetItem> root(new SelectionTreeWidgetItem({QStringLiteral("VR7")}, m_manager.data()));
    auto* network = new SelectionTreeWidgetItem(root.data(), {QStringLiteral("NX")}, m_manager.data());
    auto* station = new SelectionTreeWidgetItem(network, {QStringLiteral("STA")}, m_manager.data());
    auto* bdf = new SelectionTreeWidgetItem(station, {QStringLiteral("BDF")}, m_manager.data());
    auto* ldo = new SelectionTreeWidgetItem(station, {QStringLiteral("LDO")}, m_manager.data());
    m_manager->roots = {root.data()};
    // Has to be filled before the check below, because computeNewState() ignores an item that is
    // not listed here.
    m_manager->channels = {{bdf, 11}, {ldo, 12}};
    // Checking the item goes through the manager like a real click: it acquires node 11 and gives
    // the view its first plot. The station, with one of its two channels checked, becomes
    // partially checked.
    bdf->setCheckState(0, Qt::Checked);
    // Forgets the request made by the setup, so that the expected numbers cover the drop alone.
    m_manager->requests.clear();
    QCOMPARE(ids(m_view->plotWidgets()), QList<NodeIdentifier>({11}));
    QCOMPARE(station->checkState(0), Qt::PartiallyChecked);

    const QHash<QString, SelectionTreeWidgetItem*> items{{"BDF", bdf}, {"LDO", ldo}, {"STA", station}};
    QScopedPointer<QMimeData> data;
    if (payload) {
        data.reset(SelectionNodeMimeData::create(items.value(dropped), m_manager.data()));
    } else {
        data.reset(new QMimeData);
        // Plain text naming the same channel. The view must go by the payload of the tree and not
        // by readable text, so this drag is refused from the moment it enters.
        data->setText(QStringLiteral("VR7/NX/STA/LDO"));
    }
    QVERIFY(data);

    // Dropped on the plot already there: the drop reaches the view through its parents.
    QWidget* target = plot(11)->plot()->canvas();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.data(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QCOMPARE(enter.isAccepted(), payload);
    if (deletedMeanwhile) {
        // The entry goes first, since its key is the address of the item about to be deleted. The
        // mime data still describes that channel, so the drop is accepted but finds nothing to
        // acquire: no request and no new plot.
        m_manager->channels.remove(ldo);
        delete ldo;
    }
    QDropEvent drop(at, Qt::CopyAction, data.data(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QCOMPARE(drop.isAccepted(), payload);

    QTEST(ids(m_view->plotWidgets()), "plots");
    QTEST(m_manager->requests.size(), "requests");
    QCOMPARE(bdf->checkState(0), Qt::Checked);
    // The tree is destroyed on return, while the manager lives until cleanup(); it must not keep a
    // pointer to the root.
    m_manager->roots.clear();
}

void TestVisualizationView::fitToPageReducesHeights_data()
{
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<QList<int>>("minimal");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<int>>("fitted");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("imageWidth");
    QTest::addColumn<int>("total");

    // The total counts one margin between two images and none at the end: 300 + 10 + 200 = 510,
    // well within 800, so heights, margin and width stay as given.
    QTest::newRow("fits as it is") << QList<int>{300, 200} << QList<int>{100, 100} << 700 << 800 << QList<int>{300, 200}
                                   << 10 << 700 << 510;
    // The heights, the margin and the width all shrink, and 396 + 6 + 396 = 798 fits the page of
    // 800.
    QTest::newRow("two shrunk plots") << QList<int>{600, 600} << QList<int>{100, 100} << 700 << 800
                                      << QList<int>{396, 396} << 6 << 458 << 798;
    // A plot is not reduced below its minimal height, so the total of 800 + 9 + 800 = 1609 may
    // exceed the page. The images are then spread over several pages.
    QTest::newRow("minimal heights win") << QList<int>{800, 800} << QList<int>{800, 800} << 700 << 800
                                         << QList<int>{800, 800} << 9 << 695 << 1609;
}

void TestVisualizationView::fitToPageReducesHeights()
{
    QFETCH(QList<int>, heights);
    QFETCH(QList<int>, minimal);
    QFETCH(int, width);
    QFETCH(int, height);
    const PageImageLayout::Fit fit = PageImageLayout::fitToPage(heights, minimal, width, height);
    QTEST(fit.heights, "fitted");
    QTEST(fit.margin, "margin");
    QTEST(fit.imageWidth, "imageWidth");
    QTEST(fit.totalHeight, "total");
}

void TestVisualizationView::pagesTakeTheImagesThatFit_data()
{
    QTest::addColumn<QList<int>>("imageHeights");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<QList<int>>("pageHeights");

    // After 350 and its margin of 5, adding 500 would reach 855, so a new page begins. That page
    // holds 500 + 5 + 100 + 5 = 610, its last 5 rows being the closing band.
    QTest::newRow("350 alone, then 500 and 100") << QList<int>{350, 500, 100} << 5 << 800 << QList<int>{355, 610};
    // Two images of a page's height each get a page; none is dropped, no empty page follows.
    QTest::newRow("full pages") << QList<int>{800, 800} << 9 << 800 << QList<int>{809, 809};
    // An image taller than the page is kept whole on a page of its own, 900 + 10 = 910. What
    // follows starts another page, even though 100 would have fitted beside the first 200.
    QTest::newRow("taller than a page") << QList<int>{200, 900, 100} << 10 << 800 << QList<int>{210, 910, 110};
    // The closing band is not counted when deciding what fits: 396 + 6 + 396 = 798 stays within
    // 800, and the page then ends at 804.
    QTest::newRow("one shrunk page") << QList<int>{396, 396} << 6 << 800 << QList<int>{804};
    QTest::newRow("nothing imposed, nothing to place") << QList<int>{} << 10 << 800 << QList<int>{};
}

void TestVisualizationView::pagesTakeTheImagesThatFit()
{
    QFETCH(QList<int>, imageHeights);
    QFETCH(int, margin);
    QFETCH(int, pageHeight);
    QList<QImage> images;
    for (int i = 0; i < imageHeights.size(); ++i)
        images.append(titled(120, imageHeights.at(i), QStringLiteral("plot %1").arg(i)));
    const QList<QImage> pages = PageImageLayout::combine(images, 120, pageHeight, 0, margin, QBrush(Qt::white));
    QList<int> heights;
    for (const QImage& page : pages) {
        heights.append(page.height());
        // Each page takes the title of the first image of the whole set, the later pages included,
        // so that they can be recognised as one export.
        QCOMPARE(page.text(QStringLiteral("title")), QStringLiteral("plot 0"));
        // Each page ends with a band.
        QCOMPARE(page.pixel(60, page.height() - 1), QColor(Qt::lightGray).rgb());
    }
    QTEST(heights, "pageHeights");
}

void TestVisualizationView::naturalPageStacksTheSelectedPlotsInSelectionOrder()
{
    // The natural page: images of 200, 150 and 300 rows, bands between them only.
    const QList<QImage> images{titled(400, 200, QStringLiteral("a")), titled(500, 150, QStringLiteral("b")),
                               titled(450, 300, QStringLiteral("c"))};
    // A page height of 0 asks for the natural page, whose total height is passed instead: the
    // three images and two margins, 670 rows. The width is that of the widest image, and white
    // fills the rest beside the narrower ones.
    const QList<QImage> pages = PageImageLayout::combine(images, 500, 0, 200 + 150 + 300 + 2 * 10, 10, QBrush(Qt::white));
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().size(), QSize(500, 670));
    QList<int> expectedBands;
    // The first band follows the 200 rows of the first image. The second starts at 200 + 10 + 150
    // = 360, and the last image runs to the bottom without a band after it.
    for (int y = 200; y < 210; ++y)
        expectedBands.append(y);
    for (int y = 360; y < 370; ++y)
        expectedBands.append(y);
    QCOMPARE(bandRows(pages.first()), expectedBands);
    // Nothing selected and no size: one null page.
    const QList<QImage> empty = PageImageLayout::combine({}, 0, 0, -10, 10, QBrush(Qt::white));
    QCOMPARE(empty.size(), 1);
    QVERIFY(empty.first().isNull());

    // Through the view: the third plot clicked, then the first Control-clicked.
    addNodes({1, 2, 3});
    clickTitle(3);
    clickTitle(1, Qt::ControlModifier);
    const QList<QImage> viewPages = m_view->createImage(0, 0);
    QCOMPARE(viewPages.size(), 1);
    QVERIFY(viewPages.first().text(QStringLiteral("title")).contains(QStringLiteral("voie3")));
    const QImage third = m_view->createImage(3, 0, 0);
    const QImage first = m_view->createImage(1, 0, 0);
    // The pictures follow the order of the clicks, 3 above 1, with one margin of 10 between them.
    // The page's title is therefore that of plot 3.
    QCOMPARE(viewPages.first().height(), third.height() + 10 + first.height());
    QVERIFY(viewPages.first().width() >= third.width());

    m_controller->unselectAll();
    // With page dimensions given, an empty selection gives no page at all, unlike the natural page
    // above, which is a single null image.
    QVERIFY(m_view->createImage(700, 800).isEmpty());
}

void TestVisualizationView::imposedPagesKeepEveryPlot()
{
    addNodes({1, 2, 3, 4, 5, 6});
    m_controller->selectAll();
    // The page is deliberately small for six plots, so they have to be spread out, and none may be
    // lost or cut off on the way.
    const QList<QImage> pages = m_view->createImage(600, 300);
    QVERIFY(!pages.isEmpty());
    int bands = 0;
    for (const QImage& page : pages) {
        QVERIFY(!page.isNull());
        QCOMPARE(page.width(), pages.first().width());
        bands += page.pixel(page.width() / 2, page.height() - 1) == QColor(Qt::lightGray).rgb() ? 1 : 0;
    }
    // Every plot image is somewhere: six images in all, each followed by its band.
    int images = 0;
    for (const QImage& page : pages) {
        const QList<int> rows = bandRows(page);
        for (int i = 0; i < rows.size(); ++i) {
            // Consecutive grey rows form one band: rows 200 to 209 count once, and a gap starts
            // the next. As each image is followed by a band, the number of bands is the number of
            // images placed.
            if (i == 0 || rows.at(i) != rows.at(i - 1) + 1)
                ++images;
        }
    }
    QCOMPARE(images, 6);
    QCOMPARE(bands, pages.size());
}

void TestVisualizationView::imageOfOneNode()
{
    addNodes({4});
    waitForDisplay(4);
    VisualizationPlotWidget* widget = plot(4);
    const QRect minimal = widget->getMinimalPrintableExtraInfoAndTitleGeometry();
    const QImage natural = m_view->createImage(4, 0, 0);
    // A picture is the plot with its caption column beside it, so the widths add up while the
    // height is that of the taller of the two.
    QCOMPARE(natural.width(), widget->plot()->width() + minimal.width());
    QCOMPARE(natural.height(), std::max(widget->plot()->height(), minimal.height()));
    QCOMPARE(natural.text(QStringLiteral("title")).section('\n', 1), QStringLiteral("Pa"));
    // The name an export proposes is the node's whole name, never its elided title.
    QVERIFY(widget->titleLabel()->text().contains(QStringLiteral("…")));
    QCOMPARE(natural.text(QStringLiteral("title")).section('\n', 0, 0), QStringLiteral("VR7/XX/STA_00/voie4"));
    // A page with a height of 0 is not imposed: the width of 800 is ignored and the natural size
    // is kept. With both dimensions given, the result has exactly that size.
    QCOMPARE(m_view->createImage(4, 800, 0).size(), natural.size());
    QCOMPARE(m_view->createImage(4, 640, 480).size(), QSize(640, 480));
    // Six extra lines and the title's, its name broken after its separators over the unit.
    const int titleLines = widget->titleLabel()->text().count(QStringLiteral("<br>")) + 1;
    QVERIFY(titleLines >= 2);
    QCOMPARE(minimal.height(), (6 + titleLines) * QFontMetrics(QFont()).height() + 20);

    // The result does not fall below 100 in these cases: a page dimension of 0 gives 100, and so
    // does the narrow widget of 200 by 750. The three resizes show that it depends on the widget's
    // current shape as well as on the argument.
    QCOMPARE(widget->getHeight(0), 100);
    widget->resize(564, 324);
    QCOMPARE(widget->getHeight(600), 600);
    widget->resize(750, 200);
    QCOMPARE(widget->getHeight(600), 200);
    widget->resize(200, 750);
    QCOMPARE(widget->getHeight(600), 100);

    LogCapture log;
    // An id without a plot gives a null image and an error in the log; the caller has to test for
    // the null image.
    QVERIFY(m_view->createImage(77, 0, 0).isNull());
    QVERIFY(log.contains(ErrorLevel, QStringLiteral("77")));
}

void TestVisualizationView::imagesHoldTheCurveTheViewHasNotDrawnYet()
{
    // The operator copies or exports the plots before their workers could draw them.
    BusyPool pool(8);
    addNodes({4});
    m_controller->setSelectedPlotWidget(4);
    plot(4)->replot();
    plot(4)->plot()->canvas()->grab();
    QVERIFY(plot(4)->curve()->isDirtyDisplay());
    // The export cannot wait for the worker, so it has to compute the display itself. The caption
    // is filled at the same time, since it is part of the picture.
    const QImage single = m_view->createImage(4, 0, 0);
    const QList<QImage> pages = m_view->createImage(0, 0);
    const QString drawnInformation = QStringLiteral("min: 0<br>max: 9");
    QVERIFY(plot(4)->extraInfoLabel()->text().contains(drawnInformation));

    // The same pictures as once the worker has drawn the plot.
    pool.release();
    waitForDisplay(4);
    QVERIFY(plot(4)->extraInfoLabel()->text().contains(drawnInformation));
    QCOMPARE(single, m_view->createImage(4, 0, 0));
    QCOMPARE(pages.size(), 1);
    // value(0) gives a null image if the list is empty, so a missing page fails the comparison
    // instead of reading past the end.
    QCOMPARE(pages.first(), m_view->createImage(0, 0).value(0));
}

// A run's picture is drawn by a plot of its own, off screen, as large as the plot that shows
// its channel: its node's, else (its node gone with a reconnection) the plot of the same name,
// else any plot of the view. Never the hidden plot's own size hint, which the view's plots
// do not keep once they are laid out taller.
void TestVisualizationView::spanPictureTakesTheSizeOfThePlotShown_data()
{
    QTest::addColumn<NodeIdentifier>("channel");
    QTest::addColumn<QString>("name");
    QTest::newRow("its node's plot") << NodeIdentifier(4) << QStringLiteral("VR7/XX/STA_00/voie4");
    QTest::newRow("its node gone, the plot of its name") << NodeIdentifier(99) << QStringLiteral("VR7/XX/STA_00/voie4");
    QTest::newRow("no plot of its name") << NodeIdentifier(99) << QStringLiteral("VR7/XX/STA_00/voie9");
}

void TestVisualizationView::spanPictureTakesTheSizeOfThePlotShown()
{
    QFETCH(NodeIdentifier, channel);
    QFETCH(QString, name);
    addNodes({4});
    waitForDisplay(4);
    // The plot laid out well taller than its size hint, as on a tall screen.
    VisualizationPlotWidget* shown = plot(4);
    // Twice the hint plus 100 is far enough from the hint that a picture drawn at the hint's
    // height could not pass for one drawn at the plot's.
    shown->resize(shown->width(), 2 * shown->sizeHint().height() + 100);
    const QSize size = shown->size();
    QVERIFY(size.height() > shown->sizeHint().height() + 100);
    const QImage natural = m_view->createImage(4, 0, 0);
    // Making the picture must leave the plot on the screen at the size it had.
    QCOMPARE(shown->size(), size);

    // The samples are passed along with the request, so the picture can be drawn even for channel
    // 99, which has no node. The span covers the whole ramp, from its first sample to the one at
    // T0 + 9000.
    const QImage picture = m_view->createSpanImage({channel, name, m_manager->getData(4)}, T0, T0 + 9000.0);
    QCOMPARE(picture.height(), natural.height());
}

// A file longer than the point limit: the plot itself says which span it shows and which
// it left out, in the view and in its images.
void TestVisualizationView::thePlotNamesWhatItsPointLimitLeftOut()
{
    m_manager->addNode(4, VisualizationTestDataManager::File);
    m_manager->select();
    QCoreApplication::sendPostedEvents();
    // simplified() turns the line breaks of the note into single spaces, so the comparison does
    // not depend on where the text is wrapped. Without a label the note is empty.
    const auto note = [this] {
        const QwtPlotItemList labels = plot(4)->plot()->itemList(QwtPlotItem::Rtti_PlotTextLabel);
        return labels.isEmpty() ? QString()
                                : static_cast<QwtPlotTextLabel*>(labels.first())->text().text().simplified();
    };
    QCOMPARE(note(), QString());
    // Six days of one sample a second, a day a block, from 1970-01-01: the first day goes.
    const QVector<double> day(1000000, 1.0);
    // A million samples at one a second last 1e9 ms, so block k starts at k * 1e9, exactly where
    // the previous one ended, and the six form one unbroken record.
    for (int k = 0; k < 6; ++k)
        m_manager->addSamples(4, k * 1e9, 1.0, day);
    QCoreApplication::sendPostedEvents();
    // The first block is left out: 1e9 ms is 11 days, 13 hours, 46 minutes and 40 seconds, hence
    // 12/01/1970 13:46:40. The last sample shown is one second short of 6e9 ms, that is 11/03/1970
    // 10:39:59.
    QCOMPARE(note(), QStringLiteral("Limite de points atteinte : seules les données du 12/01/1970 13:46:40.000 au "
                                    "11/03/1970 10:39:59.000 (UTC) sont affichées, celles du 01/01/1970 00:00:00.000 "
                                    "au 12/01/1970 13:46:40.000 sont laissées de côté"));
}

HALVOREN_TEST_MAIN(TestVisualizationView)
#include "tst_visualizationview.moc"
