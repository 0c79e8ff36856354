/*
 * Builds one plot row, wires its mouse and keyboard tools, and keeps its caption, axes, note and
 * markers in step with the curve. Shared state lives in the private object, where the doReplot
 * mark records that a change is waiting for replot(). Drags with the panner or a magnifier become
 * a new rectangle given to the zoomer, whose zoomed signal leads to onZoomed() and the controller.
 * A finished curve display arrives in onCurveDisplayUpdated(), which spreads its figures to the
 * other parts. The node id has to be set before the controller, and both the id and the data
 * manager before initialize(), because those calls look things up by id.
 */
#include "visualization/VisualizationPlotWidget.h"
#include "ui_VisualizationPlotWidget.h"

#include "qwt/AxisMagnifier.h"
#include "qwt/HalvorenPlotCanvas.h"
#include "qwt/HalvorenPlotMarker.h"
#include "qwt/ScrollBar.h"
#include "qwt/ScrollZoomer.h"
#include "visualization/HalvorenCurve.h"
#include "visualization/HalvorenPlotInteractor.h"
#include "visualization/HalvorenPlotMarkerManager.h"
#include "visualization/PlotRowAxes.h"
#include "visualization/PlotRowCaption.h"
#include "visualization/PlotRowImage.h"
#include "visualization/PlotRowRedrawKeys.h"
#include "visualization/PointLimitNote.h"
#include "widgets/WorkingWidget.h"

#include "IDataManager.h"
#include "data/DataContainer.h"
#include "io/ImportFileNode.h"
#include "log/LoggerFactory.h"
#include "visualization/IVisualizationController.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <qwt_picker_machine.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_panner.h>
#include <qwt_plot_picker.h>
#include <qwt_scale_div.h>

#include <algorithm>

using namespace Halvoren::Core::Log;

namespace {
// The floor getHeight() applies to an image, and its answer when the row gives no usable
// proportion.
const int SmallestImageHeight = 100;
// The floor minimumSizeHint() puts under the row's height; the width has none.
const int SmallestRowHeight = 120;
// Distance of the busy indicator from the canvas's top-left corner, clear of the scroll bars.
const int IndicatorMargin = 4;
}

// What is the row's own: its node and data, its plot's tools, the parts it wires, and what
// its last layout was computed from.
class VisualizationPlotWidgetPrivate
{
public:
    // Needs a ui already filled by setupUi(): the caption takes the two label pointers here.
    explicit VisualizationPlotWidgetPrivate(Ui::VisualizationPlotWidget& ui)
        : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("VisualizationPlotWidget")))
        , m_caption(ui.labelTitle, ui.labelExtraInfos)
    {
    }

    HalvorenLogger m_logger;
    PlotRowCaption m_caption;
    // Empty until initPlot() has a plot to build it on, like the plot pointer itself.
    QScopedPointer<PlotRowAxes> m_axes;
    QScopedPointer<PointLimitNote> m_leftOutNote;
    // A file's channel of text records: its frame stays empty.
    bool m_textChannel = false;
    const IDataManager* m_dataManager = nullptr;
    IVisualizationController* m_visualizationController = nullptr;
    QwtPlot* m_plot = nullptr;
    WorkingWidget* m_udpateDisplayIndicator = nullptr;
    HalvorenPlotInteractor* m_interactor = nullptr;
    ScrollZoomer* m_zoomer = nullptr;
    QwtPlotPanner* m_panner = nullptr;
    AxisMagnifier* m_xMagnifier = nullptr;
    AxisMagnifier* m_yMagnifier = nullptr;
    QwtPlotPicker* m_picker = nullptr;
    HalvorenPlotMarkerManager* m_markerManager = nullptr;
    HalvorenCurve* m_qwtCurve = nullptr;
    PDataContainer m_data;
    NodeIdentifier m_nodeId = 0;
    // Set by the methods that change what is shown, cleared by replot(), read through
    // needReplot().
    bool doReplot = false;
    // True from the moment an indicator update is queued until it runs, so that a burst of paints
    // queues one update.
    bool m_indicatorUpdatePending = false;
    // The inputs of the last layout; empty before the first.
    QVector<double> m_laidOut;

    // Dereferences the plot and the axes, so it may be called once initPlot() has run.
    QVector<double> layoutInputs() const { return PlotRowRedrawKeys::layoutInputs(*m_plot, m_axes->offset()); }
};

