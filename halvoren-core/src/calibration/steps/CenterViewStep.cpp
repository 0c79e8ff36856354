/*
 * Asks for the view to be centred by emitting doCenterView() with the two stored bounds, and ends
 * within the same execute() call without waiting for an answer. Both setters have to be called
 * with valid times before execute(), or the view is left alone and a warning is logged.
 */
#include "calibration/steps/CenterViewStep.h"

#include "log/LoggerFactory.h"
#include "utils/timeConversion/UtcText.h"

using namespace Halvoren::Core::Log;

class CenterViewStepPrivate
{
public:
    QDateTime m_startDateTime;
    QDateTime m_endDateTime;
};

CenterViewStep::CenterViewStep(QObject* parent)
    : CalibrationStep(parent)
    , d(new CenterViewStepPrivate)
{
}

CenterViewStep::~CenterViewStep() = default;

void CenterViewStep::setStartTime(QDateTime start) { d->m_startDateTime = start; }
void CenterViewStep::setEndTime(QDateTime end) { d->m_endDateTime = end; }

void CenterViewStep::execute()
{
    const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("CenterViewStep"));
    if (d->m_startDateTime.isValid() && d->m_endDateTime.isValid()) {
        HALVOREN_LOG(logger, LogLevels::Debug,
                     QStringLiteral("Centrage de la visualisation entre %1 et %2 (UTC)")
                         .arg(UtcText::toMillisecond(d->m_startDateTime.toMSecsSinceEpoch()),
                              UtcText::toMillisecond(d->m_endDateTime.toMSecsSinceEpoch())));
        Q_EMIT doCenterView(d->m_startDateTime, d->m_endDateTime);
    } else {
        HALVOREN_LOG(logger, LogLevels::Warn,
                     tr("Impossible de centrer la visualisation, les bornes ne sont pas définies."));
    }
    // Reached from both branches, so missing bounds cost the run its centring but not the end of
    // this step.
    Q_EMIT finished();
}
