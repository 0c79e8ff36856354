/*
 * Pins cursors to the sampled points of the spectrum curves and finds their place again when the
 * curves change. addMarker picks the nearest visible curve; from then on m_markers ties the cursor
 * to it, and moves by pointer or by step stay on its points. A second map remembers the frequency
 * where each cursor was added or last moved, which recomputeMarkers starts from. Cursors enter and
 * leave both maps together. Priorities grow as cursors are added or picked, and settle which one
 * takes a press where several overlap.
 */
#include "dsp/HalvorenDspMarkerManager.h"

#include "dsp/DSPCurve.h"
#include "qwt/HalvorenPlotMarker.h"

#include "log/LoggerFactory.h"
#include "utils/qt/OperatorLocale.h"

#include <QMap>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_text.h>

#include <algorithm>
#include <cmath>

using namespace Halvoren::Core::Log;

class HalvorenDspMarkerManagerPrivate
{
public:
    HalvorenDspMarkerManagerPrivate()
        : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("HalvorenDspMarkerManager")))
    {
    }

    // A cursor's label is read by the operator.
    static QString text(double value) { return OperatorLocale::number(value); }

    // The first of the list, replaced only by a strictly higher priority.
    static HalvorenPlotMarker* getPriorMarker(const QList<HalvorenPlotMarker*>& markers)
    {
        HalvorenPlotMarker* best = nullptr;
        for (HalvorenPlotMarker* marker : markers) {
            if (!best || marker->getPriority() > best->getPriority())
                best = marker;
        }
        return best;
    }

    void computeHighestPriority()
    {
        double highest = 0.0;
        // The result is zero when no cursor is left, so the next one added gets priority 1.
        for (auto it = m_markers.cbegin(); it != m_markers.cend(); ++it)
            highest = std::max(highest, it.key()->getPriority());
        m_highestPriority = int(highest);
    }

    // Places the cursor on a point with its two texts, without redrawing.
    void place(HalvorenPlotMarker* marker, const QPointF& point) const
    {
        marker->setValue(point);
        marker->setLabel(QwtText(text(point.x()) + QLatin1Char('\n') + text(point.y())));
    }

    void setValue(HalvorenPlotMarker* marker, const QPointF& point) const
    {
        place(marker, point);
        replot();
    }

    void replot() const
    {
        if (plot)
            plot->replot();
    }

    // Moves the cursor to the point, which it then keeps to when the spectrum changes.
    QPointF moveTo(HalvorenPlotMarker* marker, const QPointF& point)
    {
        setValue(marker, point);
        // This replaces the frequency recorded earlier, so recomputeMarkers starts from here and
        // not from where the cursor was added.
        m_markersToPointOfReference.insert(marker, point.x());
        return point;
    }

    enum Direction
    {
        Previous = -1,
        Next = 1
    };

    // Moves the cursor to the neighbouring point of its curve; (0, 0) at the end it steps to.
    QPointF step(HalvorenPlotMarker* marker, Direction direction)
    {
        if (!marker) {
            HALVOREN_LOG(m_logger, LogLevels::Error,
                         HalvorenDspMarkerManager::tr("Impossible de deplacer sur un marker null"));
            return QPointF();
        }
        const QSharedPointer<DSPCurve> curve = m_markers.value(marker);
        if (!curve)
            return QPointF();
        QwtPlotCurve* plotCurve = curve->getPlotCurve();
        // The cursor holds a position, not an index, so the index is found again from its pixel.
        // On a curve without points it is −1, which fails both tests below.
        const int index = plotCurve->closestPoint(convertToQPoint(marker->getValue()));
        const int count = int(plotCurve->dataSize());
        // The 0 Hz point has no place on a logarithmic axis: stepping back stops at point 1.
        const bool reachable = direction == Next ? index < count - 1 : index > 1 && index < count;
        // With 5 points, Next works from indexes 0 to 3 and Previous from 2 to 4: the last step
        // back goes from 2 to 1.
        if (!reachable) {
            HALVOREN_LOG(m_logger, LogLevels::Debug,
                         direction == Next ? HalvorenDspMarkerManager::tr("Dernier point atteint")
                                           : HalvorenDspMarkerManager::tr("Premier point atteint"));
            return QPointF();
        }
        return moveTo(marker, plotCurve->sample(size_t(index + direction)));
    }

    // The point index of the curve for a frequency: the point at it, else the nearer of
    // its two neighbours (the upper one on a tie), else −1 above the last point.
    static int closestAbscissaIndex(QwtPlotCurve* curve, double x)
    {
        const int n = int(curve->dataSize());
        int lower = 0;
        int count = n;
        // Binary search, which needs the frequencies in ascending order; lower ends on the first
        // point not below x. With points at 0, 1, 2 and 3 Hz and x = 2, count goes 4, 2, 0 and
        // lower ends at 2.
        while (count > 0) {
            const int step = count / 2;
            if (curve->sample(size_t(lower + step)).x() < x) {
                lower += step + 1;
                count -= step + 1;
            } else {
                count = step;
            }
        }
        // All points lie below x, or there are none; recomputeMarkers then does not move the
        // cursor.
        if (lower >= n)
            return -1;
        int upper = lower;
        while (upper < n && !(curve->sample(size_t(upper)).x() > x))
            ++upper;
        if (upper >= n)
            return lower;
        const double lowerDistance = std::abs(curve->sample(size_t(lower)).x() - x);
        const double upperDistance = std::abs(curve->sample(size_t(upper)).x() - x);
        return lowerDistance < upperDistance ? lower : upper;
    }

    void updateMarkerVisibility(HalvorenPlotMarker* marker) const
    {
        const QSharedPointer<DSPCurve> curve = m_markers.value(marker);
        if (!curve)
            return;
        // A hidden or empty curve hides its cursors without deleting them, so they can come back
        // with it.
        marker->setVisible(curve->isVisible() && curve->getPlotCurve()->dataSize() > 0);
    }

    QPoint convertToQPoint(const QPointF& point) const
    {
        if (!plot)
            return QPoint();
        const double x = plot->canvasMap(QwtPlot::xBottom).transform(point.x());
        const double y = plot->canvasMap(QwtPlot::yLeft).transform(point.y());
        return QPointF(x, y).toPoint();
    }

    HalvorenLogger m_logger;
    // The cursors are plain pointers that this class deletes when they are removed; the shared
    // pointer keeps a curve alive as long as a cursor is pinned to it.
    QMap<HalvorenPlotMarker*, QSharedPointer<DSPCurve>> m_markers;
    // The frequency to look for when the curve changes, which may differ from the one the cursor
    // is drawn at.
    QMap<HalvorenPlotMarker*, double> m_markersToPointOfReference;
    QList<QSharedPointer<DSPCurve>> m_qwtCurves;
    QwtPlot* plot = nullptr;
    int m_highestPriority = 0;
    HalvorenPlotMarker* m_activeMarker = nullptr;
};

