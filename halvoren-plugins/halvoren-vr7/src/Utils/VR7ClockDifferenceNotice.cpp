/*
 * Warns the operator when the device's clock and the computer's lie too far apart. Each time the
 * device tells is compared until one differs enough; that one raises the toast and sets a flag
 * that silences later calls until restart() clears it.
 */
#include "Utils/VR7ClockDifferenceNotice.h"

#include "Utils/SilentLogger.h"
#include "Utils/VR7DeviceClock.h"
#include "Utils/VR7Utils.h"
#include "utils/timeConversion/UtcText.h"

using namespace Halvoren::Core::Log;

VR7ClockDifferenceNotice::VR7ClockDifferenceNotice() : m_logger(SilentLogger::instance())
{
}

void VR7ClockDifferenceNotice::setLogger(HalvorenLogger logger)
{
    m_logger = SilentLogger::orSilent(logger);
}

void VR7ClockDifferenceNotice::onTimeTold(const VR7DeviceClock& clock)
{
    // A time within the tolerance leaves the flag clear, so a clock that steps away later in the
    // same connection is still told.
    if (m_told || !clock.differsFromComputer())
        return;
    m_told = true;
    const qint64 computerMs = clock.computerNowMs();
    // Told in whole seconds, the difference is the one between the two times named, not a
    // second short of it.
    const qint64 aheadMs = clock.aheadOfComputerInSecondsMs();
    // The sign picks the sentence and the size goes in positive: -42000 gives "en retard" with
    // 42000.
    const QString difference = aheadMs > 0
                                   ? tr("le VR7 est en avance de %1").arg(VR7Utils::formatElapsedTime(aheadMs))
                                   : tr("le VR7 est en retard de %1").arg(VR7Utils::formatElapsedTime(-aheadMs));
    HALVOREN_LOG(m_logger, LogLevels::WarnToast,
                 tr("L'horloge du VR7 n'est pas à l'heure de l'ordinateur : il est %1 UTC à l'heure du VR7 et %2 UTC "
                    "à l'heure de l'ordinateur (%3) ; les fenêtres de temps, les téléchargements et les dates des "
                    "données suivent l'heure du VR7")
                     .arg(UtcText::toSecond(computerMs + aheadMs), UtcText::toSecond(computerMs), difference));
}

void VR7ClockDifferenceNotice::restart()
{
    m_told = false;
}
