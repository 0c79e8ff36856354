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
#include "visualization/HalvornDateScaleDraw.h"
#include "visualization/HalvornDateScaleEngine.h"
#include "visualization/NodeTitleElider.h"
#include "visualization/OffsetScaleDraw.h"
#include "visualization/OffsetScaleEngine.h"
#include "visualization/VisualizationPlotWidgetPrivate.h"
#include "widgets/WorkingWidget.h"

#include "IDataManager.h"
#include "data/DataContainer.h"
#include "log/LoggerFactory.h"
#include "visualization/IVisualizationController.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>

#include <qwt_picker_machine.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_panner.h>
#include <qwt_plot_picker.h>
#include <qwt_plot_renderer.h>
#include <qwt_plot_textlabel.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <algorithm>

using namespace Halvoren::Core::Log;

namespace {
const int ImageMargin = 10;
const int SmallestImageHeight = 100;
const QString TitleKey = QStringLiteral("title");
// Distance of the busy indicator from the canvas's top-left corner, clear of the scroll bars.
const int IndicatorMargin = 4;

// The words of text in lines no wider than width, as far as a word allows.
QString wrappedText(const QString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    QStringList lines;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= width)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines.append(word);
    }
    return lines.join(QLatin1Char('\n'));
}
}

VisualizationPlotWidget::VisualizationPlotWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::VisualizationPlotWidget), d(new VisualizationPlotWidgetPrivate)
{
    ui->setupUi(this);
    ui->plot->setCanvas(new HalvorenPlotCanvas(ui->plot));
    d->m_udpateDisplayIndicator = new WorkingWidget(ui->plot->canvas());
    // Clicks go through to the canvas, whose tools watch it.
    d->m_udpateDisplayIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    d->m_udpateDisplayIndicator->setGeometry(QRect(QPoint(IndicatorMargin, IndicatorMargin),
                                                   d->m_udpateDisplayIndicator->sizeHint()));
    d->m_udpateDisplayIndicator->hide();
    d->m_udpateDisplayIndicator->startAnimation();
    d->missingInfoStr = tr("-");
    connect(ui->checkBoxExtraInfos, &QCheckBox::toggled, ui->labelExtraInfos, &QLabel::setVisible);
    ui->labelExtraInfos->setVisible(false);
    d->m_logger = LoggerFactory::instance().getLogger(QStringLiteral("VisualizationPlotWidget"));
    d->m_nodeName = QStringLiteral("-");
    d->m_unit = QStringLiteral("-");
    updateInfoLabel(ui->labelTitle);
    updateExtraInfoLabel(ui->labelExtraInfos);

    initPlot(ui->plot);

    d->m_qwtCurve = new HalvorenCurve;
    d->m_qwtCurve->attach(d->m_plot);
    connect(d->m_qwtCurve, &HalvorenCurve::displayUpdated, this, &VisualizationPlotWidget::onCurveDisplayUpdated,
            Qt::QueuedConnection);
    d->m_plot->canvas()->installEventFilter(this);

    d->m_leftOutNote = new QwtPlotTextLabel;
    d->m_leftOutNote->setZ(d->m_qwtCurve->z() + 1.0);
    d->m_leftOutNote->attach(d->m_plot);

    d->m_markerManager = new HalvorenPlotMarkerManager(this);
    d->m_markerManager->attach(d->m_plot);
    d->m_markerManager->setHalvorenCurve(d->m_qwtCurve);
    // The view redraws every plot when one changed: the others keep their pictures.
    static_cast<HalvorenPlotCanvas*>(d->m_plot->canvas())->setContentKey([this] { return d->canvasContent(); });

    d->m_interactor = new HalvorenPlotInteractor(d->m_plot->canvas());
    d->m_interactor->setPlotMarkerManager(d->m_markerManager);
    d->m_interactor->setPlotPicker(d->m_picker);
    d->m_interactor->setScrollZoomer(d->m_zoomer);
    connect(d->m_interactor, &HalvorenPlotInteractor::pickerMovedOutsideVisibleRange, this,
            &VisualizationPlotWidget::onPickerMovedOutsideVisibleRange);
    connect(d->m_interactor, &HalvorenPlotInteractor::interactChanged, this, &VisualizationPlotWidget::replot);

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
    delete ui;
    delete d;
}

