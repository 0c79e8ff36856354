#ifndef HALVOREN_IMPORTMSEEDCHANNELNODE_H
#define HALVOREN_IMPORTMSEEDCHANNELNODE_H

#include "io/ImportFileNode.h"

// A channel of an imported miniSEED file: the node whose samples can be loaded.
class ImportMSeedChannelNode : public ImportFileNode
{
public:
    explicit ImportMSeedChannelNode(const QString& name);
    ~ImportMSeedChannelNode() override;

    QList<DataSourceNode> getNodes() const override;
};

#endif // HALVOREN_IMPORTMSEEDCHANNELNODE_H
