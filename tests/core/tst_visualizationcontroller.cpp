/*
 * Drives a visualization controller from a test data manager and checks the views, selections,
 * signals and toasts that come out. A test adds nodes to the manager, calls select() to have the
 * controller take them as plots, then adds samples, from which a plot gets its default view; zooms
 * and time windows are read back from the zoom stack and the current view. A fresh manager and
 * controller are made for each test. Settings come in only where a test writes a settings file and
 * hands the result to the controller.
 */
#include "LogCapture.h"
#include "TestSetup.h"
#include "VisualizationTestDataManager.h"

#include "settings/FileSettings.h"
#include "settings/HalvorenSettings.h"
#include "visualization/IVisualization.h"
#include "visualization/VisualizationController.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Halvoren::Core::Log;

namespace {
// The values rise by one from first, so the amplitude range is known beforehand: ramp(10, 5) runs
// from 5 to 14, a height of 9.
QVector<double> ramp(int count, double first = 0.0)
{
    QVector<double> values;
    for (int i = 0; i < count; ++i)
        values.append(first + i);
    return values;
}

// Takes the first argument of each recorded emission, which has to be a node id. Order and repeats
// are kept, so a test can check which plots were told, in what order and how many times.
QList<NodeIdentifier> idsOf(const QSignalSpy& spy)
{
    QList<NodeIdentifier> ids;
    for (const QList<QVariant>& arguments : spy)
        ids.append(arguments.at(0).value<NodeIdentifier>());
    return ids;
}

// Scales a view about its centre, as the factor zooms do.
QRectF scaled(const QRectF& view, double widthFactor, double heightFactor)
{
    // For (0, 0, 9000, 9) with factors 0.5 and 1, the centre stays at (4500, 4.5) and the result
    // is (2250, 0, 4500, 9).
    const double width = view.width() * widthFactor;
    const double height = view.height() * heightFactor;
    return QRectF(view.center().x() - width / 2, view.center().y() - height / 2, width, height);
}

// The program's time-series view as far as markers and images go.
class RecordingVisualization : public IVisualization
{
public:
    // The answer is a fixed yes, which differs from what the controller says without a view; the
    // ids are kept to show which plots the question was about.
    bool isMarkersExist(QList<NodeIdentifier> nodeIds) override
    {
        askedIds = nodeIds;
        return true;
    }
    // Leaves askedIds as it was: this call carries no ids, and the size of the image is what shows
    // that width and height came through.
    QList<QImage> createImage(int width, int height) override { return {QImage(width, height, QImage::Format_RGB32)}; }
    QImage createImage(NodeIdentifier nodeId, int width, int height) override
    {
        askedIds = {nodeId};
        return QImage(width, height, QImage::Format_RGB32);
    }
    QImage createSpanImage(const SpanChannel& channel, double, double) override
    {
        askedIds = {channel.id};
        return QImage(1, 1, QImage::Format_RGB32);
    }

    // Ids of the latest call that carried some; such a call replaces the list, so read it before
    // making the next one.
    QList<NodeIdentifier> askedIds;
};

enum DisplayFlag
{
    DisplaySamples,
    UpscaleCurves,
    CenterAmplitudes
};
}

// A column of test data needs a type known to Qt's meta-type system, which an enum of the test's
// own is not until declared. The macro has to stand at global scope, hence after the unnamed
// namespace is closed.
Q_DECLARE_METATYPE(DisplayFlag)

class TestVisualizationController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void newControllerDefaultsThenSettingsDefaults();
    void settingsGiveTheZoomFactors();
    void nullSettingsAreRefusedAndKeepThePreviousOnes();
    void displayFlagsAreSavedAndReachThePlots_data();
    void displayFlagsAreSavedAndReachThePlots();

    void newNodesAreVisualizedInAscendingOrderAndSelected();
    void refreshDropsRemovedNodesFromTheSelection();
    void selectionOperations();
    void removeSelectedPlotsAsksTheDataManager();
    void markersAndImagesGoThroughTheView();

    void addZoomStacksOneZoomAboveTheBase();
    void zoomOnALiveNodeIsAnnounced();
    void factorZoomsScaleTheSelectedViewsAboutTheirCentre_data();
    void factorZoomsScaleTheSelectedViewsAboutTheirCentre();
    void restoringTheDefaultViewTwiceComparesWithTheDroppedZoom();
    void setViewRefusesInvalidDates_data();
    void setViewRefusesInvalidDates();
    void setViewZoomsEveryPlotToTheWindow();
    void newAcquisitionParametersUnzoomLivePlotsOnly();

    void pointLimitToast_data();
    void pointLimitToast();
    void pointLimitOfARealContainerIsToastedOnce();
    void pointLimitNamesTheSpansKeptAndLeftOut_data();
    void pointLimitNamesTheSpansKeptAndLeftOut();

