/*
 * Turns the signals of a plot picker and a zoomer, both following the same press, into one
 * gesture: a rubber-band zoom, a new cursor on a plain click, or selecting, dragging or closing an
 * existing cursor. What lies under the pressed pixel decides which tool goes on; the other is
 * disabled. Moves then refine the state, and the end of the remaining tool leads through
 * resetToPassive(), which makes both ready for the next press. The picker's and zoomer's handlers
 * test the shared state, so signals that belong to the other kind of gesture are dropped.
 */
#include "visualization/HalvorenPlotInteractor.h"

#include "qwt/HalvorenPlotMarker.h"
#include "qwt/ScrollZoomer.h"
#include "visualization/HalvorenPlotMarkerManager.h"

#include "log/LoggerFactory.h"

#include <qwt_picker_machine.h>
#include <qwt_plot.h>
#include <qwt_plot_picker.h>
#include <qwt_scale_map.h>

using namespace Halvoren::Core::Log;

class HalvorenPlotInteractorPrivate
{
public:
    HalvorenPlotInteractorPrivate()
        : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("HalvorenPlotInteractor")))
    {
    }

    HalvorenLogger m_logger;
    // Set from outside and not deleted here, like the picker and the zoomer.
    HalvorenPlotMarkerManager* m_plotMarkerManager = nullptr;
    QwtPlotPicker* m_picker = nullptr;
    ScrollZoomer* m_zoomer = nullptr;
    // Where the last press fell, in plot coordinates; a plain click puts its new cursor there.
    QPointF m_lastPickPosition;
    // The cursor being dragged; null outside a cursor gesture, for a press on a close area, and
    // once the cursor is removed.
    HalvorenPlotMarker* m_selectedMarker = nullptr;
    // Set by the zoomer's first move after the press; still false at the zoomer's end, it marks a
    // plain click.
    bool m_isActiveRubberBand = false;
    bool m_isMarkerMoving = false;
    HalvorenPlotInteractor::PlotInteractorState m_currentState = HalvorenPlotInteractor::PASSIVE;
};

HalvorenPlotInteractor::HalvorenPlotInteractor(QObject* parent) : QObject(parent), d(new HalvorenPlotInteractorPrivate) {}

HalvorenPlotInteractor::~HalvorenPlotInteractor() = default;

void HalvorenPlotInteractor::setPlotMarkerManager(HalvorenPlotMarkerManager* manager)
{
    // Otherwise a replaced manager would still report its cursors here, and setting the same one
    // twice would connect it twice.
    if (d->m_plotMarkerManager)
        disconnect(d->m_plotMarkerManager, nullptr, this, nullptr);
    d->m_plotMarkerManager = manager;
    // The selected cursor may be deleted by Delete or "remove all" at any time: forget it then.
    if (manager)
        connect(manager, &HalvorenPlotMarkerManager::markerAboutToBeRemoved, this,
                &HalvorenPlotInteractor::onMarkerAboutToBeRemoved);
}

void HalvorenPlotInteractor::setScrollZoomer(ScrollZoomer* zoomer)
{
    d->m_zoomer = zoomer;
    connect(zoomer, &QwtPicker::activated, this, &HalvorenPlotInteractor::onZoomerActivated);
    connect(zoomer, qOverload<const QPoint&>(&QwtPicker::moved), this, &HalvorenPlotInteractor::onZoomerMoved);
}

void HalvorenPlotInteractor::setPlotPicker(QwtPlotPicker* picker)
{
    d->m_picker = picker;
    connect(picker, &QwtPicker::activated, this, &HalvorenPlotInteractor::onPickerActivated);
    // The press is taken in plot coordinates, which addMarker() needs later; moves come in pixels
    // and are converted in onPickerMoved().
    connect(picker, qOverload<const QPointF&>(&QwtPlotPicker::appended), this, &HalvorenPlotInteractor::onPickerSelected);
    connect(picker, qOverload<const QPoint&>(&QwtPicker::moved), this, &HalvorenPlotInteractor::onPickerMoved);
}

HalvorenPlotInteractor::PlotInteractorState HalvorenPlotInteractor::currentState() const
{
    return d->m_currentState;
}

void HalvorenPlotInteractor::onMarkerAboutToBeRemoved(HalvorenPlotMarker* marker)
{
    if (marker == d->m_selectedMarker)
        d->m_selectedMarker = nullptr;
}

void HalvorenPlotInteractor::resetPickerMachine()
{
    if (!d->m_picker)
        return;
    // Replacing the machine drops a selection in progress, and the picker deletes the machine it
    // had; the drag-point machine is the one that stays.
    d->m_picker->setStateMachine(new QwtPickerClickPointMachine);
    d->m_picker->setStateMachine(new QwtPickerDragPointMachine);
}

void HalvorenPlotInteractor::resetZoomerMachine()
{
    if (!d->m_zoomer)
        return;
    d->m_zoomer->setStateMachine(new QwtPickerClickPointMachine);
    d->m_zoomer->setStateMachine(new QwtPickerDragRectMachine);
}

void HalvorenPlotInteractor::resetToPassive()
{
    if (d->m_picker) {
        resetPickerMachine();
        if (!d->m_picker->isActive())
            d->m_picker->setEnabled(true);
    }
    if (d->m_zoomer) {
        resetZoomerMachine();
        if (!d->m_zoomer->isActive())
            d->m_zoomer->setEnabled(true);
    }
    d->m_isActiveRubberBand = false;
    d->m_isMarkerMoving = false;
    d->m_selectedMarker = nullptr;
    // PASSIVE is set before the signal, so a directly connected listener already reads the final
    // state.
    d->m_currentState = PASSIVE;
    Q_EMIT interactChanged();
}

