#include "dsp/DSPWidget.h"
#include "ui_DSPWidget.h"

#include "actions/Visualization/PlotImageOutput.h"
#include "dsp/DSPCurve.h"
#include "dsp/DSPWidgetPrivate.h"
#include "dsp/HalvorenDspInteractor.h"
#include "dsp/HalvorenDspMarkerManager.h"
#include "dsp/SpanSpectrumPicture.h"
#include "dsp/SpectrumNoteLabel.h"
#include "qwt/AxisMagnifier.h"
#include "qwt/HalvorenLogScaleEngine.h"
#include "qwt/HalvorenLogTransform.h"
#include "qwt/PlotZoomer.h"
#include "widgets/WorkingWidget.h"

#include "IDataManager.h"
#include "log/LoggerFactory.h"
#include "model/pattern/IDspPatternManager.h"
#include "visualization/IVisualizationController.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QTimer>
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

#include <algorithm>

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

DSPWidget::DSPWidget(QWidget* parent) : QWidget(parent), ui(new Ui::DSPWidget), d(new DSPWidgetPrivate)
{
    ui->setupUi(this);
    setFocusPolicy(Qt::ClickFocus);

    d->fmin = 0.001;
    d->defaultRect = QRectF(0.001, 0.0, 1.0, 1.0);

    d->m_dspPredefinedColors = {QColor(255, 0, 0),   QColor(0, 0, 255),     QColor(178, 0, 255),
                                QColor(0, 127, 14),  QColor(0, 255, 255),   QColor(255, 127, 127),
                                QColor(255, 216, 0), QColor(0, 255, 144)};
    d->m_dspPredefinedPenStyle = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};

    connect(ui->doubleSpinBoxWindowDuration, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &DSPWidget::invalidateDSPs);
    connect(ui->doubleSpinBoxWindowOverlap, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &DSPWidget::invalidateDSPs);
    connect(ui->checkBoxSmoothing, &QCheckBox::toggled, this, &DSPWidget::invalidateDSPs);

    d->m_refreshTimer.setSingleShot(false);
    d->m_refreshTimer.setInterval(25);
    connect(&d->m_refreshTimer, &QTimer::timeout, this, &DSPWidget::recomputeDSP);
    d->m_refreshTimer.start();

    connect(ui->toolButtonDSPParameters, &QToolButton::toggled, ui->widgetDSPParameters, &QWidget::setVisible);
    ui->widgetDSPParameters->hide();

    QwtPlot* plot = ui->plot;
    plot->setAutoReplot(false);
    plot->setCanvasBackground(QBrush(Qt::white));

    auto* grid = new QwtPlotGrid;
    grid->setPen(QPen(Qt::DotLine));
    grid->attach(plot);

    auto* scaleEngine = new HalvorenLogScaleEngine;
    scaleEngine->setFMin(d->fmin);
    auto* transform = new HalvorenLogTransform;
    transform->setLogMin(1e-6);
    scaleEngine->setTransformation(transform);
    plot->setAxisScaleEngine(QwtPlot::xBottom, scaleEngine);
    plot->setAxisMaxMajor(QwtPlot::xBottom, 10);

    connect(plot, &QwtPlot::legendDataChanged, ui->legend, &QwtLegend::updateLegend);
    // The legend sits in the view's layout, which learns of its new entries only this way.
    connect(plot, &QwtPlot::legendDataChanged, ui->legend, &QWidget::updateGeometry);
    ui->legend->setMaxColumns(1);

    plot->setAxisScale(QwtPlot::xBottom, d->fmin, 1.0);
    plot->setAxisScale(QwtPlot::yLeft, 0.0, 1.0);

    QWidget* canvas = plot->canvas();
    d->m_zoomer = new PlotZoomer(canvas, false);
    d->m_zoomer->setRubberBandPen(QPen(Qt::black));
    d->m_zoomer->setTrackerPen(QPen(Qt::black));
    d->m_zoomer->initializeBaseZoom(d->defaultRect);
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
    d->yTitleFormat = tr("DSP [dB %1 / %2Hz]");
    setAmplitudeTitle(tr("USI"));

    d->m_picker = new QwtPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, canvas);
    d->m_picker->setStateMachine(new QwtPickerDragPointMachine);
    d->m_picker->setTrackerMode(QwtPicker::ActiveOnly);

    d->m_markerManager = new HalvorenDspMarkerManager(this);
    d->m_markerManager->setDSPCurves(d->m_dspCurves.values());
    d->m_markerManager->attach(plot);

    d->m_interactor = new HalvorenDspInteractor(canvas);
    d->m_interactor->setPlotMarkerManager(d->m_markerManager);
    d->m_interactor->setPlotPicker(d->m_picker);
    d->m_interactor->setPlotZoomer(d->m_zoomer);

    d->m_udpateDisplayIndicator = new WorkingWidget(canvas);
    d->m_udpateDisplayIndicator->move(4, 4);
    d->m_udpateDisplayIndicator->resize(d->m_udpateDisplayIndicator->sizeHint());
    d->m_udpateDisplayIndicator->startAnimation();
    d->m_udpateDisplayIndicator->hide();

    d->m_notes = new SpectrumNoteLabel;
    d->m_notes->attach(plot);

    d->m_zoomKeys.add(QKeySequence(Qt::CTRL + Qt::Key_Plus), ui->toolButtonZoomInX);
    d->m_zoomKeys.add(QKeySequence(Qt::CTRL + Qt::Key_Minus), ui->toolButtonZoomOutX);
    d->m_zoomKeys.add(QKeySequence(Qt::Key_Plus), ui->toolButtonZoomInY);
    d->m_zoomKeys.add(QKeySequence(Qt::Key_Minus), ui->toolButtonZoomOutY);
    d->m_zoomKeys.add(QKeySequence(Qt::Key_Escape), ui->toolButtonDefaultZoom);

    ui->comboBoxAvailableUnits->clear();
}