private:
    void addFileNodeWithRamp(NodeIdentifier id, double first = 0.0);
    QString writeUserSettings(const QByteArray& content);

    QScopedPointer<QTemporaryDir> m_folder;
    QScopedPointer<VisualizationTestDataManager> m_manager;
    QScopedPointer<VisualizationController> m_controller;
    // m_settings is handed a bare pointer to this store, so the store has to outlive it.
    QScopedPointer<FileSettings> m_store;
    QScopedPointer<HalvorenSettings> m_settings;
};

void TestVisualizationController::initTestCase()
{
    // The signal's own spelling of the list type, so that spies can record it.
    qRegisterMetaType<QList<NodeIdentifier>>("QList<NodeIdentifier>");
}

void TestVisualizationController::init()
{
    m_folder.reset(new QTemporaryDir);
    m_manager.reset(new VisualizationTestDataManager);
    m_controller.reset(new VisualizationController);
    m_controller->setDataManager(m_manager.data());
}

void TestVisualizationController::cleanup()
{
    // Users go before what they use: the controller was given bare pointers to the manager and
    // perhaps to the settings, and the settings one to the store. The folder stays until the next
    // init() replaces it.
    m_controller.reset();
    m_manager.reset();
    m_settings.reset();
    m_store.reset();
}

// A file node holding ten samples at 1 Hz from 0 ms: its default view is (0, first, 9000, 9).
void TestVisualizationController::addFileNodeWithRamp(NodeIdentifier id, double first)
{
    // select() comes before the samples so that the node already has a plot when they arrive and
    // its default view can follow them. Ten samples at 1 Hz span nine intervals, hence the 9000
    // ms.
    m_manager->addNode(id, VisualizationTestDataManager::File);
    m_manager->select();
    m_manager->addSamples(id, 0, 1.0, ramp(10, first));
}