void VisualizationPlotWidget::initPlot(QwtPlot* plot)
{
    d->m_plot = plot;
    plot->setAutoReplot(false);
    plot->canvas()->setAutoFillBackground(true);
    plot->setCanvasBackground(QBrush(Qt::gray));

    QFont axisFont = plot->axisFont(QwtPlot::xBottom);
    axisFont.setPointSize(8);
    plot->setAxisFont(QwtPlot::xBottom, axisFont);
    plot->setAxisFont(QwtPlot::yLeft, axisFont);

    d->m_timeScaleEngine = new HalvornDateScaleEngine;
    d->m_timeScaleEngine->setLabelledAxis(plot->axisWidget(QwtPlot::xBottom));
    plot->setAxisScaleEngine(QwtPlot::xBottom, d->m_timeScaleEngine);
    plot->setAxisScaleDraw(QwtPlot::xBottom, new HalvornDateScaleDraw(Qt::UTC));

    d->m_yScaleEngine = new OffsetScaleEngine;
    d->m_yScaleEngine->setAttribute(QwtScaleEngine::IncludeReference, true);
    plot->setAxisScaleEngine(QwtPlot::yLeft, d->m_yScaleEngine);
    d->m_yScaleDraw = new OffsetScaleDraw;
    plot->setAxisScaleDraw(QwtPlot::yLeft, d->m_yScaleDraw);

    auto* grid = new QwtPlotGrid;
    grid->setPen(QPen(Qt::black, 0, Qt::DotLine));
    grid->attach(plot);

    d->m_zoomer = new ScrollZoomer(plot->canvas());
    d->m_zoomer->setRubberBandPen(QPen(Qt::black));
    d->m_zoomer->setTrackerMode(QwtPicker::AlwaysOff);
    d->m_zoomer->setMousePattern(QwtEventPattern::MouseSelect3, Qt::MiddleButton, Qt::ControlModifier);
    d->m_zoomer->setHScrollBarPosition(ScrollZoomer::AttachedToScale);

    d->m_panner = new QwtPlotPanner(plot->canvas());
    d->m_panner->setMouseButton(Qt::MiddleButton, Qt::NoModifier);

    d->m_xMagnifier = new AxisMagnifier(plot->canvas());
    d->m_xMagnifier->setAxisEnabled(QwtPlot::xBottom, true);
    d->m_xMagnifier->setAxisEnabled(QwtPlot::yLeft, false);
    d->m_xMagnifier->setOrientation(Qt::Horizontal);
    d->m_xMagnifier->setMouseButton(Qt::RightButton, Qt::NoModifier);
    d->m_xMagnifier->setWheelFactor(0.0);

    d->m_yMagnifier = new AxisMagnifier(plot->canvas());
    d->m_yMagnifier->setAxisEnabled(QwtPlot::xBottom, false);
    d->m_yMagnifier->setAxisEnabled(QwtPlot::yLeft, true);
    d->m_yMagnifier->setOrientation(Qt::Vertical);
    d->m_yMagnifier->setMouseButton(Qt::RightButton, Qt::NoModifier);
    d->m_yMagnifier->setWheelFactor(0.0);

    d->m_picker = new QwtPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, plot->canvas());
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
    if (!controller) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'attribuer un controller de visualisation qui vaut NULL"));
        return;
    }
    if (d->m_visualizationController)
        disconnect(d->m_visualizationController, nullptr, this, nullptr);
    d->m_visualizationController = controller;
    connect(controller, &IVisualizationController::centerAmplitudeEnabled, this,
            &VisualizationPlotWidget::setCenterAmplitudeEnable);
    updateZoomStack();
}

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
    if (!(node->getFeatures() & IDataSourceNode::DATA))
        return;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Création du graphique associé au noeud %1").arg(d->m_nodeId));
    showData(d->m_dataManager->getCompleteName(d->m_nodeId), d->m_dataManager->getData(d->m_nodeId));
}

void VisualizationPlotWidget::showData(const QString& name, const PDataContainer& data)
{
    d->m_nodeName = name;
    updateInfoLabel(ui->labelTitle);
    d->doReplot = true;
    d->m_qwtCurve->setContainer(data);
    d->m_data = data;
    updateLeftOutNote();
}

