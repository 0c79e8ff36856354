/*
 * Checks plot tools by sending mouse events to a QwtPlot canvas and reading back axis ranges, zoom
 * stacks, scroll bar ticks and emitted signals. The free functions turn a press, move, release or
 * drag into events delivered synchronously, so a test can check the result on its next line.
 * PlotFixture gives a plot with known axis ranges, and a tool is then built on its canvas. The
 * scroll bar is first tested alone as tick arithmetic, then through the zoomer that shows it and
 * follows it. Each test builds its own objects, so the tests share no state and need no order
 * among themselves.
 */
#include "TestSetup.h"

#include "qwt/AxisMagnifier.h"
#include "qwt/LongRightClick.h"
#include "qwt/PlotZoomer.h"
#include "qwt/ScrollBar.h"
#include "qwt/ScrollZoomer.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

#include <cmath>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_map.h>

namespace {

// Mouse events straight to the canvas, where the pickers and magnifiers listen; the
// buttons held during a move are part of the event.
void send(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint pos,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The event carries both the canvas position and the matching global one. It can live on the
    // stack because sendEvent delivers it before returning and does not take ownership.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

// These three keep Qt's convention for button() and buttons(): a press counts its own button as
// held, a move has no button of its own, and a release no longer lists the released one.
void press(QWidget* w, Qt::MouseButton b, QPoint p) { send(w, QEvent::MouseButtonPress, b, b, p); }
void move(QWidget* w, Qt::MouseButton b, QPoint p) { send(w, QEvent::MouseMove, Qt::NoButton, b, p); }
void release(QWidget* w, Qt::MouseButton b, QPoint p) { send(w, QEvent::MouseButtonRelease, b, Qt::NoButton, p); }

// Goes through the midpoint before the end, so the tool sees movement as well as a final position:
// from (100,50) to (300,150) the moves arrive at (200,100) and (300,150).
void drag(QWidget* w, Qt::MouseButton b, QPoint from, QPoint to)
{
    press(w, b, from);
    move(w, b, (from + to) / 2);
    move(w, b, to);
    release(w, b, to);
}

// Waits on the zoomer's press timer instead of sleeping through the 200 ms.
void holdRightPressLong(QObject* zoomer)
{
    // The detector is searched for among the zoomer's children and its timer among the detector's,
    // so this works for each zoomer type that has such a child.
    auto* detector = zoomer->findChild<LongRightClick*>();
    QVERIFY(detector);
    QTimer* timer = detector->findChild<QTimer*>();
    QVERIFY(timer);
    // The right press must already have been sent, since it is what starts the timer.
    QVERIFY(timer->isActive());
    // A timer fires only from the event loop, which does not turn between the check above and
    // wait(), so the spy cannot miss the timeout. The 2000 ms are an upper bound, not the time
    // spent.
    QSignalSpy expired(timer, &QTimer::timeout);
    QVERIFY(expired.wait(2000));
}

// A plot shown offscreen with the axes at (0..1000, -10..10).
struct PlotFixture
{
    // Scales are set before a tool is attached because a QwtPlotZoomer takes its base from the
    // axes as they stand when it is built. The replot makes the new scales effective, so that
    // axisInterval() and canvasMap() report them.
    PlotFixture()
    {
        plot.setAxisScale(QwtPlot::xBottom, 0.0, 1000.0);
        plot.setAxisScale(QwtPlot::yLeft, -10.0, 10.0);
        plot.resize(640, 400);
        plot.show();
        plot.replot();
    }
    QWidget* canvas() { return plot.canvas(); }
    double xWidth() const { return plot.axisInterval(QwtPlot::xBottom).width(); }
    double yWidth() const { return plot.axisInterval(QwtPlot::yLeft).width(); }
    // Owns the canvas, which is the parent of the zoomers built on it. Tests therefore declare the
    // fixture before the tool: the tool is destroyed first and is not deleted a second time along
    // with the canvas.
    QwtPlot plot;
};

} // namespace

// Qt Test runs a slot once for each row its _data partner adds; a slot without such a partner runs
// once.
class TestPlotTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void scrollBarTicks_data();
    void scrollBarTicks();
    void scrollBarReportsTheSliderRange();
    void rubberBandZoomShowsBarsAndBaseHidesThem();
    void rightReleaseDependsOnPressLength_data();
    void rightReleaseDependsOnPressLength();
    void scrollBarMoveScrollsTheZoomedView();
    void translateViewNeedsAZoom();
    void magnifierDrag_data();
    void magnifierDrag();
    void magnifierIgnoresOtherButtons();
    void plotZoomerReplacesItsBase();
};

