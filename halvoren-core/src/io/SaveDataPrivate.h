#ifndef HALVOREN_SAVEDATAPRIVATE_H
#define HALVOREN_SAVEDATAPRIVATE_H

#include "HalvorenPluginTypes.h"
#include "IDataSourceNode.h"
#include "ILogger.h"
#include "io/WriteFaultTracker.h"

#include <QList>
#include <QMap>
#include <QString>

class SaveData;

// State shared by every recording format; each format derives its own part from it so that
// one object serves both levels.
class SaveDataPrivate
{
public:
    // The names of one recorded node.
    struct NodeInfo
    {
        QString network;
        QString location;
        QString station;
        QString channel;
        IDataSourceNode::NodeType currentLvl = IDataSourceNode::BASE;
        // False when the tree has no location level and "00" stands in for it.
        bool hasLocationLevel = false;
    };

    // What a format remembers of the last packet written for a node.
    struct PacketInfo
    {
        QString unit;
        double sensitivity = 0.0;
        double frequency = 0.0;
        double start = 0.0;
        double end = 0.0;
    };

    SaveDataPrivate();
    virtual ~SaveDataPrivate();

    // Full path of the file of this packet; the base gives the record folder and "/".
    virtual QString computeFileName(const DataPacket& packet);
    virtual QString computeHealthStateFileName(const HealthStatePacket& packet);
    virtual QString getFileNameHour(double ms) const;
    virtual QString getFileNameDayOfYear(double ms) const;
    virtual QString getFileNameDayOfMonth(double ms) const;
    virtual QString getFileNameYear(double ms) const;
    virtual QString getFileNameMonth(double ms) const;
    virtual QString getFileNameMin(double ms) const;
    virtual QString getFileNameSec(double ms) const;
    // Finishes what is kept open for these nodes; the base keeps nothing open.
    virtual void closeRecording(QList<unsigned int> nodeIds);

    // Name of the node's ancestor-or-self of that level nearest to the root.
    QString getNodeName(DataSourceNode node, IDataSourceNode::NodeType type) const;
    QString baseName() const;
    // Outcome of one write of an output, told to the operator and the program once per fault.
    void noteWriteFailure(const QString& output, const QString& fileName, const QString& reason, int samples);
    void noteWriteSuccess(const QString& output, const QString& fileName);

    SaveData* q_ptr = nullptr;

    QString m_recordFolder;
    HalvorenLogger m_logger;
    QMap<unsigned int, NodeInfo> m_nodeIdsToNodeInfo;
    WriteFaultTracker m_writeFaults;
};

#endif // HALVOREN_SAVEDATAPRIVATE_H
