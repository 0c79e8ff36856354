/*
 * Keeps the cursors of one plot and snaps each to a sample of the curve's data container,
 * rewriting its label whenever its value changes. The private object holds the state the methods
 * share: the list, the stacking counter, the active cursor, and the borrowed plot and curve.
 * Adding or moving a cursor needs setHalvorenCurve first, and until attach is called nothing is
 * redrawn. Removal announces a cursor before deleting it, and the active pointer is cleared so
 * that it does not outlive its cursor.
 */
#include "visualization/HalvorenPlotMarkerManager.h"

#include "qwt/HalvorenPlotMarker.h"
#include "visualization/HalvorenCurve.h"

#include "log/LoggerFactory.h"
#include "utils/qt/OperatorLocale.h"
#include "utils/timeConversion/UtcText.h"

#include <qwt_plot.h>

using namespace Halvoren::Core::Log;

class HalvorenPlotMarkerManagerPrivate
{
public:
    HalvorenPlotMarkerManagerPrivate()
        : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("HalvorenPlotMarkerManager")))
    {
    }

    // The first of the list, replaced by each later one of strictly higher priority.
    static HalvorenPlotMarker* top(const QList<HalvorenPlotMarker*>& markers)
    {
        // Stays null for an empty list, which removeMarker turns into a highest priority of 0.
        HalvorenPlotMarker* best = nullptr;
        for (HalvorenPlotMarker* marker : markers) {
            if (!best || marker->getPriority() > best->getPriority())
                best = marker;
        }
        return best;
    }

    void replot() const
    {
        if (plot)
            plot->replot();
    }

    HalvorenLogger m_logger;
    QList<HalvorenPlotMarker*> m_markers;
    HalvorenCurve* m_qwtCurve = nullptr;
    QwtPlot* plot = nullptr;
    // Raised by one for each cursor added or brought forward, so that the last one touched ranks
    // above the rest; removeMarker recomputes it when the top cursor goes.
    int m_highestPriority = 0;
    HalvorenPlotMarker* m_activeMarker = nullptr;
};

HalvorenPlotMarkerManager::HalvorenPlotMarkerManager(QObject* parent)
    : QObject(parent), d(new HalvorenPlotMarkerManagerPrivate)
{
}

HalvorenPlotMarkerManager::~HalvorenPlotMarkerManager() = default;

void HalvorenPlotMarkerManager::attach(QwtPlot* plot)
{
    d->plot = plot;
}

void HalvorenPlotMarkerManager::setHalvorenCurve(HalvorenCurve* curve)
{
    d->m_qwtCurve = curve;
}

bool HalvorenPlotMarkerManager::isEmpty() const
{
    return d->m_markers.isEmpty();
}

QList<HalvorenPlotMarker*> HalvorenPlotMarkerManager::markers() const
{
    return d->m_markers;
}

int HalvorenPlotMarkerManager::highestPriority() const
{
    return d->m_highestPriority;
}

QString HalvorenPlotMarkerManager::markerText(const QPointF& point)
{
    return UtcText::timeOfDayToMillisecond(point.x()) + QStringLiteral("\n") + OperatorLocale::number(point.y());
}

HalvorenPlotMarker* HalvorenPlotMarkerManager::getPriorMarker(const QPoint& pixel) const
{
    // Cursor boxes can overlap, so those holding the pixel are gathered first and then ranked; the
    // result is null when there are none.
    QList<HalvorenPlotMarker*> under;
    for (HalvorenPlotMarker* marker : qAsConst(d->m_markers)) {
        if (marker->getMarkerArea().contains(pixel))
            under.append(marker);
    }
    return HalvorenPlotMarkerManagerPrivate::top(under);
}

HalvorenPlotMarker* HalvorenPlotMarkerManager::addMarker(const QPointF& pos)
{
    if (!d->m_qwtCurve || !d->m_qwtCurve->getContainer()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'ajouter un curseur: aucune courbe attachée au manager de curseurs"));
        return nullptr;
    }
    // The number is the list size before insertion, so the first cursor is n°0.
    auto* marker = new HalvorenPlotMarker(tr("Curseur") + QStringLiteral("n°%1").arg(d->m_markers.size()));
    const QPointF point = d->m_qwtCurve->getContainer()->getClosestPoint(pos);
    marker->setValue(point);
    marker->setLabel(QwtText(markerText(point)));
    marker->attach(d->plot);
    // Incremented before use: with the highest at 3, the new cursor gets 4 and ranks above the
    // others.
    ++d->m_highestPriority;
    marker->setPriority(d->m_highestPriority);
    d->m_markers.append(marker);
    d->replot();
    return marker;
}

QPointF HalvorenPlotMarkerManager::moveMarker(HalvorenPlotMarker* marker, const QPointF& pos)
{
    // A cursor that is not in the list, or a curve without data, gives the null point and nothing
    // moves.
    if (!marker || !d->m_markers.contains(marker) || !d->m_qwtCurve || !d->m_qwtCurve->getContainer())
        return QPointF();
    const QPointF point = d->m_qwtCurve->getContainer()->getClosestPoint(pos);
    marker->setValue(point);
    marker->setLabel(QwtText(markerText(point)));
    d->replot();
    return point;
}