void TestPlotTools::initTestCase()
{
    // QSignalSpy can store a signal's argument only if its type is known to the meta-type system,
    // and the scroll bar's signal carries a Qt::Orientation.
    qRegisterMetaType<Qt::Orientation>();
}

// The base, 0 to 1 here, is spread over 1000000 ticks. The page step is the slider's width and the
// value its middle, so the value can run from half a page to 1000000 less half a page. For 0.25 to
// 0.5 the page is 250000, the limits 125000 and 875000, and the value 375000.
void TestPlotTools::scrollBarTicks_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("pageStep");
    QTest::addColumn<int>("singleStep");
    QTest::addColumn<int>("value");

    QTest::newRow("whole base") << int(Qt::Horizontal) << 0.0 << 1.0 << 500000 << 500000 << 1000000 << 5000 << 500000;
    // A slider of no width has a page of 0 and the full range of ticks, but its single step stays
    // at 1 so that the bar can still be stepped.
    QTest::newRow("empty slider") << int(Qt::Horizontal) << 0.5 << 0.5 << 0 << 1000000 << 0 << 1 << 500000;
    QTest::newRow("quarter") << int(Qt::Horizontal) << 0.25 << 0.5 << 125000 << 875000 << 250000 << 1250 << 375000;
    // A vertical bar runs against the axis: its ticks are mirrored.
    QTest::newRow("quarter inverted") << int(Qt::Vertical) << 0.25 << 0.5 << 125000 << 875000 << 250000 << 1250 << 625000;
    // Here the ticks have to be rounded: a width of 1/1024 is 976.56 ticks, giving a page of 977,
    // and half of it, 488.28, gives a minimum of 488. The single step is a 200th of the page,
    // 4.88, cut to 4.
    QTest::newRow("narrow slider") << int(Qt::Horizontal) << 0.25 << 0.25 + 1.0 / 1024 << 488 << 999512 << 977 << 4 << 250488;
}

void TestPlotTools::scrollBarTicks()
{
    QFETCH(int, orientation);
    QFETCH(double, min);
    QFETCH(double, max);
    ScrollBar bar(Qt::Orientation(orientation), nullptr);
    QCOMPARE(bar.isInverted(), orientation == Qt::Vertical);
    // The overload is spelled out because valueChanged also names the slider's plain integer
    // signal; this one reports the orientation and the slider's two ends.
    QSignalSpy moved(&bar, qOverload<Qt::Orientation, double, double>(&ScrollBar::valueChanged));
    bar.moveSlider(min, max);
    QTEST(bar.minimum(), "minimum");
    QTEST(bar.maximum(), "maximum");
    QTEST(bar.pageStep(), "pageStep");
    QTEST(bar.singleStep(), "singleStep");
    QTEST(bar.value(), "value");
    // Placing the slider is no move.
    QCOMPARE(moved.count(), 0);
    // One tick is a millionth of the base, so the range read back may differ from the one set by
    // rounding; two ticks are allowed.
    QVERIFY(qAbs(bar.minSliderValue() - min) < 2e-6);
    QVERIFY(qAbs(bar.maxSliderValue() - max) < 2e-6);
}