void VisualizationPlotWidget::updateLeftOutNote()
{
    const QString spans = d->m_data ? d->m_data->leftOutDescription() : QString();
    QFont font = d->m_plot->axisFont(QwtPlot::xBottom);
    // The label sizes its text unwrapped: the lines are broken here, at the plot's width.
    const int width = d->m_plot->width() - d->m_plot->axisWidget(QwtPlot::yLeft)->width();
    const QString note =
        spans.isEmpty() ? QString() : wrappedText(tr("Limite de points atteinte : %1").arg(spans), font, width);
    if (note == d->m_leftOutNote->text().text())
        return;
    QwtText text(note);
    text.setFont(font);
    text.setRenderFlags(Qt::AlignTop | Qt::AlignHCenter);
    text.setBackgroundBrush(QColor(255, 255, 255, 210));
    text.setBorderRadius(2.0);
    d->m_leftOutNote->setText(text);
    ++d->m_leftOutNoteRevision;
    d->doReplot = true;
}

void VisualizationPlotWidget::setSeletected(bool selected)
{
    ui->labelTitle->setStyleSheet(selected ? QStringLiteral("border: 1px solid black;")
                                           : QStringLiteral("border: 1px solid transparent"));
    // The border takes room from the text.
    updateInfoLabel(ui->labelTitle);
}

