#include "dsp/DSPWidget.h"
#include "ui_DSPWidget.h"

#include "actions/Visualization/PlotImageOutput.h"
#include "dsp/DSPCurve.h"
#include "dsp/HalvorenDspInteractor.h"
#include "dsp/HalvorenDspMarkerManager.h"
#include "dsp/DSPZoomKeys.h"
#include "dsp/SpanSpectrumPicture.h"
#include "dsp/SpectrumCurves.h"
#include "dsp/SpectrumNote.h"
#include "dsp/SpectrumNoteFooter.h"
#include "dsp/SpectrumPatternChoice.h"
#include "dsp/SpectrumRequests.h"
#include "dsp/SpectrumUnitChoice.h"
#include "qwt/AxisMagnifier.h"
#include "qwt/HalvorenLogScaleEngine.h"
#include "qwt/HalvorenLogTransform.h"
#include "qwt/OperatorScaleDraw.h"
#include "qwt/PlotZoomer.h"
#include "widgets/WorkingWidget.h"

#include "log/LoggerFactory.h"
#include "visualization/IVisualizationController.h"

#include <QFocusEvent>
#include <QPair>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <qwt_legend.h>
#include <qwt_picker_machine.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_panner.h>
#include <qwt_plot_picker.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

using namespace Halvoren::Core::Log;

namespace {

const QChar squareRootSign(0x221A);
// Room left between the amplitude title and the ends of its axis.
const int MarginAroundAmplitudeTitle = 16;

QString number(double value)
{
    return QStringLiteral("%1").arg(value, 0, 'g', 6);
}

} // namespace

// What is the view's own: the plot's tools, the notes under its canvas, its zoom keys, and the
// parts it wires.
class DSPWidgetPrivate
{
public:
    DSPWidgetPrivate(DSPWidget& view, Ui::DSPWidget& ui)
        : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("DSPWidget")))
        , m_curves(ui.plot)
        , m_units(ui.comboBoxAvailableUnits)
        , m_patterns(ui.comboBoxAvailablePatterns, ui.plot, m_units)
        , m_requests(m_curves, view)
    {
    }

    bool traceEnabled() const { return m_logger->isLevelEnabled(LogLevels::Trace); }

    HalvorenLogger m_logger;
    SpectrumCurves m_curves;
    SpectrumUnitChoice m_units;
    SpectrumPatternChoice m_patterns;
    SpectrumRequests m_requests;
    const IVisualizationController* m_visualizationController = nullptr;
    QString m_yTitleFormat;
    double m_fmin = 0.001;
    // Nothing drawn: the zoom's base.
    QRectF m_defaultRect{0.001, 0.0, 1.0, 1.0};
    PlotZoomer* m_zoomer = nullptr;
    AxisMagnifier* m_xMagnifier = nullptr;
    AxisMagnifier* m_yMagnifier = nullptr;
    HalvorenDspInteractor* m_interactor = nullptr;
    HalvorenDspMarkerManager* m_markerManager = nullptr;
    QwtPlotPicker* m_picker = nullptr;
    WorkingWidget* m_udpateDisplayIndicator = nullptr;
    // Owned by the plot.
    SpectrumNoteFooter* m_notes = nullptr;
    // Written under the curves' notes on a picture drawn apart from the screen; empty on screen.
    QString m_pictureNote;
    DSPZoomKeys m_zoomKeys;
};

