#ifndef VR7DEVICENODETREE_H
#define VR7DEVICENODETREE_H

#include "HalvorenPluginTypes.h"
#include "IDataSourceNode.h"
#include "ILogger.h"

#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QString>

class VR7DeviceNodeTreePrivate;

// The device's node tree (VR7 / network / station_location / channel) as the configuration
// answers and the records grow it, with the nodes the core acquires and the stations whose
// health states it listens to. Grown in the data-source thread; the core walks the tree and
// sets the maps from other threads: the tree and each map have a lock of their own.
class VR7DeviceNodeTree : public QObject
{
    Q_OBJECT
public:
    static const QString ROOTNODENAME;
    // The channel of the device's log records: never a node of its own.
    static const QString CHANNELLOG;

    explicit VR7DeviceNodeTree(QObject* parent = nullptr);
    ~VR7DeviceNodeTree() override;

    void setLogger(HalvorenLogger logger);

    QList<DataSourceNode> getAvailableNodes() const;
    // The connection went: the tree and the acquired nodes go with it; the listened stations
    // stay the core's choice.
    void resetNodes();
    // A configuration answer names the streamed station and its pressure channel; the first
    // station named is the live one.
    void updateListINode(QString network, QString stationLoc, QString channel);
    // A record names a channel, under a station a configuration answer announced.
    void addNewChannel(QString network, QString stationLoc, QString name);
    DataSourceNode getStationNodeByName(QString network, QString staLoc) const;
    DataSourceNode getChannelNodeByName(QString network, QString staLoc, QString name) const;
    // The station the device streams; null before a configuration answer.
    DataSourceNode liveStation() const;

    void setAcquiredNodesMap(AcquisitionNodes nodes);
    NodeIdentifier getAcquiredNodeId(DataSourceNode node) const;
    void setHealthStateNodesMap(AcquisitionNodes nodes);
    NodeIdentifier getHealthStateNodeId(DataSourceNode node) const;
    bool isLiveStationHealthStatesRegistered() const;

    // Moves on with every change of the tree or of the maps: what was looked up in them holds
    // as long as it stays the same.
    unsigned int revision() const;

Q_SIGNALS:
    void deviceNodesListChanged();

private:
    QScopedPointer<VR7DeviceNodeTreePrivate> d;
};

#endif // VR7DEVICENODETREE_H
