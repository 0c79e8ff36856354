/*
 * Keeps the link's states in atomics and announces connection and acquisition changes by signals
 * without arguments, so a receiver reads the new state back through the getters.
 */
#include "VR7LinkStates.h"

VR7LinkStates::VR7LinkStates(QObject* parent)
    : QObject(parent)
{
}

ConnectionState VR7LinkStates::connectionState() const
{
    return static_cast<ConnectionState>(m_connectionState.load());
}

AcquisitionState VR7LinkStates::acquisitionState() const
{
    return static_cast<AcquisitionState>(m_acquisitionState.load());
}

bool VR7LinkStates::isConnected() const
{
    return m_connectionState == CONNECTED;
}

bool VR7LinkStates::isDisconnected() const
{
    return m_connectionState == DISCONNECTED;
}

bool VR7LinkStates::isAcquiring() const
{
    return m_acquisitionState == ACQUISITION_ON;
}

bool VR7LinkStates::isClosedOnRequest() const
{
    return m_closedOnRequest;
}

void VR7LinkStates::setClosedOnRequest(bool closedOnRequest)
{
    m_closedOnRequest = closedOnRequest;
}

void VR7LinkStates::setConnectionState(ConnectionState state)
{
    // Stored before the signal, so that a directly connected slot calling isConnected() already
    // reads the new state. Setting the same state again still emits.
    m_connectionState = state;
    Q_EMIT connectionStateChanged();
}

void VR7LinkStates::setAcquisitionState(AcquisitionState state)
{
    m_acquisitionState = state;
    Q_EMIT acquisitionStateChanged();
}

void VR7LinkStates::requestAcquisitionStop()
{
    // No state changes here: isAcquiring() keeps its answer until setAcquisitionState() is called.
    Q_EMIT acquisitionStopRequested();
}
