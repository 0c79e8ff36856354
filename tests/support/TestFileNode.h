#ifndef HALVOREN_TESTFILENODE_H
#define HALVOREN_TESTFILENODE_H

#include "io/ImportFileNode.h"

#include <QSharedPointer>

// A file node with children, to build node trees of any origin in tests.
class TestFileNode : public ImportFileNode
{
public:
    static QSharedPointer<TestFileNode> create(const QString& name, int features = 0,
                                               const QString& completeFileName = QString());

    // Appends a child with the same file name; the child holds this node weakly as parent.
    QSharedPointer<TestFileNode> addChild(const QString& name, int features = 0);
    void removeChild(const DataSourceNode& child);

    QList<DataSourceNode> getNodes() const override;

private:
    TestFileNode() = default;

    QWeakPointer<TestFileNode> m_self;
    QList<DataSourceNode> m_children;
};

#endif // HALVOREN_TESTFILENODE_H
