#ifndef HALVOREN_IMPORTZELVOSTATIONNODE_H
#define HALVOREN_IMPORTZELVOSTATIONNODE_H

#include "HalvorenCoreExport.h"
#include "io/ImportFileNode.h"

#include <QSharedPointer>

class ImportZelvoChannelNode;
class ImportZelvoStationNodePrivate;

// The station of an imported Zelvo signal file: its channels by name.
class HALVOREN_CORE_EXPORT ImportZelvoStationNode : public ImportFileNode
{
public:
    explicit ImportZelvoStationNode(const QString& name);
    ~ImportZelvoStationNode() override;

    QList<DataSourceNode> getNodes() const override;

    // In channel-name order.
    virtual QList<QSharedPointer<ImportZelvoChannelNode> > getChannelNodes() const;
    // Files the channel under the name, replacing one of that name, unless it is null.
    void addChannel(QSharedPointer<ImportZelvoChannelNode> channel, const QString& name);
    QSharedPointer<ImportZelvoChannelNode> getChannelNode(const QString& name) const;
    bool hasChannel(const QString& name) const;

protected:
    ImportZelvoStationNode(const QString& name, ImportZelvoStationNodePrivate& dd);

private:
    ImportZelvoStationNodePrivate* d_func() const;
};

#endif // HALVOREN_IMPORTZELVOSTATIONNODE_H
