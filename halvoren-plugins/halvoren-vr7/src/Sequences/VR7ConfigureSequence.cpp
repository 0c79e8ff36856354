/*
 * Sends the device a chain of sentences, each going out only once the one before it has succeeded.
 * start() builds them from the configuration and flag set beforehand, and applyStep() sends each
 * one that has an answer to wait for. The first failure skips the rest, the reboot included, and
 * ends in error() instead of finished().
 */
#include "Sequences/VR7ConfigureSequence.h"

#include "frames/VR7FrameManager.h"
#include "records/VR7InternalConfiguration.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/VR7OperatorEnd.h"

using namespace Halvoren::Core::Log;

class VR7ConfigureSequencePrivate
{
public:
    // Shared with the caller, and read only when start() builds its sentences: changes made to the
    // object before then are sent too.
    QSharedPointer<VR7InternalConfiguration> m_configuration;
    bool m_changerSerialNumber = false;
};

VR7ConfigureSequence::VR7ConfigureSequence(QObject* parent)
    : VR7Sequence(parent), d(new VR7ConfigureSequencePrivate)
{
}

VR7ConfigureSequence::~VR7ConfigureSequence() = default;

void VR7ConfigureSequence::setConfiguration(QSharedPointer<VR7InternalConfiguration> configuration)
{
    d->m_configuration = configuration;
}

// The choice holds for later starts as well, since start() does not reset it.
void VR7ConfigureSequence::setChangeSerialNumber(bool changeSerialNumber)
{
    d->m_changerSerialNumber = changeSerialNumber;
}

void VR7ConfigureSequence::start()
{
    const RunningScope running(this);
    bool ok = applyStep(m_frameManager->sentences().getChangeOperationnalConfigCommand(d->m_configuration), CONF_FRAME,
                      QStringLiteral("SCONF"), tr("Échec de l'envoi de la commande SCONF"))
              && applyStep(m_frameManager->sentences().getWriteOperationnalConfigCommand(), OK_FRAME,
                         QStringLiteral("WCONF"), tr("Échec de l'envoi de la commande WCONF"));
    if (ok && d->m_changerSerialNumber) {
        // m_configuration cannot be null here: without one the SCONF sentence is empty, and
        // applyStep() has already failed.
        const QByteArray serialNumber = d->m_configuration->getSerialNumber().toLatin1();
        ok = applyStep(m_frameManager->sentences().getChangeCardIdCommand(serialNumber), OK_FRAME,
                     QStringLiteral("WSERIAL"), tr("Échec du changement du numéro de série"));
    }
    // The device reboots without a word.
    if (ok)
        ok = m_deviceManager->sendCommand(m_frameManager->sentences().getRebootCommand(), 0);
    // A failed step has told its own cause in applyStep(), and this adds the general outcome. A
    // failed reboot command is told only here.
    if (!ok) {
        VR7OperatorEnd::tellFailure(
            m_logger, m_deviceManager, LogLevels::Error,
            tr("Erreur lors de l'execution de la séquence de modification de la configuration du VR7"),
            tr("la configuration n'a pas été appliquée au VR7"));
        Q_EMIT error();
        return;
    }
    Q_EMIT finished();
}

bool VR7ConfigureSequence::applyStep(const QByteArray& sentence, FRAMETYPE answer, const QString& name,
                                     const QString& failure)
{
    // An empty sentence is one the builder refused (no configuration, or a field that
    // would break the sentence): nothing is sent.
    QString cause = failure;
    // For an empty sentence runStep() is not called, and the cause stays the general failure text.
    const bool ok = !sentence.isEmpty() && runStep(sentence, answer, name, failure, &cause);
    if (!ok)
        VR7OperatorEnd::tellFailure(m_logger, m_deviceManager, LogLevels::Error, cause);
    return ok;
}
