#ifndef HALVOREN_IMPORTZELVOCHANNELNODE_H
#define HALVOREN_IMPORTZELVOCHANNELNODE_H

#include "HalvorenCoreExport.h"
#include "io/ImportFileNode.h"

// The channel of an imported Zelvo signal file: the node whose samples can be loaded.
class HALVOREN_CORE_EXPORT ImportZelvoChannelNode : public ImportFileNode
{
public:
    explicit ImportZelvoChannelNode(const QString& name);
    ~ImportZelvoChannelNode() override;

    QList<DataSourceNode> getNodes() const override;
};

#endif // HALVOREN_IMPORTZELVOCHANNELNODE_H
