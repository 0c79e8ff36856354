/*
 * Declares a root node that takes its stations one at a time and lists them through the generic
 * node interface or by their own type.
 */
#ifndef HALVOREN_IMPORTZELVOMAINNODE_H
#define HALVOREN_IMPORTZELVOMAINNODE_H

#include "HalvorenCoreExport.h"
#include "io/ImportFileNode.h"

#include <QSharedPointer>

class ImportZelvoMainNodePrivate;
class ImportZelvoStationNode;

// The root of an imported Zelvo signal file: its station.
class HALVOREN_CORE_EXPORT ImportZelvoMainNode : public ImportFileNode
{
public:
    explicit ImportZelvoMainNode(const QString& name);
    ~ImportZelvoMainNode() override;

    QList<DataSourceNode> getNodes() const override;
    void setName(QString name) override;

    // In the order they were added; a station added twice appears twice.
    virtual QList<QSharedPointer<ImportZelvoStationNode> > getStationNodes() const;
    // Appends the station unless it is null.
    void addStation(QSharedPointer<ImportZelvoStationNode> station);
    // Looks for this very node object; null gives false, as none is ever stored.
    bool hasStation(QSharedPointer<ImportZelvoStationNode> station) const;

protected:
    ImportZelvoMainNode(const QString& name, ImportZelvoMainNodePrivate& dd);

private:
    ImportZelvoMainNodePrivate* d_func() const;
};

#endif // HALVOREN_IMPORTZELVOMAINNODE_H