VisualizationPlotWidget::VisualizationPlotWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::VisualizationPlotWidget)
{
    ui->setupUi(this);
    // The canvas is replaced before the tools exist: QwtPlot deletes its former canvas, and the
    // indicator, zoomer, panner, magnifiers and picker are all built on this one.
    ui->plot->setCanvas(new HalvorenPlotCanvas(ui->plot));
    d.reset(new VisualizationPlotWidgetPrivate(*ui));
    d->m_udpateDisplayIndicator = new WorkingWidget(ui->plot->canvas());
    // Clicks go through to the canvas, whose tools watch it.
    d->m_udpateDisplayIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    d->m_udpateDisplayIndicator->setGeometry(QRect(QPoint(IndicatorMargin, IndicatorMargin),
                                                   d->m_udpateDisplayIndicator->sizeHint()));
    d->m_udpateDisplayIndicator->hide();
    d->m_udpateDisplayIndicator->startAnimation();
    // A box with no text: what it shows is said to the pointer and to a screen reader.
    ui->checkBoxExtraInfos->setToolTip(tr("Afficher les détails de la voie"));
    ui->checkBoxExtraInfos->setAccessibleName(ui->checkBoxExtraInfos->toolTip());
    connect(ui->checkBoxExtraInfos, &QCheckBox::toggled, ui->labelExtraInfos, &QLabel::setVisible);
    ui->labelExtraInfos->setVisible(false);

    // Creates the zoomer, panner, magnifiers and picker that the rest of the constructor hands to
    // the interactor and connects.
    initPlot(ui->plot);

    d->m_qwtCurve = new HalvorenCurve;
    d->m_qwtCurve->attach(d->m_plot);
    // Queued, so the slot runs from the event loop and not inside the curve's own call that emits.
    // completeDisplay(), which cannot wait, calls the slot directly.
    connect(d->m_qwtCurve, &HalvorenCurve::displayUpdated, this, &VisualizationPlotWidget::onCurveDisplayUpdated,
            Qt::QueuedConnection);
    // Lets eventFilter() see the canvas's paints, which is what keeps the busy indicator up to
    // date.
    d->m_plot->canvas()->installEventFilter(this);

    // One above the curve's z, so the note is drawn over the curve.
    d->m_leftOutNote.reset(new PointLimitNote(d->m_plot, d->m_qwtCurve->z() + 1.0));

    d->m_markerManager = new HalvorenPlotMarkerManager(this);
    d->m_markerManager->attach(d->m_plot);
    d->m_markerManager->setHalvorenCurve(d->m_qwtCurve);
    // The view redraws every plot when one changed: the others keep their pictures.
    static_cast<HalvorenPlotCanvas*>(d->m_plot->canvas())->setContentKey([this] {
        // Reads the curve, the note and the markers each time the key is asked for, so all three
        // are created before this function is installed.
        return PlotRowRedrawKeys::canvasContent(*d->m_plot, d->m_qwtCurve->revision(), d->m_leftOutNote->revision(),
                                                d->m_markerManager->markers());
    });

    d->m_interactor = new HalvorenPlotInteractor(d->m_plot->canvas());
    d->m_interactor->setPlotMarkerManager(d->m_markerManager);
    d->m_interactor->setPlotPicker(d->m_picker);
    d->m_interactor->setScrollZoomer(d->m_zoomer);
    connect(d->m_interactor, &HalvorenPlotInteractor::pickerMovedOutsideVisibleRange, this,
            &VisualizationPlotWidget::onPickerMovedOutsideVisibleRange);
    connect(d->m_interactor, &HalvorenPlotInteractor::interactChanged, this, &VisualizationPlotWidget::replot);

    // A label has no click signal: eventFilter() turns a press on the title into
    // plotWidgetClicked.
    ui->labelTitle->installEventFilter(this);
    d->m_panner->setCursor(Qt::ClosedHandCursor);

    connect(d->m_zoomer, &QwtPlotZoomer::zoomed, this, &VisualizationPlotWidget::onZoomed);
    connect(d->m_panner, &QwtPanner::panned, this, &VisualizationPlotWidget::onPanned);
    connect(d->m_xMagnifier, &AxisMagnifier::magnified, this, &VisualizationPlotWidget::onMagnified);
    connect(d->m_yMagnifier, &AxisMagnifier::magnified, this, &VisualizationPlotWidget::onMagnified);
}

