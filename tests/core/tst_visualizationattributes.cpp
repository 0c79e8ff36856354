/*
 * Checks the record that keeps one plot's views: a stack with the default view at the bottom and
 * at most one zoom above it in these tests, the view last replaced, and the bounding box of the
 * last acquisition. A test builds its own record, drives it through the base, the zoom, the return
 * to the default view or the update from the last acquisition, and reads the stack and the
 * remembered view back. No controller or plot takes part and no state is shared, so the tests can
 * run in any order.
 */
#include "TestSetup.h"

#include "visualization/VisualizationAttributes.h"

class TestVisualizationAttributes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newRecordHoldsOneNullView();
    void zoomSitsAboveTheBaseAndIsReplaced();
    void restoringRemembersTheDroppedZoom();
    void baseFollowsTheLastAcquisitionOnlyWhenAsked();
    void currentViewChangesOnlyWhenBothEdgesMove_data();
    void currentViewChangesOnlyWhenBothEdgesMove();
};

void TestVisualizationAttributes::newRecordHoldsOneNullView()
{
    VisualizationAttributes record;
    // One null rectangle is there from the start, so the base and the current zoom can be read
    // before any data has come.
    QCOMPARE(record.currentZoomStack.size(), 1);
    QVERIFY(record.currentZoom().isNull());
    QVERIFY(record.lastAcquisitionBoundingBox.isNull());
    QVERIFY(record.lastCurrentViewBoundingBox.isNull());
    QCOMPARE(record.m_offsetRealTimeMs, 30000.0);
}

void TestVisualizationAttributes::zoomSitsAboveTheBaseAndIsReplaced()
{
    VisualizationAttributes record;
    const QRectF base(0, 0, 100, 10);
    record.base() = base;

    record.setZoom(QRectF(10, 1, 20, 2));
    QCOMPARE(record.currentZoomStack.size(), 2);
    QCOMPARE(record.lastCurrentViewBoundingBox, base);

    // The second zoom takes the place of the first, so what is remembered is the view from 10 to
    // 30, not the base.
    record.setZoom(QRectF(30, 1, 5, 2));
    QCOMPARE(record.currentZoomStack.size(), 2);
    QCOMPARE(record.base(), base);
    QCOMPARE(record.currentZoom(), QRectF(30, 1, 5, 2));
    QCOMPARE(record.lastCurrentViewBoundingBox, QRectF(10, 1, 20, 2));
}

void TestVisualizationAttributes::restoringRemembersTheDroppedZoom()
{
    VisualizationAttributes record;
    record.base() = QRectF(0, 0, 100, 10);
    record.setZoom(QRectF(10, 1, 20, 2));

    record.restoreDefaultZoom();
    QCOMPARE(record.currentZoomStack.size(), 1);
    QCOMPARE(record.currentZoom(), QRectF(0, 0, 100, 10));
    QCOMPARE(record.lastCurrentViewBoundingBox, QRectF(10, 1, 20, 2));

    // Nothing left to drop: the stack and the remembered view stay.
    record.restoreDefaultZoom();
    QCOMPARE(record.currentZoomStack.size(), 1);
    QCOMPARE(record.lastCurrentViewBoundingBox, QRectF(10, 1, 20, 2));
}

void TestVisualizationAttributes::baseFollowsTheLastAcquisitionOnlyWhenAsked()
{
    VisualizationAttributes record;
    // Zoomed while the base is still null, so that the update can be seen to touch the bottom
    // entry alone.
    record.setZoom(QRectF(10, 1, 20, 2));
    record.lastAcquisitionBoundingBox = QRectF(500, -1, 1000, 2);
    QVERIFY(record.base().isNull());

    record.updateBaseToLastAcquisition();
    QCOMPARE(record.base(), QRectF(500, -1, 1000, 2));
    QCOMPARE(record.currentZoom(), QRectF(10, 1, 20, 2)); // a zoomed plot keeps its view
}

void TestVisualizationAttributes::currentViewChangesOnlyWhenBothEdgesMove_data()
{
    QTest::addColumn<QRectF>("replaced");
    QTest::addColumn<QRectF>("view");
    QTest::addColumn<bool>("changed");
    QTest::newRow("both edges moved") << QRectF(0, 0, 100, 1) << QRectF(10, 0, 20, 1) << true;
    QTest::newRow("left edge kept") << QRectF(0, 0, 100, 1) << QRectF(0, 0, 50, 1) << false;
    // From 50, 50 wide: it ends at 100 like the view replaced, and one moved edge is not enough.
    QTest::newRow("right edge kept") << QRectF(0, 0, 100, 1) << QRectF(50, 0, 50, 1) << false;
    QTest::newRow("amplitudes only") << QRectF(0, 0, 100, 1) << QRectF(0, -5, 100, 10) << false;
}

void TestVisualizationAttributes::currentViewChangesOnlyWhenBothEdgesMove()
{
    QFETCH(QRectF, replaced);
    QFETCH(QRectF, view);
    QFETCH(bool, changed);
    VisualizationAttributes record;
    record.base() = replaced;
    // The base was the current view until here, so it is what the new zoom gets compared with.
    record.setZoom(view);
    QCOMPARE(record.isCurrentViewHasChanged(), changed);
}

HALVOREN_TEST_MAIN(TestVisualizationAttributes)
#include "tst_visualizationattributes.moc"
