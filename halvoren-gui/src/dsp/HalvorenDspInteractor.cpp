/*
 * Decides what a press on the spectral canvas becomes, from the signals of a picker and a zoomer
 * that share it. The picker's point reaches onPickerSelected, which leaves PASSIVE and disables
 * the tool that loses the press: the zoomer when a cursor lies under the pixel, the picker when
 * none does. The moves and the end of the remaining tool carry the gesture through, and
 * resetToPassive enables both again. The marker manager, the picker and the zoomer are plain
 * pointers, not owned here.
 */
#include "dsp/HalvorenDspInteractor.h"

#include "dsp/HalvorenDspMarkerManager.h"
#include "qwt/HalvorenPlotMarker.h"
#include "qwt/PlotZoomer.h"

#include "log/LoggerFactory.h"

#include <qwt_picker_machine.h>
#include <qwt_plot.h>
#include <qwt_plot_picker.h>

using namespace Halvoren::Core::Log;

class HalvorenDspInteractorPrivate
{
public:
    HalvorenDspInteractorPrivate()
        : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("HalvorenDspInteractor")))
    {
    }

    void setCurrentState(const HalvorenDspInteractor::DspInteractorState& state) { m_currentState = state; }
    HalvorenDspInteractor::DspInteractorState currentState() const { return m_currentState; }

    QPoint convertToQPoint(const QPointF& point) const
    {
        // Plot coordinates become canvas pixels through the picker's own axes; without a picker or
        // its plot the result is (0, 0).
        const QwtPlot* plot = m_picker ? m_picker->plot() : nullptr;
        if (!plot)
            return QPoint();
        const double x = plot->canvasMap(m_picker->xAxis()).transform(point.x());
        const double y = plot->canvasMap(m_picker->yAxis()).transform(point.y());
        return QPointF(x, y).toPoint();
    }

    // Fresh machines drop whatever half-made selection the picker still holds.
    void resetPickerMachine()
    {
        if (!m_picker)
            return;
        // The picker owns its machine and deletes the old one at each change; the drag machine,
        // set last, is the one that stays.
        m_picker->setStateMachine(new QwtPickerClickPointMachine);
        m_picker->setStateMachine(new QwtPickerDragPointMachine);
    }

    void resetZoomerMachine()
    {
        if (!m_zoomer)
            return;
        m_zoomer->setStateMachine(new QwtPickerClickPointMachine);
        m_zoomer->setStateMachine(new QwtPickerDragRectMachine);
    }

    HalvorenLogger m_logger;
    HalvorenDspMarkerManager* m_plotMarkerManager = nullptr;
    QwtPlotPicker* m_picker = nullptr;
    PlotZoomer* m_zoomer = nullptr;
    // In plot coordinates, kept for the click that onZoomerActivated turns into a cursor.
    QPointF m_lastPickPosition;
    // Set only while a pressed cursor can be dragged; it stays null when the press closes the
    // cursor, since that one is deleted.
    HalvorenPlotMarker* m_selectedMarker = nullptr;
    bool m_isActiveRubberBand = false;
    bool m_isMarkerMoving = false;
    HalvorenDspInteractor::DspInteractorState m_currentState = HalvorenDspInteractor::PASSIVE;
};

HalvorenDspInteractor::HalvorenDspInteractor(QObject* parent) : QObject(parent), d(new HalvorenDspInteractorPrivate)
{
}

HalvorenDspInteractor::~HalvorenDspInteractor() = default;

void HalvorenDspInteractor::setPlotMarkerManager(HalvorenDspMarkerManager* manager)
{
    d->m_plotMarkerManager = manager;
}

void HalvorenDspInteractor::setPlotPicker(QwtPlotPicker* picker)
{
    d->m_picker = picker;
    connect(picker, &QwtPicker::activated, this, &HalvorenDspInteractor::onPickerActivated);
    // This signal gives plot coordinates, while the moved signal connected below gives pixels; the
    // overloads are named because QwtPlotPicker and QwtPicker both declare signals of these names.
    connect(picker, qOverload<const QPointF&>(&QwtPlotPicker::appended), this,
            &HalvorenDspInteractor::onPickerSelected);
    connect(picker, qOverload<const QPoint&>(&QwtPicker::moved), this, &HalvorenDspInteractor::onPickerMoved);
}

void HalvorenDspInteractor::setPlotZoomer(PlotZoomer* zoomer)
{
    d->m_zoomer = zoomer;
    connect(zoomer, &QwtPicker::activated, this, &HalvorenDspInteractor::onZoomerActivated);
    connect(zoomer, qOverload<const QPoint&>(&QwtPicker::moved), this, &HalvorenDspInteractor::onZoomerMoved);
}

HalvorenDspInteractor::DspInteractorState HalvorenDspInteractor::currentState() const
{
    return d->currentState();
}

