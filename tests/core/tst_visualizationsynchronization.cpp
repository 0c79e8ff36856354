/*
 * Checks how a VisualizationController derives the base view and the zooms of its plots from
 * samples that a VisualizationTestDataManager feeds it, and which signals it emits on the way.
 * Each test gets a fresh pair of these objects, sets the synchronisation switches, adds nodes with
 * samples and then compares zoom stacks, current views and signal arguments. Times are in
 * milliseconds and samples lie 1000 ms apart, so n samples from t0 end at t0 + (n - 1) * 1000. The
 * expected rectangles hold time in x and width, amplitude in y and height. Nodes have to exist
 * before signal spies are created, because adding nodes would otherwise add to the counted
 * signals.
 */
#include "FunctionThread.h"
#include "LogCapture.h"
#include "TestSetup.h"
#include "VisualizationTestDataManager.h"

#include "settings/HalvorenSettings.h"
#include "visualization/VisualizationController.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QThread>

#include <cmath>

using namespace Halvoren::Core::Log;

namespace {
// Evenly spaced values, so the amplitude range can be read off the call: ramp(11, -5) runs from -5
// to 5, as count values cover count - 1 steps.
QVector<double> ramp(int count, double first = 0.0, double step = 1.0)
{
    QVector<double> values;
    for (int i = 0; i < count; ++i)
        values.append(first + i * step);
    return values;
}

// Takes the first argument of each recorded emission. Order and repeats are kept, so a comparison
// also catches a redraw that is missing, doubled or out of order.
QList<NodeIdentifier> idsOf(const QSignalSpy& spy)
{
    QList<NodeIdentifier> ids;
    for (const QList<QVariant>& arguments : spy)
        ids.append(arguments.at(0).value<NodeIdentifier>());
    return ids;
}

// One NaN or infinity in any of the four numbers is enough to fail.
bool isFinite(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
           && std::isfinite(rect.height());
}
}

// Time and amplitude ranges shared between plots, the pause of live scrolling and the
// bounding boxes measured from real containers. No data source is active here, so the
// acquisition is off and the data source's current mode is real time.
class TestVisualizationSynchronization : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fileNodeFollowsTheLiveNodesWithinTheTolerance_data();
    void fileNodeFollowsTheLiveNodesWithinTheTolerance();
    void fileNodeWithoutContainerIsSkippedAndKeepsAFiniteBox();
    void liveWindowEndsAtTheLatestSampleWithTheWidestWidth();
    void constantSignalIsCentredOnItsValue();
    void plotWithoutSamplesInItsWindowGetsTheFallbackAmplitudes();
    void verticalSynchronisationSharesAmplitudesPerUnit();
    void verticalZoomFollowsThePlotsOfTheSameUnit();
    void horizontalZoomFollowsTheSynchronisablePlots();
    void newDataRedrawOnePlotOrAllWhenSynchronised();
    void switchingSynchronisationIsSavedAndRedrawsAll();
    void pauseFreezesTheDefaultViewsUntilResume();
    void dataChangesFromTheWorkerThreadAreHandledInTheGuiThread();

private:
    // Nodes share the unit Pa unless told otherwise, which matters as soon as vertical
    // synchronisation is on.
    void addNodeWithSamples(NodeIdentifier id, VisualizationTestDataManager::Origin origin, double t0,
                            const QVector<double>& values, const QString& unit = QStringLiteral("Pa"));
    void addThreeNodesOfTwoUnits();
    // The bottom of the zoom stack is the default view; zooms are stacked above it. A stack of
    // size 1 therefore means that the plot is not zoomed.
    QRectF base(NodeIdentifier id) const { return m_controller->getZoomStack(id).first(); }

    // The controller gets a plain pointer to the manager, so the manager is declared first:
    // members are destroyed in reverse order and the controller goes before it.
    QScopedPointer<VisualizationTestDataManager> m_manager;
    QScopedPointer<VisualizationController> m_controller;
};

// Qt Test calls this before each test function and before each data row, so no nodes, zooms or
// switches carry over from one row to the next.
void TestVisualizationSynchronization::init()
{
    m_manager.reset(new VisualizationTestDataManager);
    m_controller.reset(new VisualizationController);
    m_controller->setDataManager(m_manager.data());
}

