/*
 * Tests WorkingWidget by what it paints as well as by its state. A table checks the bar sizes, and
 * two cases each build their own widget and grab it as an image. The grab is held against the
 * palette's window colour to tell drawn from blank, or against an earlier grab to tell turning
 * from standing still.
 */
#include "TestSetup.h"
#include "widgets/WorkingWidget.h"

#include <QImage>
#include <QSignalSpy>

// The busy indicator: drawn only while it turns (or when asked to stay), one timer at a
// time, bars sized from the widget's side.
class TestWorkingWidget : public QObject
{
    Q_OBJECT

    static int drawnPixels(WorkingWidget& widget)
    {
        const QImage image = widget.grab().toImage();
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                drawn += image.pixelColor(x, y) != widget.palette().color(QPalette::Window) ? 1 : 0;
        }
        return drawn;
    }

private slots:
    void barsFollowTheSide_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QList<int>>("expected");
        // Values stand in the order of the compare below. In both rows length is outer minus inner
        // radius: 9 - 3 = 6, 31 - 11 = 20.
        QTest::newRow("20") << 20 << QList<int>{9, 3, 6, 2, 1};
        QTest::newRow("64") << 64 << QList<int>{31, 11, 20, 4, 2};
    }

    void barsFollowTheSide()
    {
        QFETCH(int, side);
        QFETCH(QList<int>, expected);
        const WorkingWidget::BarGeometry bar = WorkingWidget::barGeometry(side);
        QCOMPARE((QList<int>{bar.outerRadius, bar.innerRadius, bar.length, bar.width, bar.cornerRadius}), expected);
    }

    void drawnOnlyWhileTurningOrAskedTo()
    {
        WorkingWidget widget;
        widget.resize(64, 64);
        widget.show();
        QCOMPARE(widget.sizeHint(), QSize(20, 20));
        QCOMPARE(widget.heightForWidth(33), 33);
        QVERIFY(!widget.isAnimated());
        QCOMPARE(drawnPixels(widget), 0);
        widget.startAnimation();
        // Starts must not add up: after two of them, the single stop below has to leave the widget
        // blank.
        widget.startAnimation();
        QVERIFY(widget.isAnimated());
        QVERIFY(drawnPixels(widget) > 0);
        widget.stopAnimation();
        QCOMPARE(drawnPixels(widget), 0);
        widget.setDisplayedWhenStopped(true);
        QVERIFY(drawnPixels(widget) > 0);
    }

    void theLeadingBarTurns()
    {
        WorkingWidget widget;
        widget.resize(64, 64);
        widget.setAnimationDelay(5);
        widget.startAnimation();
        const QImage first = widget.grab().toImage();
        // The macro runs the event loop between tries, which lets the animation's timer fire.
        QTRY_VERIFY(widget.grab().toImage() != first);
        widget.setAnimationDelay(100);
        QVERIFY(widget.isAnimated());
    }
};

HALVOREN_TEST_MAIN(TestWorkingWidget)

#include "tst_workingwidget.moc"
