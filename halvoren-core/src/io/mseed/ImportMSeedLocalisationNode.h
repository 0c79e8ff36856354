#ifndef HALVOREN_IMPORTMSEEDLOCALISATIONNODE_H
#define HALVOREN_IMPORTMSEEDLOCALISATIONNODE_H

#include "HalvorenCoreExport.h"
#include "io/ImportFileNode.h"

#include <QSharedPointer>

class ImportMSeedChannelNode;
class ImportMSeedLocalisationNodePrivate;

// A location of an imported miniSEED file: its channels.
class HALVOREN_CORE_EXPORT ImportMSeedLocalisationNode : public ImportFileNode
{
public:
    explicit ImportMSeedLocalisationNode(const QString& name);
    ~ImportMSeedLocalisationNode() override;

    QList<DataSourceNode> getNodes() const override;
    void setName(QString name) override;

    // The first child of exactly that name, or null.
    virtual QSharedPointer<ImportMSeedChannelNode> getChannel(const QString& name) const;
    virtual QList<QSharedPointer<ImportMSeedChannelNode> > getChannelNodes() const;
    // Appends the child unless it is null; names are not checked for duplicates.
    void addChannel(QSharedPointer<ImportMSeedChannelNode> child);
    bool hasChannel(QSharedPointer<ImportMSeedChannelNode> child) const;

protected:
    ImportMSeedLocalisationNode(const QString& name, ImportMSeedLocalisationNodePrivate& dd);

private:
    ImportMSeedLocalisationNodePrivate* d_func() const;
};

#endif // HALVOREN_IMPORTMSEEDLOCALISATIONNODE_H
