#ifndef HALVOREN_IMPORTMSEEDMAINNODE_H
#define HALVOREN_IMPORTMSEEDMAINNODE_H

#include "HalvorenCoreExport.h"
#include "io/ImportFileNode.h"

#include <QSharedPointer>

class ImportMSeedNetworkNode;
class ImportMSeedMainNodePrivate;

// The root of an imported miniSEED file: its networks.
class HALVOREN_CORE_EXPORT ImportMSeedMainNode : public ImportFileNode
{
public:
    explicit ImportMSeedMainNode(const QString& name);
    ~ImportMSeedMainNode() override;

    QList<DataSourceNode> getNodes() const override;
    void setName(QString name) override;

    // The first child of exactly that name, or null.
    virtual QSharedPointer<ImportMSeedNetworkNode> getNetwork(const QString& name) const;
    virtual QList<QSharedPointer<ImportMSeedNetworkNode> > getNetworkNodes() const;
    // Appends the child unless it is null; names are not checked for duplicates.
    void addNetwork(QSharedPointer<ImportMSeedNetworkNode> child);
    bool hasNetwork(QSharedPointer<ImportMSeedNetworkNode> child) const;

protected:
    ImportMSeedMainNode(const QString& name, ImportMSeedMainNodePrivate& dd);

private:
    ImportMSeedMainNodePrivate* d_func() const;
};

#endif // HALVOREN_IMPORTMSEEDMAINNODE_H
