/*
 * Drives a plot widget with synthetic mouse and key events and checks the cursors that result:
 * their placement on stored samples, priority, activation, removal, label text and label box.
 * Tests of the whole widget share a fixture that shows a ramp of known values, so a position in
 * plot coordinates gives both the pixel to press and the sample to expect. A cursor's box exists
 * only after the canvas has been painted, so a test draws before it hits or measures one. Events
 * are delivered synchronously, which lets the interactor's state be read right after each step of
 * a gesture; only the recomputing of a curve is waited for.
 */
#include "LogCapture.h"
#include "TestSetup.h"

#include "qwt/HalvorenPlotMarker.h"
#include "qwt/ScrollZoomer.h"
#include "visualization/HalvorenCurve.h"
#include "visualization/HalvorenPlotInteractor.h"
#include "visualization/HalvorenPlotMarkerManager.h"
#include "visualization/VisualizationPlotWidget.h"

#include "data/DataContainer.h"
#include "processing/filter/CFilterFactory.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStack>
#include <QThreadPool>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

namespace {

// Times are in milliseconds since the epoch, held as doubles, as the x axis of the plot uses them.
const double T0 = 1.7e12;
const int Samples = 20;
const int ErrorLevel = 40000;

// Twenty samples at 1 Hz from T0; sample i holds the value i.
PDataContainer rampContainer()
{
    // A frequency of 1.0 puts consecutive values 1000 ms apart, which is the spacing sample()
    // relies on. Changing the packet means changing sample() too.
    PDataContainer container(new DataContainer);
    DataPacket packet;
    packet.nodeId = 3;
    packet.frequency = 1.0;
    packet.timestamp = T0;
    packet.unit = QStringLiteral("Pa");
    packet.sensibility = 1.0;
    for (int i = 0; i < Samples; ++i)
        packet.values.append(i);
    container->addPacket(packet);
    return container;
}

// The stored point number i in plot coordinates, the value that snapping has to give: sample(3) is
// (T0 + 3000, 3).
QPointF sample(int i)
{
    return QPointF(T0 + 1000.0 * i, i);
}

// Sends the event straight to the widget instead of queueing it, so its handlers have run when
// this returns and the caller can check the state at once. The position is local to the widget,
// and the global one is derived from it.
void send(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint pos)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The button arguments follow Qt's convention: a press lists its own button among those held, a
// move has no button of its own but keeps the left one held, and a release no longer counts the
// button it lets go.
void press(QWidget* w, QPoint p) { send(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p); }
void move(QWidget* w, QPoint p) { send(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, p); }
void release(QWidget* w, QPoint p) { send(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, p); }
// There is no move between press and release, so the gesture cannot turn into a drag.
void click(QWidget* w, QPoint p)
{
    press(w, p);
    release(w, p);
}

// A plot widget showing the ramp, its samples mid-canvas, drawn at once.
struct PlotFixture
{
    // Sets the curve's data first and the zoom base after it, then paints, so that the scales used
    // by pixel() are settled before a test computes its first position.
    PlotFixture()
    {
        widget.resize(900, 400);
        widget.show();
        widget.curve()->setContainer(container);
        QStack<QRectF> base;
        // The base runs from T0 - 2000 to T0 + 21000 and from -10 to 30, while the samples end at
        // T0 + 19000 and 19. This leaves empty canvas around the ramp, for example at height 25,
        // where tests click without touching a sample. Being the only entry of the stack, it has
        // index 0.
        base.push(QRectF(T0 - 2000.0, -10.0, 23000.0, 40.0));
        widget.zoomer()->setZoomStack(base, 0);
        draw();
    }
    // Paints the canvas now, as the screen would.
    void draw()
    {
        // replot() refreshes the plot, and grab() renders the canvas into a pixmap within the
        // call. That painting is what gives cursors their boxes, without waiting for the event
        // loop.
        widget.replot();
        widget.plot()->canvas()->grab();
    }
    QWidget* canvas() const { return widget.plot()->canvas(); }
    // Maps plot coordinates to the nearest whole canvas pixel through the current scales. After a
    // zoom the same point gives another pixel, so positions must be computed again.
    QPoint pixel(const QPointF& point) const
    {
        return QPointF(widget.plot()->transform(QwtPlot::xBottom, point.x()),
                       widget.plot()->transform(QwtPlot::yLeft, point.y()))
            .toPoint();
    }
    // Inside a cursor's box, away from its close square.
    QPoint onBox(const QPointF& point) const { return pixel(point) + QPoint(-20, -30); }
    // Inside the close square of a cursor's last drawing.
    static QPoint onCloseSquare(const HalvorenPlotMarker* marker)
    {
        // Canvas y grows downwards, so adding 10 to y and taking 10 from x moves from the corner
        // into the box. The marker must have been drawn, otherwise its area is null.
        return (marker->getMarkerArea().topRight() + QPointF(-10.0, 10.0)).toPoint();
    }
    HalvorenPlotMarkerManager* markers() const { return widget.markerManager(); }
    HalvorenPlotInteractor::PlotInteractorState state() const { return widget.interactor()->currentState(); }