// Writes the content to a file in the test's folder, then builds a store and the settings on top
// of it. The controller knows nothing of them until the test calls setSettings(). Empty content
// leaves the settings to their own defaults.
QString TestVisualizationController::writeUserSettings(const QByteArray& content)
{
    const QString path = m_folder->filePath(QStringLiteral("halvoren.properties"));
    {
        // The inner block ends the life of this QFile, which flushes and closes it, before
        // loadFile() opens the same path.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
    m_store.reset(new FileSettings);
    m_store->loadFile(path, false);
    m_settings.reset(new HalvorenSettings);
    m_settings->setSettings(m_store.data());
    return path;
}

void TestVisualizationController::newControllerDefaultsThenSettingsDefaults()
{
    QVERIFY(m_controller->isVisualizationPlotWidgetEmpty());
    QVERIFY(m_controller->isSelectedPlotWidgetEmpty());
    QCOMPARE(m_controller->getLastNodeIdSelected(), UnknownNodeIdentifier);
    QVERIFY(!m_controller->isSynchronizedHorizontal());
    QVERIFY(!m_controller->isSynchronizedVertical());
    QVERIFY(!m_controller->isDisplaySamplesEnabled());
    QVERIFY(!m_controller->isUpscaleCurvesEnabled());
    QVERIFY(!m_controller->isCenterAmplitudesEnabled());

    // With an empty file the values read below are the settings' defaults. They differ from those
    // of a bare controller in one flag: horizontal synchronisation is now on.
    writeUserSettings(QByteArray());
    QSignalSpy anySignal(m_controller.data(), &VisualizationController::plotDataChanged);
    m_controller->setSettings(m_settings.data());
    QVERIFY(m_controller->isSynchronizedHorizontal());
    QVERIFY(!m_controller->isSynchronizedVertical());
    QVERIFY(!m_controller->isDisplaySamplesEnabled());
    QVERIFY(!m_controller->isUpscaleCurvesEnabled());
    QVERIFY(!m_controller->isCenterAmplitudesEnabled());
    // Counts plotDataChanged alone: taking over the settings asks for no redraw while there is no
    // plot.
    QCOMPARE(anySignal.count(), 0);
}

void TestVisualizationController::settingsGiveTheZoomFactors()
{
    // The key of the horizontal factor is spelt ZoomInHactor and has to stay so: a key that the
    // settings did not look up could not bring the 0.5 that halves the width below.
    writeUserSettings("[General]\nZoomInHactor=0.5\nZoomInVFactor=0.25\nsynchronizationVertical=true\n"
                      "displaySamples=true\nupscaleCurves=true\ncenterAmplitude=true\n");
    m_controller->setSettings(m_settings.data());
    QVERIFY(m_controller->isSynchronizedVertical());
    QVERIFY(m_controller->isDisplaySamplesEnabled());
    QVERIFY(m_controller->isUpscaleCurvesEnabled());
    QVERIFY(m_controller->isCenterAmplitudesEnabled());

    addFileNodeWithRamp(1);
    const QRectF base(0, 0, 9000, 9);
    QCOMPARE(m_controller->getCurrentView(1), base);
    m_controller->zoomInHorizontalVisualization();
    QCOMPARE(m_controller->getCurrentView(1), scaled(base, 0.5, 1));
    // Zooms build on the current view, not on the base: this one starts from the view already
    // halved in width and ends at (2250, 3.375, 4500, 2.25).
    m_controller->zoomInVerticalVisualization();
    QCOMPARE(m_controller->getCurrentView(1), scaled(base, 0.5, 0.25));
}

void TestVisualizationController::nullSettingsAreRefusedAndKeepThePreviousOnes()
{
    writeUserSettings("[General]\nsynchronizationHorizontal=false\ndisplaySamples=true\n");
    m_controller->setSettings(m_settings.data());
    LogCapture log;
    m_controller->setSettings(nullptr);
    QCOMPARE(log.count(LogLevels::Error, "Impossible d'utiliser les préférences car son pointeur est nul"), 1);
    // True comes from the file, while the default is false, so a fall back to the defaults would
    // show here.
    QVERIFY(m_controller->isDisplaySamplesEnabled());

    // The stored settings still receive the flags.
    m_controller->setSynchronizedVertical(true);
    QVERIFY(m_settings->getSynchronizationVerticalEnable());
}

void TestVisualizationController::displayFlagsAreSavedAndReachThePlots_data()
{
    QTest::addColumn<DisplayFlag>("flag");
    QTest::newRow("display samples") << DisplaySamples;
    QTest::newRow("upscale curves") << UpscaleCurves;
    QTest::newRow("center amplitudes") << CenterAmplitudes;
}

void TestVisualizationController::displayFlagsAreSavedAndReachThePlots()
{
    QFETCH(DisplayFlag, flag);
    writeUserSettings(QByteArray());
    m_controller->setSettings(m_settings.data());
    // Added out of order on purpose: the redraws are expected in ascending order of id whatever
    // the order of adding.
    for (NodeIdentifier id : {7u, 3u, 5u})
        m_manager->addNode(id, VisualizationTestDataManager::File);
    m_manager->select();

    QSignalSpy redraws(m_controller.data(), &VisualizationController::plotDataChanged);
    QSignalSpy centred(m_controller.data(), &VisualizationController::centerAmplitudeEnabled);
    switch (flag) {
    case DisplaySamples:
        m_controller->setDisplaySamplesEnabled(true);
        QVERIFY(m_controller->isDisplaySamplesEnabled());
        QVERIFY(m_settings->getDisplaySamplesEnable());
        break;
    case UpscaleCurves:
        m_controller->setUpscaleCurvesEnabled(true);
        QVERIFY(m_controller->isUpscaleCurvesEnabled());
        QVERIFY(m_settings->getUpscaleCurvesEnable());
        break;
    case CenterAmplitudes:
        // Announced even when the flag does not change.
        m_controller->setCenterAmplitudesEnabled(false);
        QVERIFY(!m_settings->getCenterAmplitudesEnable());
        QCOMPARE(centred.count(), 1);
        // The signal carries the flag itself and stands in for the redraws, of which there are
        // none.
        QCOMPARE(centred.at(0).at(0).toBool(), false);
        QCOMPARE(redraws.count(), 0);
        // Returns instead of breaking, because the checks after the switch hold for the other two
        // flags: they redraw the plots one by one and announce no centring.
        return;
    }
    QCOMPARE(idsOf(redraws), QList<NodeIdentifier>({3, 5, 7}));
    QCOMPARE(centred.count(), 0);
}

void TestVisualizationController::newNodesAreVisualizedInAscendingOrderAndSelected()
{
    for (NodeIdentifier id : {7u, 3u, 5u})
        m_manager->addNode(id, VisualizationTestDataManager::File);
    // Neither of these two gets a plot: 9 is a health-state node, and 11 has no data source node
    // behind it, which is told at debug level and does not stop the others.
    m_manager->addNode(9, VisualizationTestDataManager::File, true, IDataSourceNode::HEALTHSTATE);
    m_manager->addNullNode(11);

    QList<QString> order;
    // Both signals write to one list, since two separate spies could not tell which came first.
    // The plots have to be announced before the selection that refers to them.
    connect(m_controller.data(), &VisualizationController::visualizedPlotsChanged, this,
            [&order] { order.append(QStringLiteral("visualized")); });
    connect(m_controller.data(), &VisualizationController::selectedPlotWidgetsChanged, this,
            [&order] { order.append(QStringLiteral("selected")); });
    QSignalSpy redraws(m_controller.data(), &VisualizationController::plotDataChanged);
    LogCapture log;
    m_manager->select();

    QCOMPARE(m_controller->getVisualizedNodeIds(), QList<NodeIdentifier>({3, 5, 7}));
    QCOMPARE(m_controller->getSelectedNodeIds(), QList<NodeIdentifier>({3, 5, 7}));
    // Of several plots that arrive together, the lowest id becomes the last selected one, not the
    // last of the list.
    QCOMPARE(m_controller->getLastNodeIdSelected(), NodeIdentifier(3));
    QCOMPARE(order, QList<QString>({QStringLiteral("visualized"), QStringLiteral("selected")}));
    QCOMPARE(redraws.count(), 0); // a new plot waits for its data
    QCOMPARE(log.count(LogLevels::Debug, "Aucun DataSourceNode attachée au noeud d'id 11"), 1);

    // A refresh that changes nothing still announces both.
    order.clear();
    m_manager->select();
    QCOMPARE(order.size(), 2);
    QCOMPARE(m_controller->getVisualizedNodeIds(), QList<NodeIdentifier>({3, 5, 7}));
}

void TestVisualizationController::refreshDropsRemovedNodesFromTheSelection()
{
    for (NodeIdentifier id : {3u, 5u, 7u})
        m_manager->addNode(id, VisualizationTestDataManager::File);
    m_manager->select();

    // Leaves 5 selected alone; the update after it then adds 7, which becomes the last selected.
    // Once 7 is gone, that role falls back to 5, the one still selected.
    m_controller->setSelectedPlotWidget(5);
    m_controller->updateSelectedPlotWidget(7);
    QCOMPARE(m_controller->getLastNodeIdSelected(), NodeIdentifier(7));
    m_manager->dropNode(7);
    m_manager->select();
    QCOMPARE(m_controller->getVisualizedNodeIds(), QList<NodeIdentifier>({3, 5}));
    QCOMPARE(m_controller->getSelectedNodeIds(), QList<NodeIdentifier>({5}));
    QCOMPARE(m_controller->getLastNodeIdSelected(), NodeIdentifier(5));

    // Emptied by the refresh: the last selected id stays, even though its plot is gone.
    m_manager->dropNode(5);
    m_manager->select();
    QVERIFY(m_controller->isSelectedPlotWidgetEmpty());
    QCOMPARE(m_controller->getLastNodeIdSelected(), NodeIdentifier(5));
    // An id without a plot gets a stack of one null rectangle rather than an empty stack, so
    // reading its first entry stays valid.
    QCOMPARE(m_controller->getZoomStack(5), QStack<QRectF>() << QRectF());
    QCOMPARE(m_controller->getCurrentView(5), QRectF());
}

void TestVisualizationController::selectionOperations()
{
    for (NodeIdentifier id : {1u, 2u, 3u})
        m_manager->addNode(id, VisualizationTestDataManager::File);
    m_manager->select();
    QSignalSpy changes(m_controller.data(), &VisualizationController::selectedPlotWidgetsChanged);

    m_controller->unselectAll();
    QVERIFY(m_controller->isSelectedPlotWidgetEmpty());
    // Emptying the selection does not clear the last selected id, which therefore need not be
    // among the selected ones.
    QCOMPARE(m_controller->getLastNodeIdSelected(), NodeIdentifier(1));

    // 4 has no plot and is taken all the same: ids are not checked against the plots here. Its
    // repeat is dropped, the order given is kept, and the last id added becomes the last selected.
    m_controller->addSelectedPlotWidgets({4, 4, 2});
    QCOMPARE(m_controller->getSelectedNodeIds(), QList<NodeIdentifier>({4, 2}));
    QCOMPARE(m_controller->getLastNodeIdSelected(), NodeIdentifier(2));

    // An update is a toggle: it takes a selected id out and puts any other in. Taking out 4 leaves
    // the last selected id at 2; taking out 2 itself resets it to unknown, although the selection
    // still changes in the same way.
    m_controller->updateSelectedPlotWidget(4); // selected, but not the last one
    QCOMPARE(m_controller->getSelectedNodeIds(), QList<NodeIdentifier>({2}));
    QCOMPARE(m_controller->getLastNodeIdSelected(), NodeIdentifier(2));
    m_controller->updateSelectedPlotWidget(2);
    QCOMPARE(m_controller->getLastNodeIdSelected(), UnknownNodeIdentifier);
    m_controller->updateSelectedPlotWidget(3);
    QCOMPARE(m_controller->getLastNodeIdSelected(), NodeIdentifier(3));

    // Adds what is missing after what is there: 3 was already selected, so it stays in front and
    // remains the last selected, and 1 and 2 follow.
    m_controller->selectAll();
    QCOMPARE(m_controller->getSelectedNodeIds(), QList<NodeIdentifier>({3, 1, 2}));
    QCOMPARE(m_controller->getLastNodeIdSelected(), NodeIdentifier(3));

    m_controller->addSelectedPlotWidgets({1}); // nothing new, still announced
    // One announcement per call since the spy was set: unselectAll(), two additions, three updates
    // and selectAll().
    QCOMPARE(changes.count(), 7);
}

void TestVisualizationController::removeSelectedPlotsAsksTheDataManager()
{
    for (NodeIdentifier id : {1u, 2u, 3u})
        m_manager->addNode(id, VisualizationTestDataManager::File);
    m_manager->select();
    m_controller->updateSelectedPlotWidget(2);
    QSignalSpy changes(m_controller.data(), &VisualizationController::selectedPlotWidgetsChanged);

    // The controller passes the selected ids on in one request and changes nothing itself; a plot
    // goes when the manager's next selection no longer holds its node. This manager records the
    // request and keeps its nodes, so plots and selection stay.
    m_controller->removeSelectedPlots();
    QCOMPARE(m_manager->removalRequests, QList<QList<NodeIdentifier>>({{1, 3}}));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(m_controller->getVisualizedNodeIds(), QList<NodeIdentifier>({1, 2, 3}));
}

void TestVisualizationController::markersAndImagesGoThroughTheView()
{
    QSignalSpy removed(m_controller.data(), &VisualizationController::plotMarkersRemoved);
    // No view has been set yet. Questions about markers and images then get an empty answer
    // instead of failing, while the removal is still announced, with the empty selection as its
    // ids.
    m_controller->removeAllMarkers();
    QCOMPARE(removed.count(), 1);
    QVERIFY(removed.at(0).at(0).value<QList<NodeIdentifier>>().isEmpty());
    QVERIFY(!m_controller->isMarkersExist());
    QVERIFY(m_controller->createImage(10, 10).isEmpty());
    QVERIFY(m_controller->createImage(1, 10, 10).isNull());

    RecordingVisualization view;
    m_controller->setVisualization(&view);
    // The ids come from the selection, not from the plots: there are no nodes here at all, and the
    // view is still asked about 4 and 2, in that order.
    m_controller->addSelectedPlotWidgets({4, 2});
    QVERIFY(m_controller->isMarkersExist());
    QCOMPARE(view.askedIds, QList<NodeIdentifier>({4, 2}));
    QCOMPARE(m_controller->createImage(20, 10).value(0).size(), QSize(20, 10));
    // The image of a single plot is asked for by the id given, whether or not that plot is
    // selected.
    QCOMPARE(m_controller->createImage(9, 30, 40).size(), QSize(30, 40));
    QCOMPARE(view.askedIds, QList<NodeIdentifier>({9}));
    // This is the second emission, hence at(1) below. It carries the ids now selected, where the
    // first, made before any selection, carried none.
    m_controller->removeAllMarkers();
    QCOMPARE(removed.at(1).at(0).value<QList<NodeIdentifier>>(), QList<NodeIdentifier>({4, 2}));
}

void TestVisualizationController::addZoomStacksOneZoomAboveTheBase()
{
    addFileNodeWithRamp(1);
    const QRectF base(0, 0, 9000, 9);
    QCOMPARE(m_controller->getZoomStack(1), QStack<QRectF>() << base);
    QSignalSpy viewChanges(m_controller.data(), &VisualizationController::currentViewChanged);
    QSignalSpy redraws(m_controller.data(), &VisualizationController::plotDataChanged);
    QSignalSpy zooms(m_controller.data(), &VisualizationController::zoomAdded);

    m_controller->addZoom(1, QRectF(100, 2, 0, 3)); // empty: ignored
    QCOMPARE(redraws.count(), 0);

    // The width is raised to 1 ms while the left edge and the amplitudes stay: 100 to 100.5
    // becomes 100 to 101.
    m_controller->addZoom(1, QRectF(100, 2, 0.5, 3)); // narrower than 1 ms
    QCOMPARE(m_controller->getZoomStack(1), QStack<QRectF>() << base << QRectF(100, 2, 1.0, 3));
    QCOMPARE(viewChanges.count(), 1);

    m_controller->addZoom(1, QRectF(100, 0, 50, 9)); // keeps the left edge
    QCOMPARE(m_controller->getZoomStack(1), QStack<QRectF>() << base << QRectF(100, 0, 50, 9));
    // The view counts as changed when both its edges move. Going from 100..101 to 100..150 moves
    // the right one alone, so the plot is redrawn, the second redraw below, without a change of
    // view being announced.
    QCOMPARE(viewChanges.count(), 1);
    QCOMPARE(idsOf(redraws), QList<NodeIdentifier>({1, 1}));
    QCOMPARE(zooms.count(), 0); // no live plot involved
}

void TestVisualizationController::zoomOnALiveNodeIsAnnounced()
{
    m_manager->addNode(2, VisualizationTestDataManager::Live);
    m_manager->select();
    m_manager->addSamples(2, 0, 1.0, ramp(10));
    QSignalSpy zooms(m_controller.data(), &VisualizationController::zoomAdded);
    // On a live plot addZoom() also emits zoomAdded, which it does not on the file plot of the
    // test before.
    m_controller->addZoom(2, QRectF(1000, 0, 2000, 5));
    QCOMPARE(zooms.count(), 1);
    QCOMPARE(m_controller->getCurrentView(2), QRectF(1000, 0, 2000, 5));
}

void TestVisualizationController::factorZoomsScaleTheSelectedViewsAboutTheirCentre_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<double>("widthFactor");
    QTest::addColumn<double>("heightFactor");
    QTest::newRow("in horizontal") << 0 << 0.9 << 1.0;
    // Zooming out divides by the factor: 9000 / 0.9 is 10000, so the view runs from -500 to 9500
    // and one step in would bring it back to 0..9000.
    QTest::newRow("out horizontal") << 1 << 1 / 0.9 << 1.0;
    QTest::newRow("in vertical") << 2 << 1.0 << 0.9;
    QTest::newRow("out vertical") << 3 << 1.0 << 1 / 0.9;
}

