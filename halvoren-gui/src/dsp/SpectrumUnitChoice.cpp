/*
 * Keeps a combo box in step with the units of the curves and passes its index changes on as unit
 * names. offer gathers the units through offeredUnits, compares them with m_offered and rebuilds
 * the list only on a difference. The choice is held by the list alone: chosenUnit reads its
 * current text.
 */
#include "dsp/SpectrumUnitChoice.h"

#include "dsp/DSPCurve.h"

#include "log/LoggerFactory.h"

#include <QComboBox>

#include <algorithm>

using namespace Halvoren::Core::Log;

SpectrumUnitChoice::SpectrumUnitChoice(QComboBox* list, QObject* parent)
    : QObject(parent), m_logger(LoggerFactory::instance().getLogger(QStringLiteral("SpectrumUnitChoice"))), m_list(list)
{
    // An index of -1 has no text, so losing the selection emits an empty unit.
    connect(m_list, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { emit chosen(m_list->itemText(index)); });
}

QStringList SpectrumUnitChoice::offeredUnits(const QList<QSharedPointer<DSPCurve>>& curves)
{
    QSet<QString> units;
    for (const QSharedPointer<DSPCurve>& curve : curves) {
        if (curve->isAwaitingSamples())
            continue;
        units.insert(curve->unit());
    }
    QStringList sorted = units.values();
    // A QSet has no defined order; sorting keeps the list stable from one call to the next.
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void SpectrumUnitChoice::offer(const QList<QSharedPointer<DSPCurve>>& curves)
{
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Mise à jour de la liste des unités disponibles"));
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Nb available curves : %1").arg(curves.size()));
    const QStringList sorted = offeredUnits(curves);
    const QSet<QString> units(sorted.cbegin(), sorted.cend());
    if (units == m_offered)
        return;

    HALVOREN_LOG(m_logger, LogLevels::Debug,
                 QStringLiteral("La liste des unitées disponibles a changé (%1 unités disponibles)").arg(units.size()));
    if (traceEnabled()) {
        for (const QString& unit : sorted)
            HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral(" %1").arg(unit));
    }
    m_offered = units;
    // The choice must be read before the list is cleared below.
    const QString current = chosenUnit();
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Unité courante = %1").arg(current));

    int found = -1;
    {
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        m_list->addItems(sorted);
        found = sorted.indexOf(current);
        // Filling an empty list selects its first entry, so the index is put back to -1 for the
        // selection below to count as a change. With B chosen from A and B, an offer of B and C
        // finds B at 0: going from -1 to 0 emits `chosen`, where 0 to 0 would not.
        m_list->setCurrentIndex(-1);
    }
    if (found >= 0) {
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Unité courante idx = %1").arg(found));
        m_list->setCurrentIndex(found);
    } else if (!sorted.isEmpty()) {
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Unité courante n'appartient plus aux nouvelles unités, selection de la 1ère "
                                    "unité : %1")
                         .arg(sorted.first()));
        m_list->setCurrentIndex(0);
    } else {
        // The list was emptied with its signals blocked, so nothing is emitted here.
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Aucune unité dans la liste"));
    }
}

void SpectrumUnitChoice::choose(const QString& unit)
{
    m_list->setCurrentIndex(m_list->findText(unit));
}

QString SpectrumUnitChoice::chosenUnit() const
{
    return m_list->currentText();
}

bool SpectrumUnitChoice::traceEnabled() const
{
    return m_logger->isLevelEnabled(LogLevels::Trace);
}