    // Declared before the widget because members are built in this order: the constructor body
    // hands the container to the curve, and the widget is destroyed first.
    PDataContainer container = rampContainer();
    VisualizationPlotWidget widget;
};

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data fills the
// table for the one it is named after, which then runs once per row.
class TestPlotCursors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void markerText_data();
    void markerText();
    void undrawnMarkerHasNoAreas();
    void addWithoutCurveCreatesNothing();
    void cursorsSnapToStoredSamples();
    void cursorsMovePointByPoint();
    void prioritiesCountUp();
    void priorMarkerIsTheHighestUnderThePixel();
    void removingTheActiveCursorLeavesNoneActive();

    void clickOnEmptyCanvasAddsAnActiveCursor();
    void dragOnEmptyCanvasZoomsWithoutCursor();
    void pressOnACursorIsOneGesture();
    void closeSquareRemovesTheCursor();
    void deleteDuringSelectionForgetsTheCursor_data();
    void deleteDuringSelectionForgetsTheCursor();
    void withoutManagerThePressStaysPassive();
    void arrowKeysStepTheActiveCursor();
    void cursorsReadTheCurveShownAfterAFilterChange_data();
    void cursorsReadTheCurveShownAfterAFilterChange();
    void labelBoxHoldsItsText();
    void labelBoxStaysInsideTheCanvas_data();
    void labelBoxStaysInsideTheCanvas();
};

// Runs after every test function and every data row, when the fixture of that run is already gone.
// It waits up to 5 seconds for the pool's threads to finish, then delivers what they posted, so
// late results do not leak into the next test.
void TestPlotCursors::cleanup()
{
    QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 5000);
    QCoreApplication::sendPostedEvents();
}

void TestPlotCursors::markerText_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QString>("text");
    // A null point is a time of zero, which reads as midnight with the value 0. The expected hours
    // are UTC: 1400000000 seconds after the epoch is 16:53:20, whatever the machine's time zone.
    QTest::newRow("null point") << QPointF() << QStringLiteral("00:00:00.000\n0");
    QTest::newRow("truncated ms, six digits") << QPointF(1400000000123.9, 0.000123456789)
                                              << QStringLiteral("16:53:20.123\n0.000123457");
    // 999.99 ms stays .999: rounding would carry into the next second and show 16:53:21.000.
    QTest::newRow("negative value") << QPointF(1400000000999.99, -1250.5) << QStringLiteral("16:53:20.999\n-1250.5");
}

void TestPlotCursors::markerText()
{
    QFETCH(QPointF, point);
    QTEST(HalvorenPlotMarkerManager::markerText(point), "text");
}

void TestPlotCursors::undrawnMarkerHasNoAreas()
{
    HalvorenPlotMarker marker(QStringLiteral("m"));
    // QwtPlot::itemList() picks items by this number, and Qwt leaves the values from 1000 up to an
    // application's own item types.
    QCOMPARE(marker.rtti(), 1001);
    QCOMPARE(marker.getWidth(), 0.0);
    QVERIFY(marker.getMarkerArea().isNull());
    QVERIFY(!marker.isCloseArea(QPointF(0, 0)));
    marker.setPriority(7);
    QCOMPARE(marker.getPriority(), 7.0);
}

void TestPlotCursors::addWithoutCurveCreatesNothing()
{
    LogCapture log;
    QwtPlot plot;
    HalvorenPlotMarkerManager manager;
    // Being attached to a plot is not enough. Without a curve there are no samples to snap to, so
    // the call returns null, logs an error and leaves both the manager's list and the plot
    // unchanged.
    manager.attach(&plot);
    QVERIFY(!manager.addMarker(QPointF(1, 2)));
    QVERIFY(manager.isEmpty());
    QVERIFY(log.contains(ErrorLevel, QStringLiteral("aucune courbe attachée")));
    QVERIFY(plot.itemList(HalvorenPlotMarker::Rtti).isEmpty());

    // Null cursors are refused with a message, never dereferenced.
    log.clear();
    // The log was just emptied, so the count of 3 below stands for one error from each of these
    // three calls.
    QVERIFY(manager.moveMarkerToNextPoint(nullptr).isNull());
    manager.setPrior(nullptr);
    manager.removeMarker(nullptr);
    QCOMPARE(log.count(ErrorLevel), 3);
}