HalvorenDspMarkerManager::HalvorenDspMarkerManager(QObject* parent)
    : QObject(parent), d(new HalvorenDspMarkerManagerPrivate)
{
}

HalvorenDspMarkerManager::~HalvorenDspMarkerManager() = default;

void HalvorenDspMarkerManager::attach(QwtPlot* plot)
{
    d->plot = plot;
}

void HalvorenDspMarkerManager::setDSPCurves(QList<QSharedPointer<DSPCurve>> curves)
{
    d->m_qwtCurves = curves;
}

void HalvorenDspMarkerManager::addDSPCurve(QSharedPointer<DSPCurve> curve)
{
    // A curve added twice is listed once, or addMarker would measure it twice.
    if (!d->m_qwtCurves.contains(curve))
        d->m_qwtCurves.append(curve);
}

void HalvorenDspMarkerManager::removeDSPCurve(QSharedPointer<DSPCurve> curve)
{
    d->m_qwtCurves.removeAll(curve);
    // keys returns a copy, which lets removeMarker change m_markers while the loop runs.
    const QList<HalvorenPlotMarker*> pinned = d->m_markers.keys(curve);
    for (HalvorenPlotMarker* marker : pinned)
        removeMarker(marker);
}

HalvorenPlotMarker* HalvorenDspMarkerManager::getPriorMarker(const QPoint& pixel)
{
    QList<HalvorenPlotMarker*> candidates;
    for (auto it = d->m_markers.cbegin(); it != d->m_markers.cend(); ++it) {
        // A hidden cursor takes no press. With none under the pixel the list stays empty and the
        // result is null.
        if (it.key()->isVisible() && it.key()->getMarkerArea().contains(pixel))
            candidates.append(it.key());
    }
    return HalvorenDspMarkerManagerPrivate::getPriorMarker(candidates);
}

