#ifndef VR7LINKSTATES_H
#define VR7LINKSTATES_H

#include "IDataSource.h"

#include <QObject>

#include <atomic>

// The link's two states as the core sees them, connection and acquisition, and whether the
// operator closed it himself. Changed in the data-source thread only; read from any thread.
class VR7LinkStates : public QObject
{
    Q_OBJECT
public:
    explicit VR7LinkStates(QObject* parent = nullptr);

    ConnectionState connectionState() const;
    AcquisitionState acquisitionState() const;
    bool isConnected() const;
    bool isDisconnected() const;
    // The device streams, an acquisition's records or a download's.
    bool isAcquiring() const;
    // The operator closed the link himself and has not connected again: a request it ended
    // did not fail.
    bool isClosedOnRequest() const;

    void setClosedOnRequest(bool closedOnRequest);
    void setConnectionState(ConnectionState state);
    void setAcquisitionState(AcquisitionState state);
    // What streams stops: an acquisition, a download, a calibration's run.
    void requestAcquisitionStop();

Q_SIGNALS:
    void connectionStateChanged();
    void acquisitionStateChanged();
    void acquisitionStopRequested();

private:
    std::atomic<int> m_connectionState{DISCONNECTED};
    std::atomic<int> m_acquisitionState{ACQUISITION_OFF};
    std::atomic<bool> m_closedOnRequest{false};
};

#endif // VR7LINKSTATES_H