void VisualizationPlotWidget::replot()
{
    d->doReplot = false;
    // The canvas keeps its picture when nothing it draws changed (its content key).
    d->m_plot->replot();
    // Laying the axes out again measures every label: with the same inputs it would give
    // the same geometry, and the view replots every plot when one changed.
    const QVector<double> inputs = d->layoutInputs();
    if (inputs == d->m_laidOut)
        return;
    d->m_plot->updateLayout();
    // The layout may itself move the parts it is computed from.
    d->m_laidOut = d->layoutInputs();
    // The time labels move the axis's ends, and the view imposes the canvas's width: ticks
    // chosen for another length are chosen again for this one.
    if (d->m_timeScaleEngine->isDividedForAnotherLength() && !d->m_plot->axisAutoScale(QwtPlot::xBottom)) {
        const QwtInterval time = d->m_plot->axisInterval(QwtPlot::xBottom);
        d->m_plot->setAxisScale(QwtPlot::xBottom, time.minValue(), time.maxValue());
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
    d->m_plot->updateAxes();
    // The view asks at every tick and every data change, and measuring lays every label out:
    // the width is measured again only when the ticks or their labels changed.
    const QwtScaleDiv& division = d->m_plot->axisScaleDiv(QwtPlot::yLeft);
    if (d->m_measuredExtent >= 0.0 && division == d->m_measuredDivision && d->m_scaleOffset == d->m_measuredOffset)
        return d->m_measuredExtent;
    const double saved = d->m_yScaleDraw->minimumExtent();
    d->m_yScaleDraw->setMinimumExtent(0.0);
    const double extent = d->m_yScaleDraw->extent(QFont());
    d->m_yScaleDraw->setMinimumExtent(saved);
    d->m_measuredDivision = division;
    d->m_measuredOffset = d->m_scaleOffset;
    d->m_measuredExtent = extent;
    return extent;
}

void VisualizationPlotWidget::setYAxisExtent(double extent)
{
    const double old = d->m_yScaleDraw->minimumExtent();
    if (extent == old)
        return;
    d->m_yScaleDraw->setMinimumExtent(extent);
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
    canvas->resize(int(width), canvas->height());
    d->doReplot = true;
}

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

void VisualizationPlotWidget::onCurveDisplayUpdated()
{
    d->m_dataDisplayInfo = d->m_qwtCurve->displayInfo();
    const bool centred = d->m_visualizationController && d->m_visualizationController->isCenterAmplitudesEnabled();
    setScaleOffset(centred ? d->m_dataDisplayInfo.m_offset : 0.0);
    d->m_unit = d->m_dataDisplayInfo.m_unit.isEmpty() ? d->missingInfoStr : d->m_dataDisplayInfo.m_unit;
    updateInfoLabel(ui->labelTitle);
    updateExtraInfoLabel(ui->labelExtraInfos);
    d->m_markerManager->updateMarkersFromCurve();
    d->doReplot = true;
}

void VisualizationPlotWidget::setCenterAmplitudeEnable(bool enabled)
{
    setScaleOffset(enabled ? d->m_dataDisplayInfo.m_offset : 0.0);
    d->doReplot = true;
}

void VisualizationPlotWidget::setScaleOffset(const double& offset)
{
    const QwtInterval interval = d->m_plot->axisInterval(QwtPlot::yLeft);
    d->m_scaleOffset = offset;
    d->m_yScaleEngine->setOffset(offset);
    d->m_yScaleDraw->setOffset(offset);
    d->m_plot->setAxisScale(QwtPlot::yLeft, interval.minValue(), interval.maxValue(), 0.0);
}

void VisualizationPlotWidget::updateInfoLabel(QLabel* label)
{
    // The label lays its rich text out inside a border and margins of its own: name and unit
    // are shortened until the width the label asks for its text fits its box. The name gives
    // up the start of its path and takes more lines before it cuts a code; the unit keeps
    // its beginning. The tool tip holds both whole.
    const QFontMetrics metrics(label->font());
    int room = label->width();
    forever {
        d->m_shownName = NodeTitleElider::elided(d->m_nodeName, metrics, room);
        d->m_shownUnit = metrics.elidedText(d->m_unit, Qt::ElideRight, room);
        label->setText(QStringLiteral("<html><head/><body>%1<br><center>%2</center></body></html>")
                           .arg(d->m_shownName.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")),
                                d->m_shownUnit.toHtmlEscaped()));
        const int excess = label->sizeHint().width() - label->width();
        if (excess <= 0 || room <= 0)
            break;
        room -= excess;
    }
    // A name broken over lines keeps its unit in view: the row grows rather than cut it.
    label->setMinimumHeight(label->sizeHint().height());
    label->setToolTip(QStringList{d->m_nodeName, d->m_unit}.join(QLatin1Char('\n')));
}

QStringList VisualizationPlotWidget::getExtraInfoAsStringList() const
{
    QString frequency = d->missingInfoStr;
    QString sensitivity = d->missingInfoStr;
    QString minimum = d->missingInfoStr;
    QString maximum = d->missingInfoStr;
    QString amplitude = d->missingInfoStr;
    QString offset = d->missingInfoStr;
    const DisplayInfo& info = d->m_dataDisplayInfo;
    if (info.m_count > 0) {
        if (!info.m_fe.isEmpty())
            frequency = info.m_fe;
        if (!info.m_sensitivity.isEmpty())
            sensitivity = info.m_sensitivity;
        minimum = QString::number(info.m_minValue, 'g', 6);
        maximum = QString::number(info.m_maxValue, 'g', 6);
        amplitude = QString::number(info.m_amplitude, 'g', 6);
        offset = QString::number(info.m_offset, 'g', 6);
    }
    return {tr("%1 Hz").arg(frequency), tr("%2").arg(sensitivity), tr("min: %3").arg(minimum),
            tr("max: %4").arg(maximum), tr("amplitude: %5").arg(amplitude), tr("offset: %6").arg(offset)};
}

void VisualizationPlotWidget::updateExtraInfoLabel(QLabel* label)
{
    const QStringList lines = getExtraInfoAsStringList();
    const QString text = tr("<html><head/><body>%1<br>%2<br>%3<br>%4<br>%5<br>%6</body></html>")
                             .arg(lines.at(0), lines.at(1), lines.at(2), lines.at(3), lines.at(4), lines.at(5));
    label->setText(text);
    label->setToolTip(text);
}

QRectF VisualizationPlotWidget::currentRect() const
{
    return d->m_zoomer->isBaseZoom() ? d->m_zoomer->zoomBase() : d->m_zoomer->zoomRect();
}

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
    rect.moveLeft(rect.left() - rect.width() * dx / canvas.width());
    rect.moveTop(rect.top() + rect.height() * dy / canvas.height());
    d->m_zoomer->zoom(rect);
}

