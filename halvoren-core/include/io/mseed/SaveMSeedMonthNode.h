#ifndef HALVOREN_SAVEMSEEDMONTHNODE_H
#define HALVOREN_SAVEMSEEDMONTHNODE_H

#include "HalvorenCoreExport.h"
#include "io/ImportFileNode.h"
#include "io/mseed/SaveMSeedDayNode.h"

class SaveMSeedMonthNodePrivate;

// Month of a saved validation (two digits).
class HALVOREN_CORE_EXPORT SaveMSeedMonthNode : public ImportFileNode
{
public:
    explicit SaveMSeedMonthNode(const QString& name);
    ~SaveMSeedMonthNode() override;

    QList<DataSourceNode> getNodes() const override;

    // The first child of that name (exact comparison), or null.
    QSharedPointer<SaveMSeedDayNode> getDay(QString name) const;
    // Appends a non-null node; the caller sets its parent.
    void addDay(QSharedPointer<SaveMSeedDayNode> node);
    bool hasDay(QSharedPointer<SaveMSeedDayNode> node) const;
    QList<QSharedPointer<SaveMSeedDayNode> > getDayNodes() const;

private:
    SaveMSeedMonthNodePrivate* d_func() const;
};

#endif // HALVOREN_SAVEMSEEDMONTHNODE_H
