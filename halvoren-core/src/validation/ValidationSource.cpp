/*
 * Remembers one calibration run and decides whether its data can still be recorded. A run goes
 * through begin(), then complete(), which gives it the span that the later checks measure against.
 * refusal() goes from the run itself to its data: it tests completion, span, source and channels,
 * then asks isHeldBy() about each channel's container and words its answer from the holes found.
 */
#include "validation/ValidationSource.h"

#include "IDataManager.h"
#include "data/ContinuousDataPacket.h"
#include "utils/timeConversion/UtcText.h"

#include <algorithm>
#include <cmath>
#include <limits>

void ValidationSource::begin(const QList<Channel>& channels, quint64 sourceGeneration, quint64 linkGeneration)
{
    clear();
    m_channels = channels;
    m_sourceGeneration = sourceGeneration;
    m_linkGeneration = linkGeneration;
    m_begun = true;
}

void ValidationSource::complete(const QDateTime& start, const QDateTime& end, double excitedFrequency,
                                quint64 acquisitionGeneration)
{
    // A completion with no begin() before it is ignored, so a span cannot attach to channels and
    // generations that were not set.
    if (!m_begun)
        return;
    m_complete = true;
    m_acquisitionGeneration = acquisitionGeneration;
    m_excitedFrequency = excitedFrequency;
    // A time that is not valid becomes 0: with both missing the span runs from 0 to 0, hasSpan()
    // is false and refusal() says that none was announced.
    m_tStart = start.isValid() ? static_cast<double>(start.toMSecsSinceEpoch()) : 0.0;
    m_tEnd = end.isValid() ? static_cast<double>(end.toMSecsSinceEpoch()) : 0.0;
}

void ValidationSource::clear()
{
    *this = ValidationSource();
}

bool ValidationSource::isHeldBy(const PDataContainer& container, QList<Hole>* holes, bool released) const
{
    // Without a span `holes` is left untouched, so a caller that reads the holes has to test
    // hasSpan() first, as refusal() does.
    if (!hasSpan())
        return false;
    QList<Hole> missing;
    if (!container) {
        missing.append({m_tStart, m_tEnd});
        if (holes)
            *holes = missing;
        return false;
    }
    DataContainer::ReadLocker locker(*container);
    QList<const ContinuousDataPacket*> chains;
    for (const ContinuousDataPacket* chain : container->packetsForRange(m_tStart, m_tEnd)) {
        // A chain without samples or without a positive rate is left out: its first packet is read
        // below, and the rate divides 1000.
        if (chain->count() > 0 && chain->datasCount() > 0 && chain->datas().first().fe() > 0.0)
            chains.append(chain);
    }
    std::sort(chains.begin(), chains.end(), [](const ContinuousDataPacket* a, const ContinuousDataPacket* b) {
        return a->tStart() < b->tStart();
    });
    // Sample times are known to the record time's resolution; a sample of the span lies
    // between the chains' last held one and the next one held (or the span's end).
    const double resolution = 0.1;
    // The time of the last sample held so far, or the time before the span while none is.
    double reached = -std::numeric_limits<double>::infinity();
    double period = 0.0;
    for (const ContinuousDataPacket* chain : qAsConst(chains)) {
        // At 100 Hz the period is 10 ms. For a span starting at 1000, a first chain at 1005 joins,
        // as the sample before it would fall at 995; one at 1010 does not, and the hole is 1000 to
        // 1000. Later, with 1500 reached, a start up to 1514 joins, while one at 1540 gives the
        // hole 1510 to 1530.
        period = 1000.0 / chain->datas().first().fe();
        // The continuity tolerance of the containers: a later start leaves samples out.
        const bool joins = std::isinf(reached) ? chain->tStart() - period < m_tStart - resolution
                                               : chain->tStart() <= reached + 1.4 * period;
        if (!joins) {
            const double expectedAfter = std::isinf(reached) ? m_tStart : reached + period;
            missing.append({expectedAfter, std::min(chain->tStart() - period, m_tEnd)});
        }
        // A chain may overlap the one before and end earlier: the furthest end counts.
        reached = std::max(reached, chain->tEnd());
        // With a period of 10 and an end at 2000, 1995 reached closes the walk with nothing
        // missing, while 1990 leaves the sample at 2000 as an awaited hole.
        if (reached + period > m_tEnd + resolution)
            break;
    }
    if (std::isinf(reached))
        // Samples held before the span, or none since the run while nothing released them:
        // the span's are still to come.
        missing.append({m_tStart, m_tEnd, container->count() > 0 ? container->tEnd() < m_tStart : !released});
    else if (reached + period <= m_tEnd + resolution)
        missing.append({reached + period, m_tEnd, true});
    if (holes)
        *holes = missing;
    return missing.isEmpty();
}

QString ValidationSource::refusal(const IDataManager* dataManager, quint64 sourceGeneration, bool linkClosed,
                                  quint64 acquisitionGeneration) const
{
    if (!m_complete)
        return tr("Aucun étalonnage n'a été mené à son terme : il n'y a pas de validation à enregistrer.");
    if (!hasSpan())
        return tr("L'appareil n'a pas annoncé le début et la fin des données de l'étalonnage : il n'y a pas de "
                  "validation à enregistrer.");
    if (m_sourceGeneration != sourceGeneration)
        return tr("La source de données a changé depuis l'étalonnage : ses données ne sont plus celles de "
                  "l'appareil étalonné.");
    if (m_channels.isEmpty())
        return tr("L'étalonnage ne portait sur aucune voie : il n'y a pas de validation à enregistrer.");
    for (const Channel& channel : m_channels) {
        QList<Hole> holes;
        if (isHeldBy(dataManager ? dataManager->getData(channel.id) : PDataContainer(), &holes,
                     acquisitionGeneration != m_acquisitionGeneration))
            continue;
        // The last samples come no more once the link that streamed them has closed.
        const bool streamClosed = linkClosed || !dataManager || !dataManager->isDataSourceAcquiredNode(channel.id);
        // Only the last hole can be awaited, and a false answer leaves at least one once the span
        // was tested, so last() is valid.
        const QString cause = holes.last().awaited && streamClosed
            ? tr("Les données de la voie %1 pendant l'étalonnage (%2 - %3 UTC) ne sont pas toutes arrivées avant "
                 "la fermeture de la liaison qui les apportait : elles ne viendront plus, la validation ne peut pas "
                 "être enregistrée.")
            : tr("Les données de la voie %1 pendant l'étalonnage (%2 - %3 UTC) ne sont plus toutes disponibles, ou "
                 "pas encore toutes reçues : la validation ne peut pas être enregistrée.");
        // The name and the two times go in through one arg() call, so a "%2" inside the name is
        // not taken for a place marker.
        return cause.arg(channel.name, UtcText::toMillisecond(m_tStart), UtcText::toMillisecond(m_tEnd))
            + QLatin1Char(' ')
            + (holes.size() == 1
                   ? tr("Il manque les échantillons du %1 au %2 UTC.").arg(UtcText::toMillisecond(holes.first().first), UtcText::toMillisecond(holes.first().last))
                   : tr("Il manque des échantillons en %1 endroits, le premier du %2 au %3 UTC.")
                         .arg(holes.size())
                         .arg(UtcText::toMillisecond(holes.first().first), UtcText::toMillisecond(holes.first().last)));
    }
    return QString();
}
