#ifndef HALVOREN_SAVEMSEEDNODELIST_H
#define HALVOREN_SAVEMSEEDNODELIST_H

#include "IDataSourceNode.h"

#include <QList>
#include <QSharedPointer>

// The children of a saved-validation node, in the order added. Names compare exactly; the
// list checks no duplicate and leaves the children's parent links to the caller.
template <typename Child>
class SaveMSeedNodeList
{
public:
    // The first child of that name, or null.
    QSharedPointer<Child> find(const QString& name) const
    {
        for (const QSharedPointer<Child>& child : m_children) {
            if (child->getName() == name)
                return child;
        }
        return QSharedPointer<Child>();
    }

    void add(const QSharedPointer<Child>& child)
    {
        if (child)
            m_children.append(child);
    }

    // The very node, not one of the same name.
    bool has(const QSharedPointer<Child>& child) const { return m_children.contains(child); }

    QList<QSharedPointer<Child> > children() const { return m_children; }

    QList<DataSourceNode> nodes() const
    {
        QList<DataSourceNode> nodes;
        nodes.reserve(m_children.size());
        for (const QSharedPointer<Child>& child : m_children)
            nodes.append(child);
        return nodes;
    }

    // Every occurrence; false when the child was not listed.
    bool remove(const QSharedPointer<Child>& child) { return m_children.removeAll(child) > 0; }

private:
    QList<QSharedPointer<Child> > m_children;
};

#endif // HALVOREN_SAVEMSEEDNODELIST_H
