/*
 * Holds one loss count per output that is currently failing, and the presence of an entry is
 * itself the error state. A failure creates or increases the entry; the next success of the same
 * output reports the totals and erases it.
 */
#include "io/WriteFaultTracker.h"

#include "log/LoggerFactory.h"

using namespace Halvoren::Core::Log;

WriteFaultTracker::WriteFaultTracker()
    : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("WriteFaultTracker")))
{
}

bool WriteFaultTracker::onFailure(const QString& output, const QString& fileName, const QString& reason, int samples)
{
    // Read before the insertion below, which would make it true every time. If A fails and then B,
    // only A's call returns true; if A then recovers before B, only B's success returns true.
    const bool wasInError = isInError();
    auto loss = m_losses.find(output);
    if (loss == m_losses.end()) {
        HALVOREN_LOG(m_logger, LogLevels::ErrorToast,
                     tr("Échec de l'écriture du fichier %1 (%2) : l'enregistrement est en erreur, les données sont "
                        "perdues jusqu'au retour de l'écriture")
                         .arg(fileName, reason));
        loss = m_losses.insert(output, Loss());
    }
    // The failure that created the entry is counted here too, so the reported total includes the
    // first lost packet.
    ++loss->packets;
    loss->samples += samples;
    return !wasInError;
}

bool WriteFaultTracker::onSuccess(const QString& output, const QString& fileName)
{
    const auto loss = m_losses.constFind(output);
    if (loss == m_losses.constEnd())
        return false;
    const QString text = loss->samples > 0
                             ? tr("L'écriture du fichier %1 fonctionne de nouveau : %2 paquets perdus (%3 échantillons)")
                                   .arg(fileName)
                                   .arg(loss->packets)
                                   .arg(loss->samples)
                             : tr("L'écriture du fichier %1 fonctionne de nouveau : %2 paquets perdus")
                                   .arg(fileName)
                                   .arg(loss->packets);
    HALVOREN_LOG(m_logger, LogLevels::InfoToast, text);
    // Erased only after the text is built, because loss points into the hash.
    m_losses.erase(loss);
    return !isInError();
}

bool WriteFaultTracker::isInError() const
{
    return !m_losses.isEmpty();
}