void TestVisualizationController::factorZoomsScaleTheSelectedViewsAboutTheirCentre()
{
    QFETCH(int, operation);
    QFETCH(double, widthFactor);
    QFETCH(double, heightFactor);
    // Starting each ramp at ten times the id gives the plots different centres, at 14.5, 24.5 and
    // 34.5, so scaling them all about one common centre would fail the test.
    for (NodeIdentifier id : {1u, 2u, 3u})
        addFileNodeWithRamp(id, 10.0 * id);
    addFileNodeWithRamp(4); // not selected: stays
    // New plots join the selection as they come, so 4 is selected by now and this update takes it
    // out.
    m_controller->updateSelectedPlotWidget(4);
    QCOMPARE(m_controller->getSelectedNodeIds(), QList<NodeIdentifier>({1, 2, 3}));
    QSignalSpy redraws(m_controller.data(), &VisualizationController::plotDataChanged);

    switch (operation) {
    case 0: m_controller->zoomInHorizontalVisualization(); break;
    case 1: m_controller->zoomOutHorizontalVisualization(); break;
    case 2: m_controller->zoomInVerticalVisualization(); break;
    default: m_controller->zoomOutVerticalVisualization(); break;
    }
    for (NodeIdentifier id : {1u, 2u, 3u})
        QCOMPARE(m_controller->getCurrentView(id), scaled(QRectF(0, 10.0 * id, 9000, 9), widthFactor, heightFactor));
    QCOMPARE(m_controller->getZoomStack(4).size(), 1);
    QCOMPARE(idsOf(redraws), QList<NodeIdentifier>({1, 2, 3}));
}

