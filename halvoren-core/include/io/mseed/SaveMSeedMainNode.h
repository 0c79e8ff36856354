#ifndef HALVOREN_SAVEMSEEDMAINNODE_H
#define HALVOREN_SAVEMSEEDMAINNODE_H

#include "HalvorenCoreExport.h"
#include "io/ImportFileNode.h"
#include "io/mseed/SaveMSeedYearNode.h"

class SaveMSeedMainNodePrivate;

// Root of the tree of one saved validation's miniSEED file, named after the file.
class HALVOREN_CORE_EXPORT SaveMSeedMainNode : public ImportFileNode
{
public:
    explicit SaveMSeedMainNode(const QString& name);
    ~SaveMSeedMainNode() override;

    QList<DataSourceNode> getNodes() const override;

    // The first child of that name (exact comparison), or null.
    QSharedPointer<SaveMSeedYearNode> getYear(QString name) const;
    // Appends a non-null node; the caller sets its parent.
    void addYear(QSharedPointer<SaveMSeedYearNode> node);
    bool hasYear(QSharedPointer<SaveMSeedYearNode> node) const;
    QList<QSharedPointer<SaveMSeedYearNode> > getYearNodes() const;

private:
    SaveMSeedMainNodePrivate* d_func() const;
};

#endif // HALVOREN_SAVEMSEEDMAINNODE_H