VisualizationPlotWidget::~VisualizationPlotWidget()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Destruction du widget du graphique %1").arg(d->m_nodeId));
    // Frees the struct of pointers; the widgets it names are children that QWidget deletes later.
    // The private object goes between the two, so the axes and note helpers are destroyed while
    // their plot still exists.
    delete ui;
}

void VisualizationPlotWidget::initPlot(QwtPlot* plot)
{
    d->m_plot = plot;
    // Without this, each change of an axis or item could redraw the plot at once, instead of
    // waiting for replot().
    plot->setAutoReplot(false);
    plot->canvas()->setAutoFillBackground(true);
    plot->setCanvasBackground(QBrush(Qt::gray));

    d->m_axes.reset(new PlotRowAxes(plot));

    auto* grid = new QwtPlotGrid;
    grid->setPen(QPen(Qt::black, 0, Qt::DotLine));
    grid->attach(plot);

    d->m_zoomer = new ScrollZoomer(plot->canvas());
    d->m_zoomer->setRubberBandPen(QPen(Qt::black));
    d->m_zoomer->setTrackerMode(QwtPicker::AlwaysOff);
    // MouseSelect3 is the pattern with which QwtPlotZoomer steps one zoom back. Control keeps it
    // apart from the plain middle button, which pans.
    d->m_zoomer->setMousePattern(QwtEventPattern::MouseSelect3, Qt::MiddleButton, Qt::ControlModifier);
    d->m_zoomer->setHScrollBarPosition(ScrollZoomer::AttachedToScale);

    d->m_panner = new QwtPlotPanner(plot->canvas());
    d->m_panner->setMouseButton(Qt::MiddleButton, Qt::NoModifier);

    // One magnifier for each axis, both on the right button: the orientation decides which axis a
    // drag scales, and onMagnified() reads the factor of each.
    d->m_xMagnifier = new AxisMagnifier(plot->canvas());
    d->m_xMagnifier->setAxisEnabled(QwtPlot::xBottom, true);
    d->m_xMagnifier->setAxisEnabled(QwtPlot::yLeft, false);
    d->m_xMagnifier->setOrientation(Qt::Horizontal);
    d->m_xMagnifier->setMouseButton(Qt::RightButton, Qt::NoModifier);
    // In QwtMagnifier a wheel factor of zero turns zooming by the wheel off.
    d->m_xMagnifier->setWheelFactor(0.0);

    d->m_yMagnifier = new AxisMagnifier(plot->canvas());
    d->m_yMagnifier->setAxisEnabled(QwtPlot::xBottom, false);
    d->m_yMagnifier->setAxisEnabled(QwtPlot::yLeft, true);
    d->m_yMagnifier->setOrientation(Qt::Vertical);
    d->m_yMagnifier->setMouseButton(Qt::RightButton, Qt::NoModifier);
    d->m_yMagnifier->setWheelFactor(0.0);

    d->m_picker = new QwtPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, plot->canvas());
    // The point is picked on press, follows the drag and ends on release; with ActiveOnly the
    // tracker text shows during that time alone.
    d->m_picker->setStateMachine(new QwtPickerDragPointMachine);
    d->m_picker->setTrackerMode(QwtPicker::ActiveOnly);
}

void VisualizationPlotWidget::setNodeId(NodeIdentifier nodeId)
{
    d->m_nodeId = nodeId;
}

NodeIdentifier VisualizationPlotWidget::getNodeId() const
{
    return d->m_nodeId;
}

void VisualizationPlotWidget::setDataManager(const IDataManager* dataManager)
{
    d->m_dataManager = dataManager;
}