DSPWidget::~DSPWidget()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Detach all curves from widget"));
    for (const QSharedPointer<DSPCurve>& curve : qAsConst(d->m_dspCurves))
        curve->setVisible(false);
    d->m_refreshTimer.stop();
    d->clearPatternCurves();
    delete ui;
}

void DSPWidget::setDataManager(const IDataManager* dataManager)
{
    d->m_dataManager = dataManager;
}

void DSPWidget::setVisualizationController(const IVisualizationController* controller)
{
    if (d->m_visulizationController)
        disconnect(d->m_visulizationController, nullptr, this, nullptr);
    d->m_visulizationController = controller;
    if (!controller)
        return;
    connect(controller, &IVisualizationController::visualizedPlotsChanged, this, &DSPWidget::updateSelectedPlots);
    connect(controller, &IVisualizationController::plotDataChanged, this, &DSPWidget::onViewChanged);
}

void DSPWidget::setDspPatternManager(IDspPatternManager* manager)
{
    d->m_dspPatternManager = manager;
    updateDspPatternComboBox();
}

QString DSPWidget::selectedUnit() const
{
    return ui->comboBoxAvailableUnits->currentText();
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
    return d->getCurve(nodeId);
}

QList<QwtPlotCurve*> DSPWidget::patternCurves() const
{
    return d->m_dspPatternCurves;
}

double DSPWidget::fmin() const
{
    return d->fmin;
}

bool DSPWidget::isBusyIndicatorShown() const
{
    return !d->m_udpateDisplayIndicator->isHidden();
}

// ---- Curves, units and patterns

void DSPWidget::updateSelectedPlots()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Début de la mise a jour des DSPs à afficher"));
    const AcquisitionNodes nodes =
        d->m_dataManager ? d->m_dataManager->getNodesToVisualizes(IDataSourceNode::DATA) : AcquisitionNodes();
    if (d->traceEnabled()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Liste des noeuds à afficher :"));
        for (auto it = nodes.cbegin(); it != nodes.cend(); ++it)
            HALVOREN_LOG(d->m_logger, LogLevels::Trace,
                         QStringLiteral("%1 - %2").arg(it.key()).arg(it.value() ? it.value()->getName() : QString()));
    }

    const QList<NodeIdentifier> shown = d->m_dspCurves.keys();
    for (NodeIdentifier node : shown) {
        if (!nodes.contains(node))
            d->removeCurve(node);
    }

    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
        const int flags = it.value() ? int(it.value()->getFeatures()) : 0;
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Node %1, flag=%2").arg(it.key()).arg(flags));
        if (!(flags & IDataSourceNode::DATA) || d->m_dspCurves.contains(it.key()))
            continue;
        const QSharedPointer<DSPCurve> curve = d->addCurve(it.key());
        connect(curve.data(), &DSPCurve::unitChanged, this, &DSPWidget::updateAvailableUnits);
        connect(curve.data(), &DSPCurve::curveChanged, this, &DSPWidget::replot);
        curve->setPlot(ui->plot);
        curve->setVisible(curve->unit() == selectedUnit());
        // A new curve has no spectrum yet.
        curve->invalidateDSP();
    }

    updateAvailableUnits();
    replot();
}