void TestPlotCursors::cursorsSnapToStoredSamples()
{
    PlotFixture f;
    // 3400 ms lies 400 from sample 3 and 600 from sample 4, so the cursor goes to sample 3. The
    // height 17 is dropped and replaced by the stored value 3.
    HalvorenPlotMarker* marker = f.markers()->addMarker(QPointF(T0 + 3400.0, 17.0));
    QVERIFY(marker);
    QCOMPARE(marker->getValue(), sample(3));
    QCOMPARE(marker->label().text(), HalvorenPlotMarkerManager::markerText(sample(3)));
    QCOMPARE(marker->title().text(), QStringLiteral("Curseurn°0"));
    QVERIFY(marker->plot() == f.widget.plot());
    // Adding does not activate.
    QVERIFY(!f.markers()->getActiveMarker());

    // The same rule holds for a move: 8600 ms is nearest to sample 9, and the returned point is
    // the snapped one, not the one asked for.
    QCOMPARE(f.markers()->moveMarker(marker, QPointF(T0 + 8600.0, -3.0)), sample(9));
    QCOMPARE(marker->getValue(), sample(9));

    // A cursor of another manager is not moved.
    HalvorenPlotMarkerManager other;
    // Both managers share the plot and the curve, so the refusals below can only come from the
    // cursor not being in the first manager's own list.
    other.attach(f.widget.plot());
    other.setHalvorenCurve(f.widget.curve());
    HalvorenPlotMarker* foreign = other.addMarker(sample(1));
    QVERIFY(f.markers()->moveMarker(foreign, sample(5)).isNull());
    QCOMPARE(foreign->getValue(), sample(1));
    // Nor removed: it stays its own manager's.
    f.markers()->removeMarker(foreign);
    QCOMPARE(other.markers().size(), 1);
    QCOMPARE(foreign->getValue(), sample(1));

    // An empty container places the cursor on the null point.
    HalvorenCurve emptyCurve;
    emptyCurve.setContainer(PDataContainer(new DataContainer));
    HalvorenPlotMarkerManager empty;
    // No plot is attached here: a curve is enough to create a cursor, even a curve whose container
    // holds nothing.
    empty.setHalvorenCurve(&emptyCurve);
    HalvorenPlotMarker* nullPlaced = empty.addMarker(sample(2));
    QVERIFY(nullPlaced);
    QCOMPARE(nullPlaced->getValue(), QPointF());
    QCOMPARE(nullPlaced->label().text(), QStringLiteral("00:00:00.000\n0"));
    empty.removeAllMarkers();
}

void TestPlotCursors::cursorsMovePointByPoint()
{
    PlotFixture f;
    // Starts at sample 18, the last but one, so that one step reaches the end of the data and the
    // second has nowhere to go.
    HalvorenPlotMarker* marker = f.markers()->addMarker(sample(Samples - 2));
    QCOMPARE(f.markers()->moveMarkerToNextPoint(marker), sample(Samples - 1));
    QCOMPARE(marker->getValue(), sample(Samples - 1));
    // At the last stored point the cursor stays.
    QCOMPARE(f.markers()->moveMarkerToNextPoint(marker), sample(Samples - 1));
    QCOMPARE(marker->getValue(), sample(Samples - 1));
    QCOMPARE(f.markers()->moveMarkerToPreviousPoint(marker), sample(Samples - 2));
    QCOMPARE(marker->label().text(), HalvorenPlotMarkerManager::markerText(sample(Samples - 2)));

    // The lower end mirrors the upper one: stepping back from sample 0 returns sample 0.
    f.markers()->moveMarker(marker, sample(0));
    QCOMPARE(f.markers()->moveMarkerToPreviousPoint(marker), sample(0));
}