void VisualizationPlotWidget::setVisualizationController(IVisualizationController* controller)
{
    // A null controller is refused and the one already set, if any, stays connected.
    if (!controller) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'attribuer un controller de visualisation qui vaut NULL"));
        return;
    }
    // Otherwise the former controller would go on switching this row's centring.
    if (d->m_visualizationController)
        disconnect(d->m_visualizationController, nullptr, this, nullptr);
    d->m_visualizationController = controller;
    connect(controller, &IVisualizationController::centerAmplitudeEnabled, this,
            &VisualizationPlotWidget::setCenterAmplitudeEnable);
    // Looks the stack up by node id, so a controller given before setNodeId() would be asked about
    // the wrong node.
    updateZoomStack();
}

// Each early return leaves the plot bound to what it showed before: no data manager, no such node,
// or a node without the DATA feature.
void VisualizationPlotWidget::initialize()
{
    if (!d->m_dataManager) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Aucun DataSourceNode attachée au noeud d'id %1").arg(d->m_nodeId));
        return;
    }
    const AcquisitionNodes nodes = d->m_dataManager->getNodesToVisualizes(IDataSourceNode::DATA);
    const DataSourceNode node = nodes.value(d->m_nodeId);
    if (!node) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Aucun DataSourceNode attachée au noeud d'id %1").arg(d->m_nodeId));
        return;
    }
    // The features are bit flags: a node may have others beside DATA, and one without it is passed
    // over with no log message.
    if (!(node->getFeatures() & IDataSourceNode::DATA))
        return;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Création du graphique associé au noeud %1").arg(d->m_nodeId));
    // Null when the node does not come from a file; the caption then gets no path and the row does
    // not count as a text channel.
    const auto file = node.dynamicCast<ImportFileNode>();
    if (file)
        d->m_caption.setFilePath(file->getCompleteFileName());
    // Set before showData(), which ends in updateLeftOutNote() and reads this flag there.
    d->m_textChannel = file && file->isTextChannel();
    showData(d->m_dataManager->getCompleteName(d->m_nodeId), d->m_dataManager->getData(d->m_nodeId));
}

void VisualizationPlotWidget::showData(const QString& name, const PDataContainer& data)
{
    d->m_caption.setName(name);
    d->doReplot = true;
    d->m_qwtCurve->setContainer(data);
    // Stored before the note is updated, since the note is computed from this container and would
    // otherwise describe the former one.
    d->m_data = data;
    updateLeftOutNote();
}

void VisualizationPlotWidget::setNameTellingFrom(int position)
{
    d->m_caption.setTellingFrom(position);
}

void VisualizationPlotWidget::setNameTellingFolder(const QString& folder)
{
    d->m_caption.setTellingFolder(folder);
}

// A text channel takes precedence over a signal without finite values. The latter is known from
// the caption's display information, so callers that bring new information must store it there
// first. The row is marked when the note reports a change.
void VisualizationPlotWidget::updateLeftOutNote()
{
    using Emptiness = PointLimitNote::Emptiness;
    Emptiness emptiness = Emptiness::None;
    if (d->m_textChannel)
        emptiness = Emptiness::TextChannel;
    else if (d->m_caption.displayInfo().m_nonFiniteOnly)
        emptiness = Emptiness::NoFiniteValue;
    if (d->m_leftOutNote->update(d->m_data, emptiness))
        d->doReplot = true;
}

void VisualizationPlotWidget::setSeletected(bool selected)
{
    // Both styles have a border of one pixel, so the title keeps the same room whether selected or
    // not.
    ui->labelTitle->setStyleSheet(selected ? QStringLiteral("border: 1px solid black;")
                                           : QStringLiteral("border: 1px solid transparent"));
    // The border takes room from the text.
    d->m_caption.fitTitle();
}

