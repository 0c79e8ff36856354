#ifndef HALVOREN_IMPORTMSEEDNETWORKNODE_H
#define HALVOREN_IMPORTMSEEDNETWORKNODE_H

#include "HalvorenCoreExport.h"
#include "io/ImportFileNode.h"

#include <QSharedPointer>

class ImportMSeedStationNode;
class ImportMSeedNetworkNodePrivate;

// A network of an imported miniSEED file: its stations.
class HALVOREN_CORE_EXPORT ImportMSeedNetworkNode : public ImportFileNode
{
public:
    explicit ImportMSeedNetworkNode(const QString& name);
    ~ImportMSeedNetworkNode() override;

    QList<DataSourceNode> getNodes() const override;
    void setName(QString name) override;

    // The first child of exactly that name, or null.
    virtual QSharedPointer<ImportMSeedStationNode> getStation(const QString& name) const;
    virtual QList<QSharedPointer<ImportMSeedStationNode> > getStationNodes() const;
    // Appends the child unless it is null; names are not checked for duplicates.
    void addStation(QSharedPointer<ImportMSeedStationNode> child);
    bool hasStation(QSharedPointer<ImportMSeedStationNode> child) const;

protected:
    ImportMSeedNetworkNode(const QString& name, ImportMSeedNetworkNodePrivate& dd);

private:
    ImportMSeedNetworkNodePrivate* d_func() const;
};

#endif // HALVOREN_IMPORTMSEEDNETWORKNODE_H