void TestVisualizationController::restoringTheDefaultViewTwiceComparesWithTheDroppedZoom()
{
    addFileNodeWithRamp(1);
    m_controller->addZoom(1, QRectF(100, 1, 500, 2));
    QSignalSpy viewChanges(m_controller.data(), &VisualizationController::currentViewChanged);
    QSignalSpy redraws(m_controller.data(), &VisualizationController::plotDataChanged);

    m_controller->restoreDefaultZoom(NodeIdentifier(1));
    QCOMPARE(m_controller->getZoomStack(1), QStack<QRectF>() << QRectF(0, 0, 9000, 9));
    QCOMPARE(viewChanges.count(), 1);
    // There is no zoom left to drop, yet the remembered view is still the one from 100 to 600. The
    // default view, 0 to 9000, is compared with it again and differs at both edges, hence a second
    // announcement and a second redraw.
    m_controller->restoreDefaultZoom(NodeIdentifier(1));
    QCOMPARE(viewChanges.count(), 2);
    QCOMPARE(idsOf(redraws), QList<NodeIdentifier>({1, 1}));
}

void TestVisualizationController::setViewRefusesInvalidDates_data()
{
    // 1,000,000 ms are 1000 s, which the message below writes as 00:16:40.
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1000000, Qt::UTC);
    QTest::addColumn<QDateTime>("tstart");
    QTest::addColumn<QDateTime>("tend");
    QTest::addColumn<QString>("warning");
    QTest::newRow("no start") << QDateTime() << start << "Impossible de modifier la vue, paramètre 'tstart' non valide";
    QTest::newRow("no end") << start << QDateTime() << "Impossible de modifier la vue, paramètre 'tend' non valide";
    // An end equal to the start is refused like an earlier one, with the same message: the window
    // needs a width above zero.
    QTest::newRow("equal") << start << start
                           << "Impossible de modifier la vue, paramètre 'tend' inferieur à 'tstart', "
                              "tstart=01/01/1970 00:16:40.000, tend=01/01/1970 00:16:40.000";
    // One millisecond is enough to be refused. Just the middle of the message is given, as a part
    // of it suffices for the count.
    QTest::newRow("reversed") << start << start.addMSecs(-1) << "paramètre 'tend' inferieur à 'tstart'";
}