void DSPWidget::updateAvailableUnits()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Mise à jour de la liste des unités disponibles"));
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Nb available curves : %1").arg(d->m_dspCurves.size()));
    QSet<QString> units;
    for (const QSharedPointer<DSPCurve>& curve : qAsConst(d->m_dspCurves)) {
        // A channel that has sent nothing yet has no unit to offer; chosen, its empty unit
        // would hide every spectrum there is.
        const PDataContainer data = curve->getAssociatedDataContainer();
        if (curve->unit().isEmpty() && (!data || data->pointsCount() == 0))
            continue;
        units.insert(curve->unit());
    }
    if (units == d->m_currentUnits)
        return;

    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("La liste des unitées disponibles a changé (%1 unités disponibles)").arg(units.size()));
    if (d->traceEnabled()) {
        for (const QString& unit : qAsConst(units))
            HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral(" %1").arg(unit));
    }
    d->m_currentUnits = units;
    const QString current = selectedUnit();
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Unité courante = %1").arg(current));

    QStringList sorted = units.values();
    std::sort(sorted.begin(), sorted.end());
    QComboBox* list = ui->comboBoxAvailableUnits;
    int found = -1;
    {
        const QSignalBlocker blocker(list);
        list->clear();
        list->addItems(sorted);
        found = sorted.indexOf(current);
        list->setCurrentIndex(-1);
    }
    if (found >= 0) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Unité courante idx = %1").arg(found));
        list->setCurrentIndex(found);
    } else if (!sorted.isEmpty()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Unité courante n'appartient plus aux nouvelles unités, selection de la 1ère "
                                    "unité : %1")
                         .arg(sorted.first()));
        list->setCurrentIndex(0);
    } else {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Aucune unité dans la liste"));
    }
}

void DSPWidget::on_comboBoxAvailableUnits_currentIndexChanged(const QString& unit)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Changement d'unité affichée dans le graphique DSP : %1").arg(unit));
    for (auto it = d->m_dspCurves.cbegin(); it != d->m_dspCurves.cend(); ++it) {
        const bool visible = it.value()->unit() == unit;
        it.value()->setVisible(visible);
        setAmplitudeTitle(unit);
        if (d->traceEnabled())
            HALVOREN_LOG(d->m_logger, LogLevels::Trace,
                         QStringLiteral(" DSP %1 %2").arg(it.key()).arg(visible ? tr("visible") : tr("masquée")));
    }
    d->m_markerManager->updateMarkersVisibility();
    updateAttachedCurves();
    updateNotes();
    ui->plot->replot();
    updateDspPatternComboBox();
    invalidateDSPs();
}

void DSPWidget::updateDspPatternComboBox()
{
    if (!d->m_dspPatternManager)
        return;
    QComboBox* list = ui->comboBoxAvailablePatterns;
    const QString remembered = list->currentText();
    const QString unit = selectedUnit();
    const QList<QString> titles = d->m_dspPatternManager->getTitles();

    d->m_refillingPatterns = true;
    list->clear();
    list->addItem(tr("Aucun"));
    for (const QString& title : titles) {
        if (d->m_dspPatternManager->getUnit(title) == unit)
            list->addItem(title, title);
    }
    list->setCurrentIndex(std::max(0, list->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive)));
    d->m_refillingPatterns = false;
}