DSPWidget::DSPWidget(QWidget* parent) : QWidget(parent), ui(new Ui::DSPWidget)
{
    ui->setupUi(this);
    d.reset(new DSPWidgetPrivate(*this, *ui));
    setFocusPolicy(Qt::ClickFocus);

    connect(ui->doubleSpinBoxWindowDuration, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &DSPWidget::onSettingsChanged);
    connect(ui->doubleSpinBoxWindowOverlap, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &DSPWidget::onSettingsChanged);
    connect(ui->checkBoxSmoothing, &QCheckBox::toggled, this, &DSPWidget::onSettingsChanged);
    d->m_requests.setSettings(windowPercent() / 100.0, overlapPercent() / 100.0, isSmoothing());

    connect(ui->toolButtonDSPParameters, &QToolButton::toggled, ui->widgetDSPParameters, &QWidget::setVisible);
    ui->widgetDSPParameters->hide();

    QwtPlot* plot = ui->plot;
    plot->setAutoReplot(false);
    plot->setCanvasBackground(QBrush(Qt::white));

    auto* grid = new QwtPlotGrid;
    grid->setPen(QPen(Qt::DotLine));
    grid->attach(plot);

    plot->setAxisScaleDraw(QwtPlot::xBottom, new OperatorScaleDraw);
    plot->setAxisScaleDraw(QwtPlot::yLeft, new OperatorScaleDraw);
    auto* scaleEngine = new HalvorenLogScaleEngine;
    scaleEngine->setFMin(d->m_fmin);
    auto* transform = new HalvorenLogTransform;
    transform->setLogMin(1e-6);
    scaleEngine->setTransformation(transform);
    plot->setAxisScaleEngine(QwtPlot::xBottom, scaleEngine);
    plot->setAxisMaxMajor(QwtPlot::xBottom, 10);

    connect(plot, &QwtPlot::legendDataChanged, ui->legend, &QwtLegend::updateLegend);
    // The legend sits in the view's layout, which learns of its new entries only this way.
    connect(plot, &QwtPlot::legendDataChanged, ui->legend, &QWidget::updateGeometry);
    ui->legend->setMaxColumns(1);

    plot->setAxisScale(QwtPlot::xBottom, d->m_fmin, 1.0);
    plot->setAxisScale(QwtPlot::yLeft, 0.0, 1.0);

    QWidget* canvas = plot->canvas();
    d->m_zoomer = new PlotZoomer(canvas, false);
    d->m_zoomer->setRubberBandPen(QPen(Qt::black));
    d->m_zoomer->setTrackerPen(QPen(Qt::black));
    d->m_zoomer->initializeBaseZoom(d->m_defaultRect);
    d->m_zoomer->setMousePattern(QwtEventPattern::MouseSelect3, Qt::NoButton);
    d->m_zoomer->setMousePattern(QwtEventPattern::MouseSelect2, Qt::RightButton, Qt::NoModifier);

    d->m_xMagnifier = new AxisMagnifier(canvas);
    d->m_xMagnifier->setAxisEnabled(QwtPlot::yLeft, false);
    d->m_xMagnifier->setOrientation(Qt::Horizontal);
    d->m_xMagnifier->setMouseButton(Qt::RightButton, Qt::NoModifier);
    d->m_yMagnifier = new AxisMagnifier(canvas);
    d->m_yMagnifier->setAxisEnabled(QwtPlot::xBottom, false);
    d->m_yMagnifier->setOrientation(Qt::Vertical);
    d->m_yMagnifier->setMouseButton(Qt::RightButton, Qt::NoModifier);

    auto* panner = new QwtPlotPanner(canvas);
    panner->setMouseButton(Qt::MiddleButton, Qt::NoModifier);
    panner->setCursor(Qt::ClosedHandCursor);
    // The magnifiers and the panner move the axes themselves: the zoomer learns of it, so that
    // the next spectrum keeps the view the operator made.
    connect(d->m_xMagnifier, &AxisMagnifier::rescaled, this, &DSPWidget::onAxesMovedByTool);
    connect(d->m_yMagnifier, &AxisMagnifier::rescaled, this, &DSPWidget::onAxesMovedByTool);
    connect(panner, &QwtPlotPanner::panned, this, &DSPWidget::onAxesMovedByTool);

    plot->setAxisTitle(QwtPlot::xBottom, QwtText(tr("Fréquence [Hz]"), QwtText::AutoText));
    d->m_yTitleFormat = tr("DSP [dB %1 / %2Hz]");
    setAmplitudeTitle(tr("USI"));

    d->m_picker = new QwtPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, canvas);
    d->m_picker->setStateMachine(new QwtPickerDragPointMachine);
    d->m_picker->setTrackerMode(QwtPicker::ActiveOnly);

    d->m_markerManager = new HalvorenDspMarkerManager(this);
    d->m_markerManager->attach(plot);
    connect(&d->m_curves, &SpectrumCurves::curveAdded, d->m_markerManager, &HalvorenDspMarkerManager::addDSPCurve);
    connect(&d->m_curves, &SpectrumCurves::curveRemoved, d->m_markerManager, &HalvorenDspMarkerManager::removeDSPCurve);

    d->m_interactor = new HalvorenDspInteractor(canvas);
    d->m_interactor->setPlotMarkerManager(d->m_markerManager);
    d->m_interactor->setPlotPicker(d->m_picker);
    d->m_interactor->setPlotZoomer(d->m_zoomer);

    d->m_udpateDisplayIndicator = new WorkingWidget(canvas);
    d->m_udpateDisplayIndicator->move(4, 4);
    d->m_udpateDisplayIndicator->resize(d->m_udpateDisplayIndicator->sizeHint());
    d->m_udpateDisplayIndicator->startAnimation();
    d->m_udpateDisplayIndicator->hide();
    connect(&d->m_requests, &SpectrumRequests::requested, d->m_udpateDisplayIndicator, &QWidget::show);

    d->m_notes = new SpectrumNoteFooter(plot);

    // The tool bar's buttons show an icon only: what each does is said to the pointer's tool
    // tip and to a screen reader alike.
    const QList<QPair<QAbstractButton*, QString>> purposes{
        {ui->toolButtonZoomInX, tr("Zoomer sur les fréquences")},
        {ui->toolButtonZoomOutX, tr("Dézoomer sur les fréquences")},
        {ui->toolButtonZoomInY, tr("Zoomer sur les amplitudes")},
        {ui->toolButtonZoomOutY, tr("Dézoomer sur les amplitudes")},
        {ui->toolButtonDefaultZoom, tr("Revenir au zoom par défaut")},
        {ui->toolButtonPrint, tr("Imprimer les spectres...")},
        {ui->toolButtonSaveAsImage, tr("Enregistrer les spectres dans une image...")},
        {ui->toolButtonCopyToClipboad, tr("Copier les spectres vers le presse-papier")}};
    for (const auto& purpose : purposes) {
        purpose.first->setToolTip(purpose.second);
        purpose.first->setAccessibleName(purpose.second);
    }

    d->m_zoomKeys.add(QKeySequence(Qt::CTRL + Qt::Key_Plus), ui->toolButtonZoomInX);
    d->m_zoomKeys.add(QKeySequence(Qt::CTRL + Qt::Key_Minus), ui->toolButtonZoomOutX);
    d->m_zoomKeys.add(QKeySequence(Qt::Key_Plus), ui->toolButtonZoomInY);
    d->m_zoomKeys.add(QKeySequence(Qt::Key_Minus), ui->toolButtonZoomOutY);
    d->m_zoomKeys.add(QKeySequence(Qt::Key_Escape), ui->toolButtonDefaultZoom);

    connect(&d->m_units, &SpectrumUnitChoice::chosen, this, &DSPWidget::onUnitChosen);
    connect(&d->m_patterns, &SpectrumPatternChoice::curvesChanged, this, &DSPWidget::replot);
    // The form's sample unit goes: the view starts with none.
    ui->comboBoxAvailableUnits->clear();
}