void TestPlotCursors::prioritiesCountUp()
{
    PlotFixture f;
    HalvorenPlotMarker* first = f.markers()->addMarker(sample(1));
    HalvorenPlotMarker* second = f.markers()->addMarker(sample(2));
    HalvorenPlotMarker* third = f.markers()->addMarker(sample(3));
    QCOMPARE(first->getPriority(), 1.0);
    QCOMPARE(second->getPriority(), 2.0);
    QCOMPARE(third->getPriority(), 3.0);
    QCOMPARE(third->title().text(), QStringLiteral("Curseurn°2"));

    // Raising gives a cursor the highest priority plus one: with 1, 2 and 3 in use, the first goes
    // to 4.
    f.markers()->setPrior(first);
    QCOMPARE(first->getPriority(), 4.0);
    // The top cursor keeps its priority.
    f.markers()->setPrior(first);
    QCOMPARE(first->getPriority(), 4.0);
    QCOMPARE(f.markers()->highestPriority(), 4);

    // Removing the holder of 4 brings the highest down to 3, that of the third cursor. Removing
    // the one with 2 changes nothing, as it was not the highest.
    f.markers()->removeMarker(first);
    QCOMPARE(f.markers()->highestPriority(), 3);
    f.markers()->removeMarker(second);
    QCOMPARE(f.markers()->highestPriority(), 3);

    f.markers()->removeAllMarkers();
    QVERIFY(f.markers()->isEmpty());
    QVERIFY(f.widget.plot()->itemList(HalvorenPlotMarker::Rtti).isEmpty());
    // Emptying the manager does not restart the priorities: the last highest was 3, so the new
    // cursor gets 4. The number in the title does start again at 0.
    HalvorenPlotMarker* fresh = f.markers()->addMarker(sample(4));
    QCOMPARE(fresh->getPriority(), 4.0);
    QCOMPARE(fresh->title().text(), QStringLiteral("Curseurn°0"));
}

void TestPlotCursors::priorMarkerIsTheHighestUnderThePixel()
{
    PlotFixture f;
    // Both cursors sit on the same sample, so their boxes overlap and only the priority can decide
    // between them.
    HalvorenPlotMarker* early = f.markers()->addMarker(sample(5));
    HalvorenPlotMarker* late = f.markers()->addMarker(sample(5));
    // Not drawn yet: no box, never found.
    QVERIFY(!f.markers()->getPriorMarker(f.onBox(sample(5))));
    f.draw();
    // At least 80 by 50 pixels, larger when its text needs it.
    QVERIFY(early->getWidth() >= 80.0);
    QCOMPARE(early->getMarkerArea().width(), early->getWidth());
    QVERIFY(early->getMarkerArea().height() >= 50.0);
    QCOMPARE(f.markers()->getPriorMarker(f.onBox(sample(5))), late);
    // No new drawing is needed after this: the boxes stay those of the last paint, and the lookup
    // compares the current priorities.
    f.markers()->setPrior(early);
    QCOMPARE(f.markers()->getPriorMarker(f.onBox(sample(5))), early);
    QVERIFY(early->isCloseArea(f.onCloseSquare(early)));
    QVERIFY(!early->isCloseArea(f.onBox(sample(5))));
    // Five pixels below the point is outside the box, which stands above it here.
    QVERIFY(!f.markers()->getPriorMarker(f.pixel(sample(5)) + QPoint(0, 5)));
}

void TestPlotCursors::removingTheActiveCursorLeavesNoneActive()
{
    PlotFixture f;
    HalvorenPlotMarker* one = f.markers()->addMarker(sample(1));
    HalvorenPlotMarker* two = f.markers()->addMarker(sample(2));
    // Activation moves the focus: the cursor that was active loses it when another takes over.
    f.markers()->setActiveMarker(one);
    QVERIFY(one->hasFocus());
    f.markers()->setActiveMarker(two);
    QVERIFY(!one->hasFocus());
    QVERIFY(two->hasFocus());
    f.markers()->removeMarker(two);
    QVERIFY(!f.markers()->getActiveMarker());
    f.markers()->setActiveMarker(one);
    f.markers()->removeActiveMarker();
    QVERIFY(f.markers()->isEmpty());
    QVERIFY(!f.markers()->getActiveMarker());
    // With no active cursor and an empty list this call has nothing to remove. It has no check
    // after it: returning normally is what counts.
    f.markers()->removeActiveMarker();
}