void DSPWidget::on_comboBoxAvailablePatterns_currentIndexChanged(const QString& text)
{
    if (!d->m_dspPatternManager)
        return;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Changement de gabarit dans le graphique DSP : %1").arg(text));
    d->clearPatternCurves();

    const QString title = ui->comboBoxAvailablePatterns->currentData().toString();
    // Only the operator's own choice is remembered: the refills of the list pass through
    // the placeholder and would wipe it at every start.
    if (!d->m_refillingPatterns)
        d->m_dspPatternManager->setSettingsPatternName(title);

    if (!title.isEmpty()) {
        const QList<PDspPattern> patterns = d->m_dspPatternManager->getDspPattern(title);
        for (const PDspPattern& pattern : patterns) {
            auto* curve = new QwtPlotCurve(pattern->getLegend());
            curve->setSamples(pattern->values());
            curve->setLegendAttribute(QwtPlotCurve::LegendShowLine);
            curve->setPen(Qt::black, 0, d->pickPenStyle());
            d->m_dspPatternCurves.append(curve);
        }
    }
    updateAttachedCurves();
    replot();
    d->m_dspPatternManager->setActiveDspPatternName(text);
}

void DSPWidget::setAmplitudeTitle(const QString& unit)
{
    const QwtText title(d->yTitleFormat.arg(unit).arg(squareRootSign), QwtText::AutoText);
    ui->plot->setAxisTitle(QwtPlot::yLeft, title);
    // The title stands along the amplitude axis: however low the dock, the plot keeps room
    // for it whole beside the axis, above the frequency axis and its own title.
    const int titleLength = qCeil(title.textSize(ui->plot->axisWidget(QwtPlot::yLeft)->font()).width());
    const int frequencyAxis = ui->plot->axisWidget(QwtPlot::xBottom)->minimumSizeHint().height();
    ui->plot->setMinimumHeight(titleLength + frequencyAxis + 2 * ui->plot->frameWidth() + MarginAroundAmplitudeTitle);
}

void DSPWidget::updateAttachedCurves()
{
    if (!d->m_dspPatternManager)
        return;
    const QString title = ui->comboBoxAvailablePatterns->currentData().toString();
    if (title.isEmpty())
        return;
    const bool attach = d->m_dspPatternManager->getUnit(title) == selectedUnit();
    for (QwtPlotCurve* curve : qAsConst(d->m_dspPatternCurves)) {
        if (attach)
            curve->attach(ui->plot);
        else
            curve->detach();
    }
}

void DSPWidget::loadActivePattern()
{
    if (!d->m_dspPatternManager)
        return;
    QComboBox* list = ui->comboBoxAvailablePatterns;
    int index = list->findText(d->m_dspPatternManager->getSettingsPatternName(),
                               Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && list->count() > 0)
        index = 0;
    list->setCurrentIndex(index);
}

// ---- Recomputation and replot

void DSPWidget::invalidateDSPs()
{
    for (const QSharedPointer<DSPCurve>& curve : qAsConst(d->m_dspCurves))
        curve->update();
}

void DSPWidget::onViewChanged(NodeIdentifier node)
{
    if (d->traceEnabled())
        HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Mise à jour du graphique associé au noeud %1").arg(node));
    const QSharedPointer<DSPCurve> curve = d->getCurve(node);
    if (curve)
        curve->update();
    else
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Impossible de calculer la DSP, les données associées sont nulles"));
}

void DSPWidget::recomputeDSP()
{
    if (!isVisible() || !d->m_visulizationController)
        return;
    for (auto it = d->m_dspCurves.cbegin(); it != d->m_dspCurves.cend(); ++it) {
        const QSharedPointer<DSPCurve>& curve = it.value();
        if (!curve->needRecompute() || !curve->isVisible())
            continue;
        if (d->traceEnabled())
            HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral(" Recalcul de la DSP du graphique %1").arg(it.key()));
        d->m_udpateDisplayIndicator->show();
        computeSpectrum(it.key(), *curve, false);
    }
}

void DSPWidget::computeSpectrum(NodeIdentifier plot, DSPCurve& curve, bool atOnce)
{
    const double window = windowPercent() / 100.0;
    const double overlap = overlapPercent() / 100.0;
    const bool smoothing = isSmoothing();
    const QRectF view = d->m_visulizationController->getCurrentView(plot);
    if (atOnce)
        curve.computeDSPNow(view.left(), view.right(), window, overlap, smoothing);
    else
        curve.computeDSP(view.left(), view.right(), window, overlap, smoothing);
}