DSPWidget::~DSPWidget()
{
    // The parts go first, taking their curves off the plot.
    d.reset();
    delete ui;
}

void DSPWidget::setDataManager(const IDataManager* dataManager)
{
    d->m_curves.setDataManager(dataManager);
}

void DSPWidget::setVisualizationController(const IVisualizationController* controller)
{
    if (d->m_visualizationController)
        disconnect(d->m_visualizationController, nullptr, this, nullptr);
    d->m_visualizationController = controller;
    d->m_requests.setVisualizationController(controller);
    if (controller)
        connect(controller, &IVisualizationController::visualizedPlotsChanged, this, &DSPWidget::updateSelectedPlots);
}

void DSPWidget::setDspPatternManager(IDspPatternManager* manager)
{
    d->m_patterns.setPatternManager(manager);
}

QString DSPWidget::selectedUnit() const
{
    return d->m_units.chosenUnit();
}

QwtPlot* DSPWidget::plot() const
{
    return ui->plot;
}

PlotZoomer* DSPWidget::zoomer() const
{
    return d->m_zoomer;
}

HalvorenDspMarkerManager* DSPWidget::markerManager() const
{
    return d->m_markerManager;
}

HalvorenDspInteractor* DSPWidget::interactor() const
{
    return d->m_interactor;
}

