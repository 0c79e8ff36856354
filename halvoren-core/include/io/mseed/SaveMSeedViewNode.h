#ifndef HALVOREN_SAVEMSEEDVIEWNODE_H
#define HALVOREN_SAVEMSEEDVIEWNODE_H

#include "HalvorenCoreExport.h"
#include "io/ImportFileNode.h"


class SaveMSeedViewNodePrivate;

// A node of the merged tree of all saved validations (year, month, day, station, channel):
// it stands for the same-named nodes of the per-file trees at one place of the tree.
class HALVOREN_CORE_EXPORT SaveMSeedViewNode : public ImportFileNode
{
public:
    explicit SaveMSeedViewNode(const QString& name);
    ~SaveMSeedViewNode() override;

    QList<DataSourceNode> getNodes() const override;

    QSharedPointer<SaveMSeedViewNode> getViewNode(QString name) const;
    void addViewNode(QSharedPointer<SaveMSeedViewNode> node);
    bool hasViewNode(QSharedPointer<SaveMSeedViewNode> node) const;
    QList<QSharedPointer<SaveMSeedViewNode> > getViewNodes() const;
    // Null without a parent, or when the parent is gone or is not a view node.
    QSharedPointer<SaveMSeedViewNode> getViewNodeParent() const;

    // Detaches the given nodes from their parents, then every ancestor left without
    // children, up to one that keeps a child or has no parent. This node takes no part.
    void deepRemoveAllInverseRecursive(QList<QSharedPointer<SaveMSeedViewNode> > nodes);
    // Unlinks a child; false when it is not one.
    bool removeNode(QSharedPointer<SaveMSeedViewNode> child);

private:
    SaveMSeedViewNodePrivate* d_func() const;
};

#endif // HALVOREN_SAVEMSEEDVIEWNODE_H