void TestVisualizationController::setViewRefusesInvalidDates()
{
    QFETCH(QDateTime, tstart);
    QFETCH(QDateTime, tend);
    QFETCH(QString, warning);
    addFileNodeWithRamp(1);
    QSignalSpy redraws(m_controller.data(), &VisualizationController::plotDataChanged);
    LogCapture log;
    m_controller->setView(tstart, tend);
    QCOMPARE(log.count(LogLevels::Warn, warning), 1);
    QCOMPARE(redraws.count(), 0);
    QCOMPARE(m_controller->getZoomStack(1).size(), 1);
}

void TestVisualizationController::setViewZoomsEveryPlotToTheWindow()
{
    addFileNodeWithRamp(2, 5);
    addFileNodeWithRamp(1);
    QSignalSpy redraws(m_controller.data(), &VisualizationController::plotDataChanged);
    QSignalSpy zooms(m_controller.data(), &VisualizationController::zoomAdded);
    QSignalSpy viewChanges(m_controller.data(), &VisualizationController::currentViewChanged);

    const QDateTime start = QDateTime::fromMSecsSinceEpoch(2000, Qt::UTC);
    m_controller->setView(start, start.addMSecs(5000));
    // The window sets the time range, 2000 to 7000 ms, and leaves each plot its own amplitudes: 0
    // to 9 here, 5 to 14 for the other.
    QCOMPARE(m_controller->getCurrentView(1), QRectF(2000, 0, 5000, 9));
    QCOMPARE(m_controller->getCurrentView(2), QRectF(2000, 5, 5000, 9));
    // Ascending order again, although plot 2 was added first.
    QCOMPARE(idsOf(redraws), QList<NodeIdentifier>({1, 2}));
    // One announcement for the whole window, not one per plot, and here it comes for file plots
    // too, unlike with addZoom(). currentViewChanged stays silent although both edges moved, from
    // 0..9000 to 2000..7000.
    QCOMPARE(zooms.count(), 1);
    QCOMPARE(viewChanges.count(), 0);
}

