#ifndef HALVOREN_IMPORTFILENODEPRIVATE_H
#define HALVOREN_IMPORTFILENODEPRIVATE_H

#include "HalvorenPluginTypes.h"
#include "IDataSourceNode.h"

#include <QList>

#include <QString>
#include <QWeakPointer>

class ImportFileNode;

// State of an ImportFileNode; node classes with more state derive from it.
class ImportFileNodePrivate
{
public:
    virtual ~ImportFileNodePrivate() = default;

    QString m_name;
    QString m_completFileName;
    NodeFeaturesFlags m_features = 0;
    QWeakPointer<ImportFileNode> m_nodeParent;
    IDataSourceNode::NodeType m_nodeType = IDataSourceNode::BASE;
    QList<DataPacket> m_decodedPackets;
    bool m_textChannel = false;
};

#endif // HALVOREN_IMPORTFILENODEPRIVATE_H