HalvorenPlotMarker* HalvorenDspMarkerManager::addMarker(const QPoint& pixel)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("On entre dans l'ajout de marker dsp"));
    if (d->m_qwtCurves.isEmpty()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Aucune courbe détectées"));
        return nullptr;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Création d'un nouveau marker n°%1").arg(d->m_markers.size()));

    QSharedPointer<DSPCurve> nearest;
    int nearestIndex = -1;
    double nearestDistance = 0.0;
    for (const QSharedPointer<DSPCurve>& curve : qAsConst(d->m_qwtCurves)) {
        if (!curve->isVisible())
            continue;
        double distance = 0.0;
        const int index = curve->getPlotCurve()->closestPoint(pixel, &distance);
        // closestPoint gives −1 for a curve without points or without a plot, so a curve that
        // passes has a plot to attach the cursor to.
        if (index < 0)
            continue;
        // The comparison is strict, so at equal distance the curve listed first wins: with 8, 3
        // and 3 pixels the second curve is kept.
        if (!nearest || distance < nearestDistance) {
            nearest = curve;
            nearestIndex = index;
            nearestDistance = distance;
        }
    }
    if (!nearest) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, QStringLiteral("Aucune courbe attachée au données de la DSP"));
        return nullptr;
    }

    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("La courbe la plus proche du marker a été trouvé"));
    const QPointF point = nearest->getPlotCurve()->sample(size_t(nearestIndex));
    auto* marker = new HalvorenPlotMarker(tr("Curseur") + QStringLiteral("n°%1").arg(d->m_markers.size()));
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Le marker sera situé ici: x:%1 y:%2")
                     .arg(HalvorenDspMarkerManagerPrivate::text(point.x()),
                          HalvorenDspMarkerManagerPrivate::text(point.y())));
    // place is enough here, as the cursor is not attached yet; the replot at the end draws it.
    d->place(marker, point);
    marker->attach(nearest->getPlotCurve()->plot());
    // The new cursor goes in front of the others: with priorities 1 and 2 in use it gets 3.
    ++d->m_highestPriority;
    marker->setPriority(d->m_highestPriority);
    d->m_markers.insert(marker, nearest);
    d->m_markersToPointOfReference.insert(marker, point.x());
    d->replot();
    return marker;
}

QPointF HalvorenDspMarkerManager::moveMarker(HalvorenPlotMarker* marker, const QPoint& pixel)
{
    const QSharedPointer<DSPCurve> curve = d->m_markers.value(marker);
    if (!curve)
        return QPointF();
    // Only the cursor's own curve is searched, so dragging close to another curve does not move it
    // over there.
    const int index = curve->getPlotCurve()->closestPoint(pixel);
    if (index < 0)
        return QPointF();
    return d->moveTo(marker, curve->getPlotCurve()->sample(size_t(index)));
}

QPointF HalvorenDspMarkerManager::moveMarkerToNextPoint(HalvorenPlotMarker* marker)
{
    return d->step(marker, HalvorenDspMarkerManagerPrivate::Next);
}

