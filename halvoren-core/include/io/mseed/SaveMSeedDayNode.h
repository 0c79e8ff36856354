#ifndef HALVOREN_SAVEMSEEDDAYNODE_H
#define HALVOREN_SAVEMSEEDDAYNODE_H

#include "HalvorenCoreExport.h"
#include "io/ImportFileNode.h"
#include "io/mseed/SaveMSeedStationNode.h"

class SaveMSeedDayNodePrivate;

// Day of the month of a saved validation (two digits).
class HALVOREN_CORE_EXPORT SaveMSeedDayNode : public ImportFileNode
{
public:
    explicit SaveMSeedDayNode(const QString& name);
    ~SaveMSeedDayNode() override;

    QList<DataSourceNode> getNodes() const override;

    // The first child of that name (exact comparison), or null.
    QSharedPointer<SaveMSeedStationNode> getStation(QString name) const;
    // Appends a non-null node; the caller sets its parent.
    void addStation(QSharedPointer<SaveMSeedStationNode> node);
    bool hasStation(QSharedPointer<SaveMSeedStationNode> node) const;
    QList<QSharedPointer<SaveMSeedStationNode> > getStationNodes() const;

private:
    SaveMSeedDayNodePrivate* d_func() const;
};

#endif // HALVOREN_SAVEMSEEDDAYNODE_H