void TestPlotTools::scrollBarReportsTheSliderRange()
{
    ScrollBar bar(Qt::Horizontal, nullptr);
    bar.setBase(1000.0, 2000.0);
    bar.moveSlider(1100.0, 1300.0);
    QSignalSpy moved(&bar, qOverload<Qt::Orientation, double, double>(&ScrollBar::valueChanged));
    // The argument is in the base's units and names the slider's middle. The width of 200 is kept,
    // so 1500 gives 1400 to 1600.
    bar.setCurrentTickValue(1500.0);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).value<Qt::Orientation>(), Qt::Horizontal);
    QCOMPARE(moved.at(0).at(1).toDouble(), 1400.0);
    QCOMPARE(moved.at(0).at(2).toDouble(), 1600.0);
    QCOMPARE(bar.currentTickValue(), 1500.0);

    // The range the slider may reach is that of the base: a move beyond is clamped.
    bar.setCurrentTickValue(5000.0);
    // The middle stops half a width short of the base's end, at 1900, so the slider keeps its full
    // width of 200.
    QCOMPARE(bar.minSliderValue(), 1800.0);
    QCOMPARE(bar.maxSliderValue(), 2000.0);

    // Switching the direction re-places the slider from the range read the new way: the
    // value stays and now stands for the mirrored range; nothing is reported.
    moved.clear();
    bar.setInverted(true);
    // The middle at 1900 was tick 900000 of the base from 1000 to 2000. Read from the other end
    // that is tick 100000, a middle of 1100, hence 1000 to 1200.
    QCOMPARE(bar.value(), 900000);
    QCOMPARE(bar.minSliderValue(), 1000.0);
    QCOMPARE(bar.maxSliderValue(), 1200.0);
    QCOMPARE(moved.count(), 0);
}

void TestPlotTools::rubberBandZoomShowsBarsAndBaseHidesThem()
{
    PlotFixture f;
    ScrollZoomer zoomer(f.canvas());
    zoomer.setHScrollBarPosition(ScrollZoomer::AttachedToScale);
    QwtPlotLayout* layout = f.plot.plotLayout();
    // The margins are read before any bar exists, so that the checks below can tell what each bar
    // adds and that it is all given back.
    const int bottomMargin = layout->canvasMargin(QwtPlot::xBottom);
    const int rightMargin = layout->canvasMargin(QwtPlot::yRight);
    QSignalSpy zoomed(&zoomer, &QwtPlotZoomer::zoomed);
    QVERIFY(zoomer.isBaseZoom());
    // The bars are created only once they are needed; at the base there is none to ask for.
    QVERIFY(!zoomer.horizontalScrollBar());

    // Both maps are taken before the drag, since the zoom changes the scales and the drag's pixels
    // have to be translated by the old ones.
    const QwtScaleMap xMap = f.plot.canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = f.plot.canvasMap(QwtPlot::yLeft);
    drag(f.canvas(), Qt::LeftButton, QPoint(100, 50), QPoint(300, 150));
    QCOMPARE(zoomed.count(), 1);
    QCOMPARE(zoomer.zoomRectIndex(), 1u);
    QVERIFY(!zoomer.isBaseZoom());
    const QRectF rect = zoomer.zoomRect();
    // The rectangle spans the drag, to the pixel.
    const double xPixel = xMap.invTransform(1) - xMap.invTransform(0);
    // Pixels count downwards while the y values grow upwards, so the difference is taken the other
    // way round from the x one to stay positive.
    const double yPixel = yMap.invTransform(0) - yMap.invTransform(1);
    QVERIFY(qAbs(rect.left() - xMap.invTransform(100)) <= 1.01 * xPixel);
    QVERIFY(qAbs(rect.right() - xMap.invTransform(300)) <= 1.01 * xPixel);
    // In a rectangle of plot values top() is the smaller y, which lies at the lower end of the
    // drag, pixel 150.
    QVERIFY(qAbs(rect.top() - yMap.invTransform(150)) <= 1.01 * yPixel);
    QVERIFY(qAbs(rect.bottom() - yMap.invTransform(50)) <= 1.01 * yPixel);
    QCOMPARE(f.plot.axisInterval(QwtPlot::xBottom).minValue(), rect.left());

    // Zoomed in both directions: both bars and the corner show, along the sides asked.
    ScrollBar* hBar = zoomer.horizontalScrollBar();
    ScrollBar* vBar = zoomer.verticalScrollBar();
    QVERIFY(hBar && vBar);
    // Visibility is asked relative to the canvas, so the answer does not depend on whether the
    // window itself is on screen.
    QVERIFY(hBar->isVisibleTo(f.canvas()));
    QVERIFY(vBar->isVisibleTo(f.canvas()));
    QCOMPARE(layout->canvasMargin(QwtPlot::xBottom), bottomMargin + hBar->extent());
    QCOMPARE(layout->canvasMargin(QwtPlot::yRight), rightMargin + vBar->extent());
    // QRect::bottom() and right() name the last pixel inside, hence the 1 added to compare with a
    // position plus a size.
    QCOMPARE(hBar->y() + hBar->height(), f.canvas()->contentsRect().bottom() + 1);
    QCOMPARE(vBar->x() + vBar->width(), f.canvas()->contentsRect().right() + 1);
    // A vertical bar built alone starts inverted, as scrollBarTicks checks; within the zoomer,
    // over a y scale that grows upwards, it is not.
    QVERIFY(!vBar->isInverted());
    QCOMPARE(hBar->pageStep(), int(std::lround(rect.width() / 1000.0 * 1e6)));

    // A short right click goes back to the base: the bars hide and the margins return.
    press(f.canvas(), Qt::RightButton, QPoint(200, 100));
    release(f.canvas(), Qt::RightButton, QPoint(200, 100));
    QCOMPARE(zoomer.zoomRectIndex(), 0u);
    QVERIFY(!hBar->isVisibleTo(f.canvas()));
    QVERIFY(!vBar->isVisibleTo(f.canvas()));
    QCOMPARE(layout->canvasMargin(QwtPlot::xBottom), bottomMargin);
    QCOMPARE(layout->canvasMargin(QwtPlot::yRight), rightMargin);
    QCOMPARE(f.xWidth(), 1000.0);
}