void VisualizationPlotWidget::replot()
{
    // Cleared before drawing, so that a mark set while the plot draws survives for the next tick
    // instead of being wiped at the end.
    d->doReplot = false;
    // The canvas keeps its picture when nothing it draws changed (its content key).
    d->m_plot->replot();
    // Laying the axes out again measures every label: with the same inputs it would give
    // the same geometry, and the view replots every plot when one changed.
    const QVector<double> inputs = d->layoutInputs();
    if (inputs == d->m_laidOut)
        return;
    // Comes after the drawing above because QwtPlot::replot() brings the axis scales up to date,
    // and the layout measures the labels of those scales.
    d->m_plot->updateLayout();
    // The layout may itself move the parts it is computed from.
    d->m_laidOut = d->layoutInputs();
    // The time labels move the axis's ends, and the view imposes the canvas's width: ticks
    // chosen for another length are chosen again for this one.
    if (d->m_axes->divideTimeAgainForItsLength()) {
        // Done once at most, not repeated until the ticks settle, so a replot cannot loop between
        // tick choice and layout.
        d->m_plot->replot();
        d->m_plot->updateLayout();
        d->m_laidOut = d->layoutInputs();
    }
}

bool VisualizationPlotWidget::needReplot() const
{
    return d->doReplot;
}

void VisualizationPlotWidget::invalidate()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("VisualizationPlotWidget::invalidate"));
    d->doReplot = true;
}

double VisualizationPlotWidget::getDisplayExtent() const
{
    return d->m_axes->labelsExtent();
}

void VisualizationPlotWidget::setYAxisExtent(double extent)
{
    const double old = d->m_axes->imposedExtent();
    // An extent set again unchanged must not mark the row, or a caller repeating it on each tick
    // would have the row redrawn each time.
    if (extent == old)
        return;
    d->m_axes->setImposedExtent(extent);
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("setYAxisExtent from %1 to %2").arg(old).arg(extent));
    d->doReplot = true;
}

double VisualizationPlotWidget::getCanvasWidth() const
{
    return d->m_plot->canvas()->width();
}

void VisualizationPlotWidget::setCanvasWidth(double width)
{
    QWidget* canvas = d->m_plot->canvas();
    // The width is cut to whole pixels, 640.8 becoming 640, and the height is kept.
    canvas->resize(int(width), canvas->height());
    d->doReplot = true;
}

// For data that changed inside the container already bound: the container is not replaced, the
// curve is told to look at it again. Without a controller the curve keeps its present sample and
// upscaling settings.
void VisualizationPlotWidget::updatePlotData()
{
    updateZoomStack();
    d->m_qwtCurve->dataHasChanged();
    updateLeftOutNote();
    if (d->m_visualizationController) {
        d->m_qwtCurve->setDisplaySamplesEnabled(d->m_visualizationController->isDisplaySamplesEnabled());
        d->m_qwtCurve->setUpscaleEnabled(d->m_visualizationController->isUpscaleCurvesEnabled());
    }
    d->doReplot = true;
}

void VisualizationPlotWidget::updateZoomStack()
{
    if (!d->m_visualizationController)
        return;
    const QStack<QRectF> stack = d->m_visualizationController->getZoomStack(d->m_nodeId);
    // With no stored stack the zoomer keeps the zoom it has.
    if (stack.isEmpty())
        return;
    // Loading is no zoom of the operator's: nothing travels back to the controller. Nor is it
    // drawn at once: the view redraws on its next tick, however many changes came meanwhile.
    d->m_zoomer->loadZoomStack(stack);
}

bool VisualizationPlotWidget::isMarkersEmpty() const
{
    return d->m_markerManager->isEmpty();
}

void VisualizationPlotWidget::removeAllMarkers()
{
    d->m_markerManager->removeAllMarkers();
}

void VisualizationPlotWidget::removeActiveMarker()
{
    d->m_markerManager->removeActiveMarker();
}

QwtPlot* VisualizationPlotWidget::plot() const
{
    return d->m_plot;
}

HalvorenCurve* VisualizationPlotWidget::curve() const
{
    return d->m_qwtCurve;
}

ScrollZoomer* VisualizationPlotWidget::zoomer() const
{
    return d->m_zoomer;
}

HalvorenPlotMarkerManager* VisualizationPlotWidget::markerManager() const
{
    return d->m_markerManager;
}

WorkingWidget* VisualizationPlotWidget::updateDisplayIndicator() const
{
    return d->m_udpateDisplayIndicator;
}

HalvorenPlotInteractor* VisualizationPlotWidget::interactor() const
{
    return d->m_interactor;
}

QLabel* VisualizationPlotWidget::titleLabel() const
{
    return ui->labelTitle;
}