void TestPlotCursors::clickOnEmptyCanvasAddsAnActiveCursor()
{
    PlotFixture f;
    const QRectF before = f.widget.zoomer()->zoomRect();
    // 6300 ms snaps to sample 6. The click at height 25 must add and activate a cursor while
    // leaving the zoom stack at its base.
    click(f.canvas(), f.pixel(QPointF(T0 + 6300.0, 25.0)));
    QCOMPARE(f.markers()->markers().size(), 1);
    HalvorenPlotMarker* marker = f.markers()->markers().first();
    QCOMPARE(marker->getValue(), sample(6));
    QCOMPARE(f.markers()->getActiveMarker(), marker);
    QCOMPARE(f.state(), HalvorenPlotInteractor::PASSIVE);
    QCOMPARE(f.widget.zoomer()->zoomRect(), before);
    QCOMPARE(f.widget.zoomer()->zoomRectIndex(), 0u);
}

void TestPlotCursors::dragOnEmptyCanvasZoomsWithoutCursor()
{
    PlotFixture f;
    const QPoint from = f.pixel(QPointF(T0 + 2000.0, 25.0));
    const QPoint to = f.pixel(QPointF(T0 + 9000.0, -5.0));
    press(f.canvas(), from);
    QCOMPARE(f.state(), HalvorenPlotInteractor::STARTZOOM);
    // The first move with the button held is what turns the started zoom into a drawn one. Until
    // then the press could still have become a click.
    move(f.canvas(), (from + to) / 2);
    QCOMPARE(f.state(), HalvorenPlotInteractor::DRAWZOOM);
    move(f.canvas(), to);
    release(f.canvas(), to);
    QCOMPARE(f.state(), HalvorenPlotInteractor::PASSIVE);
    QVERIFY(f.markers()->isEmpty());
    QCOMPARE(f.widget.zoomer()->zoomRectIndex(), 1u);
    // The mouse works in whole pixels, and 23000 ms spread over fewer than 900 pixels makes each
    // worth more than 25 ms. The edge is therefore compared within 100 ms rather than exactly.
    QVERIFY(qAbs(f.widget.zoomer()->zoomRect().left() - (T0 + 2000.0)) < 100.0);
}

void TestPlotCursors::pressOnACursorIsOneGesture()
{
    PlotFixture f;
    HalvorenPlotMarker* low = f.markers()->addMarker(sample(4));
    HalvorenPlotMarker* high = f.markers()->addMarker(sample(4));
    // The two cursors were created with priorities 1 and 2, so this lifts the older one to 3 and
    // puts it on top of the other.
    f.markers()->setPrior(low);
    f.draw();
    QSignalSpy outside(f.widget.interactor(), &HalvorenPlotInteractor::pickerMovedOutsideVisibleRange);

    // The press selects the top cursor and raises it; the drag that follows carries it from
    // sample to sample, and its release ends the gesture.
    press(f.canvas(), f.onBox(sample(4)));
    QCOMPARE(f.state(), HalvorenPlotInteractor::SELECTMARKER);
    QCOMPARE(f.markers()->getActiveMarker(), low);
    // Still 3: the press raises the cursor it selects, but this one was already the highest.
    QCOMPARE(low->getPriority(), 3.0);
    // The zoomer is switched off while a cursor is held, so the drag does not also draw a zoom
    // rectangle. It must be on again after the release.
    QVERIFY(!f.widget.zoomer()->isEnabled());
    move(f.canvas(), f.pixel(QPointF(T0 + 10800.0, 25.0)));
    QCOMPARE(f.state(), HalvorenPlotInteractor::MOVEMARKER);
    QCOMPARE(low->getValue(), sample(11));
    move(f.canvas(), f.pixel(QPointF(T0 + 14200.0, -8.0)));
    QCOMPARE(low->getValue(), sample(14));
    release(f.canvas(), f.pixel(QPointF(T0 + 14200.0, -8.0)));
    QCOMPARE(f.state(), HalvorenPlotInteractor::PASSIVE);
    QCOMPARE(high->getValue(), sample(4));
    // Each of the two moves emitted the signal once. Its argument is the pixel of the sample the
    // cursor snapped to, (T0 + 14000, 14), not the mouse position at 14200 and -8.
    QCOMPARE(outside.count(), 2);
    QCOMPARE(outside.at(1).at(0).toPoint(), f.pixel(sample(14)));
    QCOMPARE(f.widget.zoomer()->zoomRectIndex(), 0u);
    QVERIFY(f.widget.zoomer()->isEnabled());
    QCOMPARE(f.markers()->markers().size(), 2);
    // The cursor stays active for the keyboard.
    QCOMPARE(f.markers()->getActiveMarker(), low);

    // A click on it chooses it and ends there: the next drag, elsewhere, zooms.
    f.draw();
    click(f.canvas(), f.onBox(sample(14)));
    QCOMPARE(f.state(), HalvorenPlotInteractor::PASSIVE);
    QCOMPARE(f.markers()->getActiveMarker(), low);
    const QPoint from = f.pixel(QPointF(T0 + 2000.0, 25.0));
    const QPoint to = f.pixel(QPointF(T0 + 9000.0, -5.0));
    press(f.canvas(), from);
    move(f.canvas(), (from + to) / 2);
    move(f.canvas(), to);
    release(f.canvas(), to);
    QCOMPARE(low->getValue(), sample(14));
    QCOMPARE(f.widget.zoomer()->zoomRectIndex(), 1u);
    QCOMPARE(f.state(), HalvorenPlotInteractor::PASSIVE);
}