QPointF HalvorenPlotMarkerManager::moveMarkerToNextPoint(HalvorenPlotMarker* marker)
{
    if (!marker) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible de deplacer sur un marker null"));
        return QPointF();
    }
    if (!d->m_qwtCurve || !d->m_qwtCurve->getContainer())
        return QPointF();
    const QPointF point = d->m_qwtCurve->getContainer()->getNextPoint(marker->getValue());
    // A null point (both coordinates 0) is taken as no next sample, and the cursor stays where it
    // is.
    if (!point.isNull())
        moveMarker(marker, point);
    return point;
}

QPointF HalvorenPlotMarkerManager::moveMarkerToPreviousPoint(HalvorenPlotMarker* marker)
{
    if (!marker) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible de deplacer sur un marker null"));
        return QPointF();
    }
    if (!d->m_qwtCurve || !d->m_qwtCurve->getContainer())
        return QPointF();
    const QPointF point = d->m_qwtCurve->getContainer()->getPreviousPoint(marker->getValue());
    if (!point.isNull())
        moveMarker(marker, point);
    return point;
}

void HalvorenPlotMarkerManager::setPrior(HalvorenPlotMarker* marker)
{
    if (!marker) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible de mettre la priorité sur un marker null"));
        return;
    }
    // The top cursor keeps its number, so repeated presses on it do not raise the counter. With
    // priorities 1, 2 and 3, bringing the first forward gives it 4.
    if (marker->getPriority() < d->m_highestPriority) {
        ++d->m_highestPriority;
        marker->setPriority(d->m_highestPriority);
    }
}

HalvorenPlotMarker* HalvorenPlotMarkerManager::getActiveMarker() const
{
    return d->m_activeMarker;
}

void HalvorenPlotMarkerManager::setActiveMarker(HalvorenPlotMarker* marker)
{
    // The old focus is cleared before the new one is set; in the other order, passing the cursor
    // that is already active would leave it unfocused.
    if (d->m_activeMarker)
        d->m_activeMarker->setFocus(false);
    d->m_activeMarker = marker;
    if (marker)
        marker->setFocus(true);
}

void HalvorenPlotMarkerManager::unsetActiveMarker()
{
    setActiveMarker(nullptr);
}

void HalvorenPlotMarkerManager::removeMarker(HalvorenPlotMarker* marker)
{
    if (!marker) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible de supprimer un marker null"));
        return;
    }
    // Only the pointer is compared, so a cursor removed earlier is ignored without being read.
    if (!d->m_markers.contains(marker))
        return;
    // Sent while the cursor is still listed and alive, so that slots can read it and drop their
    // pointers.
    Q_EMIT markerAboutToBeRemoved(marker);
    d->m_markers.removeAll(marker);
    marker->detach();
    // Needs the cursor to be out of the list already. With priorities 1, 2 and 5, removing 5
    // brings the highest down to 2, while removing 1 leaves it at 5.
    if (marker->getPriority() >= d->m_highestPriority) {
        HalvorenPlotMarker* top = HalvorenPlotMarkerManagerPrivate::top(d->m_markers);
        d->m_highestPriority = top ? int(top->getPriority()) : 0;
    }
    // Has to come before the delete, because unsetActiveMarker calls setFocus on the cursor.
    if (marker == d->m_activeMarker)
        unsetActiveMarker();
    delete marker;
    d->replot();
}

void HalvorenPlotMarkerManager::removeActiveMarker()
{
    if (!d->m_activeMarker)
        return;
    removeMarker(d->m_activeMarker);
    // Also clears an active cursor that is not in the list, which removeMarker ignores.
    unsetActiveMarker();
}

void HalvorenPlotMarkerManager::removeAllMarkers()
{
    unsetActiveMarker();
    const QList<HalvorenPlotMarker*> markers = d->m_markers;
    // Emptied before the signals go out, so a slot that asks isEmpty gets true.
    d->m_markers.clear();
    for (HalvorenPlotMarker* marker : markers) {
        Q_EMIT markerAboutToBeRemoved(marker);
        delete marker;
    }
    unsetActiveMarker();
}

void HalvorenPlotMarkerManager::updateMarkersFromCurve()
{
    if (!d->m_qwtCurve || !d->m_qwtCurve->getContainer())
        return;
    const PDataContainer container = d->m_qwtCurve->getContainer();
    // The loop runs over a copy because removeMarker takes entries out of the member list.
    const QList<HalvorenPlotMarker*> markers = d->m_markers;
    for (HalvorenPlotMarker* marker : markers) {
        const QPointF placed = marker->getValue();
        const QPointF shown = container->getClosestPoint(placed);
        // The time must match exactly, since the cursor's x was taken from a stored sample. A
        // cursor at x = 20 goes when the closest samples left are at 10 and 30.
        if (shown.isNull() || shown.x() != placed.x()) {
            removeMarker(marker);
        } else if (shown != placed) {
            marker->setValue(shown);
            marker->setLabel(QwtText(markerText(shown)));
        }
    }
}