void VisualizationPlotWidget::onMagnified()
{
    QRectF rect = currentRect();
    const double fx = d->m_xMagnifier->getMouseFactor();
    const double fy = d->m_yMagnifier->getMouseFactor();
    const double dx = (rect.width() * fx - rect.width()) / 2.0;
    const double dy = (rect.height() * fy - rect.height()) / 2.0;
    rect.adjust(dx, dy, -dx, -dy);
    d->m_zoomer->zoom(rect);
}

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
    if (canvas.left() > left) {
        d->m_zoomer->translateView(xMap.invTransform(left) - xMap.invTransform(canvas.left()), 0.0);
        return;
    }
    double limit = canvas.right();
    const ScrollBar* vBar = d->m_zoomer->verticalScrollBar();
    if (vBar && !vBar->isHidden())
        limit -= vBar->width();
    if (right > limit)
        d->m_zoomer->translateView(xMap.invTransform(right) - xMap.invTransform(limit), 0.0);
}

void VisualizationPlotWidget::computeExtraMarkerMovement(const QPointF& pos)
{
    const QwtScaleMap xMap = d->m_plot->canvasMap(d->m_zoomer->xAxis());
    const QwtScaleMap yMap = d->m_plot->canvasMap(d->m_zoomer->yAxis());
    onPickerMovedOutsideVisibleRange(QPointF(xMap.transform(pos.x()), yMap.transform(pos.y())).toPoint());
}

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
    setFocus(Qt::MouseFocusReason);
    const QWidget* canvas = d->m_plot->canvas();
    const QRect canvasRect(d->m_plot->mapTo(this, canvas->pos()), canvas->size());
    if (!canvasRect.contains(event->pos())) {
        d->m_markerManager->unsetActiveMarker();
        replot();
    }
}

void VisualizationPlotWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    d->m_markerManager->unsetActiveMarker();
}

void VisualizationPlotWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("resize Event"));
    // The amplitude ticks on a short plot: each label a line of the axis's font
    // apart from the next, at most Qwt's usual eight.
    const int height = d->m_plot->height() - d->m_plot->axisWidget(QwtPlot::xBottom)->height();
    const int lineHeight = QFontMetrics(d->m_plot->axisFont(QwtPlot::yLeft)).height();
    d->m_plot->setAxisMaxMajor(QwtPlot::yLeft, qBound(1, height / (2 * lineHeight), 8));
    updateLeftOutNote();
    d->doReplot = true;
}

bool VisualizationPlotWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->labelTitle && event->type() == QEvent::MouseButtonPress)
        Q_EMIT plotWidgetClicked(d->m_nodeId, static_cast<QMouseEvent*>(event)->modifiers());
    else if (watched == d->m_plot->canvas() && event->type() == QEvent::Paint)
        scheduleDisplayIndicatorUpdate();
    return QWidget::eventFilter(watched, event);
}

void VisualizationPlotWidget::scheduleDisplayIndicatorUpdate()
{
    // The curve finds out whether its display is out of date while it draws, that is during
    // this very paint: the indicator follows once the paint is over.
    if (d->m_indicatorUpdatePending)
        return;
    d->m_indicatorUpdatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            d->m_indicatorUpdatePending = false;
            d->m_udpateDisplayIndicator->setVisible(d->m_qwtCurve->isDirtyDisplay());
        },
        Qt::QueuedConnection);
}

// Images --------------------------------------------------------------------------------

QStringList VisualizationPlotWidget::getTitleAsStringList() const
{
    if (d->m_shownName.isEmpty() && d->m_shownUnit.isEmpty())
        return {};
    return d->m_shownName.split(QLatin1Char('\n')) << d->m_shownUnit;
}

namespace {
QRect textGeometry(const QStringList& lines)
{
    const QFontMetrics metrics{QFont()};
    int count = 0;
    int width = 0;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        ++count;
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    return QRect(0, 0, width, count * metrics.height());
}
} // namespace

QRect VisualizationPlotWidget::getTitleGeometry() const
{
    return textGeometry(getTitleAsStringList());
}

QRect VisualizationPlotWidget::getExtraInfoGeometry() const
{
    return textGeometry(getExtraInfoAsStringList());
}

QRect VisualizationPlotWidget::getMinimalPrintableExtraInfoAndTitleGeometry() const
{
    const QRect title = getTitleGeometry();
    const QRect extra = getExtraInfoGeometry();
    return QRect(0, 0, std::max(title.width(), extra.width()), title.height() + extra.height() + 2 * ImageMargin);
}

