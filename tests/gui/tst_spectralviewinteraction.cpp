#include "LogCapture.h"
#include "SpectralViewFixture.h"
#include "SpectralViewInWindow.h"
#include "TestSetup.h"

#include "dsp/DSPCurve.h"
#include "dsp/DSPWidget.h"
#include "dsp/HalvorenDspInteractor.h"
#include "dsp/HalvorenDspMarkerManager.h"
#include "qwt/HalvorenPlotMarker.h"
#include "qwt/PlotZoomer.h"
#include "utils/qt/OperatorLocale.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QApplication>
#include <QSignalSpy>
#include <QToolButton>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>

#include <cmath>

using namespace Halvoren::Core::Log;

namespace {

// Counts the redraws of a plot: Qwt draws every attached item once per replot.
class DrawProbe : public QwtPlotItem
{
public:
    void draw(QPainter*, const QwtScaleMap&, const QwtScaleMap&, const QRectF&) const override { ++count; }
    mutable int count = 0;
};
} // namespace

// The spectral view under the operator's hand: its cursors on the spectra, the keys it takes
// and those it passes on, and zooms that outlive new spectra.
class TestSpectralViewInteraction : public QObject, public SpectralViewFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { start(); }
    void cleanup() { stop(); }

    void cursorsSnapStepAndStack();
    void pressOnACursorIsOneGesture_data();
    void pressOnACursorIsOneGesture();
    void cursorsFollowTheirFrequencyAcrossRecomputations();
    void oneReplotPerDeliveredSpectrumCursorsIncluded();
    void viewKeysAreScopedAndOthersPassOn();
    void zoomKeysAsAKeyboardSendsThem_data();
    void zoomKeysAsAKeyboardSendsThem();
    void zoomsOfTheMagnifiersOutliveNewSpectra_data();
    void zoomsOfTheMagnifiersOutliveNewSpectra();
};

void TestSpectralViewInteraction::initTestCase()
{
    qRegisterMetaType<QList<NodeIdentifier>>("QList<NodeIdentifier>");
}

void TestSpectralViewInteraction::cursorsSnapStepAndStack()
{
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    QwtPlotCurve* curve = m_view->curve(1)->getPlotCurve();
    QWidget* canvas = m_view->plot()->canvas();
    HalvorenDspMarkerManager* markers = m_view->markerManager();

    // A click beside the curve adds a cursor on its nearest point, active.
    const QPointF target = curve->sample(20);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, pixel(target) + QPoint(0, 3));
    QCOMPARE(markers->markers().size(), 1);
    HalvorenPlotMarker* first = markers->markers().first();
    QCOMPARE(first->getValue(), target);
    QCOMPARE(markers->getActiveMarker(), first);
    QCOMPARE(first->label().text(),
             OperatorLocale::number(target.x()) + QLatin1Char('\n') + OperatorLocale::number(target.y()));
    QCOMPARE(m_view->interactor()->currentState(), HalvorenDspInteractor::PASSIVE);
    QCOMPARE(m_view->zoomer()->zoomRectIndex(), 0u);

    // Keys step it along its curve.
    QTest::keyClick(m_view, Qt::Key_Right);
    QCOMPARE(first->getValue(), curve->sample(21));
    QTest::keyClick(m_view, Qt::Key_Left);
    QTest::keyClick(m_view, Qt::Key_Left);
    QCOMPARE(first->getValue(), curve->sample(19));

    // Priorities 1, 2, 3; raising the first gives it 4; removing it brings the top back.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, pixel(curve->sample(30)));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, pixel(curve->sample(40)));
    QCOMPARE(markers->markers().size(), 3);
    QList<double> priorities;
    for (HalvorenPlotMarker* marker : markers->markers())
        priorities.append(marker->getPriority());
    std::sort(priorities.begin(), priorities.end());
    QCOMPARE(priorities, (QList<double>{1.0, 2.0, 3.0}));
    markers->setPrior(first);
    QCOMPARE(first->getPriority(), 4.0);
    markers->setActiveMarker(first);
    QTest::keyClick(m_view, Qt::Key_Delete);
    QCOMPARE(markers->markers().size(), 2);
    QVERIFY(!markers->getActiveMarker());
    HalvorenPlotMarker* added = markers->addMarker(pixel(curve->sample(10)));
    QCOMPARE(added->getPriority(), 4.0);

    // Stepping stops at the last point, and at point 1 on the left.
    markers->setActiveMarker(added);
    const size_t last = curve->dataSize() - 1;
    markers->moveMarker(added, pixel(curve->sample(last)));
    LogCapture log;
    QCOMPARE(markers->moveMarkerToNextPoint(added), QPointF());
    QCOMPARE(added->getValue(), curve->sample(last));
    QVERIFY(log.contains(LogLevels::Debug, QStringLiteral("Dernier point atteint")));
    markers->moveMarker(added, pixel(curve->sample(1)));
    QCOMPARE(added->getValue(), curve->sample(1));
    QCOMPARE(markers->moveMarkerToPreviousPoint(added), QPointF());
    QVERIFY(log.contains(LogLevels::Debug, QStringLiteral("Premier point atteint")));

    // Left press outside the canvas, or the focus leaving, clears the active cursor.
    QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, QPoint(m_view->width() - 5, 8));
    QVERIFY(!markers->getActiveMarker());

    // With no visible curve, no cursor.
    auto* units = m_view->findChild<QComboBox*>(QStringLiteral("comboBoxAvailableUnits"));
    Q_UNUSED(units);
    m_view->curve(1)->setVisible(false);
    QVERIFY(!markers->addMarker(pixel(curve->sample(5))));
    QVERIFY(log.contains(LogLevels::Error, QStringLiteral("Aucune courbe attachée au données de la DSP")));
}