// Controller first, as it still refers to the manager.
void TestVisualizationSynchronization::cleanup()
{
    m_controller.reset();
    m_manager.reset();
}

// Samples at 1 Hz from t0.
void TestVisualizationSynchronization::addNodeWithSamples(NodeIdentifier id,
                                                          VisualizationTestDataManager::Origin origin, double t0,
                                                          const QVector<double>& values, const QString& unit)
{
    m_manager->addNode(id, origin);
    m_manager->select();
    m_manager->addSamples(id, t0, 1.0, values, unit);
}

// Live node 1 in Pa over [0, 10] Pa, file node 2 in Pa over [-5, 5] Pa, file node 3 in V
// over [100, 110] V, all over [0, 10000] ms.
void TestVisualizationSynchronization::addThreeNodesOfTwoUnits()
{
    // Both switches are set before the first node arrives, so that the views are already built
    // under vertical synchronisation alone.
    m_controller->setSynchronizedHorizontal(false);
    m_controller->setSynchronizedVertical(true);
    addNodeWithSamples(1, VisualizationTestDataManager::Live, 0, ramp(11));
    addNodeWithSamples(2, VisualizationTestDataManager::File, 0, ramp(11, -5));
    addNodeWithSamples(3, VisualizationTestDataManager::File, 0, ramp(11, 100), QStringLiteral("V"));
}

void TestVisualizationSynchronization::fileNodeFollowsTheLiveNodesWithinTheTolerance_data()
{
    // The live data span [1000, 11000] ms: with the tolerance of 0.1 a file node must start
    // within [0, 2000] and end within [10000, 12000], bounds included.
    QTest::addColumn<double>("fileStart");
    QTest::addColumn<bool>("synchronizable");
    // With 13 samples the file spans 12000 ms: from 0 it covers [0, 12000] and touches both outer
    // bounds at once. Each failing row breaks one condition only: -1 gives [-1, 11999], where just
    // the start is out, and 1 gives [1, 12001], where just the end is out.
    QTest::newRow("both ends on the bounds") << 0.0 << true;
    QTest::newRow("inside") << 500.0 << true;
    QTest::newRow("starts too early") << -1.0 << false;
    QTest::newRow("ends too late") << 1.0 << false;
}

void TestVisualizationSynchronization::fileNodeFollowsTheLiveNodesWithinTheTolerance()
{
    QFETCH(double, fileStart);
    QFETCH(bool, synchronizable);
    m_controller->setSynchronizedHorizontal(true);
    addNodeWithSamples(1, VisualizationTestDataManager::Live, 1000, ramp(11));
    LogCapture log;
    // The "inside" row needs the shorter file of 11 samples, [500, 10500]; 13 samples would end at
    // 12500 and leave the tolerance. The exact comparison with 500.0 works because the value comes
    // unchanged from the data table.
    addNodeWithSamples(2, VisualizationTestDataManager::File, fileStart, ramp(fileStart == 500.0 ? 11 : 13));

    // The live window: 30000 ms ending at the latest live sample.
    const QRectF liveView = base(1);
    // The latest live sample is at 11000, and 11000 - 30000 = -19000. The window may start before
    // the first sample.
    QCOMPARE(liveView.left(), -19000.0);
    QCOMPARE(liveView.width(), 30000.0);
    const QRectF fileView = base(2);
    if (synchronizable) {
        QCOMPARE(fileView.left(), liveView.left());
        QCOMPARE(fileView.width(), liveView.width());
        QVERIFY(log.contains(LogLevels::Debug, QStringLiteral("fileNodeId 2 Container is synchronizable")));
    } else {
        // A file outside the tolerance keeps its own extent: 13 samples, hence 12000 ms from its
        // own start.
        QCOMPARE(fileView.left(), fileStart);
        QCOMPARE(fileView.width(), 12000.0);
        QVERIFY(log.contains(LogLevels::Trace, QStringLiteral("No Synchro: left min:")));
    }
}