QSharedPointer<DSPCurve> DSPWidget::curve(NodeIdentifier nodeId) const
{
    return d->m_curves.curve(nodeId);
}

QList<QwtPlotCurve*> DSPWidget::patternCurves() const
{
    return d->m_patterns.curves();
}

double DSPWidget::fmin() const
{
    return d->m_fmin;
}

bool DSPWidget::isBusyIndicatorShown() const
{
    return !d->m_udpateDisplayIndicator->isHidden();
}

// ---- Curves, units and patterns

void DSPWidget::updateSelectedPlots()
{
    const QList<QSharedPointer<DSPCurve>> added = d->m_curves.followVisualizedNodes(selectedUnit());
    for (const QSharedPointer<DSPCurve>& curve : added) {
        connect(curve.data(), &DSPCurve::unitChanged, this, &DSPWidget::offerUnits);
        connect(curve.data(), &DSPCurve::curveChanged, this, &DSPWidget::replot);
    }
    offerUnits();
    replot();
}

void DSPWidget::offerUnits()
{
    d->m_units.offer(d->m_curves.byNode().values());
    // The list stays as it was when a curve takes a unit already offered (a second file of the
    // chosen unit, read after its curve was made): that curve follows the choice all the same.
    d->m_curves.showUnit(selectedUnit());
    d->m_markerManager->updateMarkersVisibility();
    updateNotes();
}

void DSPWidget::onUnitChosen(const QString& unit)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Changement d'unité affichée dans le graphique DSP : %1").arg(unit));
    d->m_curves.showUnit(unit);
    // The title keeps its word until there is a curve to show.
    if (!d->m_curves.byNode().isEmpty())
        setAmplitudeTitle(unit);
    d->m_markerManager->updateMarkersVisibility();
    d->m_patterns.followUnit();
    updateNotes();
    ui->plot->replot();
    d->m_patterns.refill();
    d->m_requests.invalidateAll();
}

void DSPWidget::onSettingsChanged()
{
    d->m_requests.setSettings(windowPercent() / 100.0, overlapPercent() / 100.0, isSmoothing());
    d->m_requests.invalidateAll();
}

void DSPWidget::setAmplitudeTitle(const QString& unit)
{
    const QwtText title(d->m_yTitleFormat.arg(unit).arg(squareRootSign), QwtText::AutoText);
    ui->plot->setAxisTitle(QwtPlot::yLeft, title);
    // The title stands along the amplitude axis: however low the dock, the plot keeps room
    // for it whole beside the axis, above the frequency axis and its own title.
    const int titleLength = qCeil(title.textSize(ui->plot->axisWidget(QwtPlot::yLeft)->font()).width());
    const int frequencyAxis = ui->plot->axisWidget(QwtPlot::xBottom)->minimumSizeHint().height();
    ui->plot->setMinimumHeight(titleLength + frequencyAxis + 2 * ui->plot->frameWidth() + MarginAroundAmplitudeTitle);
}

// ---- Recomputation and replot