void TestPlotTools::rightReleaseDependsOnPressLength_data()
{
    QTest::addColumn<bool>("longPress");
    QTest::addColumn<bool>("plotZoomer");
    QTest::addColumn<uint>("index");
    QTest::newRow("short, scroll zoomer") << false << false << 0u;
    QTest::newRow("long, scroll zoomer") << true << false << 1u;
    QTest::newRow("short, plot zoomer") << false << true << 0u;
    QTest::newRow("long, plot zoomer") << true << true << 1u;
}

void TestPlotTools::rightReleaseDependsOnPressLength()
{
    QFETCH(bool, longPress);
    QFETCH(bool, plotZoomer);
    PlotFixture f;
    // The cast gives both branches of the conditional a common type, the base class they share.
    QScopedPointer<QwtPlotZoomer> zoomer(plotZoomer ? static_cast<QwtPlotZoomer*>(new PlotZoomer(f.canvas(), true))
                                                    : new ScrollZoomer(f.canvas()));
    drag(f.canvas(), Qt::LeftButton, QPoint(100, 50), QPoint(300, 150));
    QCOMPARE(zoomer->zoomRectIndex(), 1u);
    press(f.canvas(), Qt::RightButton, QPoint(200, 100));
    if (longPress)
        holdRightPressLong(zoomer.data());
    release(f.canvas(), Qt::RightButton, QPoint(200, 100));
    QTEST(zoomer->zoomRectIndex(), "index");

    // A later short click is short again.
    press(f.canvas(), Qt::RightButton, QPoint(200, 100));
    release(f.canvas(), Qt::RightButton, QPoint(200, 100));
    QCOMPARE(zoomer->zoomRectIndex(), 0u);
}

void TestPlotTools::scrollBarMoveScrollsTheZoomedView()
{
    PlotFixture f;
    ScrollZoomer zoomer(f.canvas());
    zoomer.zoom(QRectF(200.0, -5.0, 100.0, 10.0));
    ScrollBar* hBar = zoomer.horizontalScrollBar();
    QVERIFY(hBar);
    // The view from 200 to 300 has its middle at 250 of a base of 1000, hence tick 250000, and its
    // width of 100 is a page of 100000.
    QCOMPARE(hBar->value(), 250000);
    QCOMPARE(hBar->pageStep(), 100000);
    QSignalSpy zoomed(&zoomer, &QwtPlotZoomer::zoomed);

    // Setting the value moves the view as a user's scroll would: 100000 ticks are 100 on the axis,
    // and the y range stays as it was.
    hBar->setValue(hBar->value() + 100000);
    QCOMPARE(zoomed.count(), 1);
    const QRectF rect = zoomed.at(0).at(0).toRectF();
    QCOMPARE(rect, QRectF(300.0, -5.0, 100.0, 10.0));
    QCOMPARE(zoomer.zoomRect(), rect);
    QCOMPARE(f.plot.axisInterval(QwtPlot::xBottom).minValue(), 300.0);
    // The bar never takes the view past the base.
    hBar->setValue(hBar->maximum() + 5);
    // With a page of 100000 the highest value is 950000, so the view's middle stops at 950 and its
    // right edge at 1000.
    QCOMPARE(zoomer.zoomRect().right(), 1000.0);

    // Vertically the ticks run downwards while the values grow upwards.
    ScrollBar* vBar = zoomer.verticalScrollBar();
    QVERIFY(vBar);
    // The y scale grows upwards, so the vertical bar runs with the values.
    vBar->setValue(vBar->minimum());
    QCOMPARE(zoomer.zoomRect().top(), -10.0);
}