void HalvorenDspInteractor::resetToPassive()
{
    if (d->m_picker) {
        d->resetPickerMachine();
        // onPickerSelected may have disabled one of the two tools; without this the next press
        // would reach only the other.
        if (!d->m_picker->isActive())
            d->m_picker->setEnabled(true);
    }
    if (d->m_zoomer) {
        d->resetZoomerMachine();
        if (!d->m_zoomer->isActive())
            d->m_zoomer->setEnabled(true);
    }
    d->m_isActiveRubberBand = false;
    d->m_isMarkerMoving = false;
    d->m_selectedMarker = nullptr;
    d->setCurrentState(PASSIVE);
    emit interactChanged();
}

void HalvorenDspInteractor::onPickerSelected(const QPointF& pos)
{
    // Once the state has left PASSIVE, further points are ignored until resetToPassive.
    if (!d->m_picker || d->currentState() != PASSIVE)
        return;
    const QPoint pixel = d->convertToQPoint(pos);
    if (d->m_plotMarkerManager) {
        HalvorenPlotMarker* marker = d->m_plotMarkerManager->getPriorMarker(pixel);
        if (marker) {
            d->m_plotMarkerManager->setPrior(marker);
            d->m_plotMarkerManager->setActiveMarker(marker);
            emit interactChanged();
            d->setCurrentState(SELECTMARKER);
            // The press is the cursor's: the zoomer lets go of the rectangle it began, and the
            // picker keeps the press, whose release ends the gesture.
            if (d->m_zoomer && d->m_zoomer->isEnabled()) {
                d->m_zoomer->setEnabled(false);
                d->resetZoomerMachine();
            }
            // removeMarker deletes the cursor, so it is not kept as the selected one, and
            // CLOSEMARKER makes onPickerMoved ignore the rest of the press.
            if (marker->isCloseArea(pixel)) {
                d->setCurrentState(CLOSEMARKER);
                d->m_plotMarkerManager->removeMarker(marker);
            } else {
                d->m_selectedMarker = marker;
            }
        } else {
            // On empty canvas the zoomer goes on alone. Whether this is a click or a drag is known
            // only at its end, from whether onZoomerMoved ran in between.
            d->m_plotMarkerManager->unsetActiveMarker();
            if (d->m_picker->isEnabled()) {
                d->m_picker->setEnabled(false);
                d->resetPickerMachine();
            }
            d->setCurrentState(STARTZOOM);
        }
    }
    d->m_lastPickPosition = pos;
}

void HalvorenDspInteractor::onZoomerMoved(const QPoint& /*pixel*/)
{
    const DspInteractorState state = d->currentState();
    if (d->m_zoomer && d->m_zoomer->isActive() && (state == STARTZOOM || state == DRAWZOOM)
        && !d->m_isActiveRubberBand) {
        d->setCurrentState(DRAWZOOM);
        d->m_isActiveRubberBand = true;
    }
}

void HalvorenDspInteractor::onZoomerActivated(bool on)
{
    // The zoomer's end concerns a zoom only: let go for a cursor's press, it ends nothing.
    const DspInteractorState state = d->currentState();
    if (on || (state != STARTZOOM && state != DRAWZOOM))
        return;
    if (!d->m_isActiveRubberBand && d->currentState() == STARTZOOM) {
        // Released where it was pressed: a click, which adds a cursor rather than zooming.
        d->setCurrentState(ADDMARKER);
        // The cursor goes to the visible curve nearest to the stored press position; the result is
        // null when no visible curve has a point.
        HalvorenPlotMarker* marker = d->m_plotMarkerManager
            ? d->m_plotMarkerManager->addMarker(d->convertToQPoint(d->m_lastPickPosition))
            : nullptr;
        d->m_isActiveRubberBand = false;
        if (marker)
            d->m_plotMarkerManager->setActiveMarker(marker);
    }
    resetToPassive();
}

void HalvorenDspInteractor::onPickerMoved(const QPoint& pixel)
{
    const DspInteractorState state = d->currentState();
    if (!d->m_picker || !d->m_picker->isActive() || (state != SELECTMARKER && state != MOVEMARKER))
        return;
    if (!d->m_isMarkerMoving) {
        d->setCurrentState(MOVEMARKER);
        d->m_isMarkerMoving = true;
    }
    if (d->m_selectedMarker && d->m_plotMarkerManager) {
        // The cursor keeps to the points of its curve, so it can land away from the pointer. The
        // signal carries the landing pixel at each such move, with no range test here.
        const QPointF point = d->m_plotMarkerManager->moveMarker(d->m_selectedMarker, pixel);
        emit pickerMovedOutsideVisibleRange(d->convertToQPoint(point));
    }
}

void HalvorenDspInteractor::onPickerActivated(bool on)
{
    const DspInteractorState state = d->currentState();
    // The release ends a cursor's gesture; the start of a press, or the picker being let go for a
    // zoom, changes nothing.
    if (!on && (state == SELECTMARKER || state == MOVEMARKER || state == CLOSEMARKER))
        resetToPassive();
}
