#ifndef HALVOREN_SAVEMSEEDSTATIONNODE_H
#define HALVOREN_SAVEMSEEDSTATIONNODE_H

#include "HalvorenCoreExport.h"
#include "io/ImportFileNode.h"
#include "io/mseed/SaveMSeedChannelNode.h"

class SaveMSeedStationNodePrivate;

// Station of a saved validation.
class HALVOREN_CORE_EXPORT SaveMSeedStationNode : public ImportFileNode
{
public:
    explicit SaveMSeedStationNode(const QString& name);
    ~SaveMSeedStationNode() override;

    QList<DataSourceNode> getNodes() const override;

    // The first child of that name (exact comparison), or null.
    QSharedPointer<SaveMSeedChannelNode> getChannel(QString name) const;
    // Appends a non-null node; the caller sets its parent.
    void addChannel(QSharedPointer<SaveMSeedChannelNode> node);
    bool hasChannel(QSharedPointer<SaveMSeedChannelNode> node) const;
    QList<QSharedPointer<SaveMSeedChannelNode> > getChannelNodes() const;

private:
    SaveMSeedStationNodePrivate* d_func() const;
};

#endif // HALVOREN_SAVEMSEEDSTATIONNODE_H