void TestPlotTools::translateViewNeedsAZoom()
{
    PlotFixture f;
    ScrollZoomer zoomer(f.canvas());
    QSignalSpy zoomed(&zoomer, &QwtPlotZoomer::zoomed);
    // At the base the view already fills the whole range, so there is nowhere to move and no
    // signal is sent.
    zoomer.translateView(100.0, 3.0);
    QCOMPARE(zoomed.count(), 0);
    QCOMPARE(f.plot.axisInterval(QwtPlot::xBottom).minValue(), 0.0);

    zoomer.zoom(QRectF(200.0, -5.0, 100.0, 10.0));
    zoomed.clear();
    zoomer.translateView(50.0, 3.0);
    QCOMPARE(zoomed.count(), 1);
    // Only x moves, from 200 to 250; the y range stays at -5 to 5 whatever the second argument.
    QCOMPARE(zoomer.zoomRect(), QRectF(250.0, -5.0, 100.0, 10.0));
    // No further than the base allows.
    zoomer.translateView(-1000.0, 0.0);
    QCOMPARE(zoomer.zoomRect().left(), 0.0);
}

void TestPlotTools::magnifierDrag_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<double>("xRatio");
    QTest::addColumn<double>("yRatio");
    QTest::addColumn<int>("magnified");
    QTest::addColumn<double>("lastFactor");

    // The width is multiplied by this factor for a step right or up and divided by it for one left
    // or down. The length of the step does not count: 3 and 5 pixels each give one factor, 0.9025
    // together.
    const double f = 0.95;
    QTest::newRow("right twice") << int(Qt::Horizontal) << QList<int>{3, 5} << f * f << 1.0 << 2 << f;
    QTest::newRow("left once") << int(Qt::Horizontal) << QList<int>{-2} << 1 / f << 1.0 << 1 << 1 / f;
    // Steps of a single pixel are ignored, and each is measured from the previous position, not
    // from the press: 1 and 1 do not add up to a step of 2.
    QTest::newRow("one pixel steps") << int(Qt::Horizontal) << QList<int>{1, 1, -1, 0} << 1.0 << 1.0 << 0 << 1.0;
    QTest::newRow("up") << int(Qt::Vertical) << QList<int>{-4} << 1.0 << f << 1 << f;
    // The ignored last step changes no axis but sets the factor back to 1, so the last factor
    // differs from the ratio the axis keeps.
    QTest::newRow("down then still") << int(Qt::Vertical) << QList<int>{6, 1} << 1.0 << 1 / f << 1 << 1.0;
    QTest::newRow("press only") << int(Qt::Vertical) << QList<int>{} << 1.0 << 1.0 << 0 << 1.0;
}

void TestPlotTools::magnifierDrag()
{
    QFETCH(int, orientation);
    QFETCH(QList<int>, steps);
    PlotFixture f;
    AxisMagnifier magnifier(f.canvas());
    const bool horizontal = orientation == Qt::Horizontal;
    // Only the axis along the drag is enabled; the other one's ratio of 1 shows that it is left
    // alone.
    magnifier.setAxisEnabled(QwtPlot::xBottom, horizontal);
    magnifier.setAxisEnabled(QwtPlot::yLeft, !horizontal);
    magnifier.setOrientation(Qt::Orientation(orientation));
    magnifier.setMouseButton(Qt::RightButton);
    QSignalSpy magnified(&magnifier, &AxisMagnifier::magnified);

    QPoint pos(300, 200);
    press(f.canvas(), Qt::RightButton, pos);
    for (int step : steps) {
        pos += horizontal ? QPoint(step, 0) : QPoint(0, step);
        move(f.canvas(), Qt::RightButton, pos);
    }
    // Read before the release, while the factor is still that of the last move.
    QTEST(magnified.count(), "magnified");
    QTEST(magnifier.getMouseFactor(), "lastFactor");
    release(f.canvas(), Qt::RightButton, pos);
    QFETCH(double, xRatio);
    QFETCH(double, yRatio);
    QVERIFY2(qAbs(f.xWidth() / 1000.0 - xRatio) < 1e-9, qPrintable(QString::number(f.xWidth())));
    QVERIFY2(qAbs(f.yWidth() / 20.0 - yRatio) < 1e-9, qPrintable(QString::number(f.yWidth())));

    // The next press starts from a neutral factor.
    press(f.canvas(), Qt::RightButton, pos);
    QCOMPARE(magnifier.getMouseFactor(), 1.0);
    release(f.canvas(), Qt::RightButton, pos);
}