void DSPWidget::replot()
{
    QRectF rect;
    int computing = 0;
    for (const QSharedPointer<DSPCurve>& curve : d->m_curves.byNode()) {
        if (!curve->isVisible())
            continue;
        rect |= curve->boundingRect();
        if (curve->isComputingDSP())
            ++computing;
    }
    d->m_udpateDisplayIndicator->setVisible(computing > 0);
    for (QwtPlotCurve* curve : d->m_patterns.curves())
        rect |= curve->boundingRect();
    if (rect.isNull())
        rect = d->m_defaultRect;
    if (rect.left() <= 0.0)
        rect.setLeft(d->m_fmin);
    setFMin(rect.left());

    // The base of the zoom stack follows what is drawn; a plot at its base follows it at
    // once. The scales are set here and the plot redrawn once below, cursors included.
    d->m_zoomer->initializeBaseZoom(rect);
    if (d->m_zoomer->zoomRectIndex() == 0) {
        ui->plot->setAxisScale(QwtPlot::xBottom, rect.left(), rect.right());
        ui->plot->setAxisScale(QwtPlot::yLeft, rect.top(), rect.bottom());
    }
    if (d->traceEnabled())
        HALVOREN_LOG(d->m_logger, LogLevels::Trace,
                     QStringLiteral("Réinitialisation du zoom par défaut avec x=[%1 - %2], y=[%3 - %4]")
                         .arg(number(rect.left()), number(rect.right()), number(rect.top()), number(rect.bottom())));
    d->m_markerManager->recomputeMarkers();
    updateNotes();
    ui->plot->replot();
}

void DSPWidget::updateNotes()
{
    QStringList notes;
    const QMap<NodeIdentifier, QSharedPointer<DSPCurve>>& curves = d->m_curves.byNode();
    for (auto it = curves.cbegin(); it != curves.cend(); ++it) {
        const QSharedPointer<DSPCurve>& curve = it.value();
        // A channel shown under no unit is told under whichever unit is chosen.
        if (d->m_curves.isTextChannel(it.key()))
            notes << SpectrumNote::textChannel(curve->title());
        else if (curve->isAwaitingSamples())
            notes << SpectrumNote::awaitingSamples(curve->title());
        else if (curve->isVisible() && !curve->note().isEmpty())
            notes << curve->note();
    }
    if (!d->m_pictureNote.isEmpty())
        notes << d->m_pictureNote;
    d->m_notes->setNotes(notes);
}

QStringList DSPWidget::notes() const
{
    return d->m_notes->notes();
}

void DSPWidget::setFMin(double fmin)
{
    d->m_fmin = fmin;
    if (auto* engine = dynamic_cast<HalvorenLogScaleEngine*>(ui->plot->axisScaleEngine(QwtPlot::xBottom)))
        engine->setFMin(fmin);
}

// ---- Zoom buttons and input

void DSPWidget::on_toolButtonZoomInX_clicked()
{
    d->m_xMagnifier->zoomIn();
}

void DSPWidget::on_toolButtonZoomOutX_clicked()
{
    d->m_xMagnifier->zoomOut();
}

void DSPWidget::on_toolButtonZoomInY_clicked()
{
    d->m_yMagnifier->zoomIn();
}

void DSPWidget::on_toolButtonZoomOutY_clicked()
{
    d->m_yMagnifier->zoomOut();
}

void DSPWidget::onAxesMovedByTool()
{
    // Pushed onto the zoom stack: a zoom like one of the zoomer's own, kept across new spectra
    // until the default zoom is asked for.
    const QwtScaleDiv x = ui->plot->axisScaleDiv(QwtPlot::xBottom);
    const QwtScaleDiv y = ui->plot->axisScaleDiv(QwtPlot::yLeft);
    d->m_zoomer->zoom(QRectF(QPointF(x.lowerBound(), y.lowerBound()), QPointF(x.upperBound(), y.upperBound())));
}

void DSPWidget::on_toolButtonDefaultZoom_clicked()
{
    d->m_zoomer->restoreDefaultZoom();
}