QLabel* VisualizationPlotWidget::extraInfoLabel() const
{
    return ui->labelExtraInfos;
}

QSize VisualizationPlotWidget::minimumSizeHint() const
{
    // Takes the larger value in each direction: a hint of 200 by 90 becomes 200 by 120, and one of
    // 200 by 150 stays as it is.
    return QWidget::minimumSizeHint().expandedTo(QSize(0, SmallestRowHeight));
}

void VisualizationPlotWidget::onCurveDisplayUpdated()
{
    const DisplayInfo info = d->m_qwtCurve->displayInfo();
    const bool centred = d->m_visualizationController && d->m_visualizationController->isCenterAmplitudesEnabled();
    // The offset belongs to the display just computed, so it is applied again with each one; with
    // centring off or no controller it returns to zero.
    d->m_axes->setOffset(centred ? info.m_offset : 0.0);
    // Goes before updateLeftOutNote(), which reads from the caption whether the samples held no
    // finite value.
    d->m_caption.setDisplayInfo(info);
    updateLeftOutNote();
    d->m_markerManager->updateMarkersFromCurve();
    d->doReplot = true;
}

void VisualizationPlotWidget::setCenterAmplitudeEnable(bool enabled)
{
    // Uses the offset of the last display the caption received, so switching the centring needs no
    // new computation of the curve.
    d->m_axes->setOffset(enabled ? d->m_caption.displayInfo().m_offset : 0.0);
    d->doReplot = true;
}

// The rectangle from which onPanned() and onMagnified() start their change.
QRectF VisualizationPlotWidget::currentRect() const
{
    return d->m_zoomer->isBaseZoom() ? d->m_zoomer->zoomBase() : d->m_zoomer->zoomRect();
}

// Also reached after a pan or a magnifier drag, as QwtPlotZoomer emits zoomed from zoom(). Back at
// the base, the controller is told to restore the default instead of storing one more zoom.
// Without a controller the zoom stays in the plot alone.
void VisualizationPlotWidget::onZoomed(const QRectF& zoom)
{
    if (!d->m_visualizationController)
        return;
    if (d->m_zoomer->isBaseZoom())
        d->m_visualizationController->restoreDefaultZoom(d->m_nodeId);
    else
        d->m_visualizationController->addZoom(d->m_nodeId, zoom);
}

void VisualizationPlotWidget::onPanned(int dx, int dy)
{
    const QRect canvas = d->m_plot->canvas()->geometry();
    QRectF rect = currentRect();
    // Turns pixels into axis units: with 10 s shown over 500 pixels, a drag of 50 to the right
    // moves the left edge 1 s earlier. The width is kept.
    rect.moveLeft(rect.left() - rect.width() * dx / canvas.width());
    // The sign is opposite to the time axis because pixels grow downwards and amplitudes upwards:
    // with a height of 4 over 200 pixels, a drag of 50 down raises the range by 1.
    rect.moveTop(rect.top() + rect.height() * dy / canvas.height());
    d->m_zoomer->zoom(rect);
}

void VisualizationPlotWidget::onMagnified()
{
    QRectF rect = currentRect();
    const double fx = d->m_xMagnifier->getMouseFactor();
    const double fy = d->m_yMagnifier->getMouseFactor();
    // Half the change goes to each side, so the centre stays put. A width of 10 and a factor of
    // 1.2 give dx = 1 and a new width of 8; a factor of 0.8 gives dx = -1 and a width of 12. A
    // factor of 1 leaves that axis alone.
    const double dx = (rect.width() * fx - rect.width()) / 2.0;
    const double dy = (rect.height() * fy - rect.height()) / 2.0;
    rect.adjust(dx, dy, -dx, -dy);
    d->m_zoomer->zoom(rect);
}

