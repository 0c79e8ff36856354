#ifndef HALVOREN_IFAKEDATASOURCECONTROL_H
#define HALVOREN_IFAKEDATASOURCECONTROL_H

#include "HalvorenPluginTypes.h"
#include "IDataSource.h"
#include "IDataSourceNode.h"

#include <QStringList>
#include <QtPlugin>

// How a test scripts the fake driver's data source. Reached from the plug-in's source
// object with qobject_cast, so it works across the plug-in boundary. Every call is safe
// from any thread; the changes and emissions happen in the source's own thread, in the
// order they were asked for.
class IFakeDataSourceControl
{
public:
    virtual ~IFakeDataSourceControl() = default;

    // Commands received so far, oldest first ("startAcquisition 1,2" lists the node ids),
    // and the name of the thread each one ran in. Each is also logged at DEBUG as
    // "Commande reçue : <command>" through the logger the core handed to the source.
    virtual QStringList receivedCommands() const = 0;
    virtual QStringList commandThreads() const = 0;
    // The thread the source was created in.
    virtual QString creationThread() const = 0;

    // While answering (the default) connect, disconnect, start and stop change the states
    // and emit their events as a device would; otherwise commands are only recorded.
    virtual void setAnswering(bool answering) = 0;

    virtual void changeConnectionState(ConnectionState state) = 0;
    virtual void changeAcquisitionState(AcquisitionState state) = 0;
    virtual void changeCalibrationState(CalibrationState state, double timestamp) = 0;
    virtual void announceAvailableNodesChanged() = 0;
    // Any other news of the source's, as a driver sends it.
    virtual void sendEvent(DataSourceEventType type, const QVariantMap& args) = 0;
    // The node tree the source offers from now on (none at creation).
    virtual void setAvailableNodes(const QList<DataSourceNode>& nodes) = 0;
    // What getProperty answers from now on (an invalid QVariant at creation).
    virtual void setSourceProperty(IDataSource::DataSourceProperty property, const QVariant& value) = 0;
    virtual void sendPacket(const DataPacket& packet) = 0;
    virtual void sendHealthState(const HealthStatePacket& packet) = 0;

    // Keeps the source's thread busy until releaseThread(), as a driver stuck in a call.
    virtual void blockThread() = 0;
    virtual void releaseThread() = 0;
};

#define IFakeDataSourceControl_iid "org.halvoren.test.IFakeDataSourceControl/1.0"
Q_DECLARE_INTERFACE(IFakeDataSourceControl, IFakeDataSourceControl_iid)

#endif // HALVOREN_IFAKEDATASOURCECONTROL_H
