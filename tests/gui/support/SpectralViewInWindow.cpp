/*
 * Puts the spectral view and the window's zoom commands side by side and checks which of them a
 * key reaches. The constructor wires both to one controller and attaches a signal spy to each
 * command, showWithSpectrum() gives them data and an active window, and checkKey() then sends a
 * key twice, once for each place of the focus. The checks compare the spectral axes, the
 * controller's time-series view and the spies' counts before and after. showWithSpectrum() has to
 * succeed before checkKey() is called.
 */
#include "SpectralViewInWindow.h"

#include "actions/Visualization/EscapeVisualizationAction.h"
#include "actions/Visualization/ZoomDefaultVisualizationAction.h"
#include "actions/Visualization/ZoomInHorizontalVisualizationAction.h"
#include "actions/Visualization/ZoomInVerticalVisualizationAction.h"
#include "actions/Visualization/ZoomOutHorizontalVisualizationAction.h"
#include "actions/Visualization/ZoomOutVerticalVisualizationAction.h"
#include "dsp/DSPCurve.h"
#include "dsp/DSPWidget.h"
#include "qwt/PlotZoomer.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>

#include <cmath>

namespace {

const NodeIdentifier Node = 1;

// A 2 Hz sine with a hundredth of its amplitude added at 7.3 Hz. At the 20 Hz used here, one
// period of the main sine takes 10 samples and both frequencies stay below the 10 Hz limit of the
// sampling.
QVector<double> sine(int count, double rate)
{
    QVector<double> values(count);
    for (int i = 0; i < count; ++i)
        values[i] = std::sin(2.0 * M_PI * 2.0 * i / rate) + 0.01 * std::sin(2.0 * M_PI * 7.3 * i / rate);
    return values;
}

} // namespace

SpectralViewInWindow::SpectralViewInWindow() : m_window(new QWidget)
{
    m_controller.setDataManager(&m_data);
    auto* layout = new QVBoxLayout(m_window.data());
    m_view = new DSPWidget(m_window.data());
    layout->addWidget(m_view);
    m_view->setDataManager(&m_data);
    m_view->setVisualizationController(&m_controller);
    m_elsewhere = new QPushButton(QStringLiteral("ailleurs"), m_window.data());
    layout->addWidget(m_elsewhere);

    // This action is neither added to the window nor spied on: it serves only as the target of the
    // escape command, and so needs the controller too.
    auto* zoomDefault = new ZoomDefaultVisualizationAction(m_window.data());
    auto* escape = new EscapeVisualizationAction(m_window.data());
    escape->setZoomDefaultVisualizationAction(zoomDefault);
    // Same order as the Command enum, because checkKey() uses a Command as index into the spies,
    // which are appended in this order.
    m_commands = {new ZoomInHorizontalVisualizationAction(m_window.data()),
                  new ZoomOutHorizontalVisualizationAction(m_window.data()),
                  new ZoomInVerticalVisualizationAction(m_window.data()),
                  new ZoomOutVerticalVisualizationAction(m_window.data()), escape};
    for (VisualizationAction* command : qAsConst(m_commands)) {
        command->setVisualizationController(&m_controller);
        m_window->addAction(command);
        m_triggered.append(new QSignalSpy(command, &QAction::triggered));
    }
    zoomDefault->setVisualizationController(&m_controller);
}

SpectralViewInWindow::~SpectralViewInWindow()
{
    // The spies have no parent and are deleted here. The members then go in reverse order of
    // declaration, so the window with its view and actions is deleted before the controller and
    // the data they point to.
    qDeleteAll(m_triggered);
}

void SpectralViewInWindow::addKeyRows()
{
    // Each row must stream its values in this order and with exactly these types, hence the int()
    // around the key and modifier enums. The two enum columns rely on the metatype declarations in
    // the header.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("xdotool");
    QTest::addColumn<SpectralZoom>("zoom");
    QTest::addColumn<Command>("command");

    // "+" is Shift and "=" on US and French keyboards: the key arrives as "+" with Shift.
    QTest::newRow("+ typed with Shift") << int(Qt::Key_Plus) << int(Qt::ShiftModifier)
                                        << "shift+equal" << ZoomInY << ZoomInVertical;
    QTest::newRow("Ctrl and + typed with Shift")
        << int(Qt::Key_Plus) << int(Qt::ControlModifier | Qt::ShiftModifier) << "ctrl+shift+equal"
        << ZoomInX << ZoomInHorizontal;
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << "KP_Add"
                              << ZoomInY << ZoomInVertical;
    QTest::newRow("-") << int(Qt::Key_Minus) << 0 << "minus" << ZoomOutY << ZoomOutVertical;
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << "KP_Subtract"
                              << ZoomOutY << ZoomOutVertical;
    QTest::newRow("Ctrl and -") << int(Qt::Key_Minus) << int(Qt::ControlModifier) << "ctrl+minus"
                                << ZoomOutX << ZoomOutHorizontal;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << "Escape" << DefaultZoom << Escape;
}

