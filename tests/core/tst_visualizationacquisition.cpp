#include "LogCapture.h"
#include "TestSetup.h"
#include "VisualizationTestDataManager.h"

#include "DataSourceController.h"
#include "visualization/VisualizationController.h"

#include <QDateTime>
#include <QSignalSpy>

using namespace Halvoren::Core::Log;

namespace {
QVector<double> ramp(int count, double first = 0.0)
{
    QVector<double> values;
    for (int i = 0; i < count; ++i)
        values.append(first + i);
    return values;
}

const double DeferredStart = 1000000.0;
const double DeferredDuration = 100000.0;
}

// The plots during an acquisition of the fake driver's source, run by the process's
// data-source controller as the program does.
class TestVisualizationAcquisition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void realTimeAcquisitionSynchronisesLiveNodesOnly();
    void liveWindowOfAChannelWithoutRecordsEndsNow();
    void liveWindowFollowsTheSamplesOfAClockSetBack_data();
    void liveWindowFollowsTheSamplesOfAClockSetBack();
    void deferredAcquisitionWindowDecidesWhichFilesFollow_data();
    void deferredAcquisitionWindowDecidesWhichFilesFollow();
    void pauseDoesNotFreezeADeferredAcquisition();
    void newFileNodeDuringADeferredAcquisitionShowsTheLastTwelveHours();

private:
    void startAcquisition(AcquisitionMode mode);
    void addNodeWithSamples(NodeIdentifier id, VisualizationTestDataManager::Origin origin, double t0, int count);
    QRectF base(NodeIdentifier id) const { return m_controller->getZoomStack(id).first(); }

    QScopedPointer<VisualizationTestDataManager> m_manager;
    QScopedPointer<VisualizationController> m_controller;
};

void TestVisualizationAcquisition::initTestCase()
{
    DataSourceController::instance()->initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
    QVERIFY(DataSourceController::instance()->getPlugins().contains(QStringLiteral("FakeDriver")));
}

void TestVisualizationAcquisition::cleanupTestCase()
{
    // Its owner, the main window, destroys it as its child.
    QObject owner;
    DataSourceController::instance()->setParent(&owner);
}

void TestVisualizationAcquisition::init()
{
    m_manager.reset(new VisualizationTestDataManager);
    m_controller.reset(new VisualizationController);
    m_controller->setDataManager(m_manager.data());
}

void TestVisualizationAcquisition::cleanup()
{
    // A connected source is let go once its disconnection is told: the next test's source
    // would otherwise wait behind it.
    DataSourceController* sources = DataSourceController::instance();
    if (sources->isDataSourceActive())
        sources->destroyActiveDataSource();
    QTRY_VERIFY_WITH_TIMEOUT(!sources->isDataSourceActive(), 30000);
    m_controller.reset();
    m_manager.reset();
}

// Connects the fake source, starts an acquisition over [DeferredStart, + DeferredDuration]
// and hands its parameters to the visualization as the application does.
void TestVisualizationAcquisition::startAcquisition(AcquisitionMode mode)
{
    DataSourceController* sources = DataSourceController::instance();
    sources->createDataSource(QStringLiteral("FakeDriver"), false, Configuration());
    sources->connectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(sources->getDataSourceConnectedState(), CONNECTED, 5000);
    ParamAcquisitionData param;
    param.mode = mode;
    param.startDateTime = QDateTime::fromMSecsSinceEpoch(qint64(DeferredStart), Qt::UTC);
    param.durationTime = DeferredDuration;
    sources->startAcquisition(param);
    QTRY_COMPARE_WITH_TIMEOUT(sources->getDataSourceAcquisitionState(), ACQUISITION_ON, 5000);
    m_controller->setParamAcquisition(param);
}

// Samples at 1 Hz from t0.
void TestVisualizationAcquisition::addNodeWithSamples(NodeIdentifier id, VisualizationTestDataManager::Origin origin,
                                                      double t0, int count)
{
    m_manager->addNode(id, origin);
    m_manager->select();
    m_manager->addSamples(id, t0, 1.0, ramp(count));
}

void TestVisualizationAcquisition::realTimeAcquisitionSynchronisesLiveNodesOnly()
{
    startAcquisition(REAL_TIME_ACQ_MODE);
    m_controller->setSynchronizedHorizontal(true);
    addNodeWithSamples(1, VisualizationTestDataManager::Live, 1000, 11);
    // Within the tolerance of the live data, but a live window scrolls: the file stays apart.
    addNodeWithSamples(2, VisualizationTestDataManager::File, 0, 13);

    QCOMPARE(base(1).left(), -19000.0);
    QCOMPARE(base(1).width(), 30000.0);
    QCOMPARE(base(2).left(), 0.0);
    QCOMPARE(base(2).width(), 12000.0);
}

// A 1 Hz channel before its first record: its live window ends at the present (not at
// 1970-01-01, which read "31/12/1969 23:59:30"), then at the latest sample once a channel has one.
void TestVisualizationAcquisition::liveWindowOfAChannelWithoutRecordsEndsNow()
{
    startAcquisition(REAL_TIME_ACQ_MODE);
    m_manager->addNode(1, VisualizationTestDataManager::Live);
    m_manager->select();
    const double before = static_cast<double>(QDateTime::currentMSecsSinceEpoch());
    emit m_manager->dataChanged(1);
    const double after = static_cast<double>(QDateTime::currentMSecsSinceEpoch());
    QVERIFY2(base(1).right() >= before && base(1).right() <= after, qPrintable(QString::number(base(1).right(), 'f', 0)));
    QCOMPARE(base(1).width(), 30000.0);

    // Synchronised, it shares the window of the channel that has samples.
    m_controller->setSynchronizedHorizontal(true);
    addNodeWithSamples(2, VisualizationTestDataManager::Live, 1000, 11);
    emit m_manager->dataChanged(1);
    QCOMPARE(base(1).left(), -19000.0);
    QCOMPARE(base(2).left(), -19000.0);
}

