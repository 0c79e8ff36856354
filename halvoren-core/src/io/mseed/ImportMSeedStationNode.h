#ifndef HALVOREN_IMPORTMSEEDSTATIONNODE_H
#define HALVOREN_IMPORTMSEEDSTATIONNODE_H

#include "HalvorenCoreExport.h"
#include "io/ImportFileNode.h"

#include <QSharedPointer>

class ImportMSeedLocalisationNode;
class ImportMSeedStationNodePrivate;

// A station of an imported miniSEED file: its locations.
class HALVOREN_CORE_EXPORT ImportMSeedStationNode : public ImportFileNode
{
public:
    explicit ImportMSeedStationNode(const QString& name);
    ~ImportMSeedStationNode() override;

    QList<DataSourceNode> getNodes() const override;
    void setName(QString name) override;

    // The first child of exactly that name, or null.
    virtual QSharedPointer<ImportMSeedLocalisationNode> getLocalisation(const QString& name) const;
    virtual QList<QSharedPointer<ImportMSeedLocalisationNode> > getLocalisationNodes() const;
    // Appends the child unless it is null; names are not checked for duplicates.
    void addLocalisation(QSharedPointer<ImportMSeedLocalisationNode> child);
    bool hasStation(QSharedPointer<ImportMSeedLocalisationNode> child) const;

protected:
    ImportMSeedStationNode(const QString& name, ImportMSeedStationNodePrivate& dd);

private:
    ImportMSeedStationNodePrivate* d_func() const;
};

#endif // HALVOREN_IMPORTMSEEDSTATIONNODE_H
