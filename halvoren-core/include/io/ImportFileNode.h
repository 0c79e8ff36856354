#ifndef HALVOREN_IMPORTFILENODE_H
#define HALVOREN_IMPORTFILENODE_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "IDataSourceNode.h"

#include <QList>

class ImportFileNodePrivate;

// A node read from a file (imported file or saved validation): its name, the file it came from,
// its features, its level and a weak link to its parent. Node classes add their children.
class HALVOREN_CORE_EXPORT ImportFileNode : public IDataSourceNode
{
public:
    ImportFileNode();

    QVariant getProperty(DataSourceNodeProperty property) const override;
    QString getName() const override;
    QList<DataSourceNode> getNodes() const override = 0;
    NodeFeaturesFlags getFeatures() const override;
    DataSourceNode getParent() const override;
    QList<CalibrationOperationIdentifier> getSupportedCalibrationOperations() const override;
    virtual ~ImportFileNode();
    // The parent must be an ImportFileNode; it is held weakly so that a tree is freed with its root.
    virtual void setParent(QSharedPointer<IDataSourceNode> parent);

private:
    virtual NodeType getType() const;
    virtual void setType(IDataSourceNode::NodeType type);

public:
    virtual void setProperty(IDataSourceNode::DataSourceNodeProperty property, QVariant value);
    virtual void setName(QString name);
    virtual void setCompletFileName(QString completeFileName);
    virtual QString getCompleteFileName() const;
    virtual void setFeatures(int features);

    // Samples of this node decoded by the pass that built its tree, held until the import hands
    // them to the node's container; taking them leaves none behind.
    void holdDecodedPackets(const QList<DataPacket>& packets);
    QList<DataPacket> takeDecodedPackets();
    // A channel whose records all hold text (a log): it has no samples to draw.
    void setTextChannel(bool text);
    bool isTextChannel() const;

protected:
    explicit ImportFileNode(ImportFileNodePrivate& dd);

    ImportFileNodePrivate* d_ptr;

private:
    Q_DISABLE_COPY(ImportFileNode)
};

#endif // HALVOREN_IMPORTFILENODE_H