int VisualizationPlotWidget::getHeight(int width) const
{
    if (width == 0 || height() == 0)
        return SmallestImageHeight;
    const int ratio = this->width() / height();
    if (ratio == 0)
        return SmallestImageHeight;
    return std::max(SmallestImageHeight, width / ratio);
}

void VisualizationPlotWidget::showSpan(double tStart, double tEnd)
{
    d->m_plot->setAxisScale(QwtPlot::xBottom, tStart, tEnd);
    d->m_plot->updateAxes();
    d->m_plot->updateLayout();
    completeDisplay();
    // The amplitude axis holds the span's samples, a constant signal in a band around it.
    const DisplayInfo& info = d->m_dataDisplayInfo;
    if (info.m_count > 0) {
        const double margin = info.m_maxValue > info.m_minValue ? (info.m_maxValue - info.m_minValue) / 20.0 : 1.0;
        d->m_plot->setAxisScale(QwtPlot::yLeft, info.m_minValue - margin, info.m_maxValue + margin);
    }
    d->m_plot->updateAxes();
    d->m_plot->updateLayout();
}

void VisualizationPlotWidget::completeDisplay()
{
    // The maps and the rectangle the canvas draws the curve with.
    d->m_plot->updateAxes();
    const QwtScaleMap xMap = d->m_plot->canvasMap(QwtPlot::xBottom);
    const QRectF canvasRect = d->m_plot->canvas()->contentsRect();
    if (d->m_qwtCurve->isDisplayCurrent(xMap, canvasRect))
        return;
    d->m_qwtCurve->computeDisplayNow(xMap, d->m_plot->canvasMap(QwtPlot::yLeft), canvasRect);
    onCurveDisplayUpdated();
}

QImage VisualizationPlotWidget::createImage(int width, int height, int xSeparatorInfoPlot) const
{
    const bool dimensionImposed = width != 0 && height != 0;
    const int labelTitleHeight = getTitleGeometry().height();
    const int labelExtraInfoHeight = getExtraInfoGeometry().height();
    int imageWidth = width;
    int imageHeight = height;
    int plotImageWidth = width - xSeparatorInfoPlot;
    if (!dimensionImposed) {
        imageWidth = d->m_plot->width() + xSeparatorInfoPlot;
        imageHeight = std::max(d->m_plot->height(), 2 * ImageMargin + labelTitleHeight + labelExtraInfoHeight);
        plotImageWidth = d->m_plot->width();
    }
    const QString title = getTitleAsStringList().join(QStringLiteral("\n"));
    const QString extraInfo = getExtraInfoAsStringList().join(QStringLiteral("\n"));

    QImage result(imageWidth, imageHeight, QImage::Format_RGB32);
    if (result.isNull())
        return result;
    result.fill(palette().brush(backgroundRole()).color());
    // The image is named after the whole node, whatever its title box leaves of it.
    result.setText(TitleKey, QStringList{d->m_nodeName, d->m_unit}.join(QLatin1Char('\n')));

    QPainter painter(&result);
    // An imposed width narrower than the column leaves no room for the plot: the column alone.
    if (plotImageWidth > 0) {
        QImage plotImage(plotImageWidth, imageHeight, QImage::Format_RGB32);
        plotImage.fill(Qt::white);
        QwtPlotRenderer renderer;
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardBackground, false);
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasFrame, false);
        renderer.renderTo(d->m_plot, plotImage);
        painter.drawImage(xSeparatorInfoPlot, 0, plotImage);
    }

    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const int columnWidth = imageWidth - std::max(plotImageWidth, 0);
    const QBrush columnBrush = ui->labelTitle->palette().brush(backgroundRole());

    const QRect titleRect(0, 0, columnWidth, labelTitleHeight + ImageMargin);
    painter.fillRect(titleRect, columnBrush);
    painter.drawText(QRectF(0, ImageMargin, columnWidth, labelTitleHeight), title, option);

    const QRect extraRect(0, titleRect.height(), columnWidth, labelExtraInfoHeight + ImageMargin);
    painter.fillRect(extraRect, columnBrush);
    painter.drawText(QRectF(0, extraRect.top() + ImageMargin, columnWidth, labelExtraInfoHeight), extraInfo, option);
    return result;
}