// The pixel is ignored: the active marker's own position and width decide whether the view must
// follow. The view moves in time alone, by just enough to bring the marker's edge to the canvas's
// edge.
void VisualizationPlotWidget::onPickerMovedOutsideVisibleRange(const QPoint& /*pixel*/)
{
    HalvorenPlotMarker* marker = d->m_markerManager->getActiveMarker();
    if (!marker)
        return;
    const QRect canvas = d->m_zoomer->canvas()->rect();
    const QwtScaleMap xMap = d->m_plot->canvasMap(d->m_zoomer->xAxis());
    const double x = xMap.transform(marker->getValue().x());
    const double left = x - marker->getWidth() / 2.0;
    const double right = x + marker->getWidth() / 2.0;
    // The left edge is tested first, so it wins for a marker wider than the canvas. With the
    // canvas starting at 0, a marker 10 wide centred on pixel 3 has its left edge at -2, and the
    // view moves back by the time of 2 pixels.
    if (canvas.left() > left) {
        d->m_zoomer->translateView(xMap.invTransform(left) - xMap.invTransform(canvas.left()), 0.0);
        return;
    }
    double limit = canvas.right();
    const ScrollBar* vBar = d->m_zoomer->verticalScrollBar();
    // A shown vertical scroll bar covers the canvas's right side: with a right edge of 499 and a
    // bar of 16, the marker has to end by 483.
    if (vBar && !vBar->isHidden())
        limit -= vBar->width();
    if (right > limit)
        d->m_zoomer->translateView(xMap.invTransform(right) - xMap.invTransform(limit), 0.0);
}

// Takes a position in axis units, as the marker manager returns it from a move. The marker has
// already moved when this runs, and it is its new place that the slot checks.
void VisualizationPlotWidget::computeExtraMarkerMovement(const QPointF& pos)
{
    const QwtScaleMap xMap = d->m_plot->canvasMap(d->m_zoomer->xAxis());
    const QwtScaleMap yMap = d->m_plot->canvasMap(d->m_zoomer->yAxis());
    onPickerMovedOutsideVisibleRange(QPointF(xMap.transform(pos.x()), yMap.transform(pos.y())).toPoint());
}

// With an active marker the arrows step it from point to point and the view follows; without one
// they act as a drag of one pixel and leave a new zoom rectangle.
void VisualizationPlotWidget::keyPressEvent(QKeyEvent* event)
{
    HalvorenPlotMarker* active = d->m_markerManager->getActiveMarker();
    switch (event->key()) {
    case Qt::Key_Left:
        if (active)
            computeExtraMarkerMovement(d->m_markerManager->moveMarkerToPreviousPoint(active));
        else
            onPanned(-1, 0);
        break;
    case Qt::Key_Right:
        if (active)
            computeExtraMarkerMovement(d->m_markerManager->moveMarkerToNextPoint(active));
        else
            onPanned(1, 0);
        break;
    case Qt::Key_Delete:
        if (!d->m_markerManager->isEmpty())
            d->m_markerManager->removeActiveMarker();
        break;
    default:
        break;
    }
    // No key goes on to the view.
    event->accept();
}

void VisualizationPlotWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The row needs the focus to receive the arrow and Delete keys, and losing it later
    // deactivates the marker.
    setFocus(Qt::MouseFocusReason);
    const QWidget* canvas = d->m_plot->canvas();
    // The canvas's position is relative to the plot, so it is mapped to this widget, the frame in
    // which the event gives its own position.
    const QRect canvasRect(d->m_plot->mapTo(this, canvas->pos()), canvas->size());
    if (!canvasRect.contains(event->pos())) {
        d->m_markerManager->unsetActiveMarker();
        // Drawn at once, not merely marked, so the marker is seen to lose its active state on the
        // click.
        replot();
    }
}

void VisualizationPlotWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // When the focus returns, the arrow keys pan again until a marker is made active.
    d->m_markerManager->unsetActiveMarker();
}

void VisualizationPlotWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("resize Event"));
    // The number of ticks that fit depends on the size, so they are chosen anew before the row is
    // marked for redrawing.
    d->m_axes->fitTicksToSize();
    updateLeftOutNote();
    d->doReplot = true;
}

bool VisualizationPlotWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->labelTitle && event->type() == QEvent::MouseButtonPress)
        Q_EMIT plotWidgetClicked(d->m_nodeId, static_cast<QMouseEvent*>(event)->modifiers());
    else if (watched == d->m_plot->canvas() && event->type() == QEvent::Paint)
        scheduleDisplayIndicatorUpdate();
    // The base class returns false, so both events go on to the label or the canvas: this filter
    // watches them without consuming them.
    return QWidget::eventFilter(watched, event);
}