void TestVisualizationController::newAcquisitionParametersUnzoomLivePlotsOnly()
{
    m_manager->addNode(1, VisualizationTestDataManager::Live);
    addFileNodeWithRamp(2);
    // Node 1 already has its plot: the select() inside the helper above took in both nodes.
    m_manager->addSamples(1, 0, 1.0, ramp(10));
    m_controller->addZoom(1, QRectF(100, 1, 500, 2));
    m_controller->addZoom(2, QRectF(100, 1, 500, 2));
    QList<AcquisitionMode> modes;
    connect(m_controller.data(), &VisualizationController::acquisitionModeChanged, this,
            [&modes](AcquisitionMode mode) { modes.append(mode); });
    QSignalSpy redraws(m_controller.data(), &VisualizationController::plotDataChanged);

    ParamAcquisitionData param;
    param.mode = DIFFERED_TIME_ACQ_MODE;
    // Drops the zoom of the live plot, whose stack is back to its base, and leaves the file plot's
    // zoom in place. The mode is announced once, and no redraw is asked for.
    m_controller->setParamAcquisition(param);
    QCOMPARE(m_controller->getZoomStack(1).size(), 1);
    QCOMPARE(m_controller->getZoomStack(2).size(), 2);
    QCOMPARE(modes, QList<AcquisitionMode>({DIFFERED_TIME_ACQ_MODE}));
    QCOMPARE(redraws.count(), 0);
}

void TestVisualizationController::pointLimitToast_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("toasts");
    // Dropping old blocks is expected of a live channel scrolling in real time.
    QTest::newRow("live, real time") << true << int(REAL_TIME_ACQ_MODE) << 0;
    QTest::newRow("live, deferred") << true << int(DIFFERED_TIME_ACQ_MODE) << 1;
    QTest::newRow("file, real time") << false << int(REAL_TIME_ACQ_MODE) << 1;
    QTest::newRow("file, deferred") << false << int(DIFFERED_TIME_ACQ_MODE) << 1;
}

void TestVisualizationController::pointLimitToast()
{
    QFETCH(bool, live);
    QFETCH(int, mode);
    QFETCH(int, toasts);
    m_manager->addNode(6, live ? VisualizationTestDataManager::Live : VisualizationTestDataManager::File);
    // A file node beside it, always told: once it is, the first would have been too.
    m_manager->addNode(7, VisualizationTestDataManager::File);
    m_manager->select();
    ParamAcquisitionData param;
    param.mode = static_cast<AcquisitionMode>(mode);
    // Has to come before the limit is told, as the mode and the node's origin together decide
    // whether a toast is due.
    m_controller->setParamAcquisition(param);

    LogCapture log;
    // Emitted by hand, so that the rule for the toast can be tried without filling a node with
    // millions of points.
    Q_EMIT m_manager->maxNumberOfDrawablePointsReached(6);
    Q_EMIT m_manager->maxNumberOfDrawablePointsReached(7);
    QTRY_COMPARE(log.count(LogLevels::WarnToast, QStringLiteral("La voie VR7/XX/STA_00/voie7 a atteint")), 1);
    QCOMPARE(log.count(LogLevels::WarnToast,
                       QStringLiteral("La voie VR7/XX/STA_00/voie6 a atteint la limite de nombre de point")),
             toasts);
}

