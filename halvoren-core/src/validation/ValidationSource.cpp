#include "validation/ValidationSource.h"

#include "IDataManager.h"
#include "data/ContinuousDataPacket.h"

#include <algorithm>
#include <limits>

void ValidationSource::begin(const QList<Channel>& channels, quint64 sourceGeneration)
{
    clear();
    m_channels = channels;
    m_sourceGeneration = sourceGeneration;
    m_begun = true;
}

void ValidationSource::complete(const QDateTime& start, const QDateTime& end)
{
    if (!m_begun)
        return;
    m_complete = true;
    m_tStart = start.isValid() ? static_cast<double>(start.toMSecsSinceEpoch()) : 0.0;
    m_tEnd = end.isValid() ? static_cast<double>(end.toMSecsSinceEpoch()) : 0.0;
}

void ValidationSource::clear()
{
    *this = ValidationSource();
}

bool ValidationSource::isHeldBy(const PDataContainer& container) const
{
    if (!container || !hasSpan())
        return false;
    DataContainer::ReadLocker locker(*container);
    double first = std::numeric_limits<double>::infinity();
    double next = -std::numeric_limits<double>::infinity();
    for (const ContinuousDataPacket* chain : container->packetsForRange(m_tStart, m_tEnd)) {
        if (chain->count() < 1 || chain->datasCount() < 1)
            continue;
        // The span's start falls between two samples at most.
        const double rate = chain->datas().first().fe();
        first = std::min(first, rate > 0.0 ? chain->tStart() - 1000.0 / rate : chain->tStart());
        // The time the sample after the chain's last would have.
        next = std::max(next, chain->tNextMaxStart());
    }
    return first <= m_tStart && next > m_tEnd;
}

QString ValidationSource::refusal(const IDataManager* dataManager, quint64 sourceGeneration) const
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
        if (isHeldBy(dataManager ? dataManager->getData(channel.id) : PDataContainer()))
            continue;
        const QString format = QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz");
        return tr("Les données de la voie %1 pendant l'étalonnage (%2 - %3 UTC) ne sont plus toutes disponibles, ou "
                  "pas encore toutes reçues : la validation ne peut pas être enregistrée.")
            .arg(channel.name,
                 QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(m_tStart), Qt::UTC).toString(format),
                 QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(m_tEnd), Qt::UTC).toString(format));
    }
    return QString();
}