void TestSpectralViewInteraction::pressOnACursorIsOneGesture_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("cursor chosen by a click") << false;
    QTest::newRow("cursor closed by its cross") << true;
}

// A click on a cursor chooses it (or closes it, on its cross) and ends there: the next drag
// zooms and the next click adds a cursor, the cursor left where it was.
void TestSpectralViewInteraction::pressOnACursorIsOneGesture()
{
    QFETCH(bool, closed);
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    QwtPlotCurve* curve = m_view->curve(1)->getPlotCurve();
    QWidget* canvas = m_view->plot()->canvas();
    HalvorenDspMarkerManager* markers = m_view->markerManager();
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, pixel(curve->sample(20)));
    QCOMPARE(markers->markers().size(), 1);
    HalvorenPlotMarker* cursor = markers->markers().first();
    const QPointF value = cursor->getValue();
    canvas->repaint();
    QPoint onTheCursor = cursor->getMarkerArea().toAlignedRect().bottomLeft() + QPoint(2, -2);
    QVERIFY(!cursor->isCloseArea(onTheCursor));
    if (closed) {
        const QRect area = cursor->getMarkerArea().toAlignedRect();
        bool found = false;
        for (int y = area.top(); y <= area.bottom() && !found; ++y)
            for (int x = area.right(); x >= area.left() && !found; --x)
                if (cursor->isCloseArea(QPointF(x, y))) {
                    onTheCursor = QPoint(x, y);
                    found = true;
                }
        QVERIFY(found);
    }
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, onTheCursor);
    QCOMPARE(markers->markers().size(), closed ? 0 : 1);
    QCOMPARE(m_view->interactor()->currentState(), HalvorenDspInteractor::PASSIVE);

    if (closed) {
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, pixel(curve->sample(40)));
        QCOMPARE(markers->markers().size(), 1);
        return;
    }
    const QPoint from = pixel(curve->sample(40)) + QPoint(0, -20);
    const QPoint to = pixel(curve->sample(60)) + QPoint(0, 20);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step) {
        QMouseEvent move(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    QCOMPARE(cursor->getValue(), value);
    QCOMPARE(m_view->zoomer()->zoomRectIndex(), 1u);
    QCOMPARE(m_view->interactor()->currentState(), HalvorenDspInteractor::PASSIVE);
}

void TestSpectralViewInteraction::cursorsFollowTheirFrequencyAcrossRecomputations()
{
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    QwtPlotCurve* curve = m_view->curve(1)->getPlotCurve();
    HalvorenDspMarkerManager* markers = m_view->markerManager();
    // 51 bins of 0.2 Hz: cursors at 1.0 Hz and 1.2 Hz.
    HalvorenPlotMarker* onEven = markers->addMarker(pixel(curve->sample(5)));
    HalvorenPlotMarker* onOdd = markers->addMarker(pixel(curve->sample(6)));
    QCOMPARE(onEven->getValue().x(), 1.0);
    QCOMPARE(onOdd->getValue().x(), 1.2);

    // Twice the window: 0.1 Hz bins. Each cursor keeps its own frequency.
    auto* duration = m_view->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxWindowDuration"));
    duration->setValue(10.0);
    QTRY_COMPARE_WITH_TIMEOUT(curve->dataSize(), size_t(101), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(qFuzzyCompare(onOdd->getValue().x(), 1.2), 5000);
    QVERIFY(qFuzzyCompare(onEven->getValue().x(), 1.0));
    QCOMPARE(onOdd->getValue(), curve->sample(12));

    // 0.25 Hz bins: 1.0 Hz has its point, 1.2 Hz goes to the first point above, 1.25 Hz.
    duration->setValue(4.0);
    QTRY_COMPARE_WITH_TIMEOUT(curve->dataSize(), size_t(41), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(qFuzzyCompare(onOdd->getValue().x(), 1.25), 5000);
    QVERIFY(qFuzzyCompare(onEven->getValue().x(), 1.0));
    // And back: they return to the frequencies where they were placed.
    duration->setValue(5.0);
    QTRY_COMPARE_WITH_TIMEOUT(curve->dataSize(), size_t(51), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(qFuzzyCompare(onEven->getValue().x(), 1.0), 5000);
    QVERIFY(qFuzzyCompare(onOdd->getValue().x(), 1.2));
}

void TestSpectralViewInteraction::oneReplotPerDeliveredSpectrumCursorsIncluded()
{
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    QwtPlotCurve* curve = m_view->curve(1)->getPlotCurve();
    for (int i : {5, 15, 25})
        m_view->markerManager()->addMarker(pixel(curve->sample(size_t(i))));
    // Each redraw paints at once, so the probe counts the redraws asked for, which a
    // deferred paint would merge.
    qobject_cast<QwtPlotCanvas*>(m_view->plot()->canvas())->setPaintAttribute(QwtPlotCanvas::ImmediatePaint, true);
    DrawProbe* probe = new DrawProbe;
    probe->attach(m_view->plot());
    QSignalSpy delivered(m_view->curve(1).data(), &DSPCurve::curveChanged);
    const auto settledDraws = [probe] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return probe->count;
    };

    int before = settledDraws();
    m_controller->plotDataChanged(1);
    QVERIFY(delivered.wait(5000));
    QCOMPARE(probe->count, before + 1);

    // A changed window moves the points and the cursors: still one redraw. (Zoomed, so that
    // new tick labels do not resize the canvas, which repaints it once more on its own.)
    m_view->zoomer()->zoom(QRectF(0.1, -80.0, 5.0, 100.0));
    before = settledDraws();
    const QPointF cursorBefore = m_view->markerManager()->markers().first()->getValue();
    m_view->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxWindowDuration"))->setValue(10.0);
    QVERIFY(delivered.wait(5000));
    QCOMPARE(delivered.count(), 2);
    QCOMPARE(curve->dataSize(), size_t(101));
    QCOMPARE(probe->count, before + 1);
    QVERIFY(qFuzzyCompare(m_view->markerManager()->markers().first()->getValue().x(), cursorBefore.x()));
}

void TestSpectralViewInteraction::viewKeysAreScopedAndOthersPassOn()
{
    // The window's commands hold the same keys for the time-series view.
    QAction windowZoom(m_parent.data());
    windowZoom.setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Plus));
    m_parent->addAction(&windowZoom);
    QSignalSpy windowZooms(&windowZoom, &QAction::triggered);
    QLineEdit elsewhere(m_parent.data());
    m_parent->layout()->addWidget(&elsewhere);

    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    const QwtScaleDiv before = m_view->plot()->axisScaleDiv(QwtPlot::xBottom);

    // Focus in the view: its own zoom, not the window's.
    QTest::mouseClick(m_view->plot()->canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    m_view->markerManager()->removeAllMarkers();
    QVERIFY(m_view->hasFocus());
    QTest::keyClick(m_view, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(windowZooms.count(), 0);
    const QwtScaleDiv zoomed = m_view->plot()->axisScaleDiv(QwtPlot::xBottom);
    QVERIFY(zoomed.range() < before.range());

    // Keys it has no use for travel on (the Control key of that click did too), and so do
    // the arrows without an active cursor.
    QCOMPARE(m_parent->keys, QList<int>{Qt::Key_Control});
    m_parent->keys.clear();
    QTest::keyClick(m_view, Qt::Key_A);
    QTest::keyClick(m_view, Qt::Key_Left);
    QCOMPARE(m_parent->keys, (QList<int>{Qt::Key_A, Qt::Key_Left}));

    // Focus elsewhere in the window: the window's command has the key.
    elsewhere.setFocus();
    QTest::keyClick(&elsewhere, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(windowZooms.count(), 1);
    QCOMPARE(m_view->plot()->axisScaleDiv(QwtPlot::xBottom).range(), zoomed.range());
}

void TestSpectralViewInteraction::zoomKeysAsAKeyboardSendsThem_data()
{
    SpectralViewInWindow::addKeyRows();
}

void TestSpectralViewInteraction::zoomKeysAsAKeyboardSendsThem()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, xdotool);
    QFETCH(SpectralViewInWindow::SpectralZoom, zoom);
    QFETCH(SpectralViewInWindow::Command, command);

    SpectralViewInWindow window;
    QVERIFY(window.showWithSpectrum());
    const auto synthetic = [](QWidget* focused, int key, Qt::KeyboardModifiers modifiers, const QString&) {
        QTest::keyClick(focused, Qt::Key(key), modifiers);
    };
    // Offscreen there is no keyboard map: Qt's own shortcut map takes a shifted "+" for
    // Shift and "+", which no command holds. Under Xvfb the window's "+" has it.
    window.checkKey(synthetic, key, Qt::KeyboardModifiers(modifiers), xdotool, zoom, command,
                    !(modifiers & Qt::ShiftModifier));
}

void TestSpectralViewInteraction::zoomsOfTheMagnifiersOutliveNewSpectra_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("frequency zoom button") << "toolButtonZoomInX" << 0 << 0 << true;
    QTest::newRow("level zoom button") << "toolButtonZoomOutY" << 0 << 0 << false;
    QTest::newRow("Ctrl and + typed with Shift") << "" << int(Qt::Key_Plus)
                                                 << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
    QTest::newRow("-") << "" << int(Qt::Key_Minus) << 0 << false;
}

// While acquiring, every new spectrum moves the default zoom: a zoom of the operator's stays
// until the default zoom is asked for.
void TestSpectralViewInteraction::zoomsOfTheMagnifiersOutliveNewSpectra()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, horizontal);
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    const auto axes = [this] {
        const QwtScaleDiv x = m_view->plot()->axisScaleDiv(QwtPlot::xBottom);
        const QwtScaleDiv y = m_view->plot()->axisScaleDiv(QwtPlot::yLeft);
        return QRectF(QPointF(x.lowerBound(), y.lowerBound()), QPointF(x.upperBound(), y.upperBound()));
    };
    const QRectF base = axes();

    m_view->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(m_view->hasFocus());
    if (!button.isEmpty())
        m_view->findChild<QToolButton*>(button)->click();
    else
        QTest::keyClick(m_view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const QRectF zoomed = axes();
    QVERIFY(horizontal ? zoomed.width() != base.width() : zoomed.height() != base.height());

    // Three new spectra, each of more samples (the levels move), as an acquisition brings them.
    QSignalSpy delivered(m_view->curve(1).data(), &DSPCurve::curveChanged);
    for (int spectrum = 1; spectrum <= 3; ++spectrum) {
        m_manager->addSamples(1, T0 + 100000.0 * spectrum, 20.0, signal(2000, 20.0, 2.0 + spectrum), QStringLiteral("Pa"));
        emit m_manager->dataChanged(1);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), spectrum, 10000);
        QCOMPARE(axes(), zoomed);
    }
    QVERIFY(m_view->zoomer()->zoomBase() != base);

    // Esc returns to the newest default zoom.
    QTest::keyClick(m_view, Qt::Key_Escape);
    QCOMPARE(axes(), m_view->zoomer()->zoomBase());
    QVERIFY(axes() != zoomed);
    // And the plot at its base follows the next spectrum again.
    m_manager->addSamples(1, T0 + 400000.0, 20.0, signal(2000, 20.0, 1.0), QStringLiteral("Pa"));
    emit m_manager->dataChanged(1);
    QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), 4, 10000);
    QCOMPARE(axes(), m_view->zoomer()->zoomBase());
}

HALVOREN_TEST_MAIN(TestSpectralViewInteraction)
#include "tst_spectralviewinteraction.moc"
