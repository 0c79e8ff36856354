#ifndef HALVOREN_SAVEMSEEDYEARNODE_H
#define HALVOREN_SAVEMSEEDYEARNODE_H

#include "HalvorenCoreExport.h"
#include "io/ImportFileNode.h"
#include "io/mseed/SaveMSeedMonthNode.h"

class SaveMSeedYearNodePrivate;

// Year of a saved validation (four digits).
class HALVOREN_CORE_EXPORT SaveMSeedYearNode : public ImportFileNode
{
public:
    explicit SaveMSeedYearNode(const QString& name);
    ~SaveMSeedYearNode() override;

    QList<DataSourceNode> getNodes() const override;

    // The first child of that name (exact comparison), or null.
    QSharedPointer<SaveMSeedMonthNode> getMonth(QString name) const;
    // Appends a non-null node; the caller sets its parent.
    void addMonth(QSharedPointer<SaveMSeedMonthNode> node);
    bool hasMonth(QSharedPointer<SaveMSeedMonthNode> node) const;
    QList<QSharedPointer<SaveMSeedMonthNode> > getMonthNodes() const;

private:
    SaveMSeedYearNodePrivate* d_func() const;
};

#endif // HALVOREN_SAVEMSEEDYEARNODE_H