void HalvorenPlotInteractor::onPickerSelected(const QPointF& pos)
{
    if (!d->m_picker || d->m_currentState != PASSIVE)
        return;
    const QPoint pixel = convertToQPoint(pos);
    if (d->m_plotMarkerManager) {
        HalvorenPlotMarker* marker = d->m_plotMarkerManager->getPriorMarker(pixel);
        if (!marker) {
            d->m_plotMarkerManager->unsetActiveMarker();
            if (d->m_picker->isEnabled()) {
                // The zoomer alone follows the gesture from here. Should the reset end the
                // picker's selection, onPickerActivated() ignores it, the state being none of the
                // cursor's.
                d->m_picker->setEnabled(false);
                resetPickerMachine();
            }
            d->m_currentState = STARTZOOM;
        } else {
            d->m_plotMarkerManager->setPrior(marker);
            d->m_plotMarkerManager->setActiveMarker(marker);
            // Sent before the state changes: a directly connected listener still reads PASSIVE.
            Q_EMIT interactChanged();
            d->m_currentState = SELECTMARKER;
            // The press is the cursor's: the zoomer lets go of the rectangle it began, and the
            // picker keeps the press, whose release ends the gesture.
            if (d->m_zoomer && d->m_zoomer->isEnabled()) {
                d->m_zoomer->setEnabled(false);
                resetZoomerMachine();
            }
            if (marker->isCloseArea(pixel)) {
                // The cursor is not kept as selected, and in this state onPickerMoved() ignores
                // every move until the release returns to PASSIVE.
                d->m_currentState = CLOSEMARKER;
                d->m_plotMarkerManager->removeMarker(marker);
            } else {
                d->m_selectedMarker = marker;
            }
        }
    }
    d->m_lastPickPosition = pos;
}

void HalvorenPlotInteractor::onZoomerMoved(const QPoint& /*pixel*/)
{
    if (d->m_zoomer && d->m_zoomer->isActive()
        && (d->m_currentState == STARTZOOM || d->m_currentState == DRAWZOOM) && !d->m_isActiveRubberBand) {
        d->m_currentState = DRAWZOOM;
        d->m_isActiveRubberBand = true;
    }
}

void HalvorenPlotInteractor::onZoomerActivated(bool on)
{
    // The zoomer's end concerns a zoom only: let go for a cursor's press, it ends nothing.
    if (on || (d->m_currentState != STARTZOOM && d->m_currentState != DRAWZOOM))
        return;
    // A press and release without a move between them: STARTZOOM never became DRAWZOOM, so the
    // click adds a cursor instead of zooming.
    if (!d->m_isActiveRubberBand && d->m_currentState == STARTZOOM) {
        d->m_currentState = ADDMARKER;
        HalvorenPlotMarker* marker =
            d->m_plotMarkerManager ? d->m_plotMarkerManager->addMarker(d->m_lastPickPosition) : nullptr;
        d->m_isActiveRubberBand = false;
        if (marker)
            d->m_plotMarkerManager->setActiveMarker(marker);
    }
    resetToPassive();
}

void HalvorenPlotInteractor::onPickerMoved(const QPoint& pixel)
{
    if (!d->m_picker || !d->m_picker->isActive()
        || (d->m_currentState != SELECTMARKER && d->m_currentState != MOVEMARKER))
        return;
    if (!d->m_isMarkerMoving) {
        d->m_currentState = MOVEMARKER;
        d->m_isMarkerMoving = true;
    }
    // If the cursor is removed in mid-drag, further moves do nothing and the release still ends
    // the gesture.
    if (d->m_selectedMarker && d->m_plotMarkerManager) {
        const QPointF point = d->m_plotMarkerManager->moveMarker(d->m_selectedMarker, convertToQPointF(pixel));
        // The position moveMarker() returned is reported, not the mouse's own pixel.
        computeExtraPickerMoved(convertToQPoint(point), d->m_selectedMarker->getWidth());
    }
}

void HalvorenPlotInteractor::onPickerActivated(bool on)
{
    if (on)
        return;
    if (d->m_currentState == SELECTMARKER || d->m_currentState == MOVEMARKER || d->m_currentState == CLOSEMARKER)
        resetToPassive();
}

// Needs the picker set, whose axes choose the maps. Rounds to the nearest pixel: with 0 to 100
// spread over pixels 0 to 500, 20.25 maps to 101.25 and gives 101, which convertToQPointF() turns
// back into 20.2.
QPoint HalvorenPlotInteractor::convertToQPoint(const QPointF& point) const
{
    const QwtPlot* plot = d->m_picker->plot();
    const QwtScaleMap xMap = plot->canvasMap(d->m_picker->xAxis());
    const QwtScaleMap yMap = plot->canvasMap(d->m_picker->yAxis());
    return QPointF(xMap.transform(point.x()), yMap.transform(point.y())).toPoint();
}

QPointF HalvorenPlotInteractor::convertToQPointF(const QPoint& pixel) const
{
    const QwtPlot* plot = d->m_picker->plot();
    const QwtScaleMap xMap = plot->canvasMap(d->m_picker->xAxis());
    const QwtScaleMap yMap = plot->canvasMap(d->m_picker->yAxis());
    return QPointF(xMap.invTransform(pixel.x()), yMap.invTransform(pixel.y()));
}

void HalvorenPlotInteractor::computeExtraPickerMoved(const QPoint& pixel, double /*width*/)
{
    // No range is tested here: the signal goes out at each move of a selected cursor.
    Q_EMIT pickerMovedOutsideVisibleRange(pixel);
}