void TestVisualizationController::pointLimitOfARealContainerIsToastedOnce()
{
    // Two halves fill the node exactly to its 5,000,000-point limit; the next sample and
    // the next half each pass it, and drop an oldest block.
    const int half = 2500000;
    m_manager->addNode(4, VisualizationTestDataManager::File);
    m_manager->select();
    LogCapture log;
    // Half the limit at 100 Hz lasts 25,000 s, or 2.5e7 ms, so blocks that start 1e8 ms apart do
    // not overlap.
    m_manager->addSamples(4, 0, 100.0, QVector<double>(half, 1.0));
    m_manager->addSamples(4, 1e8, 100.0, QVector<double>(half, 2.0));
    m_manager->addSamples(4, 2e8, 100.0, {3.0});
    // The single sample made 5,000,001 points and cost the node its first half, leaving 2,500,001.
    // This half brings it to 5,000,001 again and the second half goes. Two passings, then, for one
    // toast.
    m_manager->addSamples(4, 3e8, 100.0, QVector<double>(half, 4.0));
    QTRY_COMPARE(log.count(LogLevels::WarnToast, QStringLiteral("La voie VR7/XX/STA_00/voie4 a atteint la limite")), 1);
    // A later sample past the limit tells nothing new.
    m_manager->addSamples(4, 4e8, 100.0, {5.0});
    m_manager->addNode(5, VisualizationTestDataManager::File);
    // Node 5 serves as a marker: it is told last, so once its toast is in the log a second one for
    // node 4 would be there too, and the count of one below can be relied on.
    Q_EMIT m_manager->maxNumberOfDrawablePointsReached(5);
    QTRY_COMPARE(log.count(LogLevels::WarnToast, QStringLiteral("La voie VR7/XX/STA_00/voie5 a atteint la limite")), 1);
    QCOMPARE(log.count(LogLevels::WarnToast, QStringLiteral("La voie VR7/XX/STA_00/voie4 a atteint la limite")), 1);
}

// 57 blocks hold 4,924,800 points and 58 hold 5,011,200, so 57 stay. The day at 100 Hz has 100
// blocks of 864 s: the 43 oldest go, which is 37,152 s, and the kept span starts at 10:19:12. The
// span left out ends at that same instant, while the kept one ends at its last sample, 10 ms
// before midnight.
void TestVisualizationController::pointLimitNamesTheSpansKeptAndLeftOut_data()
{
    QTest::addColumn<double>("frequency");
    QTest::addColumn<int>("samples");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("leftOut");
    // Read block by block as an import delivers them (86,400 samples each): whole oldest
    // blocks go until the node is back within 5,000,000 points.
    QTest::newRow("one day at 100 Hz") << 100.0 << 8640000
                                       << QStringLiteral("du 02/05/2024 10:19:12.000 au 02/05/2024 23:59:59.990")
                                       << QStringLiteral("du 02/05/2024 00:00:00.000 au 02/05/2024 10:19:12.000");
    // 69 blocks of 8640 s, of which the 12 oldest go: 103,680 s, or one day, 4 hours and 48
    // minutes after the start.
    QTest::newRow("6.9 days at 10 Hz") << 10.0 << 5961600
                                       << QStringLiteral("du 03/05/2024 04:48:00.000 au 08/05/2024 21:35:59.900")
                                       << QStringLiteral("du 02/05/2024 00:00:00.000 au 03/05/2024 04:48:00.000");
}

void TestVisualizationController::pointLimitNamesTheSpansKeptAndLeftOut()
{
    QFETCH(double, frequency);
    QFETCH(int, samples);
    QFETCH(QString, kept);
    QFETCH(QString, leftOut);
    m_manager->addNode(4, VisualizationTestDataManager::File);
    m_manager->select();
    LogCapture log;
    const double t0 = double(QDateTime(QDate(2024, 5, 2), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());
    const int block = 86400;
    // A block starts where the one before ends: at 100 Hz the second begins 864,000 ms after t0.
    // Both rows give a whole number of blocks; another count would be rounded up to a full last
    // block and shift the expected end.
    for (int first = 0; first < samples; first += block)
        m_manager->addSamples(4, t0 + first * 1000.0 / frequency, frequency, QVector<double>(block, first));
    const QString told = QStringLiteral("La voie VR7/XX/STA_00/voie4 a atteint la limite de nombre de point : seules "
                                        "les données %1 (UTC) sont affichées, celles %2 sont laissées de côté")
                             .arg(kept, leftOut);
    // The limit is first passed at the 58th block, but the spans expected are those left after the
    // last one, so the toast has to wait for the reading to end. The first count, on the common
    // part of the text, shows that there is a single toast; the second, that it names the final
    // spans.
    QTRY_COMPARE_WITH_TIMEOUT(log.count(LogLevels::WarnToast, QStringLiteral("a atteint la limite")), 1, 10000);
    QCOMPARE(log.count(LogLevels::WarnToast, told), 1);
}

HALVOREN_TEST_MAIN(TestVisualizationController)
#include "tst_visualizationcontroller.moc"
