/*
 * Keeps the state of one node of an imported file's tree in a private object that the node owns.
 * Besides plain accessors, it carries samples decoded ahead: holdDecodedPackets() stores them and
 * takeDecodedPackets() hands them over once.
 */
#include "io/ImportFileNode.h"

#include "io/ImportFileNodePrivate.h"

ImportFileNode::ImportFileNode()
    : d_ptr(new ImportFileNodePrivate)
{
}

// Takes ownership of `dd`, which the destructor deletes, so it must come from new. Its type is
// reset to BASE whatever it held before.
ImportFileNode::ImportFileNode(ImportFileNodePrivate& dd)
    : d_ptr(&dd)
{
    d_ptr->m_nodeType = BASE;
}

ImportFileNode::~ImportFileNode()
{
    delete d_ptr;
}

QVariant ImportFileNode::getProperty(DataSourceNodeProperty property) const
{
    if (property == NodeTypeProperty)
        return static_cast<int>(getType());
    return QVariant();
}

QString ImportFileNode::getName() const
{
    return d_ptr->m_name;
}

NodeFeaturesFlags ImportFileNode::getFeatures() const
{
    return d_ptr->m_features;
}

DataSourceNode ImportFileNode::getParent() const
{
    // Null when no parent was set or the parent is already gone, as the node does not keep its
    // parent alive.
    return d_ptr->m_nodeParent.toStrongRef();
}

QList<CalibrationOperationIdentifier> ImportFileNode::getSupportedCalibrationOperations() const
{
    return {};
}

void ImportFileNode::setParent(QSharedPointer<IDataSourceNode> parent)
{
    // A parent that is not an ImportFileNode leaves this node without one.
    d_ptr->m_nodeParent = parent.dynamicCast<ImportFileNode>();
}

IDataSourceNode::NodeType ImportFileNode::getType() const
{
    return d_ptr->m_nodeType;
}

void ImportFileNode::setType(IDataSourceNode::NodeType type)
{
    d_ptr->m_nodeType = type;
}

void ImportFileNode::setProperty(IDataSourceNode::DataSourceNodeProperty property, QVariant value)
{
    // Other properties are ignored without a word.
    if (property == NodeTypeProperty)
        setType(static_cast<NodeType>(value.toInt()));
}

void ImportFileNode::setName(QString name)
{
    d_ptr->m_name = name;
}

void ImportFileNode::setCompletFileName(QString completeFileName)
{
    d_ptr->m_completFileName = completeFileName;
}

QString ImportFileNode::getCompleteFileName() const
{
    return d_ptr->m_completFileName;
}

void ImportFileNode::setFeatures(int features)
{
    d_ptr->m_features = features;
}

void ImportFileNode::holdDecodedPackets(const QList<DataPacket>& packets)
{
    // Replaces what was held; nothing is appended.
    d_ptr->m_decodedPackets = packets;
}

void ImportFileNode::setTextChannel(bool text)
{
    d_ptr->m_textChannel = text;
}

bool ImportFileNode::isTextChannel() const
{
    return d_ptr->m_textChannel;
}

QList<DataPacket> ImportFileNode::takeDecodedPackets()
{
    QList<DataPacket> packets;
    // The swap leaves the node empty, so a second call returns no packets, and for a sample
    // channel loadSelectedNodes() then reads the file instead.
    packets.swap(d_ptr->m_decodedPackets);
    return packets;
}