QPointF HalvorenDspMarkerManager::moveMarkerToPreviousPoint(HalvorenPlotMarker* marker)
{
    return d->step(marker, HalvorenDspMarkerManagerPrivate::Previous);
}

void HalvorenDspMarkerManager::setPrior(HalvorenPlotMarker* marker)
{
    if (!marker) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible de mettre la priorité sur un marker null"));
        return;
    }
    // The front cursor is left alone, so picking it repeatedly does not raise the numbers. With 1,
    // 2 and 3 in use, picking 1 makes it 4.
    if (d->m_highestPriority > marker->getPriority()) {
        ++d->m_highestPriority;
        marker->setPriority(d->m_highestPriority);
    }
}

HalvorenPlotMarker* HalvorenDspMarkerManager::getActiveMarker()
{
    return d->m_activeMarker;
}

void HalvorenDspMarkerManager::setActiveMarker(HalvorenPlotMarker* marker)
{
    // Focus is taken off first, so activating the cursor that is already active leaves it focused.
    if (d->m_activeMarker)
        d->m_activeMarker->setFocus(false);
    d->m_activeMarker = marker;
    if (marker)
        marker->setFocus(true);
}

void HalvorenDspMarkerManager::unsetActiveMarker()
{
    if (d->m_activeMarker)
        d->m_activeMarker->setFocus(false);
    d->m_activeMarker = nullptr;
}

void HalvorenDspMarkerManager::removeMarker(HalvorenPlotMarker* marker)
{
    if (!marker) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible de supprimer un marker null"));
        return;
    }
    d->m_markersToPointOfReference.remove(marker);
    d->m_markers.remove(marker);
    marker->detach();
    // The cursor is already out of m_markers, so the search covers only the others: removing 4
    // from 1, 2 and 4 brings the highest back to 2.
    if (marker->getPriority() >= d->m_highestPriority)
        d->computeHighestPriority();
    if (marker == d->m_activeMarker)
        unsetActiveMarker();
    delete marker;
    d->replot();
}

void HalvorenDspMarkerManager::removeActiveMarker()
{
    if (!d->m_activeMarker)
        return;
    removeMarker(d->m_activeMarker);
    unsetActiveMarker();
}

void HalvorenDspMarkerManager::removeAllMarkers()
{
    // This calls setFocus on the active cursor, so it has to come before the cursors are deleted.
    unsetActiveMarker();
    qDeleteAll(d->m_markers.keys());
    d->m_markers.clear();
    d->m_markersToPointOfReference.clear();
    unsetActiveMarker();
}

void HalvorenDspMarkerManager::recomputeMarkers()
{
    for (auto it = d->m_markers.cbegin(); it != d->m_markers.cend(); ++it) {
        QwtPlotCurve* plotCurve = it.value()->getPlotCurve();
        // The search starts from the remembered frequency, not from the point shown now, so the
        // cursor does not drift when the spectrum changes several times.
        const int index = HalvorenDspMarkerManagerPrivate::closestAbscissaIndex(
            plotCurve, d->m_markersToPointOfReference.value(it.key()));
        if (index < 0)
            continue;
        // moveTo would overwrite the remembered frequency and redraw the plot once per cursor.
        d->place(it.key(), plotCurve->sample(size_t(index)));
        d->updateMarkerVisibility(it.key());
    }
}

void HalvorenDspMarkerManager::updateMarkersVisibility()
{
    for (auto it = d->m_markers.cbegin(); it != d->m_markers.cend(); ++it)
        d->updateMarkerVisibility(it.key());
}

QList<HalvorenPlotMarker*> HalvorenDspMarkerManager::markers() const
{
    // The list follows the map's order, which is by pointer value and not by age or priority.
    return d->m_markers.keys();
}

QSharedPointer<DSPCurve> HalvorenDspMarkerManager::curveOf(HalvorenPlotMarker* marker) const
{
    return d->m_markers.value(marker);
}