void TestVisualizationAcquisition::liveWindowFollowsTheSamplesOfAClockSetBack_data()
{
    QTest::addColumn<bool>("synchronised");
    QTest::newRow("plots apart") << false;
    QTest::newRow("plots synchronised") << true;
}

// Two live channels, 1 Hz, up to 110 s; the source's clock is set back by 20 s and one channel
// shows it first: its samples now arriving are dated from 95 s. The live windows end there, not
// at the 110 s received before, which stay out of the windows and are named; the other
// channel's samples on the new clock move nothing back again.
void TestVisualizationAcquisition::liveWindowFollowsTheSamplesOfAClockSetBack()
{
    QFETCH(bool, synchronised);
    startAcquisition(REAL_TIME_ACQ_MODE);
    m_controller->setSynchronizedHorizontal(synchronised);
    addNodeWithSamples(1, VisualizationTestDataManager::Live, 100000, 11);
    addNodeWithSamples(2, VisualizationTestDataManager::Live, 100000, 11);
    QCOMPARE(base(1).right(), 110000.0);
    LogCapture capture;

    m_manager->addSamples(1, 95000, 1.0, ramp(2));
    QCOMPARE(base(1).right(), 96000.0);
    QCOMPARE(base(1).width(), 30000.0);
    // Apart, the other plot moves with its own samples.
    QCOMPARE(base(2).right(), synchronised ? 96000.0 : 110000.0);
    QCOMPARE(capture.count(LogLevels::InfoToast, QStringLiteral("la vue en direct les suit, et laisse de côté celles "
                                                                "reçues du 01/01/1970 00:01:36.000 au 01/01/1970 "
                                                                "00:01:50.000 (UTC)")),
             1);

    m_manager->addSamples(2, 96000, 1.0, ramp(1));
    QCOMPARE(base(2).right(), 96000.0);
    m_manager->addSamples(1, 97000, 1.0, ramp(3));
    m_manager->addSamples(2, 97000, 1.0, ramp(3));
    for (NodeIdentifier id : {1u, 2u})
        QCOMPARE(base(id).right(), 99000.0);
    QCOMPARE(capture.count(-1, QStringLiteral("la vue en direct les suit")), 1);
}

void TestVisualizationAcquisition::deferredAcquisitionWindowDecidesWhichFilesFollow_data()
{
    // The window [S, S + D] with D = 100 s: a file follows it when it starts within S +- 10 s
    // and ends within S + D +- 10 s.
    QTest::addColumn<double>("fileStart");
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("follows");
    QTest::newRow("the window") << DeferredStart << 101 << true;
    QTest::newRow("both ends on the bounds") << DeferredStart - 10000 << 121 << true;
    QTest::newRow("starts too early") << DeferredStart - 10001 << 111 << false;
    QTest::newRow("ends too late") << DeferredStart + 1 << 111 << false;
}

void TestVisualizationAcquisition::deferredAcquisitionWindowDecidesWhichFilesFollow()
{
    QFETCH(double, fileStart);
    QFETCH(int, samples);
    QFETCH(bool, follows);
    startAcquisition(DIFFERED_TIME_ACQ_MODE);
    m_controller->setSynchronizedHorizontal(true);
    m_manager->addNode(1, VisualizationTestDataManager::Live);
    addNodeWithSamples(2, VisualizationTestDataManager::File, fileStart, samples);

    const double fileSpan = (samples - 1) * 1000.0;
    if (follows) {
        // The shared range: the smaller start and the larger width of the window and the file.
        const QRectF expected(qMin(DeferredStart, fileStart), 0, qMax(DeferredDuration, fileSpan), 0);
        for (NodeIdentifier id : {1u, 2u}) {
            QCOMPARE(base(id).left(), expected.left());
            QCOMPARE(base(id).width(), expected.width());
        }
    } else {
        QCOMPARE(base(1).left(), DeferredStart);
        QCOMPARE(base(1).width(), DeferredDuration);
        QCOMPARE(base(2).left(), fileStart);
        QCOMPARE(base(2).width(), fileSpan);
    }
}

void TestVisualizationAcquisition::pauseDoesNotFreezeADeferredAcquisition()
{
    startAcquisition(DIFFERED_TIME_ACQ_MODE);
    addNodeWithSamples(1, VisualizationTestDataManager::File, DeferredStart, 10);
    m_controller->setPause(true);
    m_manager->addSamples(1, DeferredStart + 10000, 1.0, ramp(10));
    QCOMPARE(base(1), QRectF(DeferredStart, 0, 19000, 9));
}

void TestVisualizationAcquisition::newFileNodeDuringADeferredAcquisitionShowsTheLastTwelveHours()
{
    startAcquisition(DIFFERED_TIME_ACQ_MODE);
    const double before = QDateTime::currentMSecsSinceEpoch();
    m_manager->addNode(2, VisualizationTestDataManager::File, false);
    m_manager->select();
    const double after = QDateTime::currentMSecsSinceEpoch();

    // Nothing to measure: the default view takes the window the plot got when it appeared.
    m_controller->restoreDefaultZoom(NodeIdentifier(2));
    const double twelveHours = 43200000.0;
    QVERIFY(base(2).left() >= before - twelveHours && base(2).left() <= after - twelveHours);
    QCOMPARE(base(2).width(), twelveHours);
}

HALVOREN_TEST_MAIN(TestVisualizationAcquisition)
#include "tst_visualizationacquisition.moc"