void TestPlotTools::magnifierIgnoresOtherButtons()
{
    PlotFixture f;
    AxisMagnifier magnifier(f.canvas());
    magnifier.setAxisEnabled(QwtPlot::yLeft, false);
    magnifier.setOrientation(Qt::Horizontal);
    magnifier.setMouseButton(Qt::RightButton);
    QSignalSpy magnified(&magnifier, &AxisMagnifier::magnified);

    // Another button or extra modifiers do not drag.
    send(f.canvas(), QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(100, 100), Qt::ShiftModifier);
    // Whether a drag begins is decided at the press: this move has the right button held and no
    // modifier, yet does nothing because Shift was down at the press.
    move(f.canvas(), Qt::RightButton, QPoint(150, 100));
    release(f.canvas(), Qt::RightButton, QPoint(150, 100));
    press(f.canvas(), Qt::LeftButton, QPoint(100, 100));
    move(f.canvas(), Qt::LeftButton, QPoint(150, 100));
    release(f.canvas(), Qt::LeftButton, QPoint(150, 100));
    QCOMPARE(magnified.count(), 0);
    QCOMPARE(f.xWidth(), 1000.0);

    magnifier.zoomIn();
    // One step in takes the same factor as a mouse step, 1000 × 0.95 = 950, and the step out
    // divides it away again.
    QVERIFY(qAbs(f.xWidth() - 950.0) < 1e-9);
    magnifier.zoomOut();
    QVERIFY(qAbs(f.xWidth() - 1000.0) < 1e-9);
    QCOMPARE(f.yWidth(), 20.0);
}

void TestPlotTools::plotZoomerReplacesItsBase()
{
    PlotFixture f;
    PlotZoomer zoomer(f.canvas(), true);
    zoomer.zoom(QRectF(100.0, -2.0, 100.0, 4.0));
    QSignalSpy zoomed(&zoomer, &QwtPlotZoomer::zoomed);

    // Replacing the base keeps the current view.
    zoomer.setDefaultZoom(QRectF(0.0, -20.0, 2000.0, 40.0));
    // The new base goes in underneath the zoomed view, which stays on top of the stack, so nothing
    // is rescaled until the view returns to the base.
    QCOMPARE(zoomer.zoomRectIndex(), 1u);
    QCOMPARE(zoomer.zoomBase(), QRectF(0.0, -20.0, 2000.0, 40.0));
    QCOMPARE(zoomed.count(), 0);

    zoomer.restoreDefaultZoom();
    QCOMPARE(zoomer.zoomRectIndex(), 0u);
    QCOMPARE(zoomed.count(), 1);
    QCOMPARE(f.xWidth(), 2000.0);

    // Silently, even when the base is the view shown: no signal, no rescale.
    zoomed.clear();
    zoomer.initializeBaseZoom(QRectF(10.0, -1.0, 20.0, 2.0));
    QCOMPARE(zoomer.zoomBase(), QRectF(10.0, -1.0, 20.0, 2.0));
    QCOMPARE(zoomed.count(), 0);
    // The stack's base now differs from what the axes show: they keep the 2000 of the previous one
    // until something rescales them.
    QCOMPARE(f.xWidth(), 2000.0);
    // A loud replacement of the view shown rescales.
    zoomer.setDefaultZoom(QRectF(0.0, -10.0, 500.0, 20.0));
    QCOMPARE(zoomed.count(), 1);
    QCOMPARE(f.xWidth(), 500.0);
}

// The test class carries Q_OBJECT inside a .cpp, so its moc file has to be included after it for
// the program to link.
HALVOREN_TEST_MAIN(TestPlotTools)
#include "tst_plottools.moc"