void VisualizationPlotWidget::scheduleDisplayIndicatorUpdate()
{
    // The curve finds out whether its display is out of date while it draws, that is during
    // this very paint: the indicator follows once the paint is over.
    if (d->m_indicatorUpdatePending)
        return;
    d->m_indicatorUpdatePending = true;
    // Having this widget as context drops the queued call if the row is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the indicator changes: it lies on the canvas, so showing or hiding it
            // can cause a paint, which must be able to queue its own update.
            d->m_indicatorUpdatePending = false;
            d->m_udpateDisplayIndicator->setVisible(d->m_qwtCurve->isDirtyDisplay());
        },
        Qt::QueuedConnection);
}

// Images --------------------------------------------------------------------------------

QRect VisualizationPlotWidget::getMinimalPrintableExtraInfoAndTitleGeometry() const
{
    return PlotRowImage::captionGeometry(d->m_caption);
}

int VisualizationPlotWidget::getHeight(int width) const
{
    // Also keeps the division below from having a zero divisor.
    if (width == 0 || height() == 0)
        return SmallestImageHeight;
    // Whole-number division: a row of 1000 by 300 gives 3, so an image 600 wide is 200 high, and
    // one 200 wide would be 66 and gets 100. A row higher than it is wide gives 0 and takes the
    // floor.
    const int ratio = this->width() / height();
    if (ratio == 0)
        return SmallestImageHeight;
    return std::max(SmallestImageHeight, width / ratio);
}

void VisualizationPlotWidget::showSpan(double tStart, double tEnd)
{
    d->m_plot->setAxisScale(QwtPlot::xBottom, tStart, tEnd);
    // A scale set on the plot takes effect in updateAxes(). The layout follows, so that the canvas
    // has its size before the curve is reduced to it.
    d->m_plot->updateAxes();
    d->m_plot->updateLayout();
    // Fills the caption's display information for this span, from which the amplitude range is
    // taken below.
    completeDisplay();
    // The amplitude axis holds the span's samples, a constant signal in a band around it.
    const DisplayInfo& info = d->m_caption.displayInfo();
    // With no sample in the span the amplitude axis is left as it was.
    if (info.m_count > 0) {
        // A twentieth of the range on either side: samples from 0 to 10 give an axis from -0.5 to
        // 10.5. A constant 3 has no range, so it gets 1 each way, from 2 to 4.
        const double margin = info.m_maxValue > info.m_minValue ? (info.m_maxValue - info.m_minValue) / 20.0 : 1.0;
        d->m_plot->setAxisScale(QwtPlot::yLeft, info.m_minValue - margin, info.m_maxValue + margin);
    }
    d->m_plot->updateAxes();
    // Laid out a second time because the new amplitude labels may need another width.
    d->m_plot->updateLayout();
}

void VisualizationPlotWidget::completeDisplay()
{
    // The maps and the rectangle the canvas draws the curve with.
    d->m_plot->updateAxes();
    const QwtScaleMap xMap = d->m_plot->canvasMap(QwtPlot::xBottom);
    const QRectF canvasRect = d->m_plot->canvas()->contentsRect();
    // The display already fits these maps and this rectangle, so the caption and markers are left
    // untouched.
    if (d->m_qwtCurve->isDisplayCurrent(xMap, canvasRect))
        return;
    d->m_qwtCurve->computeDisplayNow(xMap, d->m_plot->canvasMap(QwtPlot::yLeft), canvasRect);
    // Called directly, so that the caption, offset, note and markers match the curve when this
    // method returns, without waiting for the event loop.
    onCurveDisplayUpdated();
}

// Draws the plot and caption as they stand and computes no display itself; a caller that cannot
// wait for the curve runs completeDisplay() first.
QImage VisualizationPlotWidget::createImage(int width, int height, int xSeparatorInfoPlot) const
{
    return PlotRowImage::draw(*d->m_plot, d->m_caption, width, height, xSeparatorInfoPlot,
                              palette().brush(backgroundRole()).color(),
                              ui->labelTitle->palette().brush(backgroundRole()));
}