void TestPlotCursors::closeSquareRemovesTheCursor()
{
    PlotFixture f;
    const HalvorenPlotMarker* marker = f.markers()->addMarker(sample(7));
    f.draw();
    // Taken before the press, because the press already removes the cursor and its area cannot be
    // asked for afterwards.
    const QPoint closeSquare = f.onCloseSquare(marker);
    press(f.canvas(), closeSquare);
    // Removal happens on the press. The state stays in place until the release, so that the
    // release belongs to the closing and does not add a new cursor.
    QCOMPARE(f.state(), HalvorenPlotInteractor::CLOSEMARKER);
    QVERIFY(f.markers()->isEmpty());
    release(f.canvas(), closeSquare);
    QCOMPARE(f.state(), HalvorenPlotInteractor::PASSIVE);
    QVERIFY(f.widget.zoomer()->isEnabled());
    // The next click is a click of its own: it adds a cursor.
    click(f.canvas(), f.pixel(sample(3)));
    QCOMPARE(f.state(), HalvorenPlotInteractor::PASSIVE);
    QCOMPARE(f.markers()->markers().size(), 1);
}

void TestPlotCursors::deleteDuringSelectionForgetsTheCursor_data()
{
    QTest::addColumn<bool>("removeAll");
    QTest::newRow("Delete") << false;
    QTest::newRow("remove all") << true;
}

void TestPlotCursors::deleteDuringSelectionForgetsTheCursor()
{
    QFETCH(bool, removeAll);
    PlotFixture f;
    f.markers()->addMarker(sample(4));
    f.draw();
    // The press also makes the cursor active, which is what lets the Delete key below find it.
    press(f.canvas(), f.onBox(sample(4)));
    QCOMPARE(f.state(), HalvorenPlotInteractor::SELECTMARKER);

    if (removeAll) {
        f.widget.removeAllMarkers();
    } else {
        f.widget.setFocus();
        QTest::keyClick(&f.widget, Qt::Key_Delete);
    }
    QVERIFY(f.markers()->isEmpty());

    // The rest of the drag that would have moved it finds nothing to move, and its release
    // ends the selection.
    QSignalSpy outside(f.widget.interactor(), &HalvorenPlotInteractor::pickerMovedOutsideVisibleRange);
    move(f.canvas(), f.pixel(sample(12)));
    release(f.canvas(), f.pixel(sample(12)));
    QCOMPARE(outside.count(), 0);
    QCOMPARE(f.state(), HalvorenPlotInteractor::PASSIVE);
    QVERIFY(f.markers()->isEmpty());
}

void TestPlotCursors::withoutManagerThePressStaysPassive()
{
    PlotFixture f;
    // Only the interactor loses the manager. The widget keeps its own, which f.markers() still
    // reads, so the checks for emptiness remain meaningful.
    f.widget.interactor()->setPlotMarkerManager(nullptr);
    press(f.canvas(), f.pixel(sample(3)));
    QCOMPARE(f.state(), HalvorenPlotInteractor::PASSIVE);
    release(f.canvas(), f.pixel(sample(3)));
    QVERIFY(f.markers()->isEmpty());

    // Zooming does not depend on the cursors: the same drag still adds one entry to the zoom
    // stack.
    const QPoint from = f.pixel(QPointF(T0 + 2000.0, 25.0));
    const QPoint to = f.pixel(QPointF(T0 + 9000.0, -5.0));
    press(f.canvas(), from);
    move(f.canvas(), (from + to) / 2);
    move(f.canvas(), to);
    release(f.canvas(), to);
    QCOMPARE(f.widget.zoomer()->zoomRectIndex(), 1u);
    QVERIFY(f.markers()->isEmpty());
}