void TestVisualizationSynchronization::fileNodeWithoutContainerIsSkippedAndKeepsAFiniteBox()
{
    m_controller->setSynchronizedHorizontal(true);
    // The window of a plot without data depends on the wall clock, so its start can only be
    // bracketed by readings taken before and after the node is added.
    const double before = QDateTime::currentMSecsSinceEpoch();
    // The last argument leaves the node without a container.
    m_manager->addNode(2, VisualizationTestDataManager::File, false);
    addNodeWithSamples(1, VisualizationTestDataManager::Live, 1000, ramp(11));
    const double after = QDateTime::currentMSecsSinceEpoch();
    LogCapture log;
    addNodeWithSamples(3, VisualizationTestDataManager::File, 0, ramp(13));

    // Node 3 spans [0, 12000] and fits the live data, so the node skipped before it must not stop
    // it from being synchronised.
    QCOMPARE(base(3).left(), base(1).left());
    QCOMPARE(base(3).width(), base(1).width());
    QVERIFY(log.contains(LogLevels::Debug, QStringLiteral("fileNodeId 2 Container is empty")));

    // Nothing measurable: the plot keeps the window it got when it appeared.
    const QRectF box = base(2);
    QVERIFY2(isFinite(box), qPrintable(QStringLiteral("%1 %2 %3 %4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    QVERIFY(box.left() >= before - 30000 && box.left() <= after - 30000);
    QCOMPARE(box.width(), 30000.0);
    // With no amplitudes to measure, the plot gets the range -1 to 1.
    QCOMPARE(box.top(), -1.0);
    QCOMPARE(box.height(), 2.0);
}

void TestVisualizationSynchronization::liveWindowEndsAtTheLatestSampleWithTheWidestWidth()
{
    addNodeWithSamples(1, VisualizationTestDataManager::Live, 40000, ramp(11));
    addNodeWithSamples(2, VisualizationTestDataManager::Live, 50000, ramp(11));
    // Without synchronisation, plot 1 ends at its own last sample: 50000 - 30000 = 20000. The
    // later data of plot 2 do not move it.
    QCOMPARE(base(1), QRectF(20000, 0, 30000, 10));

    // A zoom of 45 s on plot 2 kept on resume becomes its real-time width.
    m_controller->addZoom(2, QRectF(10000, 0, 45000, 10));
    m_controller->setPause(false);
    // Resuming drops the zoom from the stack, but its width survives in the base view: 60000 -
    // 45000 = 15000.
    QCOMPARE(m_controller->getZoomStack(2).size(), 1);
    QCOMPARE(base(2).left(), 15000.0);
    QCOMPARE(base(2).width(), 45000.0);

    // Plot 1 still had 30000 ms of its own. Once synchronised, both take the latest sample of all,
    // 60000, and the wider 45000.
    m_controller->setSynchronizedHorizontal(true);
    for (NodeIdentifier id : {1u, 2u}) {
        QCOMPARE(base(id).left(), 15000.0);
        QCOMPARE(base(id).width(), 45000.0);
    }

    // Back to the default view: the real-time width returns to 30 s.
    m_controller->restoreDefaultZoom(NodeIdentifier(2));
    for (NodeIdentifier id : {1u, 2u}) {
        QCOMPARE(base(id).left(), 30000.0);
        QCOMPARE(base(id).width(), 30000.0);
    }
}

void TestVisualizationSynchronization::constantSignalIsCentredOnItsValue()
{
    addNodeWithSamples(1, VisualizationTestDataManager::File, 0, QVector<double>(10, 5.0));
    // A constant signal has an amplitude range of zero height, which could not be displayed. It is
    // widened by 1 to each side, here to 4 and 6.
    QCOMPARE(base(1), QRectF(0, 4.0, 9000, 2.0));
}

void TestVisualizationSynchronization::plotWithoutSamplesInItsWindowGetsTheFallbackAmplitudes()
{
    m_controller->setSynchronizedHorizontal(true);
    // Samples at 0 and 1000 with values 50 and 51, well before the shared window. Neither value
    // may show up in the expected amplitudes.
    addNodeWithSamples(1, VisualizationTestDataManager::Live, 0, ramp(2, 50));
    addNodeWithSamples(2, VisualizationTestDataManager::Live, 50000, ramp(11, 20));
    // Both share [30000, 60000]: plot 1 has nothing there.
    QCOMPARE(base(1), QRectF(30000, -1.0, 30000, 2.0));
    QCOMPARE(base(2), QRectF(30000, 20, 30000, 10));
}

void TestVisualizationSynchronization::verticalSynchronisationSharesAmplitudesPerUnit()
{
    addThreeNodesOfTwoUnits();
    for (NodeIdentifier id : {1u, 2u}) {
        // The union of [0, 10] and [-5, 5] is [-5, 10], which is 15 high. Live and file nodes are
        // joined alike, while the V plot keeps its own range.
        QCOMPARE(base(id).top(), -5.0);
        QCOMPARE(base(id).height(), 15.0);
    }
    QCOMPARE(base(3).top(), 100.0);
    QCOMPARE(base(3).height(), 10.0);
}

void TestVisualizationSynchronization::verticalZoomFollowsThePlotsOfTheSameUnit()
{
    addThreeNodesOfTwoUnits();
    QSignalSpy zooms(m_controller.data(), &VisualizationController::zoomAdded);
    QSignalSpy redraws(m_controller.data(), &VisualizationController::plotDataChanged);
    const QRectF before1 = m_controller->getCurrentView(1);

    m_controller->addZoom(2, QRectF(1000, -2, 3000, 4));
    QCOMPARE(m_controller->getCurrentView(2), QRectF(1000, -2, 3000, 4));
    // The follower takes over only the amplitudes, -2 to 2, and keeps its own time range.
    QCOMPARE(m_controller->getCurrentView(1), QRectF(before1.left(), -2, before1.width(), 4));
    QCOMPARE(m_controller->getZoomStack(3).size(), 1);
    QCOMPARE(zooms.count(), 1); // the live plot 1 was zoomed along
    // The zoomed plot is redrawn first, then the plots of its unit in order of id, with the zoomed
    // one among them again.
    QCOMPARE(idsOf(redraws), QList<NodeIdentifier>({2, 1, 2}));
}

void TestVisualizationSynchronization::horizontalZoomFollowsTheSynchronisablePlots()
{
    m_controller->setSynchronizedHorizontal(true);
    addNodeWithSamples(1, VisualizationTestDataManager::Live, 1000, ramp(11));
    addNodeWithSamples(2, VisualizationTestDataManager::File, 0, ramp(13, 3));
    // Spans [50000, 62000], far from the live data, so this plot must stay unzoomed.
    addNodeWithSamples(3, VisualizationTestDataManager::File, 50000, ramp(13));
    QSignalSpy zooms(m_controller.data(), &VisualizationController::zoomAdded);
    QSignalSpy viewChanges(m_controller.data(), &VisualizationController::currentViewChanged);
    QSignalSpy redraws(m_controller.data(), &VisualizationController::plotDataChanged);
    const QRectF before2 = m_controller->getCurrentView(2);

    m_controller->addZoom(1, QRectF(2000, 0, 3000, 5));
    QCOMPARE(m_controller->getCurrentView(1), QRectF(2000, 0, 3000, 5));
    // The mirror image of the vertical case: time is taken over, the amplitudes stay those of plot
    // 2.
    QCOMPARE(m_controller->getCurrentView(2), QRectF(2000, before2.top(), 3000, before2.height()));
    QCOMPARE(m_controller->getZoomStack(3).size(), 1);
    QCOMPARE(zooms.count(), 1);
    QCOMPARE(viewChanges.count(), 0);
    QCOMPARE(idsOf(redraws), QList<NodeIdentifier>({1, 1, 2}));
}

void TestVisualizationSynchronization::newDataRedrawOnePlotOrAllWhenSynchronised()
{
    addNodeWithSamples(1, VisualizationTestDataManager::Live, 0, ramp(10));
    addNodeWithSamples(2, VisualizationTestDataManager::File, 0, ramp(10));
    addNodeWithSamples(3, VisualizationTestDataManager::File, 0, ramp(10));
    QSignalSpy redraws(m_controller.data(), &VisualizationController::plotDataChanged);

    m_manager->addSamples(3, 10000, 1.0, ramp(5));
    // Without synchronisation, only the plot that received samples is redrawn.
    QCOMPARE(idsOf(redraws), QList<NodeIdentifier>({3}));

    redraws.clear();
    m_controller->setSynchronizedHorizontal(true);
    // Drops the redraws caused by the switch itself, so that only those due to the new samples are
    // compared.
    redraws.clear();
    m_manager->addSamples(3, 15000, 1.0, ramp(5));
    // All plots are redrawn although only node 3 has new data, and although node 3 now runs up to
    // 19000 while the live data end at 9000.
    QCOMPARE(idsOf(redraws), QList<NodeIdentifier>({1, 2, 3}));
}

void TestVisualizationSynchronization::switchingSynchronisationIsSavedAndRedrawsAll()
{
    HalvorenSettings settings; // no store behind it: values are kept nowhere, but asked for
    m_controller->setSettings(&settings);
    addNodeWithSamples(1, VisualizationTestDataManager::File, 0, ramp(10));
    addNodeWithSamples(2, VisualizationTestDataManager::Live, 0, ramp(10));
    m_controller->addZoom(1, QRectF(100, 1, 500, 2));
    QSignalSpy horizontal(m_controller.data(), &VisualizationController::synchronizationHorizontalStateChanged);
    QSignalSpy vertical(m_controller.data(), &VisualizationController::synchronizationVerticalStateChanged);
    QSignalSpy redraws(m_controller.data(), &VisualizationController::plotDataChanged);

    m_controller->setSynchronizedHorizontal(false);
    m_controller->setSynchronizedVertical(true);
    QVERIFY(!m_controller->isSynchronizedHorizontal());
    QVERIFY(m_controller->isSynchronizedVertical());
    QCOMPARE(horizontal.count(), 1);
    QCOMPARE(horizontal.at(0).at(0).toInt(), 0);
    QCOMPARE(vertical.at(0).at(0).toInt(), 1);
    // Both plots once for each of the two switches.
    QCOMPARE(idsOf(redraws), QList<NodeIdentifier>({1, 2, 1, 2}));
    QCOMPARE(m_controller->getCurrentView(1), QRectF(100, 1, 500, 2)); // zooms stay
}

void TestVisualizationSynchronization::pauseFreezesTheDefaultViewsUntilResume()
{
    addNodeWithSamples(1, VisualizationTestDataManager::Live, 0, ramp(10));
    const QRectF frozen = base(1);
    // The last sample is at 9000, and 9000 - 30000 = -21000.
    QCOMPARE(frozen, QRectF(-21000, 0, 30000, 9));
    m_controller->setPause(true);
    QSignalSpy redraws(m_controller.data(), &VisualizationController::plotDataChanged);

    m_manager->addSamples(1, 10000, 1.0, ramp(10, 20));
    // New samples still cause a redraw during the pause; it is only the view that stands still.
    QCOMPARE(idsOf(redraws), QList<NodeIdentifier>({1}));
    QCOMPARE(base(1), frozen);
    QCOMPARE(m_controller->getCurrentView(1), frozen);

    m_controller->setPause(false);
    // The samples added during the pause now count: they end at 19000, so the window starts at
    // -11000, and their top value of 29 raises the height from 9 to 29.
    QCOMPARE(base(1), QRectF(-11000, 0, 30000, 29));
    QCOMPARE(m_controller->getCurrentView(1), base(1));
    QCOMPARE(idsOf(redraws), QList<NodeIdentifier>({1, 1}));
}

void TestVisualizationSynchronization::dataChangesFromTheWorkerThreadAreHandledInTheGuiThread()
{
    addNodeWithSamples(1, VisualizationTestDataManager::File, 0, ramp(10));
    QThread* handlingThread = nullptr;
    // A direct connection runs the lambda in the thread that emits plotDataChanged, which is what
    // the test wants to know. With an automatic connection, a signal emitted in the worker would
    // be queued to the thread of this object, and the check would pass regardless.
    connect(m_controller.data(), &VisualizationController::plotDataChanged, this,
            [&handlingThread] { handlingThread = QThread::currentThread(); }, Qt::DirectConnection);

    QScopedPointer<QThread> worker(new FunctionThread([this] { Q_EMIT m_manager->dataChanged(1); }));
    worker->start();
    // Keeps the event loop of the GUI thread running while it waits, so that a call queued from
    // the worker can be delivered. Waiting for the worker first would not deliver it.
    QTRY_COMPARE_WITH_TIMEOUT(handlingThread, QThread::currentThread(), 5000);
    // A QThread must not be destroyed while it runs, so the worker has to finish before the scoped
    // pointer deletes it.
    worker->wait();
}

HALVOREN_TEST_MAIN(TestVisualizationSynchronization)
#include "tst_visualizationsynchronization.moc"
