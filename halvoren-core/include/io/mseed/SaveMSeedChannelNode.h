#ifndef HALVOREN_SAVEMSEEDCHANNELNODE_H
#define HALVOREN_SAVEMSEEDCHANNELNODE_H

#include "HalvorenCoreExport.h"
#include "io/ImportFileNode.h"

// The channel of a saved validation, the one node that holds samples: named after the
// channel and the hour and minute of the validation's start (BHZ-10-30).
class HALVOREN_CORE_EXPORT SaveMSeedChannelNode : public ImportFileNode
{
public:
    explicit SaveMSeedChannelNode(const QString& name);
    ~SaveMSeedChannelNode() override;

    QList<DataSourceNode> getNodes() const override;
};

#endif // HALVOREN_SAVEMSEEDCHANNELNODE_H