void TestPlotCursors::arrowKeysStepTheActiveCursor()
{
    PlotFixture f;
    HalvorenPlotMarker* marker = f.markers()->addMarker(sample(8));
    // Adding a cursor does not activate it, and the arrow keys act on the active one only. From
    // sample 8, one step right and two left end on sample 7.
    f.markers()->setActiveMarker(marker);
    f.widget.setFocus();
    QTest::keyClick(&f.widget, Qt::Key_Right);
    QCOMPARE(marker->getValue(), sample(9));
    QTest::keyClick(&f.widget, Qt::Key_Left);
    QTest::keyClick(&f.widget, Qt::Key_Left);
    QCOMPARE(marker->getValue(), sample(7));
    // Without an active cursor Delete removes nothing.
    f.markers()->unsetActiveMarker();
    QTest::keyClick(&f.widget, Qt::Key_Delete);
    QCOMPARE(f.markers()->markers().size(), 1);
}

void TestPlotCursors::cursorsReadTheCurveShownAfterAFilterChange_data()
{
    // The filter type travels through the table as an int and is cast back to FilterType in the
    // test.
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("fmin");
    QTest::addColumn<double>("fmax");
    QTest::newRow("low-pass") << int(LowPass) << 0.0 << 0.1;
    QTest::newRow("high-pass") << int(HighPass) << 0.2 << 1.0;
}

// A curve computed again (a filter set or removed) moves its cursors to its new values at
// their times: a cursor never reads a curve that is no longer shown.
void TestPlotCursors::cursorsReadTheCurveShownAfterAFilterChange()
{
    QFETCH(int, type);
    QFETCH(double, fmin);
    QFETCH(double, fmax);
    PlotFixture f;
    const QList<int> placed{4, 11};
    for (int i : placed)
        f.markers()->addMarker(sample(i));
    // Expected values are read from the container itself at the time of sample i, so the test need
    // not know what the filter computes.
    const auto shownAt = [&f](int i) { return f.container->getClosestPoint(sample(i)); };
    // Sets the filter, or removes it when given null, and returns whether the curve announced its
    // new display within 5 seconds. The container is changed under its write lock, and the lock is
    // released before the update is requested, so that the computation can read the data.
    const auto recompute = [&f](IFilter* filter) {
        f.container->lockForWrite();
        if (filter)
            f.container->setFilter(filter);
        else
            f.container->removeFilter();
        f.container->unlock();
        // The spy is connected before the update is requested, so it listens from the start of the
        // work.
        QSignalSpy displayed(f.widget.curve(), &HalvorenCurve::displayUpdated);
        f.widget.updatePlotData();
        // The view redraws on its tick; the drawing asks the curve for its new display.
        f.draw();
        return displayed.wait(5000);
    };

    FilteringParameters filtering;
    filtering.filterType = FilterType(type);
    filtering.fmin = fmin;
    filtering.fmax = fmax;
    QVERIFY(recompute(CFilterFactory().createFilter(filtering)));
    // Makes sure the filter really changed the value at sample 11. Otherwise the comparisons below
    // would pass with cursors that never moved.
    QVERIFY(shownAt(placed.last()).y() != sample(placed.last()).y());
    for (int k = 0; k < placed.size(); ++k) {
        // Pairing by index relies on the manager keeping its cursors in the order they were added.
        HalvorenPlotMarker* marker = f.markers()->markers().at(k);
        // Retries while events are processed, since the cursors may be moved only after the curve
        // has announced its display.
        QTRY_COMPARE(marker->getValue(), shownAt(placed.at(k)));
        QCOMPARE(marker->label().text(), HalvorenPlotMarkerManager::markerText(shownAt(placed.at(k))));
    }

    // Without the filter the cursors must return to the ramp's own values, 4 and 11.
    QVERIFY(recompute(nullptr));
    for (int k = 0; k < placed.size(); ++k) {
        HalvorenPlotMarker* marker = f.markers()->markers().at(k);
        QTRY_COMPARE(marker->getValue(), sample(placed.at(k)));
        QCOMPARE(marker->label().text(), HalvorenPlotMarkerManager::markerText(sample(placed.at(k))));
    }

    // Samples no longer stored take their cursors with them.
    f.container->clear();
    f.widget.updatePlotData();
    f.draw();
    QTRY_VERIFY(f.markers()->isEmpty());
}

