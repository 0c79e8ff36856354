#ifndef HALVOREN_IMPORTMSEEDCHANNELNODE_H
#define HALVOREN_IMPORTMSEEDCHANNELNODE_H

#include "HalvorenCoreExport.h"
#include "io/ImportFileNode.h"

// A channel of an imported miniSEED file: the node whose samples can be loaded.
class HALVOREN_CORE_EXPORT ImportMSeedChannelNode : public ImportFileNode
{
public:
    explicit ImportMSeedChannelNode(const QString& name);
    ~ImportMSeedChannelNode() override;

    QList<DataSourceNode> getNodes() const override;
};

#endif // HALVOREN_IMPORTMSEEDCHANNELNODE_H
