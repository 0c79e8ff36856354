/*
 * Picks the level at which a failure is logged: the caller's, unless the link was closed on
 * request.
 */
#include "Utils/VR7OperatorEnd.h"

#include "transports/VR7DeviceManager.h"

using namespace Halvoren::Core::Log;

void VR7OperatorEnd::tellFailure(const HalvorenLogger& logger, const VR7DeviceManager* link, LogLevel level,
                                 const QString& failure, const QString& notDone)
{
    // A null link offers no closing to excuse the failure, so it is logged in full.
    if (!link || !link->isClosedOnRequest()) {
        HALVOREN_LOG(logger, level, failure);
        return;
    }
    if (notDone.isEmpty())
        HALVOREN_LOG(logger, LogLevels::Debug, failure);
    else
        HALVOREN_LOG(logger, LogLevels::Info, tr("Connexion fermée à la demande : %1").arg(notDone));
}