void TestPlotCursors::labelBoxHoldsItsText()
{
    PlotFixture f;
    HalvorenPlotMarker* marker = f.markers()->addMarker(sample(5));
    // A value of many digits, as a filtered or scaled channel gives.
    marker->setLabel(QwtText(QStringLiteral("23:49:14.660\n0.000247351")));
    f.draw();
    // Measured with the canvas font. The box must leave at least 10 pixels more than the text in
    // width and 20 more in height.
    const QSizeF text = marker->label().textSize(f.widget.plot()->canvas()->font());
    const QRectF box = marker->getMarkerArea();
    QVERIFY2(box.width() >= text.width() + 10.0, qPrintable(QStringLiteral("%1 < %2").arg(box.width()).arg(text.width())));
    QVERIFY(box.height() >= text.height() + 20.0);
    QCOMPARE(marker->getWidth(), box.width());
    // The box stays centred over its point, the close square in its top-right corner.
    QCOMPARE(box.center().x(), double(f.widget.plot()->transform(QwtPlot::xBottom, sample(5).x())));
    QVERIFY(marker->isCloseArea(box.topRight() + QPointF(-5.0, 5.0)));
}

void TestPlotCursors::labelBoxStaysInsideTheCanvas_data()
{
    // Where the cursor's point lies, as fractions of the canvas's width and height.
    QTest::addColumn<QPointF>("place");
    // Tells on which side of its point the box is expected: above as a rule, below when there is
    // no room above.
    QTest::addColumn<bool>("above");
    QTest::newRow("middle") << QPointF(0.5, 0.5) << true;
    // On a canvas at most 400 pixels high, 3 percent is 12 pixels or less, while a box is at least
    // 50 high, so it has to go below the point.
    QTest::newRow("near the top") << QPointF(0.5, 0.03) << false;
    QTest::newRow("on the top edge") << QPointF(0.5, 0.0) << false;
    QTest::newRow("near the bottom") << QPointF(0.5, 0.97) << true;
    QTest::newRow("on the bottom edge") << QPointF(0.5, 1.0) << true;
    QTest::newRow("top left corner") << QPointF(0.0, 0.02) << false;
    QTest::newRow("top right corner") << QPointF(1.0, 0.02) << false;
    QTest::newRow("bottom left corner") << QPointF(0.01, 0.99) << true;
    QTest::newRow("bottom right corner") << QPointF(0.99, 0.99) << true;
}

void TestPlotCursors::labelBoxStaysInsideTheCanvas()
{
    QFETCH(QPointF, place);
    QFETCH(bool, above);
    PlotFixture f;
    const QRect canvasRect = f.canvas()->contentsRect();
    // Using the width and height minus one keeps the fraction 1.0 on the last pixel of the canvas
    // instead of one past it.
    const QPointF pixel(canvasRect.left() + place.x() * (canvasRect.width() - 1),
                        canvasRect.top() + place.y() * (canvasRect.height() - 1));
    const QwtPlot* plot = f.widget.plot();
    // A cursor snaps to a sample: this one is then put where a sample of that value would be.
    HalvorenPlotMarker* marker = f.markers()->addMarker(sample(5));
    QVERIFY(marker);
    // Setting the value on the marker directly goes round the manager's snapping, so the point can
    // lie at the requested pixel.
    marker->setValue(plot->invTransform(QwtPlot::xBottom, pixel.x()), plot->invTransform(QwtPlot::yLeft, pixel.y()));
    f.draw();
    const QRectF box = marker->getMarkerArea();
    QVERIFY2(QRectF(canvasRect).contains(box),
             qPrintable(QStringLiteral("box (%1, %2, %3 x %4) outside the canvas (%5 x %6)")
                            .arg(box.left())
                            .arg(box.top())
                            .arg(box.width())
                            .arg(box.height())
                            .arg(canvasRect.width())
                            .arg(canvasRect.height())));
    // The box leaves the point itself in view, on the side that fits.
    const double pointY = plot->transform(QwtPlot::yLeft, marker->getValue().y());
    // Canvas y grows downwards, so a box above the point has its bottom at a smaller y. The strict
    // comparison also keeps the edge of the box off the point.
    if (above)
        QVERIFY(box.bottom() < pointY);
    else
        QVERIFY(box.top() > pointY);
    QVERIFY(marker->isCloseArea(box.topRight() + QPointF(-5.0, 5.0)));
}

// The .moc file is included below because a class with Q_OBJECT is declared in this source file
// and not in a header.
HALVOREN_TEST_MAIN(TestPlotCursors)
#include "tst_plotcursors.moc"