bool SpectralViewInWindow::showWithSpectrum()
{
    m_data.addNode(Node, VisualizationTestDataManager::File);
    // 2000 samples at 20 Hz make 100 seconds of signal.
    m_data.addSamples(Node, 1.7e12, 20.0, sine(2000, 20.0), QStringLiteral("Pa"));
    m_data.select();
    Q_EMIT m_data.dataChanged(Node);
    m_controller.setSelectedPlotWidget(Node);
    m_window->resize(900, 520);
    m_window->show();
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window.data()))
        return false;
    const QSharedPointer<DSPCurve> curve = m_view->curve(Node);
    if (!curve)
        return false;
    // Points alone are not enough: the busy indicator must also be gone, so that no computation
    // still shown as running changes the axes during a later check.
    const bool drawn = QTest::qWaitFor(
        [&] { return curve->getPlotCurve()->dataSize() > 0 && !m_view->isBusyIndicatorShown(); }, 10000);
    if (!drawn)
        return false;
    // A disabled action does not trigger, so with one of them disabled a count of zero in
    // checkKey() would prove nothing about where the key went.
    for (VisualizationAction* command : qAsConst(m_commands)) {
        if (!command->isEnabled())
            return false;
    }
    return true;
}

QRectF SpectralViewInWindow::spectralAxes() const
{
    const QwtScaleDiv x = m_view->plot()->axisScaleDiv(QwtPlot::xBottom);
    const QwtScaleDiv y = m_view->plot()->axisScaleDiv(QwtPlot::yLeft);
    // The lower y bound becomes the rectangle's top, which keeps the height positive: bounds of
    // -140 and 20 give a top of -140 and a height of 160.
    return QRectF(QPointF(x.lowerBound(), y.lowerBound()), QPointF(x.upperBound(), y.upperBound()));
}

int SpectralViewInWindow::commandsTriggered() const
{
    int count = 0;
    for (const QSignalSpy* spy : m_triggered)
        count += spy->count();
    return count;
}

void SpectralViewInWindow::checkKey(const KeySender& send, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& xdotoolKeys, SpectralZoom zoom, Command command,
                                    bool commandExpected)
{
    // The spies live as long as the window, so counts from an earlier call are dropped first.
    for (QSignalSpy* spy : qAsConst(m_triggered))
        spy->clear();

    // Focus in the spectral view: its own axes zoom. The default zoom needs a zoom to undo.
    m_view->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(m_view->hasFocus());
    const QRectF base = spectralAxes();
    // Zooming in on x makes the axes differ from the base; otherwise the comparison with the base
    // would pass even if the key did nothing.
    if (zoom == DefaultZoom) {
        m_view->findChild<QToolButton*>(QStringLiteral("toolButtonZoomInX"))->click();
        QVERIFY(spectralAxes().width() < base.width());
    }
    const QRectF before = spectralAxes();
    // Taken after any preparatory click, so that a later difference can only come from the key.
    const QRectF timeSeries = m_controller.getCurrentView(Node);
    send(m_view, key, modifiers, xdotoolKeys);
    // A key sent through the X server arrives later, so the axis expected to change is polled.
    // Once it has changed, the other axis is compared a single time and must have kept its extent.
    switch (zoom) {
    case ZoomInX:
        QTRY_VERIFY(spectralAxes().width() < before.width());
        QCOMPARE(spectralAxes().height(), before.height());
        break;
    case ZoomOutX:
        QTRY_VERIFY(spectralAxes().width() > before.width());
        QCOMPARE(spectralAxes().height(), before.height());
        break;
    case ZoomInY:
        QTRY_VERIFY(spectralAxes().height() < before.height());
        QCOMPARE(spectralAxes().width(), before.width());
        break;
    case ZoomOutY:
        QTRY_VERIFY(spectralAxes().height() > before.height());
        QCOMPARE(spectralAxes().width(), before.width());
        break;
    case DefaultZoom:
        QTRY_COMPARE(spectralAxes(), base);
        break;
    }
    QCOMPARE(commandsTriggered(), 0);
    QCOMPARE(m_controller.getCurrentView(Node), timeSeries);

    // Focus elsewhere in the window: the window's command has the key, the spectral axes stay.
    m_elsewhere->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(m_elsewhere->hasFocus());
    const QRectF spectral = spectralAxes();
    send(m_elsewhere, key, modifiers, xdotoolKeys);
    if (commandExpected) {
        // The first half ended with all counts at zero, so the spies need no clearing here. One
        // trigger of the expected command and a total of one together show that no other command
        // fired.
        QTRY_COMPARE(m_triggered.at(command)->count(), 1);
        QCOMPARE(commandsTriggered(), 1);
    }
    QCOMPARE(spectralAxes(), spectral);
}