bool DSPWidget::event(QEvent* event)
{
    // The window's commands hold the same keys for the time-series view: while the focus
    // is inside this view they are its own, and reach keyPressEvent instead.
    if (event->type() == QEvent::ShortcutOverride && d->m_zoomKeys.buttonFor(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void DSPWidget::keyPressEvent(QKeyEvent* event)
{
    if (QAbstractButton* button = d->m_zoomKeys.buttonFor(event)) {
        button->click();
        return;
    }
    if (HalvorenPlotMarker* active = d->m_markerManager->getActiveMarker()) {
        switch (event->key()) {
        case Qt::Key_Left:
            d->m_markerManager->moveMarkerToPreviousPoint(active);
            return;
        case Qt::Key_Right:
            d->m_markerManager->moveMarkerToNextPoint(active);
            return;
        case Qt::Key_Delete:
            d->m_markerManager->removeActiveMarker();
            return;
        default:
            break;
        }
    }
    // Keys the view has no use for travel on to its parents (the window's Alt among them).
    QWidget::keyPressEvent(event);
}

void DSPWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QRect canvasRect = ui->plot->canvas()->geometry().translated(ui->plot->pos());
    if (!canvasRect.contains(event->pos())) {
        d->m_markerManager->unsetActiveMarker();
        ui->plot->replot();
        ui->plot->updateLayout();
    }
}

void DSPWidget::focusOutEvent(QFocusEvent* event)
{
    d->m_markerManager->unsetActiveMarker();
    QWidget::focusOutEvent(event);
}

void DSPWidget::showEvent(QShowEvent* event)
{
    d->m_patterns.restoreRemembered();
    QWidget::showEvent(event);
}

// ---- Images, printing and export

QImage DSPWidget::createImage()
{
    return createImage(width(), height());
}

QImage DSPWidget::createImage(int width, int height)
{
    d->m_requests.completeNow();
    const int margin = 10;
    const int legendWidth = ui->legend->width();
    QImage plotImage(width - legendWidth - 3 * margin, height - 2 * margin, QImage::Format_RGB32);
    if (!plotImage.isNull()) {
        QwtPlotRenderer renderer;
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardBackground, false);
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasFrame, false);
        // The notes fitted to the picture's plot, then back to the widget's.
        d->m_notes->fitTo(plotImage.size());
        renderer.renderTo(ui->plot, plotImage);
        d->m_notes->fitTo(ui->plot->size());
    }

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    QPainter painter(&image);
    // A margin between the legend and the plot, so that a long name keeps clear of the axis title.
    painter.drawImage(legendWidth + 2 * margin, margin, plotImage);
    ui->legend->render(&painter, QPoint(margin, margin), QRegion(),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    return image;
}

QImage DSPWidget::createSpanImage(const QList<SpanChannel>& channels, double tStart, double tEnd,
                                  double resolvedFrequency)
{
    return SpanSpectrumPicture::draw(*this, channels, tStart, tEnd, resolvedFrequency);
}

// ---- Building blocks of a picture apart from the screen

double DSPWidget::windowPercent() const
{
    return ui->doubleSpinBoxWindowDuration->value();
}

double DSPWidget::overlapPercent() const
{
    return ui->doubleSpinBoxWindowOverlap->value();
}

bool DSPWidget::isSmoothing() const
{
    return ui->checkBoxSmoothing->isChecked();
}

void DSPWidget::setSpectrumSettings(double windowPercent, double overlapPercent, bool smoothing)
{
    ui->doubleSpinBoxWindowDuration->setValue(windowPercent);
    ui->doubleSpinBoxWindowOverlap->setValue(overlapPercent);
    ui->checkBoxSmoothing->setChecked(smoothing);
}

QSharedPointer<DSPCurve> DSPWidget::addChannel(const SpanChannel& channel)
{
    const QSharedPointer<DSPCurve> curve = d->m_curves.add(channel.id, channel.name, channel.data);
    connect(curve.data(), &DSPCurve::curveChanged, this, &DSPWidget::replot);
    return curve;
}

void DSPWidget::showUnit(const QString& unit)
{
    offerUnits();
    d->m_units.choose(unit);
}

void DSPWidget::addPatternCurve(const QwtPlotCurve& pattern)
{
    d->m_patterns.addCopy(pattern);
    replot();
}

void DSPWidget::setPictureNote(const QString& note)
{
    d->m_pictureNote = note;
    updateNotes();
    ui->plot->replot();
}

void DSPWidget::on_toolButtonPrint_clicked()
{
    PlotImageOutput::print(this, [this](int width, int height) { return QList<QImage>{createImage(width, height)}; });
}

void DSPWidget::on_toolButtonSaveAsImage_clicked()
{
    PlotImageOutput::exportImage(createImage(), QString(), this);
}

void DSPWidget::on_toolButtonCopyToClipboad_clicked()
{
    PlotImageOutput::copyToClipboard(createImage());
}