void DSPWidget::completeSpectra()
{
    if (!d->m_visulizationController)
        return;
    for (auto it = d->m_dspCurves.cbegin(); it != d->m_dspCurves.cend(); ++it) {
        const QSharedPointer<DSPCurve>& curve = it.value();
        if (!curve->isVisible() || (!curve->needRecompute() && !curve->isComputingDSP()))
            continue;
        // Replots the view as it shows the spectrum.
        computeSpectrum(it.key(), *curve, true);
    }
}

void DSPWidget::replot()
{
    QRectF rect;
    int computing = 0;
    for (const QSharedPointer<DSPCurve>& curve : qAsConst(d->m_dspCurves)) {
        if (!curve->isVisible())
            continue;
        rect |= curve->boundingRect();
        if (curve->isComputingDSP())
            ++computing;
    }
    d->m_udpateDisplayIndicator->setVisible(computing > 0);
    for (QwtPlotCurve* curve : qAsConst(d->m_dspPatternCurves))
        rect |= curve->boundingRect();
    if (rect.isNull())
        rect = d->defaultRect;
    if (rect.left() <= 0.0)
        rect.setLeft(d->fmin);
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
    d->recomputeMarker();
    updateNotes();
    ui->plot->replot();
}

void DSPWidget::updateNotes()
{
    QStringList notes;
    for (const QSharedPointer<DSPCurve>& curve : qAsConst(d->m_dspCurves)) {
        if (curve->isVisible() && !curve->note().isEmpty())
            notes << curve->note();
    }
    if (!d->m_pictureNote.isEmpty())
        notes << d->m_pictureNote;
    d->m_notes->setNotes(notes, font());
}

QStringList DSPWidget::notes() const
{
    return d->m_notes->notes();
}

void DSPWidget::setFMin(double fmin)
{
    d->fmin = fmin;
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
    loadActivePattern();
    QWidget::showEvent(event);
}

// ---- Images, printing and export

QImage DSPWidget::createImage()
{
    return createImage(width(), height());
}

QImage DSPWidget::createImage(int width, int height)
{
    completeSpectra();
    const int margin = 10;
    const int legendWidth = ui->legend->width();
    QImage plotImage(width - legendWidth - 3 * margin, height - 2 * margin, QImage::Format_RGB32);
    if (!plotImage.isNull()) {
        QwtPlotRenderer renderer;
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardBackground, false);
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasFrame, false);
        renderer.renderTo(ui->plot, plotImage);
    }

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.drawImage(legendWidth + margin, margin, plotImage);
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
    const QSharedPointer<DSPCurve> curve = d->addCurve(channel.id, channel.name, channel.data);
    connect(curve.data(), &DSPCurve::curveChanged, this, &DSPWidget::replot);
    curve->setPlot(ui->plot);
    return curve;
}

void DSPWidget::showUnit(const QString& unit)
{
    updateAvailableUnits();
    ui->comboBoxAvailableUnits->setCurrentIndex(ui->comboBoxAvailableUnits->findText(unit));
}

void DSPWidget::addPatternCurve(const QwtPlotCurve& pattern)
{
    QVector<QPointF> points;
    points.reserve(int(pattern.dataSize()));
    for (size_t i = 0; i < pattern.dataSize(); ++i)
        points.append(pattern.sample(int(i)));
    auto* copy = new QwtPlotCurve(pattern.title());
    copy->setSamples(points);
    copy->setLegendAttribute(QwtPlotCurve::LegendShowLine);
    copy->setPen(pattern.pen());
    copy->attach(ui->plot);
    d->m_dspPatternCurves.append(copy);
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
    PlotImageOutput::print([this](int width, int height) { return QList<QImage>{createImage(width, height)}; });
}

void DSPWidget::on_toolButtonSaveAsImage_clicked()
{
    PlotImageOutput::exportImage(createImage(), QString());
}

void DSPWidget::on_toolButtonCopyToClipboad_clicked()
{
    PlotImageOutput::copyToClipboard(createImage());
}
